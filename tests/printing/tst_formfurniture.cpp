#include "pages/PageLayouts.h"
#include "printing/FormFurniture.h"

#include <QTest>

using namespace q3;

class TestFormFurniture : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void compiledTableLoads();
    void faults_data();
    void faults();
    void entryOfASheet_data();
    void entryOfASheet();
};

void TestFormFurniture::compiledTableLoads()
{
    // The compiled-in table is read whole: every fault of the file fails here.
    QFile file(QStringLiteral(":/printing/forms.json"));
    (void)FormTable::compiled();
    QVERIFY(file.open(QIODevice::ReadOnly));
    FormTable table;
    QStringList errors;
    QVERIFY2(table.load(file.readAll(), QStringLiteral("forms.json"), &errors), qPrintable(errors.join('\n')));
    QCOMPARE(table.entries().size(), FormTable::compiled().entries().size());
    const FormFurniture* first = FormTable::compiled().find(QStringLiteral("KS003_02"));
    QVERIFY(first);
    QCOMPARE(first->face, QStringLiteral("（第一面）"));
    QVERIFY(!first->declaration.isEmpty());
    QVERIFY(!first->boxes.empty());
    // Every caption the paper words otherwise is a label of a page of its sheet.
    const PageLayouts& layouts = PageLayouts::instance();
    for (const FormFurniture& f : FormTable::compiled().entries()) {
        for (auto it = f.captions.cbegin(); it != f.captions.cend(); ++it) {
            bool found = false;
            for (const QString& name : layouts.names()) {
                const PageLayout* page = layouts.find(name);
                if (!page->tag.startsWith(f.sheet))
                    continue;
                found = found || std::any_of(page->controls.begin(), page->controls.end(), [&](const ControlLayout& c) {
                    return c.kind == ControlKind::Label && c.caption == it.key();
                });
            }
            QVERIFY2(found, qPrintable(f.sheet + QLatin1Char(' ') + it.key()));
        }
    }
    const FormFurniture* permit = FormTable::compiled().find(QStringLiteral("KS050"));
    QVERIFY(permit);
    QVERIFY(!permit->captions.isEmpty());
    QVERIFY(std::all_of(permit->captions.cbegin(), permit->captions.cend(), [](const QString& t) { return t.endsWith(QChar(u'。')); }));
}

void TestFormFurniture::faults_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("fault");
    QTest::newRow("not JSON") << QByteArray("{\"forms\": [") << "forms.json: ";
    QTest::newRow("no list") << QByteArray("{\"form\": []}") << "no list \"forms\"";
    QTest::newRow("unknown key") << QByteArray(R"({"forms": [{"sheet": "KS003", "title": "t", "tilte": "t"}]})")
                                 << "unknown key \"tilte\"";
    QTest::newRow("bad family") << QByteArray(R"({"forms": [{"sheet": "KS003_01", "title": "t"}]})")
                                << "no sheet family";
    QTest::newRow("no title") << QByteArray(R"({"forms": [{"sheet": "KS003"}]})") << "no \"title\"";
    QTest::newRow("bad edition") << QByteArray(R"({"forms": [{"sheet": "KS003", "edition": "Sapporo", "title": "t"}]})")
                                 << "\"edition\"";
    QTest::newRow("declaration not texts")
        << QByteArray(R"({"forms": [{"sheet": "KS003", "title": "t", "declaration": "one"}]})") << "\"declaration\"";
    QTest::newRow("box without caption")
        << QByteArray(R"({"forms": [{"sheet": "KS003", "title": "t", "boxes": [[{"lines": []}]]}]})")
        << "has no \"caption\"";
    QTest::newRow("boxes not rows")
        << QByteArray(R"({"forms": [{"sheet": "KS003", "title": "t", "boxes": [{"caption": "※"}]}]})")
        << "no list of boxes";
    QTest::newRow("bad where") << QByteArray(R"({"forms": [{"sheet": "KS003", "title": "t", "where": "middle"}]})")
                               << "\"where\"";
    QTest::newRow("captions not texts")
        << QByteArray(R"({"forms": [{"sheet": "KS050", "title": "t", "captions": {"申請します": 1}}]})")
        << "has no text";
    QTest::newRow("captions no object")
        << QByteArray(R"({"forms": [{"sheet": "KS050", "title": "t", "captions": ["申請します"]}]})")
        << "\"captions\"";
    QTest::newRow("twice") << QByteArray(R"({"forms": [{"sheet": "KS003", "title": "t"}, {"sheet": "KS003", "title": "u"}]})")
                           << "given twice";
}

void TestFormFurniture::faults()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, fault);
    FormTable table;
    QStringList errors;
    QVERIFY(!table.load(json, QStringLiteral("forms.json"), &errors));
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.front().startsWith(QStringLiteral("forms.json: ")), qPrintable(errors.front()));
    QVERIFY2(errors.front().contains(fault), qPrintable(errors.front()));
}

void TestFormFurniture::entryOfASheet_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("title"); // "" for no entry
    QTest::newRow("owner count") << "KS003_05" << "common";
    QTest::newRow("edition's own") << "KS003_01Tokyo" << "Tokyo";
    QTest::newRow("another edition takes the common") << "KS003_01Osaka" << "common";
    QTest::newRow("floor of a building") << "KS012_03_11Tokyo" << "floor";
    QTest::newRow("edition sheet") << "O008_02" << "vent";
    QTest::newRow("no entry") << "KS004" << "";
    QTest::newRow("prefix only") << "KS00" << "";
}

void TestFormFurniture::entryOfASheet()
{
    QFETCH(QString, sheet);
    QFETCH(QString, title);
    FormTable table;
    QStringList errors;
    QVERIFY(table.load(R"({"forms": [
        {"sheet": "KS003", "title": "common"},
        {"sheet": "KS003", "edition": "Tokyo", "title": "Tokyo"},
        {"sheet": "KS012", "title": "floor", "where": "bottom"},
        {"sheet": "O008", "title": "vent", "screenOnly": []}]})",
        QStringLiteral("t"), &errors));
    const FormFurniture* f = table.find(sheet);
    QCOMPARE(f ? f->title : QString(), title);
}

QTEST_GUILESS_MAIN(TestFormFurniture)
#include "tst_formfurniture.moc"
