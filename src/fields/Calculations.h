#pragma once

#include "fields/NumberFormat.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace q3 {

// The calculated fields of the pages. A text box whose Tag names a template
// computes, when it is left, a target field of its page from itself and its
// neighbours, addressed by offsets of the item number (the last three digits of
// the id). The disabled totals of the site and area sheet recompute the
// building coverage, the floor area counted for the floor-area ratio and that
// ratio whenever they change. Results are written as number text; the target's
// own Recalc then rounds and formats it.

// A computed value as text: at most 15 significant digits, "." as decimal sign.
QString CalcNumberText(double x);

// The sum of the operands' numbers in their order (an empty or non-numeric one
// counts 0); the empty text when every operand is empty.
QString SumFields(const QStringList& operands);
// A column total: the sum as above, never empty (0 for an empty column).
QString SumColumn(const QStringList& operands);
// a × b; the empty text when both are empty, 0 when one is.
QString MultiplyFields(const QString& a, const QString& b);
// a × 100 ÷ b; empty when a or b is empty or b is 0.
QString PercentOfField(const QString& a, const QString& b);
// x × 100 ÷ s2 when s2 is filled and not 0, else ÷ s1 under the same tests;
// empty when x is empty or neither divisor serves.
QString PercentOfSiteArea(const QString& x, const QString& s1, const QString& s2);
// total − min(basement, housing ÷ 3) − corridors − min(parking, total ÷ 5);
// always a number.
QString FloorAreaForRatio(const QString& total, const QString& basement, const QString& corridors,
    const QString& parking, const QString& housing);

// What a template does after computing its target.
enum class CalcFollowUp {
    None,
    // The site-area total goes to the construction notice's site area (store only).
    CopySiteArea,
    // Fourth face: the column total over all 20 floor rows and the grand total.
    FirstSheetColumn,
    // Its attachment: the same, written into the fourth face's totals in the store.
    SecondSheetColumn,
};

// The two area columns of the floor-area table.
enum class FloorColumn { Applied, Other };

struct CalcTemplate {
    const char* tag;
    // Offsets from the own item number; the own field is always the first operand.
    int target;
    std::array<int, 4> operands;
    int operandCount;
    bool multiply;
    CalcFollowUp followUp;
    FloorColumn column;
};

// The template of a Tag (whole, case-sensitive); null for any other Tag.
const CalcTemplate* FindCalcTemplate(const QString& tag);

// The site-area field of the construction notice that receives the site-area total.
inline constexpr char ConstructionSiteAreaId[] = "S004002100";

// The floor-area table of a building: rows 1 to 6 on the fourth face (sheet 1),
// rows 7 to 20 on its attachment (sheet 2); ids "S002" + building code +
// sheet + item.
namespace FloorTable {
inline constexpr int FirstSheet = 1;
inline constexpr int SecondSheet = 2;
// The id of item on sheet of the building of ownId (its first seven characters);
// "" when ownId is too short to carry a building code.
QString SheetFieldId(const QString& ownId, int sheet, int item);
// The items of one area column on one sheet, top row first.
QList<int> ColumnItems(int sheet, FloorColumn column);
// The items of the sheet's column total and grand total.
int ColumnTotalItem(int sheet, FloorColumn column);
int GrandTotalItem(int sheet);
} // namespace FloorTable

struct RoundingOptions {
    int roundLength = 2;
    AreaRounding roundArea = AreaRounding::Up;
};

// The fields that a calculation reads and writes: the text boxes of the page
// that holds the box, and the field-value store.
class CalcFields {
public:
    virtual ~CalcFields();

    // Whether the page holds a text box of that id.
    virtual bool has(const QString& id) const = 0;
    // The box's text; "" when the page has no such box.
    virtual QString text(const QString& id) const = 0;
    // Writes the box's text as an edit does, so that its own change handling runs.
    virtual void write(const QString& id, const QString& text) = 0;
    // Rounds and formats the box by its number format; returns its text afterwards.
    virtual QString recalc(const QString& id, const RoundingOptions& options) = 0;
    // The text recalc would leave in the box if it held text; text itself by default.
    virtual QString rounded(const QString& id, const QString& text, const RoundingOptions& options) const;
    virtual QString stored(const QString& id) const = 0;
    virtual void store(const QString& id, const QString& text) = 0;
    // The document's options; none while there is no main window.
    virtual std::optional<RoundingOptions> rounding() const = 0;
};

// Runs the template of tag for the box ownId; false when the Tag names none or
// its target is not on the page.
bool RunCalculation(const QString& ownId, const QString& tag, CalcFields& fields);

// The chain run when the disabled total changedId has changed: the building
// coverage and the floor-area ratio after 敷地面積 (1) or 建築面積 totals, the
// floor area for the ratio and the ratio after the floor-area totals and
// 敷地面積 (2). Other ids run nothing; a step whose fields are missing is skipped.
void RunDerivedFieldChain(const QString& changedId, CalcFields& fields);

} // namespace q3
