#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

// The behaviour the real pages must show once their fields have their wrappers,
// calculations and check-box rules: each row edits one page through q3probe edit
// (real events on the page as the program builds it) and checks the store after.
class TestPageBehaviours : public QObject {
    Q_OBJECT
private:
    QString probe_;

private Q_SLOTS:
    void initTestCase()
    {
        probe_ = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/q3probe");
        if (!QFileInfo(probe_).isExecutable())
            QSKIP("q3probe is not built");
    }

    void edits_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("expected"); // store lines that must be printed

        QTest::newRow("demolition use row: ticked it takes a value, unticked it is emptied")
            << QStringList{"Sub005002", "click:S005002005", "type:S005002006=100", "click:S005002005"}
            << QStringList{"field\tS005002005\t0", "field\tS005002006\t"};
        QTest::newRow("Article 20 box enables its architect fields") << QStringList{"Sub002002", "click:S002002148",
            "type:S002002149=山田"} << QStringList{"field\tS002002148\t1", "field\tS002002149\t山田"};
        QTest::newRow("Article 20 box unticked empties its architect")
            << QStringList{"Sub002002", "--set", "S002002149=山田", "--set", "S002002148=1", "click:S002002148"}
            << QStringList{"field\tS002002148\t0", "field\tS002002149\t"};
        QTest::newRow("third face: site areas summed and copied to the construction notice")
            << QStringList{"Sub002006", "type:S002006015=100", "type:S002006016=50.5"}
            << QStringList{"field\tS002006035\t150.50", "field\tS004002100\t150.50"};
        QTest::newRow("third face: the city-planning cascade") << QStringList{"Sub002006", "click:S002006006",
            "click:S002006004"} << QStringList{"field\tS002006006\t0", "field\tS002006004\t1", "field\tS002006002\t1"};
        QTest::newRow("construction notice: a dwelling child ticks its parent and unticks the other")
            << QStringList{"Sub004003001", "click:S004003001017", "click:S004003001021"}
            << QStringList{"field\tS004003001017\t0", "field\tS004003001016\t0", "field\tS004003001021\t1",
                   "field\tS004003001020\t1"};
    }
    void edits()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, expected);
        QProcess p;
        p.start(probe_, QStringList{QStringLiteral("edit")} + args);
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        const QStringList out = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
        for (const QString& line : expected)
            QVERIFY2(out.contains(line), qPrintable(line + QStringLiteral("\nin:\n") + out.join(QLatin1Char('\n'))));
        QVERIFY(out.contains(QStringLiteral("dirty\tTrue")));
    }
};

QTEST_GUILESS_MAIN(TestPageBehaviours)
#include "tst_page_behaviours.moc"
