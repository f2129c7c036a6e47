#pragma once

#include <vector>

namespace q3 {

// One thing a face puts on paper, top to bottom: a band of its sheet, whose
// height and the space above it tighten with the face's pitch, or a block of
// the form's own (its furniture) of a fixed height.
struct PaperItem {
    double height = 0; // twips of the sheet at the full pitch, or the block's height
    double gapBefore = 0; // the space above it at the full pitch
    double least = 0; // the least height its texts need, whatever the pitch
    bool fixed = false; // a block of the form: its height and space stay as given
    bool keepWithNext = false; // a heading: never the last thing on a page
    bool keepWithPrevious = false; // never the first thing on a page
    bool atFoot = false; // placed at the foot of its page
    int level = 0; // 2 or more begins an item, 1 a block, 0 a row (SheetBand::Level)
};

// Where an item stands: its paper page (0 the face's first) and its top and
// height on it, in twips of the sheet.
struct PaperPlace {
    int page = 0;
    double top = 0;
    double height = 0;
};

struct PaperLayout {
    std::vector<PaperPlace> places; // by item
    int pages = 0;
    double pitch = 1; // the factor the sheet's heights are printed at
};

// Lays a face's items out on pages of pageHeight. The face takes as few pages
// as its items need with the pitch tightened down to leastPitch, at the
// loosest pitch that still gives that many. A page breaks before an item or a
// block that then stands whole on the next page (unless that leaves the page
// less than a third full), never after a heading, and the last page holds more
// than one lone row; a last page that would hold less than a third of a page
// takes the item before it too. The space above the face's first item stays;
// at the top of a later page it goes.
PaperLayout layOutPaper(const std::vector<PaperItem>& items, double pageHeight, double leastPitch);

} // namespace q3
