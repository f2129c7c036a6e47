#include "fields/Calculations.h"
#include "fields/NumberFormat.h"

#include <QMap>
#include <QSet>
#include <QTest>

using namespace q3;

namespace {

using Store = QMap<QString, QString>;

// A page of numeric text boxes over a store: a write stores the text, as the
// box's change handling does, and a change of one of the chained totals runs
// the derived-field chain.
class FakePage final : public CalcFields {
public:
    explicit FakePage(Store& store)
        : store_(store)
    {
    }

    void add(const QString& id, const QString& format = QStringLiteral("0.000"), const QString& tag = QString())
    {
        formats_[id] = format;
        tags_[id] = tag;
        texts_[id] = store_.value(id);
    }
    void chain(const QString& id) { chained_ << id; }

    // The user types text into the box and leaves it.
    void leave(const QString& id, const QString& typed)
    {
        write(id, typed);
        recalc(id, *options);
        RunCalculation(id, tags_.value(id), *this);
    }

    bool has(const QString& id) const override { return formats_.contains(id); }
    QString text(const QString& id) const override { return texts_.value(id); }
    void write(const QString& id, const QString& text) override
    {
        if (!has(id) || texts_.value(id) == text)
            return;
        texts_[id] = text;
        written << id;
        store_[id] = text;
        if (chained_.contains(id))
            RunDerivedFieldChain(id, *this);
    }
    QString recalc(const QString& id, const RoundingOptions& o) override
    {
        write(id, RecalcText(id, text(id), 1, formats_.value(id), o.roundLength, o.roundArea));
        return text(id);
    }
    QString stored(const QString& id) const override { return store_.value(id); }
    void store(const QString& id, const QString& text) override { store_[id] = text; }
    std::optional<RoundingOptions> rounding() const override { return options; }

    std::optional<RoundingOptions> options = RoundingOptions{2, AreaRounding::Up};
    QStringList written;

private:
    Store& store_;
    QMap<QString, QString> formats_;
    QMap<QString, QString> tags_;
    QMap<QString, QString> texts_;
    QSet<QString> chained_;
};

QString site(int item)
{
    return QStringLiteral("S002006%1").arg(item, 3, 10, QLatin1Char('0'));
}

// The site and area sheet: site areas, building and floor areas, totals and ratios.
void addSiteSheet(FakePage& page)
{
    for (int item = 15; item <= 22; ++item)
        page.add(site(item), QStringLiteral("0.000"),
            QStringLiteral("calc%1%2")
                .arg((item - 15) % 4 + 1)
                .arg(item < 19 ? QStringLiteral("8a") : QStringLiteral("9")));
    for (int item : {35, 36, 51, 55, 58, 61, 64, 67}) {
        page.add(site(item));
        page.chain(site(item));
    }
    page.add(site(49), QStringLiteral("0.000"), QStringLiteral("calc10"));
    page.add(site(50), QStringLiteral("0.000"), QStringLiteral("calc20"));
    for (int item = 53; item <= 66; item += 3) {
        page.add(site(item), QStringLiteral("0.000"), QStringLiteral("calc10"));
        page.add(site(item + 1), QStringLiteral("0.000"), QStringLiteral("calc20"));
    }
    page.add(site(52), QStringLiteral("0.0"));
    page.add(site(68));
    page.add(site(69), QStringLiteral("0.0"));
}

QString floorId(const QString& building, int sheet, int item)
{
    return QStringLiteral("S002%1%2%3")
        .arg(building)
        .arg(sheet, 3, 10, QLatin1Char('0'))
        .arg(item, 3, 10, QLatin1Char('0'));
}

// One sheet of a building's floor-area table with its totals.
void addFloorSheet(FakePage& page, const QString& building, int sheet)
{
    const int rows = sheet == 1 ? 6 : 14;
    const int first = sheet == 1 ? 35 : 2;
    const QString letter = sheet == 1 ? QStringLiteral("c") : QStringLiteral("d");
    for (int r = 0; r < rows; ++r) {
        page.add(floorId(building, sheet, first + 4 * r), QStringLiteral("0.000"), QStringLiteral("calc10") + letter);
        page.add(
            floorId(building, sheet, first + 4 * r + 1), QStringLiteral("0.000"), QStringLiteral("calc20") + letter);
        page.add(floorId(building, sheet, first + 4 * r + 2));
    }
    const int totals = sheet == 1 ? 58 : 57;
    page.add(
        floorId(building, sheet, totals), QStringLiteral("0.000"), sheet == 2 ? QStringLiteral("calc10") : QString());
    page.add(floorId(building, sheet, totals + 1), QStringLiteral("0.000"),
        sheet == 2 ? QStringLiteral("calc20") : QString());
    page.add(floorId(building, sheet, totals + 2));
}

} // namespace

class TestCalculations : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each template's target and operands, told apart by giving the fields
    // around the own one the values 2^(offset + 5).
    void templateTargetsAndOperands_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<int>("own");
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("result");
        QTest::newRow("calc10mul") << "calc10mul" << 30 << 32 << "2048"; // 32 × 64
        QTest::newRow("calc20mul") << "calc20mul" << 30 << 31 << "512"; // 32 × 16
        QTest::newRow("calc10") << "calc10" << 30 << 32 << "96";
        QTest::newRow("calc20") << "calc20" << 30 << 31 << "48";
        QTest::newRow("calc18") << "calc18" << 15 << 35 << "480"; // 32 + 64 + 128 + 256
        QTest::newRow("calc28") << "calc28" << 16 << 35 << "240";
        QTest::newRow("calc38") << "calc38" << 17 << 35 << "120";
        QTest::newRow("calc48") << "calc48" << 18 << 35 << "60";
        QTest::newRow("calc18a") << "calc18a" << 15 << 35 << "480";
        QTest::newRow("calc28a") << "calc28a" << 16 << 35 << "240";
        QTest::newRow("calc38a") << "calc38a" << 17 << 35 << "120";
        QTest::newRow("calc48a") << "calc48a" << 18 << 35 << "60";
        QTest::newRow("calc19") << "calc19" << 19 << 36 << "480";
        QTest::newRow("calc29") << "calc29" << 20 << 36 << "240";
        QTest::newRow("calc39") << "calc39" << 21 << 36 << "120";
        QTest::newRow("calc49") << "calc49" << 22 << 36 << "60";
        QTest::newRow("calc10c") << "calc10c" << 35 << 37 << "96";
        QTest::newRow("calc20c") << "calc20c" << 36 << 37 << "48";
        QTest::newRow("calc10d") << "calc10d" << 2 << 4 << "96";
        QTest::newRow("calc20d") << "calc20d" << 3 << 4 << "48";
    }
    void templateTargetsAndOperands()
    {
        QFETCH(QString, tag);
        QFETCH(int, own);
        QFETCH(int, target);
        QFETCH(QString, result);
        Store store;
        FakePage page(store);
        for (int item = 1; item <= 60; ++item) {
            const QString id = QStringLiteral("S998001%1").arg(item, 3, 10, QLatin1Char('0'));
            page.add(id, QStringLiteral("0.000"));
            if (item != target && std::abs(item - own) <= 4)
                page.write(id, QString::number(1 << (item - own + 5)));
        }
        page.options.reset(); // the raw result, unrounded
        page.written.clear();
        QVERIFY(RunCalculation(QStringLiteral("S998001%1").arg(own, 3, 10, QLatin1Char('0')), tag, page));
        const QString targetId = QStringLiteral("S998001%1").arg(target, 3, 10, QLatin1Char('0'));
        QCOMPARE(page.text(targetId), result);
        QCOMPARE(page.written.value(0), targetId);
    }

    void otherTagsRunNothing_data()
    {
        QTest::addColumn<QString>("tag");
        for (const char* tag :
            {"calc01", "calc0F", "calc1F", "calc2F", "calc", "Calc10", "calc10 ", "calc10x", "calc10C", ""})
            QTest::newRow(*tag ? tag : "(none)") << QString::fromLatin1(tag);
    }
    void otherTagsRunNothing()
    {
        QFETCH(QString, tag);
        Store store;
        FakePage page(store);
        addSiteSheet(page);
        page.write(site(53), QStringLiteral("5"));
        page.written.clear();
        QVERIFY(!FindCalcTemplate(tag));
        QVERIFY(!RunCalculation(site(53), tag, page));
        QVERIFY(page.written.isEmpty());
    }

    void arithmetic_data()
    {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QStringList>("operands");
        QTest::addColumn<QString>("result");
        QTest::newRow("sum: all empty") << "sum" << QStringList{"", "", "", ""} << "";
        QTest::newRow("sum: one empty") << "sum" << QStringList{"", "2.5"} << "2.5";
        QTest::newRow("sum: not a number counts 0") << "sum" << QStringList{"abc", "1"} << "1";
        QTest::newRow("sum: 15 digits") << "sum" << QStringList{"0.1", "0.2"} << "0.3";
        QTest::newRow("sum: no minus zero") << "sum" << QStringList{"-0", ""} << "0";
        QTest::newRow("column: empty") << "column" << QStringList{"", ""} << "0";
        QTest::newRow("multiply: both empty") << "multiply" << QStringList{"", ""} << "";
        QTest::newRow("multiply: one empty") << "multiply" << QStringList{"12.5", ""} << "0";
        QTest::newRow("multiply: volume") << "multiply" << QStringList{"12.5", "2.4"} << "30";
        QTest::newRow("percent: 60/150") << "percent" << QStringList{"60", "150"} << "40";
        QTest::newRow("percent: 100/300") << "percent" << QStringList{"100", "300"} << "33.3333333333333";
        QTest::newRow("percent: divisor 0") << "percent" << QStringList{"60", "0"} << "";
        QTest::newRow("percent: divisor empty") << "percent" << QStringList{"60", ""} << "";
        QTest::newRow("percent: dividend empty") << "percent" << QStringList{"", "150"} << "";
        QTest::newRow("site: on (2)") << "site" << QStringList{"500", "250", "200"} << "250";
        QTest::newRow("site: (2) empty") << "site" << QStringList{"500", "250", ""} << "200";
        QTest::newRow("site: (2) zero") << "site" << QStringList{"500", "250", "0"} << "200";
        QTest::newRow("site: none") << "site" << QStringList{"500", "0", ""} << "";
        QTest::newRow("site: x empty") << "site" << QStringList{"", "250", "200"} << "";
        // total, basement, corridors, parking, housing
        QTest::newRow("16: both caps") << "16" << QStringList{"1000", "400", "0", "300", "600"} << "600";
        QTest::newRow("16: a third of housing")
            << "16" << QStringList{"200", "50", "", "", "100"} << "166.666666666667";
        QTest::newRow("16: parking under its cap") << "16" << QStringList{"500", "", "", "80", ""} << "420";
        QTest::newRow("16: parking capped") << "16" << QStringList{"500", "", "", "150", ""} << "400";
        QTest::newRow("16: all empty") << "16" << QStringList{"", "", "", "", ""} << "0";
        QTest::newRow("16: negative") << "16" << QStringList{"100", "", "150", "", ""} << "-50";
    }
    void arithmetic()
    {
        QFETCH(QString, procedure);
        QFETCH(QStringList, operands);
        QFETCH(QString, result);
        QString got;
        if (procedure == QLatin1String("sum"))
            got = SumFields(operands);
        else if (procedure == QLatin1String("column"))
            got = SumColumn(operands);
        else if (procedure == QLatin1String("multiply"))
            got = MultiplyFields(operands[0], operands[1]);
        else if (procedure == QLatin1String("percent"))
            got = PercentOfField(operands[0], operands[1]);
        else if (procedure == QLatin1String("site"))
            got = PercentOfSiteArea(operands[0], operands[1], operands[2]);
        else
            got = FloorAreaForRatio(operands[0], operands[1], operands[2], operands[3], operands[4]);
        QCOMPARE(got, result);
    }

    // Typed entries of the site and area sheet and what the chain then shows.
    void siteSheetChain_data()
    {
        QTest::addColumn<QStringList>("entries"); // item=text, left in this order
        QTest::addColumn<AreaRounding>("roundArea");
        QTest::addColumn<QStringList>("shown"); // item=text
        QTest::newRow("coverage 60/150") << QStringList{"49=60", "15=150"} << AreaRounding::Up
                                         << QStringList{"35=150.00", "51=60.00", "52=40.00"};
        QTest::newRow("coverage 100/300 rounded up")
            << QStringList{"15=300", "49=100"} << AreaRounding::Truncate << QStringList{"52=33.34"};
        QTest::newRow("both caps") << QStringList{"53=1000", "56=400", "65=600", "62=300"} << AreaRounding::Up
                                   << QStringList{"55=1000.00", "68=600.00", "69="};
        QTest::newRow("16 rounded up whatever RoundArea")
            << QStringList{"53=200", "56=50", "65=100"} << AreaRounding::Truncate << QStringList{"68=166.67"};
        QTest::newRow("ratio on (2), back on (1)")
            << QStringList{"53=500", "15=250", "19=200", "19="} << AreaRounding::Up << QStringList{"36=", "69=200.00"};
        QTest::newRow("ratio on (2)")
            << QStringList{"53=500", "15=250", "19=200"} << AreaRounding::Up << QStringList{"69=250.00"};
        QTest::newRow("exclusions past the total")
            << QStringList{"53=100", "59=150", "15=200"} << AreaRounding::Up << QStringList{"68=-50.00", "69=-25.00"};
        QTest::newRow("site area emptied")
            << QStringList{"49=60", "15=150", "15="} << AreaRounding::Up << QStringList{"35=", "52="};
    }
    void siteSheetChain()
    {
        QFETCH(QStringList, entries);
        QFETCH(AreaRounding, roundArea);
        QFETCH(QStringList, shown);
        Store store;
        FakePage page(store);
        addSiteSheet(page);
        page.options->roundArea = roundArea;
        for (const QString& e : std::as_const(entries))
            page.leave(site(e.section(QLatin1Char('='), 0, 0).toInt()), e.section(QLatin1Char('='), 1));
        for (const QString& s : std::as_const(shown)) {
            const QString id = site(s.section(QLatin1Char('='), 0, 0).toInt());
            QCOMPARE(id + QLatin1Char('=') + page.text(id), id + QLatin1Char('=') + s.section(QLatin1Char('='), 1));
        }
    }

    void siteAreaIsCopiedToTheConstructionNotice()
    {
        Store store;
        FakePage page(store);
        addSiteSheet(page);
        page.leave(site(15), QStringLiteral("100"));
        page.leave(site(16), QStringLiteral("50.5"));
        QCOMPARE(store.value(QStringLiteral("S004002100")), QStringLiteral("150.50"));
        // (2) and the permit's site areas (no "a") leave it alone.
        page.leave(site(19), QStringLiteral("90"));
        QCOMPARE(store.value(QStringLiteral("S004002100")), QStringLiteral("150.50"));
        QVERIFY(RunCalculation(site(15), QStringLiteral("calc18"), page));
        QCOMPARE(store.value(QStringLiteral("S004002100")), QStringLiteral("150.50"));
        page.leave(site(15), QString());
        page.leave(site(16), QString());
        QCOMPARE(page.text(site(35)), QString());
        QVERIFY(store.contains(QStringLiteral("S004002100")));
        QCOMPARE(store.value(QStringLiteral("S004002100")), QString());
    }

    void firstSheetColumnTotals()
    {
        Store store;
        FakePage page(store);
        addFloorSheet(page, QStringLiteral("007"), 1);
        page.leave(floorId(QStringLiteral("007"), 1, 35), QStringLiteral("10"));
        QCOMPARE(page.text(floorId(QStringLiteral("007"), 1, 37)), QStringLiteral("10.00"));
        QCOMPARE(page.text(floorId(QStringLiteral("007"), 1, 58)), QStringLiteral("10.00"));
        QCOMPARE(page.text(floorId(QStringLiteral("007"), 1, 59)), QString());
        QCOMPARE(page.text(floorId(QStringLiteral("007"), 1, 60)), QStringLiteral("10.00"));
        for (auto it = store.cbegin(); it != store.cend(); ++it)
            QVERIFY2(it.key().startsWith(QLatin1String("S002007001")), qPrintable(it.key()));
        // The column keeps a number when its only entry is emptied; the row total is emptied.
        page.leave(floorId(QStringLiteral("007"), 1, 35), QString());
        QCOMPARE(page.text(floorId(QStringLiteral("007"), 1, 37)), QString());
        QCOMPARE(page.text(floorId(QStringLiteral("007"), 1, 58)), QStringLiteral("0.00"));
        QCOMPARE(page.text(floorId(QStringLiteral("007"), 1, 60)), QStringLiteral("0.00"));
    }

    // Rows 7 to 20 stored for the building count, those of another building not,
    // from the rounded entries.
    void firstSheetCountsTheStoredRows()
    {
        Store store;
        store[floorId(QStringLiteral("007"), 2, 54)] = QStringLiteral("5.00");
        store[floorId(QStringLiteral("007"), 2, 55)] = QStringLiteral("7.00");
        store[floorId(QStringLiteral("008"), 2, 2)] = QStringLiteral("100.00");
        store[floorId(QStringLiteral("007"), 2, 57)] = QStringLiteral("999.00"); // never read
        FakePage page(store);
        addFloorSheet(page, QStringLiteral("007"), 1);
        page.leave(floorId(QStringLiteral("007"), 1, 39), QStringLiteral("1.001"));
        QCOMPARE(page.text(floorId(QStringLiteral("007"), 1, 39)), QStringLiteral("1.01"));
        QCOMPARE(page.text(floorId(QStringLiteral("007"), 1, 58)), QStringLiteral("6.01"));
        page.leave(floorId(QStringLiteral("007"), 1, 40), QStringLiteral("1"));
        QCOMPARE(page.text(floorId(QStringLiteral("007"), 1, 59)), QStringLiteral("8.00"));
        QCOMPARE(page.text(floorId(QStringLiteral("007"), 1, 60)), QStringLiteral("14.01"));
    }

    void secondSheetWritesTheFourthFaceTotals()
    {
        Store store;
        store[floorId(QStringLiteral("007"), 1, 35)] = QStringLiteral("10.00");
        FakePage page(store);
        addFloorSheet(page, QStringLiteral("007"), 2);
        page.leave(floorId(QStringLiteral("007"), 2, 2), QStringLiteral("20"));
        QCOMPARE(page.text(floorId(QStringLiteral("007"), 2, 4)), QStringLiteral("20.00"));
        QCOMPARE(page.text(floorId(QStringLiteral("007"), 2, 57)), QStringLiteral("30.00"));
        QCOMPARE(page.text(floorId(QStringLiteral("007"), 2, 58)), QString());
        QCOMPARE(page.text(floorId(QStringLiteral("007"), 2, 59)), QStringLiteral("30.00"));
        QCOMPARE(store.value(floorId(QStringLiteral("007"), 1, 58)), QStringLiteral("30.00"));
        QCOMPARE(store.value(floorId(QStringLiteral("007"), 1, 60)), QStringLiteral("30.00"));
        QVERIFY(!store.contains(floorId(QStringLiteral("007"), 1, 59)));
    }

    // The grand total takes the other column from the fourth face's stored
    // total, not from this sheet's copy of it, which an entry on the fourth
    // face leaves behind.
    void grandTotalFromTheCurrentColumnTotals_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("staleCopy");
        QTest::addColumn<QString>("grand");
        QTest::newRow("applied column left") << 2 << QStringLiteral("58") << "70.00";
        QTest::newRow("other column left") << 3 << QStringLiteral("57") << "70.00";
    }
    void grandTotalFromTheCurrentColumnTotals()
    {
        QFETCH(int, item);
        QFETCH(QString, staleCopy);
        QFETCH(QString, grand);
        Store store;
        // The fourth face holds 50 in the other column: its own totals are current.
        const bool applied = item == 2;
        store[floorId(QStringLiteral("007"), 1, applied ? 36 : 35)] = QStringLiteral("50.00");
        store[floorId(QStringLiteral("007"), 1, applied ? 59 : 58)] = QStringLiteral("50.00");
        store[floorId(QStringLiteral("007"), 1, 60)] = QStringLiteral("50.00");
        store[floorId(QStringLiteral("007"), 2, staleCopy.toInt())] = QStringLiteral("1.00");
        FakePage page(store);
        addFloorSheet(page, QStringLiteral("007"), 2);
        page.leave(floorId(QStringLiteral("007"), 2, item), QStringLiteral("20"));
        QCOMPARE(page.text(floorId(QStringLiteral("007"), 2, 59)), grand);
        QCOMPARE(store.value(floorId(QStringLiteral("007"), 1, 60)), grand);
        QCOMPARE(store.value(floorId(QStringLiteral("007"), 1, applied ? 58 : 59)), QStringLiteral("20.00"));
        QCOMPARE(store.value(floorId(QStringLiteral("007"), 1, applied ? 59 : 58)), QStringLiteral("50.00"));
    }

    void handEditedTotalsOfTheSecondSheetStayThere()
    {
        Store store;
        FakePage page(store);
        addFloorSheet(page, QStringLiteral("007"), 2);
        page.leave(floorId(QStringLiteral("007"), 2, 57), QStringLiteral("12"));
        QCOMPARE(page.text(floorId(QStringLiteral("007"), 2, 59)), QStringLiteral("12.00"));
        QVERIFY(!store.contains(floorId(QStringLiteral("007"), 1, 58)));
        QVERIFY(!store.contains(floorId(QStringLiteral("007"), 1, 60)));
    }

    void withoutOptionsResultsStayUnrounded()
    {
        Store store;
        FakePage page(store);
        addSiteSheet(page);
        page.options.reset();
        page.write(site(49), QStringLiteral("1"));
        page.write(site(15), QStringLiteral("3"));
        QVERIFY(RunCalculation(site(15), QStringLiteral("calc18a"), page));
        QVERIFY(RunCalculation(site(49), QStringLiteral("calc10"), page));
        QCOMPARE(page.text(site(35)), QStringLiteral("3"));
        QCOMPARE(page.text(site(52)), QStringLiteral("33.3333333333333"));
        QCOMPARE(store.value(QStringLiteral("S004002100")), QStringLiteral("3"));
    }

    void missingFieldsAreSkipped()
    {
        Store store;
        FakePage page(store);
        page.add(site(15), QStringLiteral("0.000"), QStringLiteral("calc18a"));
        page.add(site(35));
        page.add(site(51));
        page.chain(site(35));
        page.write(site(51), QStringLiteral("10"));
        // No 052, 068 or 069 on the page: the chain skips its steps.
        page.leave(site(15), QStringLiteral("20"));
        QCOMPARE(page.text(site(35)), QStringLiteral("20.00"));
        // A target missing from the page: nothing runs.
        page.add(site(30), QStringLiteral("0.000"), QStringLiteral("calc10"));
        QVERIFY(!RunCalculation(site(30), QStringLiteral("calc10"), page));
        QVERIFY(!RunCalculation(QStringLiteral("S00200"), QStringLiteral("calc10"), page));
    }
};

QTEST_GUILESS_MAIN(TestCalculations)
#include "tst_calculations.moc"
