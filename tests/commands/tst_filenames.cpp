#include "commands/FileFilters.h"
#include "commands/FileNames.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace q3;

namespace {

// The patterns Qt's file dialog takes from a name filter: the space-separated
// list inside its last parentheses.
QStringList patternsOf(const QString& nameFilter)
{
    static const QRegularExpression re(QStringLiteral("^(.*)\\(([^()]*)\\)$"));
    const QRegularExpressionMatch m = re.match(nameFilter);
    return m.hasMatch() ? m.captured(2).split(QLatin1Char(' '), Qt::SkipEmptyParts) : QStringList();
}

} // namespace

class TestFileNames : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void nameFilters()
    {
        const QList<FileType> open{{QStringLiteral("QUENDRA 作業ファイル(*.Q*W)"), {QStringLiteral("*.Q*W")}},
            {QStringLiteral("すべてのファイル(*.*)"), {QStringLiteral("*.*")}}};
        QCOMPARE(NameFilters(open),
            QStringList({QStringLiteral("QUENDRA 作業ファイル(*.Q*W) (*.[qQ]*[wW])"),
                QStringLiteral("すべてのファイル(*.*) (*)")}));
        const QList<FileType> pictures{{QStringLiteral("画像"), {QStringLiteral("*.bmp"), QStringLiteral("*.jpg")}}};
        QCOMPARE(NameFilters(pictures), QStringList(QStringLiteral("画像 (*.[bB][mM][pP] *.[jJ][pP][gG])")));
        QCOMPARE(NameFilters({}), QStringList());
    }

    void filtersFindFilesInAnyCase_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("work files of both versions") << "*.Q*W" << QStringList({"a.QDW", "b.q3w", "c.Q3W", "d.qdw"});
        QTest::newRow("current work files") << "*.Q3W" << QStringList({"b.q3w", "c.Q3W"});
        QTest::newRow("csv") << "*.csv" << QStringList({"e.CSV", "f.csv"});
        QTest::newRow("all files") << "*.*"
                                   << QStringList({"a.QDW", "b.q3w", "c.Q3W", "d.qdw", "e.CSV", "f.csv", "noext"});
    }
    void filtersFindFilesInAnyCase()
    {
        QFETCH(QString, pattern);
        QFETCH(QStringList, found);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        for (const char* name : {"a.QDW", "b.q3w", "c.Q3W", "d.qdw", "e.CSV", "f.csv", "noext"}) {
            QFile f(dir.filePath(QString::fromLatin1(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        const QStringList filters = NameFilters({{QStringLiteral("x"), {pattern}}});
        QCOMPARE(filters.size(), 1);
        QDir d(dir.path());
        d.setSorting(QDir::Name);
        QCOMPARE(d.entryList(patternsOf(filters.first()), QDir::Files), found);
    }

    void extensionAsWritten_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("extension");
        QTest::newRow("upper") << "/d/x.Q3W"
                               << "Q3W";
        QTest::newRow("lower kept") << "/d/x.q3w"
                                    << "q3w";
        QTest::newRow("none") << "/d/x"
                              << "";
        QTest::newRow("period in folder only") << "/d.e/x"
                                               << "";
        QTest::newRow("last period") << "/d/x.tar.gz"
                                     << "gz";
    }
    void extensionAsWritten()
    {
        QFETCH(QString, path);
        QFETCH(QString, extension);
        QCOMPARE(ExtensionAsWritten(path), extension);
    }

    void workFileSaveName_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::newRow("no extension") << "/d/x"
                                      << "/d/x.Q3W";
        QTest::newRow("Q3W") << "/d/x.Q3W"
                             << "/d/x.Q3W";
        QTest::newRow("q3w") << "/d/x.q3w"
                             << "/d/x.q3w";
        QTest::newRow("earlier version") << "/d/x.QDW"
                                         << "/d/x.QDW.Q3W";
        QTest::newRow("other") << "/d/x.txt"
                               << "/d/x.txt.Q3W";
        QTest::newRow("period in folder") << "/d.e/x"
                                          << "/d.e/x.Q3W";
    }
    void workFileSaveName()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        QCOMPARE(WorkFileSaveName(chosen), written);
    }

    void exportNameKeepsAnyExtension_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::newRow("no extension") << "/d/x"
                                      << "/d/x.CSV";
        QTest::newRow("csv") << "/d/x.csv"
                             << "/d/x.csv";
        QTest::newRow("other") << "/d/x.txt"
                               << "/d/x.txt";
    }
    void exportNameKeepsAnyExtension()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        QCOMPARE(CompleteFileName(chosen, QStringLiteral("CSV"), ExtensionCompletion::WhenMissing), written);
    }
};

QTEST_GUILESS_MAIN(TestFileNames)
#include "tst_filenames.moc"
