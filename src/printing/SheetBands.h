#pragma once

#include "pages/PageLayout.h"

#include <QRect>

#include <vector>

namespace q3 {

// One page drawn on a sheet, top twips below the sheet's top.
struct SheetSection {
    const PageLayout* page = nullptr;
    int top = 0;
};

// A band of a sheet: one row, or rows whose texts overlap, in sheet twips
// (the page's place on the sheet included). Paper pages break between bands.
struct SheetBand {
    enum Level {
        Row = 0,
        SubBlock = 1, // a heading in brackets: （代表となる設計者）
        Item = 2, // a numbered item (【3.設計者】) or the first row after a ruling across the page
        Page = 3, // the first band of one of the sheet's pages
    };

    int section = 0;
    int top = 0;
    int bottom = 0;
    bool heading = false; // labels only: kept on paper with the band after it
    int level = Row;
    std::vector<int> controls; // the printed controls of the band, indices into its page's controls
};

// Blocks that repeat the same rows (other owners, other designers, the rows
// of a table): count blocks of period bands each, the first from band first.
// Runs of the same blocks on different pages of the sheet (a table and its
// continuation on the next page) share their group.
struct SheetRepeat {
    int first = 0;
    int period = 0;
    int count = 0;
    int group = 0;
};

// The bands of a sheet and what they tell the paper: each printed control's
// band and the room its text has, the lines of each page, the repeated blocks.
class SheetBands {
public:
    SheetBands() = default;
    explicit SheetBands(const std::vector<SheetSection>& sections);

    const std::vector<SheetBand>& bands() const { return bands_; }
    const std::vector<SheetRepeat>& repeats() const { return repeats_; }
    // The band of control index of section's page; -1 for a control not printed or a line.
    int bandOf(int section, int control) const;
    // The room of a control's text on the sheet: its own box widened into the
    // free space beside it (to the right, or to the left for a number set right)
    // up to the next control of its band, less a small gap; sheet twips.
    QRect textRoom(int section, int control) const;

    // The gap between the texts of a value and the control beside it, twips.
    static constexpr int TextGap = 90;

private:
    std::vector<SheetBand> bands_;
    std::vector<SheetRepeat> repeats_;
    std::vector<std::vector<int>> bandOf_; // by section and control
    std::vector<std::vector<QRect>> room_;
};

} // namespace q3
