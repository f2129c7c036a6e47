#include "pages/PageLayouts.h"

#include <QTest>

#include <memory>
#include <thread>
#include <vector>

using namespace q3;

// The registry shared between threads: its look-ups build pages under its own
// lock, and the program takes over a registry filled elsewhere until its own
// is in use.
class TestPageLayoutsThreads : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Threads that ask a fresh registry for the same pages in different orders
    // all get the one page built for each name, equal to a registry's built alone.
    void lookUpsFromManyThreadsShareOnePagePerName()
    {
        const PageLayouts alone;
        QStringList names = alone.names();
        QVERIFY(names.size() > 400);
        const PageLayouts shared;
        constexpr int Threads = 8;
        std::vector<std::vector<const PageLayout*>> found(Threads);
        std::vector<std::thread> threads;
        for (int t = 0; t < Threads; ++t) {
            threads.emplace_back([&shared, &names, &found, t] {
                std::vector<const PageLayout*>& mine = found[size_t(t)];
                mine.resize(size_t(names.size()));
                for (qsizetype k = 0; k < names.size(); ++k) {
                    const qsizetype i = (k * 7 + t * 53) % names.size();
                    mine[size_t(i)] = shared.find(names.at(i));
                }
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        for (qsizetype i = 0; i < names.size(); ++i) {
            const PageLayout* page = found[0][size_t(i)];
            QVERIFY2(page, qPrintable(names.at(i)));
            for (int t = 1; t < Threads; ++t)
                QCOMPARE(found[size_t(t)][size_t(i)], page);
            QVERIFY2(*page == *alone.find(names.at(i)), qPrintable(names.at(i)));
        }
        QVERIFY(shared.errors().isEmpty());
    }

    // One install before the program's registry is used makes it the
    // program's; once in use, the program keeps its registry.
    void installedRegistryServesUntilOneIsInUse()
    {
        auto installed = std::make_unique<PageLayouts>();
        PageLayout own;
        own.name = QStringLiteral("SubInstalled");
        installed->add(own);
        const PageLayouts* given = installed.get();
        QVERIFY(PageLayouts::install(std::move(installed)));
        QCOMPARE(&PageLayouts::instance(), given);
        QVERIFY(PageLayouts::instance().find(QStringLiteral("SubInstalled")));
        QVERIFY(PageLayouts::instance().find(QStringLiteral("Sub000")));

        auto late = std::make_unique<PageLayouts>();
        own.name = QStringLiteral("SubLate");
        late->add(own);
        QVERIFY(!PageLayouts::install(std::move(late)));
        QCOMPARE(&PageLayouts::instance(), given);
        QVERIFY(!PageLayouts::instance().find(QStringLiteral("SubLate")));
    }
};

QTEST_APPLESS_MAIN(TestPageLayoutsThreads)
#include "tst_pagelayoutsthreads.moc"
