#pragma once

#include "fields/NumberFormat.h"

#include <QString>

#include <array>

namespace q3 {

// The values of the enums are the numbers the work file's header and the
// settings store.

// The kind of application the set is written for (PaperStyle).
enum class DocumentStyle {
    Confirmation = 1, // 確認申請
    PlanNotice = 2, // 計画通知
};

// The authority whose own forms the set adds (ConfirmPref).
enum class Authority {
    Tokyo = 1, // 東京都
    Osaka = 2, // 大阪市
    Nagoya = 3, // 名古屋市
    Kobe = 4, // 神戸市
};

// The options of the open document set: style, owners, authority edition,
// buildings and floors, optional attachments and rounding. Stored in every work
// file's header; defaults in the settings section "Options".
struct DocumentOptions {
    static constexpr int MaxOwners = 8;
    static constexpr int MaxBuildings = 8;
    static constexpr int MaxFloors = 20;

    DocumentStyle PaperStyle = DocumentStyle::Confirmation;
    int OwnerCount = 1;        // 1..8
    bool ConfirmFirst = false; // 確認申請書第一面【建築物概要】をつける
    bool ConfirmLimit = false; // 行政庁別限定書面の作成
    Authority ConfirmPref = Authority::Tokyo;
    int RoundLength = 3; // decimal places of lengths: 2 or 3
    AreaRounding RoundArea = AreaRounding::Up;
    int BuildCount = 1; // 1..8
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
