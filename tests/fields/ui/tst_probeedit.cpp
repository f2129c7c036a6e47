#include "app/WorkFile.h"
#include "pages/LayoutLoader.h"
#include "platform/SafeFile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace q3;

// q3probe edit as later checks use it: the page's real wrappers, real events,
// the store printed in store order.
class TestProbeEdit : public QObject {
    Q_OBJECT
private:
    QString probe_;

    QStringList run(const QStringList& args, int* exitCode = nullptr)
    {
        QProcess p;
        p.start(probe_, QStringList{QStringLiteral("edit")} + args);
        if (!p.waitForFinished(60000))
            return {QStringLiteral("<timeout>")};
        if (exitCode)
            *exitCode = p.exitCode();
        return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private Q_SLOTS:
    void initTestCase()
    {
        probe_ = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/q3probe");
        if (!QFileInfo(probe_).isExecutable())
            QSKIP("q3probe is not built");
    }

    void typesPastesAndLeaves()
    {
        const QStringList out = run({QStringLiteral("Sub000"), QStringLiteral("type:S000002=ﾀﾃﾓﾉ1"),
            QStringLiteral("paste:S000003=建物〜A"), QStringLiteral("leave:S000004")});
        QCOMPARE(out,
            (QStringList{QStringLiteral("field\tS000002\tﾀﾃﾓﾉ1"), QStringLiteral("field\tS000003\t建物～A"),
                QStringLiteral("dirty\tTrue")}));
    }

    void fillsFromTheFileAndTheValuesGiven()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        FieldValueStore data;
        data.set(QStringLiteral("S000003"), FieldValue::text(QStringLiteral("旧名")));
        data.set(QStringLiteral("S000004"), FieldValue::text(QStringLiteral("地番")));
        QByteArray bytes;
        QVERIFY(WorkFile::format(DocumentOptions(), data, &bytes));
        const QString file = dir.filePath(QStringLiteral("work.Q3W"));
        QVERIFY(SafeFile::write(file, bytes));

        // Equal values mark nothing; the edited one is stored in its place.
        QCOMPARE(run({QStringLiteral("Sub000"), QStringLiteral("--file"), file, QStringLiteral("leave:S000003")}),
            (QStringList{QStringLiteral("field\tS000003\t旧名"), QStringLiteral("field\tS000004\t地番"),
                QStringLiteral("dirty\tFalse")}));
        QCOMPARE(run({QStringLiteral("Sub000"), QStringLiteral("--file"), file, QStringLiteral("--set"),
                     QStringLiteral("S000002=ｶﾅ"), QStringLiteral("type:S000003=新名")}),
            (QStringList{QStringLiteral("field\tS000003\t新名"), QStringLiteral("field\tS000004\t地番"),
                QStringLiteral("field\tS000002\tｶﾅ"), QStringLiteral("dirty\tTrue")}));
    }

    void roundsByTheOptionsGiven_data()
    {
        QTest::addColumn<QString>("roundArea");
        QTest::addColumn<QString>("shown");
        QTest::newRow("up") << "0"
                            << "12.35";
        QTest::newRow("cut") << "1"
                             << "12.34";
        QTest::newRow("half up") << "2"
                                 << "12.34";
    }
    void roundsByTheOptionsGiven()
    {
        QFETCH(QString, roundArea);
        QFETCH(QString, shown);
        // Any area box of the shipped pages will do.
        QString page;
        QString field;
        for (const PageLayout& layout : PageLayouts::instance().layouts()) {
            for (const ControlLayout& c : layout.controls) {
                if (c.kind == ControlKind::TextBox && c.enabled && c.visible && c.dataFormat.type == 1
                    && c.dataFormat.text == QLatin1String("0.000") && c.tag.isEmpty()) {
                    page = layout.name;
                    field = c.name;
                    break;
                }
            }
            if (!page.isEmpty())
                break;
        }
        if (page.isEmpty())
            QSKIP("no page with an area box");
        int rc = -1;
        const QStringList out = run({page, QStringLiteral("--set"), QStringLiteral("RoundArea=") + roundArea,
                                        QStringLiteral("type:%1=1a-2.341").arg(field)},
            &rc);
        QCOMPARE(rc, 0);
        const QString expected = QStringLiteral("field\t%1\t%2").arg(field, shown);
        QVERIFY2(out.contains(expected), qPrintable(out.join(QLatin1Char('|'))));
        QCOMPARE(out.last(), QStringLiteral("dirty\tTrue"));
    }

    void refusesWhatItCannotDo_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("no page") << QStringList{} << 2;
        QTest::newRow("unknown page") << QStringList{QStringLiteral("Sub999999"), QStringLiteral("leave:S000002")} << 1;
        QTest::newRow("unknown field") << QStringList{QStringLiteral("Sub000"), QStringLiteral("leave:S999")} << 1;
        QTest::newRow("type without text")
            << QStringList{QStringLiteral("Sub000"), QStringLiteral("type:S000002")} << 2;
        QTest::newRow("click on a text box")
            << QStringList{QStringLiteral("Sub000"), QStringLiteral("click:S000002")} << 1;
        QTest::newRow("bad option value")
            << QStringList{QStringLiteral("Sub000"), QStringLiteral("--set"), QStringLiteral("RoundArea=x")} << 2;
    }
    void refusesWhatItCannotDo()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        int rc = -1;
        run(args, &rc);
        QCOMPARE(rc, exitCode);
    }
};

QTEST_GUILESS_MAIN(TestProbeEdit)
#include "tst_probeedit.moc"
