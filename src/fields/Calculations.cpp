/*
 * Turns the texts of number boxes into the text of the boxes that depend on them. Work enters by
 * two doors: RunCalculation looks up a Tag in the template table and computes one target, and
 * RunDerivedFieldChain reacts to a changed total by its id. Both read operands through CalcFields,
 * pass them to the pure text functions and put the result back with writeAndRecalc. No state is
 * kept here between calls, so later steps see earlier results only by reading the boxes or the
 * store again. That makes the order of the writes part of the calculation.
 */
#include "fields/Calculations.h"

#include "fields/FieldNames.h"
#include "fields/Rounding.h"

#include <vector>

namespace q3 {

namespace {

using FU = CalcFollowUp;
using FC = FloorColumn;

// n the own item: calc10 makes n+2 of n and n+1, calc20 n+1 of n and n-1; the
// site-area Tags sum four zones into their total, whichever zone they stand on.
const std::vector<CalcTemplate> templates = {
    {"calc10mul", 2, {0, 1}, 2, true, FU::None, FC::Applied},
    {"calc20mul", 1, {0, -1}, 2, true, FU::None, FC::Applied},
    {"calc10", 2, {0, 1}, 2, false, FU::None, FC::Applied},
    {"calc20", 1, {0, -1}, 2, false, FU::None, FC::Applied},
    {"calc18", 20, {0, 1, 2, 3}, 4, false, FU::None, FC::Applied},
    {"calc28", 19, {0, -1, 1, 2}, 4, false, FU::None, FC::Applied},
    {"calc38", 18, {0, -2, -1, 1}, 4, false, FU::None, FC::Applied},
    {"calc48", 17, {0, -3, -2, -1}, 4, false, FU::None, FC::Applied},
    {"calc18a", 20, {0, 1, 2, 3}, 4, false, FU::CopySiteArea, FC::Applied},
    {"calc28a", 19, {0, -1, 1, 2}, 4, false, FU::CopySiteArea, FC::Applied},
    {"calc38a", 18, {0, -2, -1, 1}, 4, false, FU::CopySiteArea, FC::Applied},
    {"calc48a", 17, {0, -3, -2, -1}, 4, false, FU::CopySiteArea, FC::Applied},
    {"calc19", 17, {0, 1, 2, 3}, 4, false, FU::None, FC::Applied},
    {"calc29", 16, {0, -1, 1, 2}, 4, false, FU::None, FC::Applied},
    {"calc39", 15, {0, -2, -1, 1}, 4, false, FU::None, FC::Applied},
    {"calc49", 14, {0, -3, -2, -1}, 4, false, FU::None, FC::Applied},
    {"calc10c", 2, {0, 1}, 2, false, FU::FirstSheetColumn, FC::Applied},
    {"calc20c", 1, {0, -1}, 2, false, FU::FirstSheetColumn, FC::Other},
    {"calc10d", 2, {0, 1}, 2, false, FU::SecondSheetColumn, FC::Applied},
    {"calc20d", 1, {0, -1}, 2, false, FU::SecondSheetColumn, FC::Other},
};

// Fields of the site and area sheet that the chain reads and writes.
const QString SiteTotal1 = QStringLiteral("S002006035");
// The preferred divisor of the floor-area ratio; SiteTotal1 serves when this one is empty or 0.
// Coverage divides by SiteTotal1 alone.
const QString SiteTotal2 = QStringLiteral("S002006036");
const QString BuildingAreaTotal = QStringLiteral("S002006051");
const QString Coverage = QStringLiteral("S002006052");
const QString FloorTotal = QStringLiteral("S002006055"); // ③
const QString BasementTotal = QStringLiteral("S002006058"); // ⑥
const QString CorridorTotal = QStringLiteral("S002006061"); // ⑨
const QString ParkingTotal = QStringLiteral("S002006064"); // ⑫
const QString HousingTotal = QStringLiteral("S002006067"); // ⑮
// Both a result and an operand: the chain writes it from the totals above, then reads it back for
// FloorAreaRatio.
const QString FloorAreaForRatioId = QStringLiteral("S002006068"); // ⑯
const QString FloorAreaRatio = QStringLiteral("S002006069");

// Adds from left to right, so the operand order can decide the last binary digits of a sum of
// fractions.
double sumOf(const QStringList& operands)
{
    double sum = 0;
    for (const QString& t : operands)
        sum += ValOrZero(t);
    return sum;
}

// Writes text into the box id and rounds it by the document's options, read
// after the write, with the area handling replaced by area when given; without
// options the text stays as written. Returns the box's text afterwards.
// The box is written once with the rounded text, so an unchanged result leaves
// its stored value (and the changed flag) as it was.
QString writeAndRecalc(
    CalcFields& fields, const QString& id, const QString& text, std::optional<AreaRounding> area = std::nullopt)
{
    // One copy of the options serves both rounded and recalc, so the two calls cannot work from
    // different settings.
    const std::optional<RoundingOptions> now = fields.rounding();
    if (!now) {
        fields.write(id, text);
        return fields.text(id);
    }
    RoundingOptions used = *now;
    // Only the area handling is replaced; the number of decimals stays the document's.
    if (area)
        used.roundArea = *area;
    // Where rounded is not overridden it returns the raw text, which is then written as it is and
    // left to recalc to round.
    fields.write(id, fields.rounded(id, text, used));
    return fields.recalc(id, used);
}

// Asks for boxes on the page only; a value that exists just in the store does not count.
bool hasAll(const CalcFields& fields, std::initializer_list<QString> ids)
{
    for (const QString& id : ids) {
        if (!fields.has(id))
            return false;
    }
    return true;
}

// Totals one column over both sheets, then both columns into the grand total. Needs the column
// total's box on the page; without the grand total's box it stops after the column.
void firstSheetColumn(const QString& ownId, FloorColumn column, CalcFields& fields)
{
    using namespace FloorTable;
    const QString total = SheetFieldId(ownId, FirstSheet, ColumnTotalItem(FirstSheet, column));
    const QString grand = SheetFieldId(ownId, FirstSheet, GrandTotalItem(FirstSheet));
    if (total.isEmpty() || !fields.has(total))
        return;
    QStringList operands;
    for (int item : ColumnItems(FirstSheet, column))
        operands << fields.text(SheetFieldId(ownId, FirstSheet, item));
    // Rows 7 to 20 belong to the other sheet, so they come from the store and not from boxes.
    for (int item : ColumnItems(SecondSheet, column))
        operands << fields.stored(SheetFieldId(ownId, SecondSheet, item));
    writeAndRecalc(fields, total, SumColumn(operands));
    if (!fields.has(grand))
        return;
    // Read after the column total was written, so the grand total adds the rounded figures that
    // the page shows.
    const QString applied
        = fields.text(SheetFieldId(ownId, FirstSheet, ColumnTotalItem(FirstSheet, FloorColumn::Applied)));
    const QString other = fields.text(SheetFieldId(ownId, FirstSheet, ColumnTotalItem(FirstSheet, FloorColumn::Other)));
    writeAndRecalc(fields, grand, SumFields({applied, other}));
}

// The counterpart of firstSheetColumn with the sources swapped: its own 14 rows come from boxes,
// the 6 rows of the first sheet from the store. When the page lacks the column total's box,
// nothing is stored either.
void secondSheetColumn(const QString& ownId, FloorColumn column, CalcFields& fields)
{
    using namespace FloorTable;
    const QString total = SheetFieldId(ownId, SecondSheet, ColumnTotalItem(SecondSheet, column));
    const QString grand = SheetFieldId(ownId, SecondSheet, GrandTotalItem(SecondSheet));
    if (total.isEmpty() || !fields.has(total))
        return;
    QStringList operands;
    for (int item : ColumnItems(SecondSheet, column))
        operands << fields.text(SheetFieldId(ownId, SecondSheet, item));
    for (int item : ColumnItems(FirstSheet, column))
        operands << fields.stored(SheetFieldId(ownId, FirstSheet, item));
    const QString columnTotal = writeAndRecalc(fields, total, SumColumn(operands));
    // The grand total adds the other column's total as the fourth face holds it
    // in the store, which every entry of either sheet keeps current; this page's
    // own copy of it is brought up to date only by an entry of that column here.
    const FloorColumn otherColumn = column == FloorColumn::Applied ? FloorColumn::Other : FloorColumn::Applied;
    const QString otherTotal = fields.stored(SheetFieldId(ownId, FirstSheet, ColumnTotalItem(FirstSheet, otherColumn)));
    QString grandTotal;
    if (fields.has(grand)) {
        const QStringList parts = column == FloorColumn::Applied ? QStringList{columnTotal, otherTotal}
                                                                 : QStringList{otherTotal, columnTotal};
        grandTotal = writeAndRecalc(fields, grand, SumFields(parts));
    }
    // The first sheet's totals receive the texts as rounded in this page's boxes. The grand total
    // is stored only when it was computed; otherwise the empty grandTotal would overwrite the
    // stored one.
    fields.store(SheetFieldId(ownId, FirstSheet, ColumnTotalItem(FirstSheet, column)), columnTotal);
    if (fields.has(grand))
        fields.store(SheetFieldId(ownId, FirstSheet, GrandTotalItem(FirstSheet)), grandTotal);
}

// Reads the box of ⑯, so a caller that recomputes ⑯ must do so first.
void floorAreaRatio(CalcFields& fields)
{
    if (!hasAll(fields, {FloorAreaRatio, FloorAreaForRatioId, SiteTotal1, SiteTotal2}))
        return;
    writeAndRecalc(fields, FloorAreaRatio,
        PercentOfSiteArea(fields.text(FloorAreaForRatioId), fields.text(SiteTotal1), fields.text(SiteTotal2)),
        AreaRounding::Up);
}

} // namespace

CalcFields::~CalcFields() = default;

// An implementation whose recalc changes the text should override this to match, or each write
// first puts the unrounded number into the box.
QString CalcFields::rounded(const QString&, const QString& text, const RoundingOptions&) const
{
    return text;
}

QString CalcNumberText(double x)
{
    // Negative zero compares equal to 0, so this assignment replaces it with positive zero.
    if (x == 0)
        x = 0; // no "-0"
    // Fifteen digits hide binary noise: 0.1 + 0.2 gives "0.3". The 'g' format changes to an
    // exponent from 1e+15 upward and below 0.0001.
    return QString::number(x, 'g', 15);
}

// Two empty texts give "", while "0" and "" give "0"; a non-numeric text is not empty and so also
// leads to a number.
QString SumFields(const QStringList& operands)
{
    bool allEmpty = true;
    for (const QString& t : operands)
        allEmpty = allEmpty && t.isEmpty();
    return allEmpty ? QString() : CalcNumberText(sumOf(operands));
}

QString SumColumn(const QStringList& operands)
{
    return CalcNumberText(sumOf(operands));
}

QString MultiplyFields(const QString& a, const QString& b)
{
    if (a.isEmpty() && b.isEmpty())
        return QString();
    return CalcNumberText(ValOrZero(a) * ValOrZero(b));
}

// A non-numeric b counts as 0 and gives the empty text too, so the division never meets a zero
// divisor. "50" of "200" gives "25".
QString PercentOfField(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty() || ValOrZero(b) == 0)
        return QString();
    return CalcNumberText(ValOrZero(a) * 100 / ValOrZero(b));
}

QString PercentOfSiteArea(const QString& x, const QString& s1, const QString& s2)
{
    if (x.isEmpty())
        return QString();
    // s2 is tried first: x = 50, s1 = 200 and s2 = 100 give "50"; with s2 empty or 0 they give
    // "25".
    for (const QString& s : {s2, s1}) {
        if (!s.isEmpty() && ValOrZero(s) != 0)
            return CalcNumberText(ValOrZero(x) * 100 / ValOrZero(s));
    }
    return QString();
}

// Basement and parking are deducted only up to their caps, corridors in full. With total 1000,
// basement 400, corridors 50, parking 300 and housing 900, the deductions are 300, 50 and 200,
// which leaves 450.
QString FloorAreaForRatio(const QString& total, const QString& basement, const QString& corridors,
    const QString& parking, const QString& housing)
{
    const double t = ValOrZero(total);
    const double b = ValOrZero(basement);
    const double p = ValOrZero(parking);
    const double basementDeduction = ValOrZero(housing) / 3 < b ? ValOrZero(housing) / 3 : b;
    const double parkingDeduction = t / 5 < p ? t / 5 : p;
    return CalcNumberText(t - basementDeduction - ValOrZero(corridors) - parkingDeduction);
}

// The pointer leads into the constant table and stays valid while the program runs; callers must
// not free it.
const CalcTemplate* FindCalcTemplate(const QString& tag)
{
    for (const CalcTemplate& t : templates) {
        if (tag == QLatin1String(t.tag))
            return &t;
    }
    return nullptr;
}

namespace FloorTable {

// Sheet 1 and item 58 for an ownId beginning "S002001" give "S002001001058". Both numbers are
// padded to three digits but not cut, so they must stay below 1000.
QString SheetFieldId(const QString& ownId, int sheet, int item)
{
    if (ownId.size() < 7)
        return QString();
    return ownId.left(7)
        + QStringLiteral("%1%2").arg(sheet, 3, 10, QLatin1Char('0')).arg(item, 3, 10, QLatin1Char('0'));
}

// Rows lie four items apart, with Other one after Applied. Applied runs 35, 39 … 55 on the first
// sheet and 2, 6 … 54 on the second.
QList<int> ColumnItems(int sheet, FloorColumn column)
{
    const int first = (sheet == FirstSheet ? 35 : 2) + (column == FloorColumn::Other ? 1 : 0);
    const int rows = sheet == FirstSheet ? 6 : 14;
    QList<int> items;
    for (int r = 0; r < rows; ++r)
        items << first + 4 * r;
    return items;
}

// Item 58 is the Applied total on the first sheet but the Other total on the second, so an item
// number means nothing without its sheet.
int ColumnTotalItem(int sheet, FloorColumn column)
{
    return (sheet == FirstSheet ? 58 : 57) + (column == FloorColumn::Other ? 1 : 0);
}

int GrandTotalItem(int sheet)
{
    return sheet == FirstSheet ? 60 : 59;
}

} // namespace FloorTable

// The target is written before the follow-up runs. True means that the target was computed, even
// if the follow-up found no box to fill.
bool RunCalculation(const QString& ownId, const QString& tag, CalcFields& fields)
{
    const CalcTemplate* t = FindCalcTemplate(tag);
    if (!t)
        return false;
    bool ok = false;
    // With four zones at items 15 to 18, calc18 on 15 (+20), calc28 on 16 (+19), calc38 on 17
    // (+18) and calc48 on 18 (+17) all reach item 35.
    const QString target = RelativeFieldName(ownId, t->target, &ok);
    if (!ok || !fields.has(target))
        return false;
    QStringList operands;
    for (int i = 0; i < t->operandCount; ++i) {
        // A neighbour whose name cannot be formed still takes its place as an empty text, so the
        // later operands keep their positions.
        const QString id = RelativeFieldName(ownId, t->operands[size_t(i)], &ok);
        operands << (ok ? fields.text(id) : QString());
    }
    const QString result = t->multiply ? MultiplyFields(operands.value(0), operands.value(1)) : SumFields(operands);
    const QString shown = writeAndRecalc(fields, target, result);
    switch (t->followUp) {
    case CalcFollowUp::None:
        break;
    case CalcFollowUp::CopySiteArea:
        // Stores the text after rounding, so the notice gets the same figure as the box.
        fields.store(QLatin1String(ConstructionSiteAreaId), shown);
        break;
    case CalcFollowUp::FirstSheetColumn:
        firstSheetColumn(ownId, t->column, fields);
        break;
    case CalcFollowUp::SecondSheetColumn:
        secondSheetColumn(ownId, t->column, fields);
        break;
    }
    return true;
}

// The ids written here are not among those that start the chain, so a change reported for one of
// them runs nothing further.
void RunDerivedFieldChain(const QString& changedId, CalcFields& fields)
{
    if (changedId == BuildingAreaTotal || changedId == SiteTotal1) {
        if (hasAll(fields, {Coverage, BuildingAreaTotal, SiteTotal1})) {
            writeAndRecalc(fields, Coverage, PercentOfField(fields.text(BuildingAreaTotal), fields.text(SiteTotal1)),
                AreaRounding::Up);
        }
        // Runs even when the coverage step was skipped, since the ratio checks for its own boxes.
        floorAreaRatio(fields);
        return;
    }
    if (changedId == FloorTotal || changedId == BasementTotal || changedId == CorridorTotal || changedId == ParkingTotal
        || changedId == HousingTotal || changedId == SiteTotal2) {
        if (hasAll(
                fields, {FloorAreaForRatioId, FloorTotal, BasementTotal, CorridorTotal, ParkingTotal, HousingTotal})) {
            writeAndRecalc(fields, FloorAreaForRatioId,
                FloorAreaForRatio(fields.text(FloorTotal), fields.text(BasementTotal), fields.text(CorridorTotal),
                    fields.text(ParkingTotal), fields.text(HousingTotal)),
                AreaRounding::Up);
        }
        // Must follow the step above, which refreshes ⑯. For a change of SiteTotal2 the ratio's
        // divisor is what changes, as ⑯ does not depend on it.
        floorAreaRatio(fields);
    }
}

} // namespace q3
