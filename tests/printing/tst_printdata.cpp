#include "printing/PrintData.h"

#include "pages/LayoutLoader.h"

#include <QTest>

using namespace q3;

Q_DECLARE_METATYPE(q3::FieldValue)

class TestPrintData : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void checkValues_data();
    void checkValues();
    void fieldsAndPictures();
    void firstPageWins();
    void sheetSides_data();
    void sheetSides();
    void keysWithoutPage();
    void stopsWhenStepSaysSo();
};

void TestPrintData::checkValues_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<FieldValue>("stored");
    QTest::addColumn<QString>("printed"); // "-": no entry

    const FieldValue none;
    const FieldValue off = FieldValue::number(0);
    const FieldValue on = FieldValue::number(1);
    const QString offMark(CheckOffMark);
    const QString onMark(CheckOnMark);
    QTest::newRow("③ off") << "③耐火" << off << "(３)";
    QTest::newRow("③ on") << "③耐火" << on << "(③)";
    QTest::newRow("③ not stored") << "③耐火" << none << "(３)";
    QTest::newRow("⑨ off from a file") << "⑨" << FieldValue::text("0") << "(９)";
    QTest::newRow("⑫ off in ordinary digits") << "⑫その他" << off << "(12)";
    QTest::newRow("⑫ on") << "⑫その他" << FieldValue::text("1") << "(⑫)";
    QTest::newRow("⑳ off") << "⑳" << off << "(20)";
    QTest::newRow("２ off") << "２　住宅金融公庫申請の手続並びにその訂正、受領に関する一切の権限" << off << "２";
    QTest::newRow("２ on") << "２　住宅金融公庫申請の手続並びにその訂正、受領に関する一切の権限" << on << "②";
    QTest::newRow("３ on") << "３" << on << "③";
    QTest::newRow("other caption off") << "有" << off << offMark;
    QTest::newRow("other caption on") << "有" << on << onMark;
    QTest::newRow("no caption, not stored") << "" << none << offMark;
    QTest::newRow("2 counts as on") << "有" << FieldValue::number(2) << onMark;
    QTest::newRow("-1 counts as on") << "有" << FieldValue::text("-1") << onMark;
    QTest::newRow("empty text: no entry") << "有" << FieldValue::text("") << "-";
    QTest::newRow("no number: no entry") << "①" << FieldValue::text("x") << "-";
}

void TestPrintData::checkValues()
{
    QFETCH(QString, caption);
    QFETCH(FieldValue, stored);
    QFETCH(QString, printed);

    ControlLayout box;
    box.kind = ControlKind::CheckBox;
    box.name = QStringLiteral("S002002075");
    box.caption = caption;
    ControlLayout option = box;
    option.kind = ControlKind::OptionButton;
    option.name = QStringLiteral("S002002076");
    FieldValueStore store;
    if (!stored.isEmpty()) {
        store.set(box.name, stored);
        store.set(option.name, stored);
    }
    PrintValues values;
    AddPrintData({&box, &option}, store, values);
    if (printed == QLatin1String("-")) {
        QVERIFY(values.isEmpty());
        return;
    }
    QCOMPARE(values.text(box.name), printed);
    QCOMPARE(values.text(option.name), printed);
}

// Text and combo boxes and pictures print the stored text (empty when none is
// stored, and the store gains nothing); labels, lines and buttons print nothing.
void TestPrintData::fieldsAndPictures()
{
    const auto control = [](ControlKind kind, const char* name) {
        ControlLayout c;
        c.kind = kind;
        c.name = QLatin1String(name);
        return c;
    };
    const ControlLayout text = control(ControlKind::TextBox, "S003006001");
    const ControlLayout picture = control(ControlKind::Image, "P003006001");
    const ControlLayout combo = control(ControlKind::ComboBox, "S003006002");
    const ControlLayout button = control(ControlKind::CommandButton, "cmdS003006001");
    const ControlLayout label = control(ControlKind::Label, "Label1");
    const ControlLayout line = control(ControlKind::Line, "Line1");
    FieldValueStore store;
    store.set(QStringLiteral("S003006001"), FieldValue::text(QStringLiteral("/tmp/a.png")));
    PrintValues values;
    AddPrintData({&text, &button, &picture, &label, &combo, &line}, store, values);
    QCOMPARE(values.size(), 3);
    QCOMPARE(values.entries().at(0).key, QStringLiteral("S003006001"));
    QCOMPARE(values.text(QStringLiteral("S003006001")), QStringLiteral("/tmp/a.png"));
    QCOMPARE(values.entries().at(1).key, QStringLiteral("P003006001"));
    QCOMPARE(values.value(QStringLiteral("P003006001")), std::optional<QString>(QString()));
    QCOMPARE(values.entries().at(2).key, QStringLiteral("S003006002"));
    QCOMPARE(store.size(), 1);
}

// A field shown on two pages keeps the entry of the page collected first; the
// entries follow the pages' order and, within a page, its controls' order.
void TestPrintData::firstPageWins()
{
    const PageLayout* small = PageLayouts::instance().find(QStringLiteral("Sub001_1"));
    const PageLayout* large = PageLayouts::instance().find(QStringLiteral("Sub001_3"));
    QVERIFY(small && large);
    QVERIFY(small->control(QStringLiteral("S001039")) && large->control(QStringLiteral("S001074")));

    FieldValueStore store;
    store.set(QStringLiteral("S001039"), FieldValue::text(QStringLiteral("山田太郎")));
    PrintValues values;
    PrintTemplates templates;
    QVERIFY(CollectPrintData({QStringLiteral("S001_1"), QStringLiteral("S001_3")}, LayoutPrintCopies(), store,
        DocumentOptions(), values, &templates));
    QStringList expected;
    for (const PageLayout* page : {small, large}) {
        for (const ControlLayout& c : page->controls) {
            if ((isField(c.kind) || c.kind == ControlKind::Image) && !expected.contains(c.name))
                expected << c.name;
        }
    }
    QStringList keys;
    for (const PrintValues::Entry& e : values.entries())
        keys << e.key;
    QCOMPARE(keys, expected);
    QCOMPARE(values.text(QStringLiteral("S001039")), QStringLiteral("山田太郎"));
    QCOMPARE(templates,
        (PrintTemplates{{QStringLiteral("Sub001_1Print"), QStringLiteral("KS001")},
            {QStringLiteral("Sub001_3Print"), QStringLiteral("KS001")}}));

    // The same box under two captions: the first page's caption decides.
    ControlLayout numbered;
    numbered.kind = ControlKind::CheckBox;
    numbered.name = QStringLiteral("S002002075");
    numbered.caption = QStringLiteral("④");
    ControlLayout plain = numbered;
    plain.caption = QStringLiteral("有");
    store.set(numbered.name, FieldValue::number(1));
    const PrintCopySource two = [&](const QString& name, const std::function<void(const PrintCopy&)>& use) {
        use(PrintCopy{QString(), {name == QLatin1String("Sub002002") ? &numbered : &plain}});
        return true;
    };
    PrintValues both;
    QVERIFY(CollectPrintData(
        {QStringLiteral("S002002"), QStringLiteral("S002002_2")}, two, store, DocumentOptions(), both, nullptr));
    QCOMPARE(both.text(numbered.name), QStringLiteral("(④)"));
}

void TestPrintData::sheetSides_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<DocumentStyle>("style");
    QTest::addColumn<bool>("confirmFirst");
    QTest::addColumn<bool>("confirmLimit");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("sheet");
    QTest::newRow("first face") << "S002001_1" << DocumentStyle::Confirmation << false << false << "Sub002001_1Print"
                                << "KS003";
    QTest::newRow("first face with outline")
        << "S002001_1" << DocumentStyle::Confirmation << true << false << "Sub002001_1Print" << "KS005";
    QTest::newRow("first face, outline in an edition")
        << "S002001_1" << DocumentStyle::Confirmation << true << true << "Sub002001_1Print" << "KS003";
    QTest::newRow("first face, plan notice: no sheet")
        << "S002001_1" << DocumentStyle::PlanNotice << false << false << "Sub002001_1Print" << "";
    QTest::newRow("plan notice first face")
        << "T002001" << DocumentStyle::PlanNotice << false << false << "Pln002001Print" << "KT001";
    QTest::newRow("plan notice page in the 確認申請 style")
        << "T002001" << DocumentStyle::Confirmation << false << false << "Pln002001Print" << "";
    QTest::newRow("edition page") << "ST002002" << DocumentStyle::Confirmation << false << false << "SubT002002Print"
                                  << "KS006";
    QTest::newRow("second face, plan notice")
        << "S002002" << DocumentStyle::PlanNotice << false << false << "Sub002002Print" << "KT002";
}

void TestPrintData::sheetSides()
{
    QFETCH(QString, key);
    QFETCH(DocumentStyle, style);
    QFETCH(bool, confirmFirst);
    QFETCH(bool, confirmLimit);
    QFETCH(QString, name);
    QFETCH(QString, sheet);
    DocumentOptions options;
    options.PaperStyle = style;
    options.ConfirmFirst = confirmFirst;
    options.ConfirmLimit = confirmLimit;
    FieldValueStore store;
    PrintValues values;
    PrintTemplates templates;
    QVERIFY(CollectPrintData({key}, LayoutPrintCopies(), store, options, values, &templates));
    QCOMPARE(templates, (PrintTemplates{{name, sheet}}));
}

// Group keys, keys without a page and the root pages add no sheet and do not
// stop the run; a root page still adds its values.
void TestPrintData::keysWithoutPage()
{
    FieldValueStore store;
    store.set(QStringLiteral("S000003"), FieldValue::text(QStringLiteral("新築工事")));
    PrintValues values;
    PrintTemplates templates;
    DocumentOptions options;
    QVERIFY(CollectPrintData(
        {QStringLiteral("K002"), QStringLiteral("S999999"), QStringLiteral("S000"), QStringLiteral("S002006")},
        LayoutPrintCopies(), store, options, values, &templates));
    QCOMPARE(values.text(QStringLiteral("S000003")), QStringLiteral("新築工事"));
    QCOMPARE(templates, (PrintTemplates{{QStringLiteral("Sub002006Print"), QStringLiteral("KS009")}}));
}

void TestPrintData::stopsWhenStepSaysSo()
{
    FieldValueStore store;
    PrintValues values;
    PrintTemplates templates;
    int steps = 0;
    QVERIFY(!CollectPrintData({QStringLiteral("S002002"), QStringLiteral("S002006")}, LayoutPrintCopies(), store,
        DocumentOptions(), values, &templates, [&steps] { return ++steps < 1; }));
    QCOMPARE(steps, 1);
    QCOMPARE(templates.size(), size_t(1));
}

QTEST_GUILESS_MAIN(TestPrintData)
#include "tst_printdata.moc"
