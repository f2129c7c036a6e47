#include "OptionLists.h"
#include "catalogue/DocumentCatalogue.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <map>

using namespace q3;

namespace {

// Options from "Name=Value …"; Floors and AttachAll set all eight buildings.
DocumentOptions opts(const QString& spec)
{
    DocumentOptions o;
    for (const QString& item : spec.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString name = item.section(QLatin1Char('='), 0, 0);
        const int v = item.section(QLatin1Char('='), 1).toInt();
        if (name == QLatin1String("PaperStyle"))
            o.PaperStyle = static_cast<DocumentStyle>(v); // its stored number
        else if (name == QLatin1String("OwnerCount"))
            o.OwnerCount = v;
        else if (name == QLatin1String("ConfirmLimit"))
            o.ConfirmLimit = v;
        else if (name == QLatin1String("ConfirmPref"))
            o.ConfirmPref = static_cast<Authority>(v); // its stored number
        else if (name == QLatin1String("BuildCount"))
            o.BuildCount = v;
        else if (name == QLatin1String("BeforeProcess"))
            o.BeforeProcess = v;
        else if (name == QLatin1String("AfterProcess"))
            o.AfterProcess = v;
        else if (name == QLatin1String("ChangeOutline"))
            o.ChangeOutline = v;
        else if (name == QLatin1String("AttachConfirm"))
            o.AttachConfirm = v;
        else if (name == QLatin1String("AttachOutline"))
            o.AttachOutline = v;
        else if (name == QLatin1String("Floors"))
            o.BuildFloor.fill(v);
        else if (name == QLatin1String("AttachAll"))
            o.AttachPerson.fill(v);
        else if (name.startsWith(QLatin1String("BuildFloor")))
            o.setBuildFloor(name.mid(10).toInt(), v);
        else if (name.startsWith(QLatin1String("AttachPerson")))
            o.setAttachPerson(name.mid(12).toInt(), v);
        else
            qFatal("unknown option %s", qPrintable(name));
    }
    return o;
}

// "A B..C D": keys, where B..C runs over the last three digits.
QStringList keys(const QString& spec)
{
    QStringList out;
    for (const QString& token : spec.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const qsizetype dots = token.indexOf(QLatin1String(".."));
        if (dots < 0) {
            out << token;
            continue;
        }
        const QString first = token.left(dots);
        const QString last = token.mid(dots + 2);
        const QString prefix = first.chopped(3);
        for (int n = first.right(3).toInt(); n <= last.right(3).toInt(); ++n)
            out << prefix + QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
    }
    return out;
}

QStringList childrenOf(const DocumentTree& tree, const QString& parent)
{
    QStringList out;
    for (const CatalogueNode& n : tree)
        if (n.parentKey == parent)
            out << n.key;
    return out;
}

const CatalogueNode* find(const DocumentTree& tree, const QString& key)
{
    const auto it = std::find_if(tree.begin(), tree.end(), [&](const CatalogueNode& n) { return n.key == key; });
    return it == tree.end() ? nullptr : &*it;
}

// A page key without its "S" or "T" and edition letter: document, sheets, suffix.
QString digitsOf(const QString& key)
{
    QString rest = key.mid(1);
    if (key.startsWith(QLatin1Char('S')) && !rest.isEmpty() && rest.front().isLetter())
        rest = rest.mid(1);
    return rest;
}

// The group of sheets a page key belongs to: the building sheets of buildings
// 1–4 and of buildings 5–8, the documents from the interim inspection on
// (007 to 010), and the other sheets of the set.
QString sheetGroupOf(const QString& key)
{
    const QString rest = digitsOf(key);
    const int document = rest.left(3).toInt();
    if (document >= 7)
        return QStringLiteral("inspections to permit");
    if (document == 2 && rest.size() >= 9) {
        const QString sheet = rest.mid(3, 3);
        for (int i = 1; i <= 8; ++i)
            if (sheet == buildingCode(i))
                return i <= 4 ? QStringLiteral("buildings 1-4") : QStringLiteral("buildings 5-8");
    }
    return QStringLiteral("other sheets");
}

const QString kConfirmLargest
    = QStringLiteral("OwnerCount=2 ConfirmLimit=1 ConfirmPref=2 BuildCount=8 Floors=20 AttachAll=1 "
                     "BeforeProcess=1 AfterProcess=1 ChangeOutline=1 AttachConfirm=1 AttachOutline=1");
const QString kPlanLargest = QStringLiteral("PaperStyle=2 BuildCount=8 Floors=20 AttachAll=1 "
                                            "BeforeProcess=1 AfterProcess=1 ChangeOutline=1 AttachConfirm=1 "
                                            "AttachOutline=1");

} // namespace

class TestDocumentCatalogue : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The children of one node, in order, for the worked examples and edge
    // cases of the catalogue rules. Parent "" names the root itself.
    void children_data()
    {
        QTest::addColumn<QString>("options");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("expected");

        const QString all = QStringLiteral(" K002 K003 K004 K005 K006 K007 K008 K009 K010");
        const QString plan = QStringLiteral(" K002 K004 K005 K006 K007 K008 K009 K010");

        // Application: one owner, no edition, one building of 4 floors.
        QTest::newRow("defaults root") << ""
                                       << ""
                                       << "S000";
        QTest::newRow("defaults top") << ""
                                      << "S000"
                                      << "S001_1" + all;
        QTest::newRow("defaults K002") << ""
                                       << "K002"
                                       << "S002001_1 S002002 S002002_2 S002006 K002007";
        QTest::newRow("defaults K002007") << ""
                                          << "K002007"
                                          << "S002007001 S002007003..S002007006";
        QTest::newRow("2 owners root") << "OwnerCount=2"
                                       << ""
                                       << "S000_1";
        QTest::newRow("2 owners top") << "OwnerCount=2"
                                      << "S000_1"
                                      << "S001_2" + all;
        QTest::newRow("2 owners K002") << "OwnerCount=2"
                                       << "K002"
                                       << "S002001_2 S002002 S002002_2 S002003 S002006 K002007";
        QTest::newRow("6 owners root") << "OwnerCount=6"
                                       << ""
                                       << "S000_1";
        QTest::newRow("7 owners root") << "OwnerCount=7"
                                       << ""
                                       << "S000_2";
        QTest::newRow("7 owners top") << "OwnerCount=7"
                                      << "S000_2"
                                      << "S001_3" + all;
        QTest::newRow("8 owners K002") << "OwnerCount=8"
                                       << "K002"
                                       << "S002001_3 S002002 S002002_2 S002003 S002006 K002007";
        QTest::newRow("6 floors") << "Floors=6"
                                  << "K002007"
                                  << "S002007001 S002007003..S002007008";
        QTest::newRow("7 floors") << "Floors=7"
                                  << "K002007"
                                  << "S002007001 S002007002 S002007003..S002007009";
        QTest::newRow("20 floors") << "Floors=20"
                                   << "K002007"
                                   << "S002007001 S002007002 S002007003..S002007022";
        QTest::newRow("8 buildings K002") << "BuildCount=8"
                                          << "K002"
                                          << "S002001_1 S002002 S002002_2 S002006 K002007 K002008 K002009 "
                                             "K002015 K002016 K002017 K002018 K002019";
        QTest::newRow("building 4 code 015") << "BuildCount=4 BuildFloor4=1"
                                             << "K002015"
                                             << "S002015001 S002015003";
        QTest::newRow("building 8 code 019") << "BuildCount=8"
                                             << "K002019"
                                             << "S002019001 S002019003..S002019006";
        QTest::newRow("Osaka example top")
            << "OwnerCount=3 ConfirmLimit=1 ConfirmPref=2 BuildCount=2 BuildFloor1=8 BuildFloor2=3 AttachPerson2=1"
            << "S000_1"
            << "SO001_2" + all;
        QTest::newRow("Osaka example K002")
            << "OwnerCount=3 ConfirmLimit=1 ConfirmPref=2 BuildCount=2 BuildFloor1=8 BuildFloor2=3 AttachPerson2=1"
            << "K002"
            << "SO002001_2 SO002002 SO002002_2 S002003 S002004001 S002004001_2 SO002006 K002007 K002008";
        QTest::newRow("Osaka example K002007")
            << "OwnerCount=3 ConfirmLimit=1 ConfirmPref=2 BuildCount=2 BuildFloor1=8 BuildFloor2=3 AttachPerson2=1"
            << "K002007"
            << "SO002007001 S002007002 SO002007002002 S002007003..S002007010";
        QTest::newRow("Osaka example K002008")
            << "OwnerCount=3 ConfirmLimit=1 ConfirmPref=2 BuildCount=2 BuildFloor1=8 BuildFloor2=3 AttachPerson2=1"
            << "K002008"
            << "SO002008001 S002008003..S002008005";
        QTest::newRow("Nagoya top") << "ConfirmLimit=1 ConfirmPref=3"
                                    << "S000"
                                    << "SN001_1" + all;
        QTest::newRow("Nagoya K002") << "ConfirmLimit=1 ConfirmPref=3"
                                     << "K002"
                                     << "S002001_1 SN002001002 S002002 S002002_2 S002006 K002007";
        QTest::newRow("Tokyo top") << "ConfirmLimit=1 ConfirmPref=1 OwnerCount=7"
                                   << "S000_2"
                                   << "ST001_3" + all;
        QTest::newRow("Tokyo K002") << "ConfirmLimit=1 ConfirmPref=1"
                                    << "K002"
                                    << "S002001_1 ST002002 ST002002_2 S002006 K002007";
        QTest::newRow("Kobe top") << "ConfirmLimit=1 ConfirmPref=4"
                                  << "S000"
                                  << "S001_1" + all;
        QTest::newRow("Kobe K002") << "ConfirmLimit=1 ConfirmPref=4"
                                   << "K002"
                                   << "S002001_1 S002002 S002002_2 S002006 K002007";
        QTest::newRow("edition needs ConfirmLimit") << "ConfirmPref=2"
                                                    << "K002"
                                                    << "S002001_1 S002002 S002002_2 S002006 K002007";
        QTest::newRow("pref outside 1-4 is no edition") << "ConfirmLimit=1 ConfirmPref=5"
                                                        << "K002"
                                                        << "S002001_1 S002002 S002002_2 S002006 K002007";
        QTest::newRow("attach building 1 or beyond count") << "BuildCount=2 AttachPerson1=1 AttachPerson3=1"
                                                           << "K002"
                                                           << "S002001_1 S002002 S002002_2 S002006 K002007 K002008";
        QTest::newRow("attach with one building") << "AttachAll=1"
                                                  << "K002"
                                                  << "S002001_1 S002002 S002002_2 S002006 K002007";
        QTest::newRow("attach 2 and 8")
            << "BuildCount=8 AttachPerson2=1 AttachPerson8=1"
            << "K002"
            << "S002001_1 S002002 S002002_2 S002004001 S002004001_2 S002004007 S002004007_2 S002006 "
               "K002007 K002008 K002009 K002015 K002016 K002017 K002018 K002019";
        QTest::newRow("plan 5 owners root") << "PaperStyle=2 OwnerCount=5"
                                            << ""
                                            << "S000";
        QTest::newRow("plan 5 owners top") << "PaperStyle=2 OwnerCount=5"
                                           << "S000"
                                           << "S001_1" + plan;
        QTest::newRow("plan 5 owners K002") << "PaperStyle=2 OwnerCount=5"
                                            << "K002"
                                            << "T002001 S002002 S002002_2 S002006 K002007";
        QTest::newRow("plan ignores edition")
            << "PaperStyle=2 ConfirmLimit=1 ConfirmPref=2 Floors=7 BuildCount=2 AttachPerson2=1"
            << "K002"
            << "T002001 S002002 S002002_2 S002004001 S002004001_2 S002006 K002007 K002008";
        QTest::newRow("plan building") << "PaperStyle=2 ConfirmLimit=1 ConfirmPref=2 Floors=7"
                                       << "K002007"
                                       << "S002007001 S002007002 S002007003..S002007009";
        QTest::newRow("style 3 is the plan style") << "PaperStyle=3"
                                                   << "K002"
                                                   << "T002001 S002002 S002002_2 S002006 K002007";

        // Plan summary and construction notice.
        QTest::newRow("Kobe example K003") << "OwnerCount=2 ConfirmLimit=1 ConfirmPref=4 BuildCount=5 AttachPerson3=1"
                                           << "K003"
                                           << "S003001 S003001_2 S003002 S003003002 S003003002_2 S003005 S003006";
        QTest::newRow("Kobe example K004")
            << "OwnerCount=2 ConfirmLimit=1 ConfirmPref=4 BuildCount=5 AttachPerson3=1"
            << "K004"
            << "S004001 SB004002 SB004002001 SB004003001 SB004003002..SB004003005 S004006";
        QTest::newRow("defaults K003") << ""
                                       << "K003"
                                       << "S003001 S003001_2 S003005 S003006";
        QTest::newRow("defaults K004") << ""
                                       << "K004"
                                       << "S004001 S004002 S004003001 S004006";
        QTest::newRow("Tokyo K003") << "ConfirmLimit=1 ConfirmPref=1"
                                    << "K003"
                                    << "S003001 S003001_2 S003005 S003006 ST003007";
        QTest::newRow("Tokyo K004") << "ConfirmLimit=1 ConfirmPref=1"
                                    << "K004"
                                    << "S004001 S004002 ST004003001 S004006";
        QTest::newRow("Osaka K003") << "ConfirmLimit=1 ConfirmPref=2"
                                    << "K003"
                                    << "S003001 SO003001_2 SO003005 S003006 SO003007";
        QTest::newRow("Osaka K004") << "ConfirmLimit=1 ConfirmPref=2 BuildCount=4"
                                    << "K004"
                                    << "S004001 S004002 S004002001 S004003001..S004003004 S004006";
        QTest::newRow("Nagoya K003") << "ConfirmLimit=1 ConfirmPref=3"
                                     << "K003"
                                     << "S003001 S003001_2 S003005 S003006";
        QTest::newRow("Nagoya 8 buildings K004") << "ConfirmLimit=1 ConfirmPref=3 BuildCount=8"
                                                 << "K004"
                                                 << "S004001 S004002 S004002001 SN004003001..SN004003008 S004006";
        QTest::newRow("3 buildings K004") << "BuildCount=3"
                                          << "K004"
                                          << "S004001 S004002 S004003001..S004003003 S004006";
        QTest::newRow("4 buildings K004") << "BuildCount=4"
                                          << "K004"
                                          << "S004001 S004002 S004002001 S004003001..S004003004 S004006";
        QTest::newRow("plan K004 plain") << "PaperStyle=2 ConfirmLimit=1 ConfirmPref=4 BuildCount=4"
                                         << "K004"
                                         << "S004001 S004002 S004002001 S004003001..S004003004 S004006";
        QTest::newRow("plan has no K003") << "PaperStyle=2"
                                          << "K003"
                                          << "";

        // Demolition, plan change and inspections.
        const QString tokyo = QStringLiteral("OwnerCount=2 ConfirmLimit=1 ConfirmPref=1 BuildCount=3 "
                                             "AttachPerson2=1 BeforeProcess=1 AttachOutline=1");
        QTest::newRow("Tokyo example K005") << tokyo << "K005"
                                            << "S005001 S005002";
        QTest::newRow("Tokyo example K006") << tokyo << "K006"
                                            << "S006001";
        QTest::newRow("Tokyo example K007")
            << tokyo << "K007"
            << "S007001 ST007002 ST007002_2 S007003 S007004001 S007004001_2 S007006 S007007 S007010";
        QTest::newRow("Tokyo example K008")
            << tokyo << "K008"
            << "S008001 ST008002 ST008002_2 S008003 S008004001 S008004001_2 S008006 S008008 S008009";
        const QString tokyoPlan = "PaperStyle=2 ChangeOutline=1 " + tokyo;
        QTest::newRow("plan example K005") << tokyoPlan << "K005"
                                           << "S005001 S005002";
        QTest::newRow("plan example K006") << tokyoPlan << "K006"
                                           << "T006001";
        QTest::newRow("plan example K007")
            << tokyoPlan << "K007"
            << "S007001 S007002 S007002_2 S007004001 S007004001_2 S007006 S007007 S007009 S007010";
        QTest::newRow("plan example K008")
            << tokyoPlan << "K008"
            << "S008001 S008002 S008002_2 S008004001 S008004001_2 S008006 S008008 S008009";
        QTest::newRow("defaults K006") << ""
                                       << "K006"
                                       << "S006001";
        QTest::newRow("defaults K007") << ""
                                       << "K007"
                                       << "S007001 S007002 S007002_2 S007006 S007010";
        QTest::newRow("defaults K008") << ""
                                       << "K008"
                                       << "S008001 S008002 S008002_2 S008006 S008009";
        QTest::newRow("Osaka K006") << "ConfirmLimit=1 ConfirmPref=2"
                                    << "K006"
                                    << "SO006001";
        QTest::newRow("Osaka K007") << "ConfirmLimit=1 ConfirmPref=2"
                                    << "K007"
                                    << "S007001 S007002 S007002_2 S007006 S007010";
        QTest::newRow("Nagoya K006") << "ConfirmLimit=1 ConfirmPref=3"
                                     << "K006"
                                     << "S006001 SN006001002";
        QTest::newRow("Kobe K008") << "ConfirmLimit=1 ConfirmPref=4"
                                   << "K008"
                                   << "S008001 S008002 S008002_2 S008006 S008009";
        QTest::newRow("7 owners K007") << "OwnerCount=7"
                                       << "K007"
                                       << "S007001 S007002 S007002_2 S007003 S007006 S007010";
        QTest::newRow("plan 7 owners K008") << "PaperStyle=2 OwnerCount=7"
                                            << "K008"
                                            << "S008001 S008002 S008002_2 S008006 S008009";
        QTest::newRow("attach building 1 K007") << "BuildCount=3 AttachPerson1=1 AttachPerson3=1"
                                                << "K007"
                                                << "S007001 S007002 S007002_2 S007004002 S007004002_2 S007006 S007010";
        QTest::newRow("ChangeOutline only K007") << "ChangeOutline=1"
                                                 << "K007"
                                                 << "S007001 S007002 S007002_2 S007006 S007009 S007010";
        QTest::newRow("ChangeOutline only K008") << "ChangeOutline=1"
                                                 << "K008"
                                                 << "S008001 S008002 S008002_2 S008006 S008009";
        QTest::newRow("ChangeOutline only K009") << "ChangeOutline=1"
                                                 << "K009"
                                                 << "S009001 S009002 S009002_2 S009006";
        QTest::newRow("AttachOutline only K007") << "AttachOutline=1"
                                                 << "K007"
                                                 << "S007001 S007002 S007002_2 S007006 S007010";
        QTest::newRow("AttachOutline only K009") << "AttachOutline=1"
                                                 << "K009"
                                                 << "S009001 S009002 S009002_2 S009006 S009009";
        QTest::newRow("AfterProcess AttachConfirm") << "AfterProcess=1 AttachConfirm=1"
                                                    << "K008"
                                                    << "S008001 S008002 S008002_2 S008006 S008007 S008009";

        // Completion notice and permit.
        const QString permit = QStringLiteral("OwnerCount=2 BuildCount=3 BuildFloor1=15 BuildFloor2=4 BuildFloor3=6 "
                                              "AttachPerson2=1 AttachOutline=1");
        QTest::newRow("permit example K009")
            << permit << "K009"
            << "S009001 S009002 S009002_2 S009003 S009004001 S009006 S009007001 S009007002 S009009";
        QTest::newRow("permit example K010")
            << permit << "K010"
            << "S010001 S010002 S010003001 S010005 S010006 S010007 S010007_2 S010008 S010010 S010011";
        QTest::newRow("plan permit example K009")
            << "PaperStyle=2 " + permit << "K009"
            << "S009001 S009002 S009002_2 S009004001 S009006 S009007001 S009007002 S009009";
        QTest::newRow("plan permit example K010")
            << "PaperStyle=2 " + permit << "K010"
            << "S010001 S010003001 S010005 S010006 S010007 S010007_2 S010008 S010010 S010011";
        QTest::newRow("defaults K009") << ""
                                       << "K009"
                                       << "S009001 S009002 S009002_2 S009006";
        QTest::newRow("defaults K010") << ""
                                       << "K010"
                                       << "S010001 S010005 S010006";
        QTest::newRow("one building ignores other floors") << "Floors=20 AttachAll=1"
                                                           << "K010"
                                                           << "S010001 S010005 S010006 S010007 S010007_2";
        QTest::newRow("building 1 at 5 floors") << "BuildFloor1=5"
                                                << "K010"
                                                << "S010001 S010005 S010006";
        QTest::newRow("building 1 at 6 floors") << "BuildFloor1=6"
                                                << "K010"
                                                << "S010001 S010005 S010006 S010007";
        QTest::newRow("building 1 at 13 floors") << "BuildFloor1=13"
                                                 << "K010"
                                                 << "S010001 S010005 S010006 S010007";
        QTest::newRow("building 1 at 14 floors") << "BuildFloor1=14"
                                                 << "K010"
                                                 << "S010001 S010005 S010006 S010007 S010007_2";
        QTest::newRow("building 4 at 14 floors") << "BuildCount=4 BuildFloor4=14"
                                                 << "K010"
                                                 << "S010001 S010005 S010006 S010008 S010010 S010017 S010018 S010018_2";
        QTest::newRow("Tokyo K010") << "ConfirmLimit=1 ConfirmPref=1 BuildCount=2"
                                    << "K010"
                                    << "S010001 S010005 S010006 S010008";
        QTest::newRow("largest K007")
            << kConfirmLargest << "K007"
            << "S007001 S007002 S007002_2 S007003 S007004001 S007004001_2 S007004002 S007004002_2 S007004003 "
               "S007004003_2 S007004004 S007004004_2 S007004005 S007004005_2 S007004006 S007004006_2 S007004007 "
               "S007004007_2 S007006 S007007 S007008 S007009 S007010";
        QTest::newRow("largest K009")
            << kConfirmLargest << "K009"
            << "S009001 S009002 S009002_2 S009003 S009004001..S009004007 S009006 S009007001..S009007007 S009009";
        QTest::newRow("largest K010")
            << kConfirmLargest << "K010"
            << "S010001 S010002 S010003001..S010003007 S010005 S010006 S010007 S010007_2 S010008 S010009 "
               "S010009_2 S010010 S010011 S010011_2 S010017 S010018 S010018_2 S010019 S010020 S010020_2 S010021 "
               "S010022 S010022_2 S010023 S010024 S010024_2 S010025 S010026 S010026_2";
    }
    void children()
    {
        QFETCH(QString, options);
        QFETCH(QString, parent);
        QFETCH(QString, expected);
        QCOMPARE(childrenOf(BuildDocumentTree(opts(options)), parent), keys(expected));
    }

    // Captions, images and depths of the node kinds.
    void nodes_data()
    {
        QTest::addColumn<QString>("options");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("depth");
        QTest::addColumn<int>("kind");

        const int root = CatalogueNode::Root, doc = CatalogueNode::Document, bld = CatalogueNode::Building,
                  page = CatalogueNode::Page;
        QTest::newRow("root") << ""
                              << "S000"
                              << "(無題)" << 0 << root;
        QTest::newRow("power of attorney") << ""
                                           << "S001_1"
                                           << "委任状" << 1 << page;
        QTest::newRow("K002") << ""
                              << "K002"
                              << "確認申請書" << 1 << doc;
        QTest::newRow("K002 plan") << "PaperStyle=2"
                                   << "K002"
                                   << "計画通知書" << 1 << doc;
        QTest::newRow("K003") << ""
                              << "K003"
                              << "建築計画概要書" << 1 << doc;
        QTest::newRow("K004") << "PaperStyle=2"
                              << "K004"
                              << "建築工事届" << 1 << doc;
        QTest::newRow("K005") << "PaperStyle=2"
                              << "K005"
                              << "建築物除却届" << 1 << doc;
        QTest::newRow("K006") << ""
                              << "K006"
                              << "計画変更確認申請書" << 1 << doc;
        QTest::newRow("K006 plan") << "PaperStyle=2"
                                   << "K006"
                                   << "計画変更通知書" << 1 << doc;
        QTest::newRow("K007") << ""
                              << "K007"
                              << "中間検査申請書" << 1 << doc;
        QTest::newRow("K007 plan") << "PaperStyle=2"
                                   << "K007"
                                   << "特定工程工事終了通知書" << 1 << doc;
        QTest::newRow("K008") << ""
                              << "K008"
                              << "完了検査申請書" << 1 << doc;
        QTest::newRow("K008 plan") << "PaperStyle=2"
                                   << "K008"
                                   << "工事完了通知書（第十三号様式）" << 1 << doc;
        QTest::newRow("K009") << ""
                              << "K009"
                              << "工事完了届" << 1 << doc;
        QTest::newRow("K009 plan") << "PaperStyle=2"
                                   << "K009"
                                   << "工事完了通知書（第十四号様式）" << 1 << doc;
        QTest::newRow("K010 plan") << "PaperStyle=2"
                                   << "K010"
                                   << "許可申請書" << 1 << doc;
        QTest::newRow("first face") << ""
                                    << "S002001_1"
                                    << "第一面" << 2 << page;
        QTest::newRow("plan first face") << "PaperStyle=2"
                                         << "T002001"
                                         << "第一面" << 2 << page;
        QTest::newRow("Nagoya back") << "ConfirmLimit=1 ConfirmPref=3"
                                     << "SN002001002"
                                     << "第一面（裏面）" << 2 << page;
        QTest::newRow("continuation") << ""
                                      << "S002002_2"
                                      << "第二面：続き" << 2 << page;
        QTest::newRow("other owners") << "OwnerCount=2"
                                      << "S002003"
                                      << "第二面別紙：他の建築主" << 2 << page;
        QTest::newRow("other designers") << kConfirmLargest << "S002004001"
                                         << "第二面別紙：他の設計者等(棟2)" << 2 << page;
        QTest::newRow("other designers cont") << kConfirmLargest << "S002004007_2"
                                              << "第二面別紙：他の設計者等(棟8)：続き" << 2 << page;
        QTest::newRow("building group") << kConfirmLargest << "K002009"
                                        << "棟3" << 2 << bld;
        QTest::newRow("plan building group") << kPlanLargest << "K002019"
                                             << "棟8" << 2 << bld;
        QTest::newRow("fourth face") << kConfirmLargest << "SO002015001"
                                     << "第四面" << 3 << page;
        QTest::newRow("fourth attachment") << kConfirmLargest << "S002015002"
                                           << "第四面別紙" << 3 << page;
        QTest::newRow("Osaka back") << kConfirmLargest << "SO002019002002"
                                    << "第四面別紙（裏面）" << 3 << page;
        QTest::newRow("fifth face 1") << ""
                                      << "S002007003"
                                      << "第五面(1)" << 3 << page;
        QTest::newRow("fifth face 20") << kConfirmLargest << "S002019022"
                                       << "第五面(20)" << 3 << page;
        QTest::newRow("summary continuation") << ""
                                              << "S003001_2"
                                              << "第一面：続き" << 2 << page;
        QTest::newRow("summary other owners") << "OwnerCount=2"
                                              << "S003002"
                                              << "第一面別紙：他の建築主" << 2 << page;
        QTest::newRow("summary designers") << kConfirmLargest << "S003003004_2"
                                           << "第一面別紙：他の設計者等(棟5)：続き" << 2 << page;
        QTest::newRow("summary fourth") << kConfirmLargest << "SO003007"
                                        << "第四面" << 2 << page;
        QTest::newRow("notice attachment") << "BuildCount=4"
                                           << "S004002001"
                                           << "第二面：別紙" << 2 << page;
        QTest::newRow("notice third 1") << ""
                                        << "S004003001"
                                        << "第三面" << 2 << page;
        QTest::newRow("notice third 8") << kConfirmLargest << "SO004003008"
                                        << "" << 0 << -1;
        QTest::newRow("notice third 8 plain") << kConfirmLargest << "S004003008"
                                              << "第三面(8)" << 2 << page;
        QTest::newRow("plan change back") << "ConfirmLimit=1 ConfirmPref=3"
                                          << "SN006001002"
                                          << "第一面（裏面）" << 2 << page;
        QTest::newRow("before process") << kConfirmLargest << "S007007"
                                        << "第三面別紙：今回申請以前の検査過程" << 2 << page;
        QTest::newRow("after process") << kConfirmLargest << "S007008"
                                       << "第三面別紙：今回申請以降の検査過程" << 2 << page;
        QTest::newRow("change outline") << kConfirmLargest << "S007009"
                                        << "第三面別紙：軽微な変更の概要" << 2 << page;
        QTest::newRow("other process") << kConfirmLargest << "S008007"
                                       << "第三面別紙：他の検査過程" << 2 << page;
        QTest::newRow("attach outline") << kConfirmLargest << "S008008"
                                        << "第三面別紙：軽微な変更の概要" << 2 << page;
        QTest::newRow("fourth face 007") << ""
                                         << "S007010"
                                         << "第四面" << 2 << page;
        QTest::newRow("completion designers") << kConfirmLargest << "S009004003"
                                              << "第二面別紙：他の設計者等(棟4)" << 2 << page;
        QTest::newRow("third attachment 1") << kConfirmLargest << "S009007001"
                                            << "第三面別紙１" << 2 << page;
        QTest::newRow("third attachment 7") << kConfirmLargest << "S009007007"
                                            << "第三面別紙７" << 2 << page;
        QTest::newRow("completion outline") << kConfirmLargest << "S009009"
                                            << "第三面：軽微な変更の概要" << 2 << page;
        QTest::newRow("completion outline plan") << kPlanLargest << "S009009"
                                                 << "第三面別紙：軽微な変更の概要" << 2 << page;
        QTest::newRow("other applicants") << kConfirmLargest << "S010002"
                                          << "第一面：他の申請者" << 2 << page;
        QTest::newRow("permit designers") << kConfirmLargest << "S010003007"
                                          << "第一面別紙：他の設計者等(棟8)" << 2 << page;
        QTest::newRow("permit floor areas") << kConfirmLargest << "S010007"
                                            << "第三面別紙：階別床面積" << 2 << page;
        QTest::newRow("permit floor areas cont") << kConfirmLargest << "S010007_2"
                                                 << "第三面別紙：階別床面積：続き" << 2 << page;
        QTest::newRow("permit third 2") << kConfirmLargest << "S010008"
                                        << "第三面(2)" << 2 << page;
        QTest::newRow("permit areas 3") << kConfirmLargest << "S010011"
                                        << "第三面(3)別紙：階別床面積" << 2 << page;
        QTest::newRow("permit areas 8 cont") << kConfirmLargest << "S010026_2"
                                             << "第三面(8)別紙：階別床面積：続き" << 2 << page;
    }
    void nodes()
    {
        QFETCH(QString, options);
        QFETCH(QString, key);
        QFETCH(QString, caption);
        QFETCH(int, depth);
        QFETCH(int, kind);
        const DocumentTree tree = BuildDocumentTree(opts(options));
        const CatalogueNode* node = find(tree, key);
        if (kind < 0) {
            QVERIFY(!node);
            return;
        }
        QVERIFY(node);
        QCOMPARE(node->caption, caption);
        QCOMPARE(node->depth, depth);
        QCOMPARE(int(node->kind), kind);
        static const std::map<int, std::pair<QString, QString>> images{
            {CatalogueNode::Root, {"bookopen", "bookopen"}},
            {CatalogueNode::Document, {"filelist", "filelist"}},
            {CatalogueNode::Building, {"filelist", "filelist"}},
            {CatalogueNode::Page, {"filewhite", "fileblue"}},
        };
        QCOMPARE(node->image, images.at(kind).first);
        QCOMPARE(node->selectedImage, images.at(kind).second);
    }

    // The list is in tree order: every parent stands before its children and
    // a node's depth is one more than its parent's.
    void treeOrder()
    {
        const DocumentTree tree = BuildDocumentTree(opts(kConfirmLargest));
        QHash<QString, int> depthOf;
        QString previousAt[4];
        for (const CatalogueNode& n : tree) {
            if (n.kind == CatalogueNode::Root) {
                QCOMPARE(n.depth, 0);
                QVERIFY(n.parentKey.isEmpty());
            } else {
                QVERIFY2(depthOf.contains(n.parentKey), qPrintable(n.key));
                QCOMPARE(n.depth, depthOf.value(n.parentKey) + 1);
                QCOMPARE(previousAt[n.depth - 1], n.parentKey);
            }
            QVERIFY(!depthOf.contains(n.key));
            depthOf.insert(n.key, n.depth);
            previousAt[n.depth] = n.key;
        }
        QCOMPARE(tree.at(0).key, QStringLiteral("S000_1"));
        QCOMPARE(tree.last().key, QStringLiteral("S010026_2"));
    }

    // Every value of every option that changes a condition of the rules:
    // both styles, every owner count, every edition (and none), every building
    // count, floor counts on both sides of the thresholds 6, 7 and 14 and at
    // the limits, and the attachment flags off and on. The union of the pages
    // offered is the whole set of sheets, and no tree is larger than the
    // largest ones.
    void unionOverOptionSpace()
    {
        QSet<QString> pages;
        QSet<QString> groups;
        int largest[2] = {0, 0};
        const int floorCounts[] = {1, 5, 6, 7, 13, 14, 20};
        for (const DocumentStyle style : q3test::kStyles)
            for (int owners = 1; owners <= 8; ++owners)
                for (const std::optional<Authority> edition : q3test::kEditions)
                    for (int buildings = 1; buildings <= 8; ++buildings)
                        for (const int floors : floorCounts)
                            for (int flags = 0; flags < 4; ++flags) {
                                DocumentOptions o;
                                o.PaperStyle = style;
                                o.OwnerCount = owners;
                                q3test::setEdition(o, edition);
                                o.BuildCount = buildings;
                                o.BuildFloor.fill(floors);
                                o.AttachPerson.fill(flags & 1);
                                o.BeforeProcess = o.AfterProcess = o.ChangeOutline = o.AttachConfirm = o.AttachOutline
                                    = flags & 2;
                                const DocumentTree tree = BuildDocumentTree(o);
                                int& most = largest[style == DocumentStyle::Confirmation ? 0 : 1];
                                most = std::max(most, int(tree.size()));
                                for (const CatalogueNode& n : tree)
                                    (n.key.startsWith(QLatin1Char('K')) ? groups : pages).insert(n.key);
                            }

        QCOMPARE(pages.size(), 408);
        QCOMPARE(groups.size(), 17);
        std::map<QString, int> byGroup;
        std::map<QString, int> byDocument;
        for (const QString& key : std::as_const(pages)) {
            const QString group = sheetGroupOf(key);
            ++byGroup[group];
            if (group == QLatin1String("inspections to permit"))
                ++byDocument[digitsOf(key).left(3)];
        }
        const std::map<QString, int> groupSizes{{QStringLiteral("other sheets"), 113},
            {QStringLiteral("buildings 1-4"), 96}, {QStringLiteral("buildings 5-8"), 96},
            {QStringLiteral("inspections to permit"), 103}};
        QVERIFY(byGroup == groupSizes);
        QCOMPARE(byDocument["007"], 25);
        QCOMPARE(byDocument["008"], 24);
        QCOMPARE(byDocument["009"], 20);
        QCOMPARE(byDocument["010"], 34);
        QCOMPARE(largest[0], 356);
        QCOMPARE(largest[1], 322);

        // Each page key names a page of the id scheme, and the two "T" keys
        // are the 計画通知 first faces.
        static const QRegularExpression scheme(
            QStringLiteral("^(Sub[TONB]?\\d{3}(\\d{3}){0,3}(_[123])?|Pln00[26]001)$"));
        for (const QString& key : std::as_const(pages))
            QVERIFY2(scheme.match(pageNameForKey(key)).hasMatch(), qPrintable(key));
        for (const QString& key : std::as_const(groups))
            QVERIFY2(pageNameForKey(key).isEmpty(), qPrintable(key));
    }

    // The largest trees: 確認申請 with two or more owners, eight buildings of
    // 20 floors and every attachment, in the 大阪市用 edition (which adds the
    // most sheets); without an edition it has nine nodes fewer.
    void largestTrees_data()
    {
        QTest::addColumn<QString>("options");
        QTest::addColumn<int>("nodes");
        QTest::newRow("Osaka 2 owners") << kConfirmLargest << 356;
        QTest::newRow("Osaka 8 owners") << kConfirmLargest + " OwnerCount=8" << 356;
        QTest::newRow("no edition") << kConfirmLargest + " ConfirmLimit=0" << 347;
        QTest::newRow("Tokyo") << kConfirmLargest + " ConfirmPref=1" << 348;
        QTest::newRow("Nagoya") << kConfirmLargest + " ConfirmPref=3" << 349;
        QTest::newRow("Kobe") << kConfirmLargest + " ConfirmPref=4" << 347;
        QTest::newRow("plan") << kPlanLargest << 322;
        QTest::newRow("plan whatever owners and edition")
            << kPlanLargest + " OwnerCount=8 ConfirmLimit=1 ConfirmPref=2" << 322;
    }
    void largestTrees()
    {
        QFETCH(QString, options);
        QFETCH(int, nodes);
        QCOMPARE(BuildDocumentTree(opts(options)).size(), nodes);
    }

    // Values outside the ranges of the options never offer a building beyond
    // 8, a floor beyond 20 or a page outside the set of sheets.
    void valuesOutOfRange_data()
    {
        QTest::addColumn<QString>("options");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("expected");
        QTest::newRow("12 buildings")
            << "BuildCount=12 Floors=1"
            << "K002"
            << "S002001_1 S002002 S002002_2 S002006 K002007 K002008 K002009 K002015 K002016 K002017 K002018 K002019";
        QTest::newRow("25 floors") << "Floors=25"
                                   << "K002007"
                                   << "S002007001 S002007002 S002007003..S002007022";
        QTest::newRow("0 floors") << "Floors=0"
                                  << "K002007"
                                  << "S002007001";
        QTest::newRow("0 buildings") << "BuildCount=0"
                                     << "K002"
                                     << "S002001_1 S002002 S002002_2 S002006";
        QTest::newRow("0 owners") << "OwnerCount=0"
                                  << ""
                                  << "S000_2";
        QTest::newRow("12 owners") << "OwnerCount=12"
                                   << "S000_2"
                                   << "S001_3 K002 K003 K004 K005 K006 K007 K008 K009 K010";
    }
    void valuesOutOfRange()
    {
        QFETCH(QString, options);
        QFETCH(QString, parent);
        QFETCH(QString, expected);
        QCOMPARE(childrenOf(BuildDocumentTree(opts(options)), parent), keys(expected));
    }

    void pageNames_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("page");
        QTest::newRow("root") << "S000"
                              << "Sub000";
        QTest::newRow("root 2-6 owners") << "S000_1"
                                         << "Sub000_1";
        QTest::newRow("owner variant") << "S002001_2"
                                       << "Sub002001_2";
        QTest::newRow("Osaka") << "SO002006"
                               << "SubO002006";
        QTest::newRow("Nagoya back") << "SN006001002"
                                     << "SubN006001002";
        QTest::newRow("Tokyo") << "ST007002"
                               << "SubT007002";
        QTest::newRow("plan first face") << "T002001"
                                         << "Pln002001";
        QTest::newRow("plan change") << "T006001"
                                     << "Pln006001";
        QTest::newRow("group") << "K002"
                               << "";
        QTest::newRow("lower-case group") << "k002"
                                          << "";
        QTest::newRow("building group") << "K002015"
                                        << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void pageNames()
    {
        QFETCH(QString, key);
        QFETCH(QString, page);
        QCOMPARE(pageNameForKey(key), page);
    }
};

QTEST_GUILESS_MAIN(TestDocumentCatalogue)
#include "tst_documentcatalogue.moc"
