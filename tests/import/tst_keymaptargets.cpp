// Every field id the key map, the copy list and the fire-resistance table lead
// to is a field of some page layout.

#include "import/QDWImport.h"
#include "pages/LayoutLoader.h"

#include <QFile>
#include <QSet>
#include <QTest>

using namespace q3;

namespace {

// The page that a field id belongs to: "Sub" (or "Pln" for a "T" id) and the id
// without its first letter and its last three digits.
QString homePage(const QString& id)
{
    const QString prefix = id.startsWith(QLatin1Char('T')) ? QStringLiteral("Pln") : QStringLiteral("Sub");
    return prefix + id.mid(1, id.size() - 4);
}

} // namespace

class TestKeyMapTargets : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void targetsAreFieldsOfPages()
    {
        const PageLayouts& pages = PageLayouts::instance();
        QSet<QString> fields;
        QSet<QString> pageNames;
        for (const PageLayout& page : pages.layouts()) {
            pageNames.insert(page.name);
            for (const ControlLayout& c : page.controls) {
                if (isField(c.kind))
                    fields.insert(c.name);
            }
        }

        const QDWImport map;
        QStringList targets;
        for (const QString& key : map.keys()) {
            targets.append(map.Item(key, false));
            if (!map.CopyTarget(key).isEmpty())
                targets.append(map.CopyTarget(key));
        }
        for (const char* key : {"B140100050100", "B140200050100", "B140300050100"}) {
            for (const char* text :
                {"耐火建築物", "準耐火建築物（イ－１）", "準耐火建築物（ロ－１）", "準耐火建築物（ロ－２）", "その他"})
                targets.append(map.ItemCheck(QString::fromLatin1(key), QString::fromUtf8(text)));
        }

        // With every page in place each target must be on one; until then, the
        // targets whose own page exists.
        const bool allPages = pages.layouts().size() >= 409;
        QStringList missing;
        int pending = 0;
        for (const QString& id : std::as_const(targets)) {
            if (fields.contains(id))
                continue;
            const QString home = homePage(id);
            const bool homeBuilt = pageNames.contains(home) || pageNames.contains(home + QStringLiteral("_1"));
            if (allPages || homeBuilt)
                missing.append(id);
            else
                ++pending;
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char(' '))));
        // The root page carries the project and the main parties.
        QVERIFY(pageNames.contains(QStringLiteral("Sub000")));
        if (pending > 0)
            qInfo("%d of %lld targets are on pages not laid out yet", pending, static_cast<long long>(targets.size()));
    }
};

QTEST_GUILESS_MAIN(TestKeyMapTargets)
#include "tst_keymaptargets.moc"
