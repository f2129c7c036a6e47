#include "pages/LayoutLoader.h"

#include <QFile>

#include <QTest>
#include <algorithm>

using namespace q3;

// The page index: which file makes which page, read without building pages,
// so that a page is built only when it is first asked for.
class TestLayoutIndex : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void namesOfAFamilyWithoutBuildingIt()
    {
        QFile f(QStringLiteral(Q3_SOURCE_DIR "/data/pages/root.json"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QStringList names;
        QStringList errors;
        QVERIFY(LayoutLoader::pageNames(f.readAll(), QStringLiteral("root.json"), &names, &errors));
        QVERIFY(errors.isEmpty());
        QCOMPARE(
            names, (QStringList{QStringLiteral("Sub000"), QStringLiteral("Sub000_1"), QStringLiteral("Sub000_2")}));
    }

    void pageFoundEarlyKeepsItsPlace()
    {
        // A page found before the other files are built keeps its place while
        // they are added.
        const PageLayouts& all = PageLayouts::instance();
        const PageLayout* root = all.find(QStringLiteral("Sub000"));
        QVERIFY(root);
        QVERIFY(all.errors().isEmpty());
        QCOMPARE(all.find(QStringLiteral("Sub000")), root);
        QCOMPARE(root->name, QStringLiteral("Sub000"));
        for (const QString& name : all.names())
            QVERIFY2(all.find(name), qPrintable(name));
        QVERIFY(!all.find(QStringLiteral("Sub999")));
    }

    void indexGivesThePagesOfEveryFile()
    {
        // Pages found through the build's index, one at a time and out of
        // order, are those made by reading every file.
        const PageLayouts indexed;
        QVERIFY(indexed.fromIndex());
        const PageLayouts read{PageLayouts::ReadEveryFile{}};
        QVERIFY(!read.fromIndex());
        QVERIFY(read.errors().isEmpty());
        QStringList names = read.names();
        QVERIFY(names.size() > 400);
        std::reverse(names.begin(), names.end());
        for (const QString& name : names) {
            const PageLayout* page = indexed.find(name);
            QVERIFY2(page, qPrintable(name));
            QVERIFY2(*page == *read.find(name), qPrintable(name));
        }
        QCOMPARE(indexed.names(), read.names());
        QVERIFY(indexed.errors().isEmpty());
    }

    void firstPageAskedForUsesBlocksOfOtherFiles()
    {
        // The first page asked for of a fresh registry uses blocks of other
        // files (the second face), or none (the root page).
        const PageLayouts read{PageLayouts::ReadEveryFile{}};
        for (const QString& name : {QStringLiteral("Sub002002"), QStringLiteral("Sub000")}) {
            const PageLayouts fresh;
            const PageLayout* page = fresh.find(name);
            QVERIFY2(page, qPrintable(name));
            QVERIFY(*page == *read.find(name));
        }
    }
};

QTEST_GUILESS_MAIN(TestLayoutIndex)
#include "tst_layoutindex.moc"
