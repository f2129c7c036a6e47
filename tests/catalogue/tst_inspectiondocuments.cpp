#include "OptionLists.h"
#include "catalogue/DocumentCatalogue.h"

#include <QTest>

#include <algorithm>
#include <functional>
#include <random>

using namespace q3;

namespace {

// What a row's condition reads: the options and, for a row of a building
// family, the building number i (2 to 8).
struct Context {
    const DocumentOptions& o;
    int i = 0;
    bool confirm() const { return o.PaperStyle == DocumentStyle::Confirmation; }
    // The edition letter of the 確認申請 style, 0 for none.
    char edition() const
    {
        if (!confirm() || !o.ConfirmLimit)
            return 0;
        switch (o.ConfirmPref) {
        case Authority::Tokyo:
            return 'T';
        case Authority::Osaka:
            return 'O';
        case Authority::Nagoya:
            return 'N';
        case Authority::Kobe:
            return 'B';
        }
        return 0;
    }
    bool building() const { return i <= o.BuildCount; }
    bool attached() const { return building() && o.attachPerson(i); }
};

using Condition = std::function<bool(const Context&)>;

// One row of the catalogue of documents 007 to 010. In keys and captions <n>
// is i − 1 in three digits, <i> the building number, <m> i − 1 as a
// full-width digit, <p> and <f> the permit sheet codes. An empty plan
// caption: no node in the 計画通知 style.
struct Row {
    const char* key;
    const char* confirm;
    const char* plan;
    Condition exists;
    bool family = false;
};

const Condition always = [](const Context&) { return true; };
const Condition plainSecond = [](const Context& c) { return !c.confirm() || c.edition() != 'T'; };
const Condition tokyoSecond = [](const Context& c) { return c.confirm() && c.edition() == 'T'; };
const Condition otherOwners = [](const Context& c) { return c.confirm() && c.o.OwnerCount >= 2; };
const Condition attached = [](const Context& c) { return c.attached(); };
const Condition building = [](const Context& c) { return c.building(); };

const std::vector<Row>& catalogue()
{
    static const std::vector<Row> rows{
        {"K007", "中間検査申請書", "特定工程工事終了通知書", always},
        {"S007001", "第一面", "第一面", always},
        {"S007002", "第二面", "第二面", plainSecond},
        {"ST007002", "第二面", "", tokyoSecond},
        {"S007002_2", "第二面：続き", "第二面：続き", plainSecond},
        {"ST007002_2", "第二面：続き", "", tokyoSecond},
        {"S007003", "第二面別紙：他の建築主", "", otherOwners},
        {"S007004<n>", "第二面別紙：他の設計者等(棟<i>)", "第二面別紙：他の設計者等(棟<i>)", attached, true},
        {"S007004<n>_2", "第二面別紙：他の設計者等(棟<i>)：続き", "第二面別紙：他の設計者等(棟<i>)：続き", attached,
            true},
        {"S007006", "第三面", "第三面", always},
        {"S007007", "第三面別紙：今回申請以前の検査過程", "第三面別紙：今回申請以前の検査過程",
            [](const Context& c) { return c.o.BeforeProcess; }},
        {"S007008", "第三面別紙：今回申請以降の検査過程", "第三面別紙：今回申請以降の検査過程",
            [](const Context& c) { return c.o.AfterProcess; }},
        {"S007009", "第三面別紙：軽微な変更の概要", "第三面別紙：軽微な変更の概要",
            [](const Context& c) { return c.o.ChangeOutline; }},
        {"S007010", "第四面", "第四面", always},

        {"K008", "完了検査申請書", "工事完了通知書（第十三号様式）", always},
        {"S008001", "第一面", "第一面", always},
        {"S008002", "第二面", "第二面", plainSecond},
        {"ST008002", "第二面", "", tokyoSecond},
        {"S008002_2", "第二面：続き", "第二面：続き", plainSecond},
        {"ST008002_2", "第二面：続き", "", tokyoSecond},
        {"S008003", "第二面別紙：他の建築主", "", otherOwners},
        {"S008004<n>", "第二面別紙：他の設計者等(棟<i>)", "第二面別紙：他の設計者等(棟<i>)", attached, true},
        {"S008004<n>_2", "第二面別紙：他の設計者等(棟<i>)：続き", "第二面別紙：他の設計者等(棟<i>)：続き", attached,
            true},
        {"S008006", "第三面", "第三面", always},
        {"S008007", "第三面別紙：他の検査過程", "第三面別紙：他の検査過程",
            [](const Context& c) { return c.o.AttachConfirm; }},
        {"S008008", "第三面別紙：軽微な変更の概要", "第三面別紙：軽微な変更の概要",
            [](const Context& c) { return c.o.AttachOutline; }},
        {"S008009", "第四面", "第四面", always},

        {"K009", "工事完了届", "工事完了通知書（第十四号様式）", always},
        {"S009001", "第一面", "第一面", always},
        {"S009002", "第二面", "第二面", always},
        {"S009002_2", "第二面：続き", "第二面：続き", always},
        {"S009003", "第二面別紙：他の建築主", "", otherOwners},
        {"S009004<n>", "第二面別紙：他の設計者等(棟<i>)", "第二面別紙：他の設計者等(棟<i>)", attached, true},
        {"S009006", "第三面", "第三面", always},
        {"S009007<n>", "第三面別紙<m>", "第三面別紙<m>", building, true},
        {"S009009", "第三面：軽微な変更の概要", "第三面別紙：軽微な変更の概要",
            [](const Context& c) { return c.o.AttachOutline; }},

        {"K010", "許可申請書", "許可申請書", always},
        {"S010001", "第一面", "第一面", always},
        {"S010002", "第一面：他の申請者", "", otherOwners},
        {"S010003<n>", "第一面別紙：他の設計者等(棟<i>)", "第一面別紙：他の設計者等(棟<i>)", attached, true},
        {"S010005", "第二面", "第二面", always},
        {"S010006", "第三面", "第三面", always},
        {"S010007", "第三面別紙：階別床面積", "第三面別紙：階別床面積",
            [](const Context& c) { return c.o.buildFloor(1) >= 6; }},
        {"S010007_2", "第三面別紙：階別床面積：続き", "第三面別紙：階別床面積：続き",
            [](const Context& c) { return c.o.buildFloor(1) >= 14; }},
        {"S010<p>", "第三面(<i>)", "第三面(<i>)", building, true},
        {"S010<f>", "第三面(<i>)別紙：階別床面積", "第三面(<i>)別紙：階別床面積",
            [](const Context& c) { return c.building() && c.o.buildFloor(c.i) >= 6; }, true},
        {"S010<f>_2", "第三面(<i>)別紙：階別床面積：続き", "第三面(<i>)別紙：階別床面積：続き",
            [](const Context& c) { return c.building() && c.o.buildFloor(c.i) >= 14; }, true},
    };
    return rows;
}

QString three(int n)
{
    return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

QString fill(const char* text, int i)
{
    static const int permitSheet[] = {0, 0, 8, 10, 17, 19, 21, 23, 25};
    QString s = QString::fromUtf8(text);
    if (i == 0)
        return s;
    s.replace(QStringLiteral("<n>"), three(i - 1));
    s.replace(QStringLiteral("<i>"), QString::number(i));
    s.replace(QStringLiteral("<m>"), QString(QChar(0xFF10 + i - 1)));
    s.replace(QStringLiteral("<p>"), three(permitSheet[i]));
    s.replace(QStringLiteral("<f>"), three(permitSheet[i] + 1));
    return s;
}

// The nodes under group "K00d" that the catalogue rows give, as "key caption"
// lines; a run of family rows goes building by building.
QStringList expectedChildren(const DocumentOptions& o, const QString& group)
{
    const bool confirm = o.PaperStyle == DocumentStyle::Confirmation;
    const std::vector<Row>& rows = catalogue();
    QStringList out;
    const auto add = [&](const Row& row, int i) {
        const char* caption = confirm ? row.confirm : row.plan;
        if (*caption && row.exists(Context{o, i}))
            out << fill(row.key, i) + QLatin1Char(' ') + fill(caption, i);
    };
    size_t r = 0;
    while (r < rows.size() && QLatin1String(rows[r].key) != group)
        ++r;
    for (++r; r < rows.size() && rows[r].key[0] != 'K';) {
        if (!rows[r].family) {
            add(rows[r++], 0);
            continue;
        }
        size_t end = r;
        while (end < rows.size() && rows[end].family)
            ++end;
        for (int i = 2; i <= 8; ++i) {
            for (size_t k = r; k < end; ++k)
                add(rows[k], i);
        }
        r = end;
    }
    return out;
}

QStringList actualChildren(const DocumentTree& tree, const QString& group)
{
    QStringList out;
    for (const CatalogueNode& n : tree) {
        if (n.parentKey == group) {
            out << n.key + QLatin1Char(' ') + n.caption;
            if (n.kind != CatalogueNode::Page)
                out << QStringLiteral("(not a page)");
        }
    }
    return out;
}

const QStringList groups{
    QStringLiteral("K007"), QStringLiteral("K008"), QStringLiteral("K009"), QStringLiteral("K010")};

// Compares the four groups for one option set; false with a message on the first difference.
bool agrees(const DocumentOptions& o, QString* message)
{
    const DocumentTree tree = BuildDocumentTree(o);
    for (const QString& g : groups) {
        const auto row = std::find_if(
            catalogue().begin(), catalogue().end(), [&](const Row& r) { return QLatin1String(r.key) == g; });
        const auto node = std::find_if(tree.begin(), tree.end(), [&](const CatalogueNode& n) { return n.key == g; });
        const char* caption = o.PaperStyle == DocumentStyle::Confirmation ? row->confirm : row->plan;
        if (node == tree.end() || node->kind != CatalogueNode::Document || node->parentKey != rootKey(o)
            || node->caption != QString::fromUtf8(caption)) {
            *message = g + QStringLiteral(" is not the document group");
            return false;
        }
        const QStringList expected = expectedChildren(o, g);
        const QStringList actual = actualChildren(tree, g);
        if (expected != actual) {
            *message = QStringLiteral("%1 style %2 owners %3 edition %4/%5 buildings %6:\n  expected %7\n  actual   %8")
                           .arg(g)
                           .arg(static_cast<int>(o.PaperStyle))
                           .arg(o.OwnerCount)
                           .arg(o.ConfirmLimit)
                           .arg(static_cast<int>(o.ConfirmPref))
                           .arg(o.BuildCount)
                           .arg(expected.join(QStringLiteral(", ")), actual.join(QStringLiteral(", ")));
            return false;
        }
    }
    return true;
}

} // namespace

// The nodes of the inspection, completion and permit documents against their
// catalogue table: keys, captions in either style, order and conditions.
class TestInspectionDocuments : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Every style, owner count, edition and building count, with every
    // attachment option on and off together.
    void everyOptionOnItsOwn()
    {
        int sets = 0;
        for (const DocumentStyle style : q3test::kStyles)
            for (int owners = 1; owners <= 8; ++owners)
                for (const std::optional<Authority> edition : q3test::kEditions)
                    for (int buildings = 1; buildings <= 8; ++buildings)
                        for (int flags = 0; flags < 2; ++flags) {
                            DocumentOptions o;
                            o.PaperStyle = style;
                            o.OwnerCount = owners;
                            q3test::setEdition(o, edition);
                            o.BuildCount = buildings;
                            o.AttachPerson.fill(flags);
                            o.BuildFloor.fill(flags ? 20 : 1);
                            o.BeforeProcess = o.AfterProcess = o.ChangeOutline = o.AttachConfirm = o.AttachOutline
                                = flags;
                            QString message;
                            QVERIFY2(agrees(o, &message), qPrintable(message));
                            ++sets;
                        }
        QCOMPARE(sets, 1280);
    }

    // Options drawn independently per building and per flag, floor counts
    // on both sides of the thresholds.
    void mixedOptions()
    {
        std::mt19937 random(20261226);
        const int floorCounts[] = {1, 5, 6, 7, 13, 14, 15, 20};
        const auto pick = [&](int n) { return int(random() % unsigned(n)); };
        for (int k = 0; k < 4000; ++k) {
            DocumentOptions o;
            o.PaperStyle = q3test::kStyles.at(size_t(pick(2)));
            o.OwnerCount = 1 + pick(8);
            o.ConfirmLimit = pick(2);
            o.ConfirmPref = q3test::kAuthorities.at(size_t(pick(4)));
            o.BuildCount = 1 + pick(8);
            for (int i = 1; i <= 8; ++i) {
                o.setAttachPerson(i, pick(2));
                o.setBuildFloor(i, floorCounts[pick(8)]);
            }
            o.BeforeProcess = pick(2);
            o.AfterProcess = pick(2);
            o.ChangeOutline = pick(2);
            o.AttachConfirm = pick(2);
            o.AttachOutline = pick(2);
            QString message;
            QVERIFY2(agrees(o, &message), qPrintable(message));
        }
    }

    // The table itself: 25, 24, 20 and 34 page types.
    void pageTypesPerDocument()
    {
        int counts[4] = {};
        int current = -1;
        for (const Row& row : catalogue()) {
            if (row.key[0] == 'K') {
                ++current;
                continue;
            }
            counts[current] += row.family ? 7 : 1;
        }
        QCOMPARE(counts[0], 25);
        QCOMPARE(counts[1], 24);
        QCOMPARE(counts[2], 20);
        QCOMPARE(counts[3], 34);
    }
};

QTEST_GUILESS_MAIN(TestInspectionDocuments)
#include "tst_inspectiondocuments.moc"
