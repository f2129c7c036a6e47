#pragma once

#include <QString>

#include <array>

namespace q3 {

// The options of the open document set: style, owners, authority edition,
// buildings and floors, optional attachments and rounding. Stored in every work
// file's header; defaults in the settings section "Options".
struct DocumentOptions {
    static constexpr int MaxOwners = 8;
    static constexpr int MaxBuildings = 8;
    static constexpr int MaxFloors = 20;

    int PaperStyle = 1;        // 1 確認申請, 2 計画通知
    int OwnerCount = 1;        // 1..8
    bool ConfirmFirst = false; // 確認申請書第一面【建築物概要】をつける
    bool ConfirmLimit = false; // 行政庁別限定書面の作成
    int ConfirmPref = 1;       // 1 東京都用, 2 大阪市用, 3 名古屋市用, 4 神戸市用
    int RoundLength = 3;       // decimal places of lengths: 2 or 3
    int RoundArea = 0;         // third decimal of areas: 0 up, 1 truncate, 2 half up
    int BuildCount = 1;        // 1..8
    bool BeforeProcess = false;
    bool AfterProcess = false;
    bool ChangeOutline = false;
    bool AttachConfirm = false;
    bool AttachOutline = false;

    // Indexed by building number 1..8.
    int buildFloor(int building) const { return BuildFloor.at(static_cast<size_t>(building - 1)); }
    void setBuildFloor(int building, int floors) { BuildFloor.at(static_cast<size_t>(building - 1)) = floors; }
    bool attachPerson(int building) const { return AttachPerson.at(static_cast<size_t>(building - 1)); }
    void setAttachPerson(int building, bool on) { AttachPerson.at(static_cast<size_t>(building - 1)) = on; }

    std::array<int, MaxBuildings> BuildFloor{4, 4, 4, 4, 4, 4, 4, 4};
    std::array<bool, MaxBuildings> AttachPerson{};

    // Brings every number into its range (a value from a file or the settings
    // never leaves a list unselected).
    void clamp();

    bool operator==(const DocumentOptions&) const = default;
};

// Reads section "Options" of the settings over the defaults above; a key that
// is absent or does not convert keeps its default, as does an authority outside
// its list; other values are clamped.
DocumentOptions LoadOptionDefaults();

// Writes every option to section "Options" (numbers as decimal text, flags as
// "True"/"False"). False when the settings could not be written.
bool SaveOptionDefaults(const DocumentOptions& options);

} // namespace q3
