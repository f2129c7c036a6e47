#include "pages/LayoutLoader.h"
#include "pages/LayoutValidator.h"

#include <QTest>

using namespace q3;

namespace {

// A file of blocks only, as a page file of another name uses them.
const QByteArray blockFile = R"({"blocks": {
  "party": {
    "params": {"r": "<t+2>", "tip": "氏名を記入", "phone": "1"},
    "presets": {"quiet": {"tip": ""}},
    "controls": [
      {"row": ""},
      {"label": "<caption>"},
      {"button": "cmd<f>", "caption": "選　択", "tab": "<t>", "tag": "choice61a"},
      {"button": "reg<f>", "caption": "マスター追加", "tag": "regist61a"},
      {"row": ""},
      {"text": "<f>", "tab": "<r>", "len": 60, "tip": "<tip>"},
      {"text": "<f+2>", "len": 8},
      {"text": "<f+4>", "len": 16, "if": "<phone>"}
    ]
  }
}})";

std::vector<PageLayout> loadWithBlocks(const QByteArray& pageFile, QStringList* errors)
{
    LayoutBlocks blocks;
    std::vector<PageLayout> pages;
    if (!LayoutLoader::collectBlocks(blockFile, QStringLiteral("blocks.json"), &blocks, errors))
        return pages;
    if (!LayoutLoader::parse(blockFile, QStringLiteral("blocks.json"), &pages, errors, &blocks))
        return pages;
    LayoutLoader::parse(pageFile, QStringLiteral("test.json"), &pages, errors, &blocks);
    return pages;
}

QByteArray pageUsing(const QByteArray& controls)
{
    return R"({"pages": [{"page": "Sub999001", "size": [12060, 3000], "tag": "", "controls": [)" + controls + "]}]}";
}

QString tabsOf(const PageLayout& p)
{
    QStringList out;
    for (const ControlLayout& c : p.controls) {
        if (c.kind != ControlKind::Label)
            out << QStringLiteral("%1=%2").arg(c.name).arg(c.tabIndex);
    }
    return out.join(QLatin1Char(' '));
}

} // namespace

class TestPagesSecondFace : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void blocksAreUsedWithParameters();
    void blockFaults_data();
    void blockFaults();
};

// One block of another file, twice on a page: ids and tabs by offset from
// the first, a default in terms of the others, a preset, a row left out, and
// stated tab positions that are not sequential.
void TestPagesSecondFace::blocksAreUsedWithParameters()
{
    QStringList errors;
    const std::vector<PageLayout> pages = loadWithBlocks(pageUsing(R"(
        {"use": "party", "with": {"f": "S999001001", "t": 0, "caption": "【建築主】"}},
        {"use": "party", "with": {"f": "S999001006", "t": 5, "caption": "【建築主】", "phone": ""}, "preset": "quiet"},
        {"text": "S999001020", "tab": 30},
        {"use": "party", "with": {"f": "S999001011", "t": 0, "caption": "x"}, "tabs": [40, 20, 41, 21, 42]})"),
        &errors);
    QCOMPARE(errors, QStringList());
    QCOMPARE(int(pages.size()), 1);
    const PageLayout& p = pages.front();
    QCOMPARE(validateLayout(p), QStringList());
    QCOMPARE(tabsOf(p),
        QStringLiteral("cmdS999001001=0 regS999001001=1 S999001001=2 S999001003=3 S999001005=4 "
                       "cmdS999001006=5 regS999001006=6 S999001006=7 S999001008=8 S999001020=30 "
                       "cmdS999001011=40 regS999001011=20 S999001011=41 S999001013=21 S999001015=42"));
    QCOMPARE(p.control(QStringLiteral("S999001001"))->toolTipText, QStringLiteral("氏名を記入"));
    QCOMPARE(p.control(QStringLiteral("S999001006"))->toolTipText, QString());
    QCOMPARE(p.control(QStringLiteral("cmdS999001006"))->caption, QStringLiteral("選　択"));
    QCOMPARE(p.controls[0].caption, QStringLiteral("【建築主】"));
    // Each use stands in rows below the one before.
    QVERIFY(p.control(QStringLiteral("S999001006"))->geometry.top()
        > p.control(QStringLiteral("S999001001"))->geometry.top());
}

void TestPagesSecondFace::blockFaults_data()
{
    QTest::addColumn<QByteArray>("controls");
    QTest::addColumn<QString>("error");
    QTest::newRow("no block") << QByteArray(R"({"use": "owner", "with": {}})") << "control 1: no block \"owner\"";
    QTest::newRow("no preset") << QByteArray(R"({"use": "party", "with": {"f": "S999001001", "t": 0, "caption": ""},
                                                 "preset": "loud"})")
                               << "block party has no preset \"loud\"";
    QTest::newRow("missing parameter") << QByteArray(R"({"use": "party", "with": {"t": 0, "caption": ""}})")
                                       << "unknown parameter <f+2>";
    QTest::newRow("tab count") << QByteArray(R"({"use": "party", "with": {"f": "S999001001", "t": 0, "caption": ""},
                                                 "tabs": [1, 2]})")
                               << "block party has 5 fields and buttons, tabs gives 2";
    QTest::newRow("sum of a word") << QByteArray(R"({"use": "party", "with": {"f": "S999001001", "t": "a", "caption": ""}})")
                                   << "unknown parameter <t+2>";
    QTest::newRow("property") << QByteArray(R"({"use": "party", "width": {}})") << "unknown property \"width\"";
}

void TestPagesSecondFace::blockFaults()
{
    QFETCH(QByteArray, controls);
    QFETCH(QString, error);
    QStringList errors;
    const std::vector<PageLayout> pages = loadWithBlocks(pageUsing(controls), &errors);
    QVERIFY(pages.empty());
    QVERIFY2(errors.join(QLatin1Char('\n')).contains(error), qPrintable(errors.join(QLatin1Char('\n'))));
}

QTEST_GUILESS_MAIN(TestPagesSecondFace)
#include "tst_pages_secondface.moc"
