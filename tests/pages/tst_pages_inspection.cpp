#include "pages/LayoutLoader.h"
#include "pages/LayoutValidator.h"
#include "pages/PlanNotice.h"

#include <QTest>

using namespace q3;

namespace {

QString two(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString three(int n)
{
    return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

// The pages of documents 007 to 010 with their heights and print sheets
// (every page is 12060 wide). A family stands for its seven members: <n>
// and <nn> the attachment number of buildings 2 to 8, <p>, <f> and <ii>
// the permit sheets of those buildings and their number.
const char* const registry[] = {
    "Sub007001 7005 KS025/KT008",
    "Sub007002 34005 KS026/KT009",
    "SubT007002 34005 KS026/",
    "Sub007002_2 21000 KS026/KT009",
    "SubT007002_2 33000 KS026/",
    "Sub007003 18000 KS027/",
    "Sub007004<n> 33000 KS028_<nn>/KT010_<nn>",
    "Sub007004<n>_2 16005 KS028_<nn>/KT010_<nn>",
    "Sub007006 18000 KS029/KT011",
    "Sub007007 3495 KS030/KT012",
    "Sub007008 3000 KS031/KT013",
    "Sub007009 13005 KS032/KT014",
    "Sub007010 45000 KS033/KT015",
    "Sub008001 7005 KS034/KT016",
    "Sub008002 34005 KS035/KT017",
    "SubT008002 34005 KS035/",
    "Sub008002_2 21000 KS035/KT017",
    "SubT008002_2 33000 KS035/",
    "Sub008003 18000 KS036/",
    "Sub008004<n> 33000 KS037_<nn>/KT018_<nn>",
    "Sub008004<n>_2 16005 KS037_<nn>/KT018_<nn>",
    "Sub008006 15000 KS038/KT019",
    "Sub008007 4005 KS039/KT020",
    "Sub008008 13005 KS040/KT021",
    "Sub008009 45000 KS041/KT022",
    "Sub009001 3000 KS042/KT023",
    "Sub009002 34005 KS043/KT024",
    "Sub009002_2 7995 KS043/KT024",
    "Sub009003 18000 KS044/",
    "Sub009004<n> 36000 KS045_<nn>/KT025_<nn>",
    "Sub009006 13005 KS046/KT026",
    "Sub009007<n> 4995 KS047_<nn>/KT027_<nn>",
    "Sub009009 13005 KS049/KT029",
    "Sub010001 10005 KS050/KS050",
    "Sub010002 18000 KS051/",
    "Sub010003<n> 6000 KS052_<nn>/KS052_<nn>",
    "Sub010005 22005 KS053/KS053",
    "Sub010006 16995 KS054_01/KS054_01",
    "Sub010007 13005 KS055_01/KS055_01",
    "Sub010007_2 10995 KS055_01/KS055_01",
    "Sub010<p> 18000 KS054_<ii>/KS054_<ii>",
    "Sub010<f> 13005 KS055_<ii>/KS055_<ii>",
    "Sub010<f>_2 10995 KS055_<ii>/KS055_<ii>",
};

struct Entry {
    QString page;
    int height;
    QString tag;
};

std::vector<Entry> registryPages()
{
    static const int permit[] = {8, 10, 17, 19, 21, 23, 25};
    std::vector<Entry> out;
    for (const char* line : registry) {
        const QStringList parts = QString::fromLatin1(line).split(QLatin1Char(' '));
        const bool family = parts[0].contains(QLatin1Char('<'));
        for (int k = 0; k < (family ? 7 : 1); ++k) {
            QString page = parts[0];
            QString tag = parts[2];
            page.replace(QStringLiteral("<n>"), three(k + 1))
                .replace(QStringLiteral("<p>"), three(permit[k]))
                .replace(QStringLiteral("<f>"), three(permit[k] + 1));
            tag.replace(QStringLiteral("<nn>"), two(k + 1)).replace(QStringLiteral("<ii>"), two(k + 2));
            out.push_back({page, parts[1].toInt(), tag});
        }
    }
    return out;
}

// The pages of the inspection applications, and the sheets of the
// completion notice that share their layouts.
bool builtHere(const QString& page)
{
    static const QStringList completionNotice{QStringLiteral("Sub009002"), QStringLiteral("Sub009002_2"),
        QStringLiteral("Sub009003"), QStringLiteral("Sub009009")};
    return page.startsWith(QLatin1String("Sub007")) || page.startsWith(QLatin1String("SubT007"))
        || page.startsWith(QLatin1String("Sub008")) || page.startsWith(QLatin1String("SubT008"))
        || completionNotice.contains(page) || page.startsWith(QLatin1String("Sub009004"));
}

} // namespace

class TestPagesInspection : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void registrySizesAndSheets();
    void planNoticeTitles_data();
    void planNoticeTitles();
};

// 103 pages; every page of the inspection applications is built, each page
// that has a layout has the size and print sheets of its entry.
void TestPagesInspection::registrySizesAndSheets()
{
    const std::vector<Entry> pages = registryPages();
    QCOMPARE(int(pages.size()), 103);
    for (const Entry& e : pages) {
        const PageLayout* p = PageLayouts::instance().find(e.page);
        if (!p) {
            QVERIFY2(!builtHere(e.page), qPrintable(e.page + QStringLiteral(" has no layout")));
            continue;
        }
        QCOMPARE(p->width, 12060);
        QVERIFY2(p->height == e.height, qPrintable(e.page + QStringLiteral(" height %1").arg(p->height)));
        QVERIFY2(p->tag == e.tag, qPrintable(e.page + QStringLiteral(" tag ") + p->tag));
        const QStringList problems = validateLayout(*p);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }
}

void TestPagesInspection::planNoticeTitles_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("confirm"); // the caption as designed
    QTest::addColumn<QString>("plan"); // the caption in the 計画通知 style

    const QString note = QStringLiteral("◎グレー表示の部分は、");
    const QString end = QStringLiteral("で入力してください。");
    for (const char* page : {"Sub007001", "Sub008001"}) {
        QTest::addRow("%s name", page) << page << "lblName"
                                       << "申請者氏名"
                                       << "通知者官職";
        QTest::addRow("%s title", page) << page << "lblTitle"
                                        << note + "「確認申請書第一面」及び「確認申請書第二面」" + end
                                        << note + "「計画通知書第一面」及び「計画通知書第二面」" + end;
    }
    QTest::newRow("Sub009001") << "Sub009001"
                               << "lblTitle" << note + "「確認申請書第一面」" + end
                               << note + "「計画通知書第一面・通知者官職」" + end;
    for (const char* page : {"Sub007002", "Sub009002"})
        QTest::newRow(page) << page << "lblTitle" << note + "「確認申請書第二面」" + end
                            << note + "「計画通知書第二面」" + end;
    QTest::newRow("Sub008002") << "Sub008002"
                               << "lblTitle" << note + "「確認申請書第二面」及び「中間検査申請書第二面」" + end
                               << note + "「計画通知書第二面」及び「特定工程工事終了通知書第二面」" + end;
    for (const char* page : {"Sub007006", "Sub008006"})
        QTest::newRow(page) << page << "lblTitle" << note + "「確認申請書第三面」" + end
                            << note + "「計画通知書第三面」" + end;
    QTest::newRow("Sub009006") << "Sub009006"
                               << "lblTitle" << note + "「確認申請書第三面」及び「確認申請書第四面」" + end
                               << note + "「計画通知書第三面・第四面」" + end;
    QTest::newRow("Sub009009") << "Sub009009"
                               << "lblTitle"
                               << "（工事完了届：第三面別紙）"
                               << "（工事完了通知書：第三面別紙）";
    for (const char* page : {"Sub007007", "Sub007008", "Sub007009"})
        QTest::newRow(page) << page << "lblTitle"
                            << "（中間検査申請書：第三面別紙）"
                            << "（特定工程工事終了通知書：第三面別紙）";
    for (const char* page : {"Sub008007", "Sub008008"})
        QTest::newRow(page) << page << "lblTitle"
                            << "（完了検査申請書：第三面別紙）"
                            << "（工事完了通知書：第三面別紙）";
    for (int n = 1; n <= 7; ++n) {
        const QString nnn = three(n);
        QTest::addRow("Sub007004%s", qPrintable(nnn)) << "Sub007004" + nnn << "lblTitle"
                                                      << "(中間検査申請書：第二面別紙)"
                                                      << "(特定工程工事終了通知書：第二面別紙)";
        QTest::addRow("Sub008004%s", qPrintable(nnn)) << "Sub008004" + nnn << "lblTitle"
                                                      << "(完了検査申請書：第二面別紙)"
                                                      << "(工事完了通知書：第二面別紙)";
        QTest::addRow("Sub009004%s", qPrintable(nnn)) << "Sub009004" + nnn << "lblTitle"
                                                      << "(工事完了届：第二面別紙)"
                                                      << "(工事完了通知書：第二面別紙)";
        const QString m(QChar(0xFF10 + n));
        QTest::addRow("Sub009007%s", qPrintable(nnn)) << "Sub009007" + nnn << "lblTitle"
                                                      << "（工事完了届：第三面別紙" + m + "）"
                                                      << "（工事完了通知書：第三面別紙" + m + "）";
    }
}

// The 計画通知 captions of the pages' two relabelled labels, and the
// captions as designed on every page built so far.
void TestPagesInspection::planNoticeTitles()
{
    QFETCH(QString, page);
    QFETCH(QString, label);
    QFETCH(QString, confirm);
    QFETCH(QString, plan);
    const QString relabelled = label == QLatin1String("lblName") ? PlanNotice::nameCaption(confirm)
                                                                 : PlanNotice::titleCaption(page, confirm);
    QCOMPARE(relabelled, plan);
    const PageLayout* p = PageLayouts::instance().find(page);
    if (!p) {
        QVERIFY(!builtHere(page));
        return;
    }
    const ControlLayout* c = p->control(label);
    QVERIFY2(c, qPrintable(page + QLatin1Char(' ') + label));
    QCOMPARE(c->kind, ControlKind::Label);
    QCOMPARE(c->caption, confirm);
}

QTEST_GUILESS_MAIN(TestPagesInspection)
#include "tst_pages_inspection.moc"
