#include "pages/LayoutLoader.h"

#include <QMap>
#include <QTest>

using namespace q3;

namespace {

QString n2(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString n3(int n)
{
    return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

// The tag of every page by name: the sheet of the 確認申請 style, "/", the
// sheet of the 計画通知 style.
QMap<QString, QString> sheetTags()
{
    QMap<QString, QString> t;
    const auto put = [&t](const QStringList& pages, const QString& tag) {
        for (const QString& p : pages)
            t.insert(p, tag);
    };
    // A run of n pages prefix + 001.. (and each with "_2" when withSecond), tags by number.
    const auto run = [&t](const QString& prefix, int n, const QString& tag, bool withSecond) {
        for (int i = 1; i <= n; ++i) {
            const QString page = prefix + n3(i);
            t.insert(page, tag.arg(n2(i)));
            if (withSecond)
                t.insert(page + QStringLiteral("_2"), tag.arg(n2(i)));
        }
    };

    put({"Sub000", "Sub000_1", "Sub000_2", "SubNone"}, QString());

    put({"Sub001_1"}, "KS001/KS001");
    put({"Sub001_2", "Sub001_3", "SubT001_1", "SubT001_2", "SubT001_3", "SubO001_1", "SubO001_2", "SubO001_3",
            "SubN001_1", "SubN001_2", "SubN001_3"},
        "KS001/");

    put({"Sub002001_1", "Sub002001_2", "Sub002001_3", "SubO002001_1", "SubO002001_2", "SubO002001_3"}, "KS003/");
    put({"Pln002001"}, "/KT001");
    put({"Sub002002", "Sub002002_2", "SubO002002"}, "KS006/KT002");
    put({"SubO002002_2", "SubT002002", "SubT002002_2"}, "KS006/");
    put({"Sub002003"}, "KS007/");
    run("Sub002004", 7, "KS008_%1/KT030_%1", true);
    put({"Sub002006"}, "KS009/KT003");
    put({"SubO002006"}, "KS009/");
    put({"SubN002001002"}, "N004/");
    const QStringList codes{"007", "008", "009", "015", "016", "017", "018", "019"};
    for (int b = 1; b <= 8; ++b) {
        const QString c = codes.at(b - 1);
        const QString bb = n2(b);
        t.insert("Sub002" + c + "001", "KS010_" + bb + "/KT004_" + bb);
        t.insert("Sub002" + c + "002", "KS011_" + bb + "/KT005_" + bb);
        for (int f = 1; f <= 20; ++f)
            t.insert("Sub002" + c + n3(f + 2), "KS012_" + bb + "_" + n2(f) + "/KT006_" + bb + "_" + n2(f));
        t.insert("SubO002" + c + "001", "KS010_" + bb + "/");
        t.insert("SubO002" + c + "002002", "O008_" + bb + "/");
    }

    put({"Sub003001", "Sub003001_2", "SubO003001_2"}, "KS013/");
    put({"Sub003002"}, "KS014/");
    run("Sub003003", 7, "KS015_%1/", true);
    put({"Sub003005", "SubO003005"}, "KS016/");
    put({"Sub003006"}, "KS017/");
    put({"SubO003007", "SubT003007"}, "O013/");

    put({"Sub004001"}, "KS018/KS018");
    put({"Sub004002"}, "KS019/KS019");
    put({"SubB004002"}, "KS019/");
    put({"Sub004002001", "SubB004002001"}, "KS019_01/KS019_01");
    for (const char* prefix : {"Sub", "SubB", "SubN", "SubT"})
        run(QLatin1String(prefix) + QStringLiteral("004003"), 8, "KS020_%1/KS020_%1", false);
    put({"Sub004006"}, "KS021/KS021");

    put({"Sub005001"}, "KS022/KS022");
    put({"Sub005002"}, "KS023/KS023");

    put({"Sub006001", "SubO006001"}, "KS024/");
    put({"Pln006001"}, "/KT007");
    put({"SubN006001002"}, "N004/");

    put({"Sub007001"}, "KS025/KT008");
    put({"Sub007002", "Sub007002_2"}, "KS026/KT009");
    put({"SubT007002", "SubT007002_2"}, "KS026/");
    put({"Sub007003"}, "KS027/");
    run("Sub007004", 7, "KS028_%1/KT010_%1", true);
    for (int i = 0; i < 5; ++i)
        t.insert("Sub007" + n3(6 + i), "KS0" + QString::number(29 + i) + "/KT0" + QString::number(11 + i));

    put({"Sub008001"}, "KS034/KT016");
    put({"Sub008002", "Sub008002_2"}, "KS035/KT017");
    put({"SubT008002", "SubT008002_2"}, "KS035/");
    put({"Sub008003"}, "KS036/");
    run("Sub008004", 7, "KS037_%1/KT018_%1", true);
    for (int i = 0; i < 4; ++i)
        t.insert("Sub008" + n3(6 + i), "KS0" + QString::number(38 + i) + "/KT0" + QString::number(19 + i));

    put({"Sub009001"}, "KS042/KT023");
    put({"Sub009002", "Sub009002_2"}, "KS043/KT024");
    put({"Sub009003"}, "KS044/");
    run("Sub009004", 7, "KS045_%1/KT025_%1", false);
    put({"Sub009006"}, "KS046/KT026");
    run("Sub009007", 7, "KS047_%1/KT027_%1", false);
    put({"Sub009009"}, "KS049/KT029");

    put({"Sub010001"}, "KS050/KS050");
    put({"Sub010002"}, "KS051/");
    run("Sub010003", 7, "KS052_%1/KS052_%1", false);
    put({"Sub010005"}, "KS053/KS053");
    const int sites[] = {6, 8, 10, 17, 19, 21, 23, 25}; // buildings 1 to 8
    for (int b = 1; b <= 8; ++b) {
        t.insert("Sub010" + n3(sites[b - 1]), "KS054_" + n2(b) + "/KS054_" + n2(b));
        for (const char* second : {"", "_2"})
            t.insert("Sub010" + n3(sites[b - 1] + 1) + second, "KS055_" + n2(b) + "/KS055_" + n2(b));
    }
    return t;
}

// The document of a page name: the three digits after "Sub", "SubX" or "Pln".
QString documentOf(const QString& page)
{
    const qsizetype at = page.size() > 3 && page.at(3).isDigit() ? 3 : 4;
    return page.mid(at, 3);
}

} // namespace

class TestSheetIds : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tableIsComplete();
    void everyPageCarriesItsSheets();
};

// The table itself: 409 pages, and its ids as the documents use them.
void TestSheetIds::tableIsComplete()
{
    const QMap<QString, QString> tags = sheetTags();
    QCOMPARE(tags.size(), 409);
    QCOMPARE(tags.value("Sub002019022"), QStringLiteral("KS012_08_20/KT006_08_20"));
    QCOMPARE(tags.value("SubO002015002002"), QStringLiteral("O008_04/"));
    QCOMPARE(tags.value("Sub010026_2"), QStringLiteral("KS055_08/KS055_08"));
    QCOMPARE(tags.value("Sub007010"), QStringLiteral("KS033/KT015"));
    QCOMPARE(tags.value("Sub008009"), QStringLiteral("KS041/KT022"));
}

// The registry holds exactly the pages of the table, each with the tag of its sheets.
void TestSheetIds::everyPageCarriesItsSheets()
{
    const QMap<QString, QString> tags = sheetTags();
    const PageLayouts& layouts = PageLayouts::instance();
    QVERIFY2(layouts.errors().isEmpty(), qPrintable(layouts.errors().join(QLatin1Char('\n'))));

    QStringList wrong;
    QStringList unknown;
    for (const PageLayout& page : layouts.layouts()) {
        const auto it = tags.constFind(page.name);
        if (it == tags.cend())
            unknown << page.name + QStringLiteral(" \"") + page.tag + QLatin1Char('"');
        else if (page.tag != *it)
            wrong << page.name + QStringLiteral(": \"") + page.tag + QStringLiteral("\", its sheets are \"") + *it
                    + QLatin1Char('"');
    }
    QMap<QString, QStringList> missing;
    for (auto it = tags.cbegin(); it != tags.cend(); ++it) {
        if (!layouts.find(it.key()))
            missing[documentOf(it.key())] << it.key();
    }
    QStringList absent;
    for (auto it = missing.cbegin(); it != missing.cend(); ++it)
        absent << QStringLiteral("document ") + it.key() + QStringLiteral(": ") + it->join(QLatin1Char(' '));
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
    QVERIFY2(absent.isEmpty(), qPrintable(QStringLiteral("pages missing: ") + absent.join(QLatin1Char('\n'))));
    QVERIFY2(unknown.isEmpty(),
        qPrintable(QStringLiteral("pages with no sheet ids: ") + unknown.join(QStringLiteral(", "))));
}

QTEST_GUILESS_MAIN(TestSheetIds)
#include "tst_sheetids.moc"
