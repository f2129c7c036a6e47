#include "Unprivileged.h"
#include "commands/FileFilters.h"
#include "commands/FileNames.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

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

    void readOnlyDecision_data()
    {
        QTest::addColumn<bool>("regular");
        QTest::addColumn<bool>("ownerWrite");
        QTest::addColumn<bool>("userMayWrite");
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("own file") << true << true << true << false;
        QTest::newRow("another user's file in a shared folder") << true << true << false << true;
        QTest::newRow("read-only attribute, root may write") << true << false << true << true;
        QTest::newRow("read-only for everyone") << true << false << false << true;
        QTest::newRow("folder of the name") << false << true << true << true;
    }
    void readOnlyDecision()
    {
        QFETCH(bool, regular);
        QFETCH(bool, ownerWrite);
        QFETCH(bool, userMayWrite);
        QFETCH(bool, readOnly);
        QCOMPARE(IsReadOnlyFile(FileWriteAccess{regular, ownerWrite, userMayWrite}), readOnly);
    }

    // A file in a folder everyone may write: read-only when its mode lets
    // nobody write it, and, for a user who is not its owner, when only the
    // owner may write it.
    void readOnlyAsTheSystemGrants()
    {
        QTemporaryDir dir;
        const auto all = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::WriteGroup
            | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
        QVERIFY(QFile::setPermissions(dir.path(), all));
        const QString mine = dir.filePath(QStringLiteral("mine.Q3W"));
        const QString locked = dir.filePath(QStringLiteral("locked.Q3W"));
        for (const QString& path : {mine, locked}) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        const auto everyoneReads = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
        QVERIFY(QFile::setPermissions(mine, everyoneReads | QFile::WriteOwner));
        QVERIFY(QFile::setPermissions(locked, everyoneReads));
        QVERIFY(!IsReadOnlyFile(mine));
        QVERIFY(IsReadOnlyFile(locked));
        QVERIFY(IsReadOnlyFile(dir.path()));

        bool folderWritable = false;
        bool othersFileReadOnly = false;
        if (geteuid() != 0)
            QSKIP("another user's file needs a second user: run as root to switch to nobody");
        QVERIFY(test::asUnprivileged([&] {
            folderWritable = WriteAccessOf(dir.path()).userMayWrite;
            othersFileReadOnly = IsReadOnlyFile(mine);
        }));
        QVERIFY(folderWritable);
        QVERIFY(othersFileReadOnly);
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
