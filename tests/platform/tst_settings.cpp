#include "platform/Settings.h"
#include "platform/SettingsFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace q3;

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeAll(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// What stands at path: its kind, and the size of a regular file.
QByteArray describeNode(const QString& path)
{
    struct stat st { };
    if (lstat(QFile::encodeName(path).constData(), &st) != 0)
        return "missing";
    if (S_ISFIFO(st.st_mode))
        return "fifo";
    if (S_ISLNK(st.st_mode))
        return "link to " + QFile::encodeName(QFileInfo(path).symLinkTarget());
    return "file of " + QByteArray::number(qint64(st.st_size)) + " bytes";
}

// Texts the settings hold: paths of every shape, flags, numbers.
void addValues()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("number") << "PaperStyle"
                            << "1";
    QTest::newRow("flag") << "ConfirmFirst"
                          << "True";
    QTest::newRow("empty") << "DefaultPath"
                           << "";
    QTest::newRow("path with blanks and kanji") << "DefaultPath"
                                                << "/home/山田/設計 図/2024";
    QTest::newRow("comma, semicolon, equals") << "DefaultPath"
                                              << "/srv/a,b;c=d";
    QTest::newRow("quotes and backslashes") << "DefaultPath"
                                            << "say \"hi\" C:\\dir\\";
    QTest::newRow("blanks around") << "DefaultPath"
                                   << "  lead and trail ";
    QTest::newRow("at sign") << "DefaultPath"
                             << "@home";
    QTest::newRow("control characters") << "DefaultPath"
                                        << "a\tb\nc\r\x01"
                                           "abc\x7f";
    QTest::newRow("null character") << "DefaultPath" << QString(QStringLiteral("a") + QChar(0) + QStringLiteral("1"));
    QTest::newRow("outside the basic plane") << "DefaultPath"
                                             << "😀𠮷";
    QTest::newRow("key with a blank and kanji") << "保存 先"
                                                << "x";
}

} // namespace

class TestSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void toInt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("value");
        QTest::newRow("plain") << QStringLiteral("12") << true << 12;
        QTest::newRow("half to even down") << QStringLiteral("2.5") << true << 2;
        QTest::newRow("half to even up") << QStringLiteral("3.5") << true << 4;
        QTest::newRow("fraction") << QStringLiteral("2.6") << true << 3;
        QTest::newRow("letters") << QStringLiteral("abc") << false << 0;
        QTest::newRow("empty") << QString() << false << 0;
    }
    void toInt()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(int, value);
        const auto v = Settings::toInt(text);
        QCOMPARE(v.has_value(), ok);
        if (ok)
            QCOMPARE(*v, value);
    }

    void toFlag_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value"); // -1 does not convert
        QTest::newRow("True") << QStringLiteral("True") << 1;
        QTest::newRow("tRUE") << QStringLiteral("tRUE") << 1;
        QTest::newRow("false") << QStringLiteral("false") << 0;
        QTest::newRow("zero") << QStringLiteral("0") << 0;
        QTest::newRow("number") << QStringLiteral("-1") << 1;
        QTest::newRow("junk") << QStringLiteral("yes") << -1;
    }
    void toFlag()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        const auto v = Settings::toFlag(text);
        if (value < 0)
            QVERIFY(!v.has_value());
        else
            QCOMPARE(*v, value == 1);
    }

    // The settings file keeps the form users have: the bytes written are those
    // QSettings writes for the same values, and QSettings reads them back.
    void writtenAsQSettingsWritesIt_data() { addValues(); }
    void writtenAsQSettingsWritesIt()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        const test::SettingsFolder dir;
        Settings::write(QStringLiteral("Options"), QStringLiteral("BuildCount"), 3);
        Settings::write(QStringLiteral("Settings"), key, value);
        QVERIFY(Settings::sync());
        const QString path = dir.filePath(QStringLiteral("QUENDRA3/QUENDRA3.ini"));
        const QString theirs = dir.filePath(QStringLiteral("theirs.ini"));
        {
            QSettings ini(theirs, QSettings::IniFormat);
            ini.setValue(QStringLiteral("Settings/") + key, value);
            ini.setValue(QStringLiteral("Options/BuildCount"), QStringLiteral("3"));
        }
        QCOMPARE(readAll(path), readAll(theirs));
        const QSettings ini(path, QSettings::IniFormat);
        QCOMPARE(ini.value(QStringLiteral("Settings/") + key).toString(), value);
    }

    void readsWhatQSettingsWrote_data() { addValues(); }
    void readsWhatQSettingsWrote()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        const test::SettingsFolder dir;
        {
            QSettings ini(dir.filePath(QStringLiteral("QUENDRA3/QUENDRA3.ini")), QSettings::IniFormat);
            ini.setValue(QStringLiteral("Settings/") + key, value);
        }
        QCOMPARE(Settings::read(QStringLiteral("Settings"), key), value);
    }

    // Files written by hand or on another system: comments, CR LF, blanks, a
    // byte-order mark, continued lines, sections met twice, keys of no section.
    void readsHandWrittenForms_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value"); // "<none>": absent
        QTest::newRow("CR LF and a comment") << QByteArray("; mine\r\n[Options]\r\nOwnerCount=3\r\n") << "Options"
                                             << "OwnerCount"
                                             << "3";
        QTest::newRow("blanks around key and value") << QByteArray("[Options]\n  OwnerCount  =  3  \n") << "Options"
                                                     << "OwnerCount"
                                                     << "3";
        QTest::newRow("comment after a value") << QByteArray("[Options]\nOwnerCount=3 ; three\n") << "Options"
                                               << "OwnerCount"
                                               << "3";
        QTest::newRow("byte-order mark") << QByteArray("\xef\xbb\xbf[Options]\nOwnerCount=3\n") << "Options"
                                         << "OwnerCount"
                                         << "3";
        QTest::newRow("continued line") << QByteArray("[Settings]\nDefaultPath=/a\\\n/b\n") << "Settings"
                                        << "DefaultPath"
                                        << "/a/b";
        QTest::newRow("quoted over a line end") << QByteArray("[Settings]\nDefaultPath=\"a\nb\"\n") << "Settings"
                                                << "DefaultPath"
                                                << "a\nb";
        QTest::newRow("octal and hex escapes") << QByteArray("[Settings]\nDefaultPath=\\101\\x42\\q\n") << "Settings"
                                               << "DefaultPath"
                                               << "AB";
        QTest::newRow("section met twice, last value wins")
            << QByteArray("[Options]\nOwnerCount=3\n[Settings]\nX=1\n[Options]\nOwnerCount=5\n") << "Options"
            << "OwnerCount"
            << "5";
        QTest::newRow("keys are case-sensitive") << QByteArray("[Options]\nownercount=3\n") << "Options"
                                                 << "OwnerCount"
                                                 << "<none>";
        QTest::newRow("line without equals skipped") << QByteArray("[Options]\nrubbish\nOwnerCount=4\n") << "Options"
                                                     << "OwnerCount"
                                                     << "4";
        QTest::newRow("key of no section") << QByteArray("[General]\nOwnerCount=3\n") << ""
                                           << "OwnerCount"
                                           << "3";
        QTest::newRow("keys under an empty section name") << QByteArray("[]\nOwnerCount=3\n") << ""
                                                          << "OwnerCount"
                                                          << "<none>";
        QTest::newRow("blanks before a last backslash") << QByteArray("[Settings]\nDefaultPath=a \\") << "Settings"
                                                        << "DefaultPath"
                                                        << "a ";
        QTest::newRow("section named General") << QByteArray("[%General]\nOwnerCount=3\n") << "General"
                                               << "OwnerCount"
                                               << "3";
        QTest::newRow("bytes of QSettings") << QByteArray("[Settings]\nDefaultPath=@ByteArray(/srv/a)\n") << "Settings"
                                            << "DefaultPath"
                                            << "/srv/a";
        QTest::newRow("doubled at sign") << QByteArray("[Settings]\nDefaultPath=@@ByteArray(x)\n") << "Settings"
                                         << "DefaultPath"
                                         << "@ByteArray(x)";
        QTest::newRow("a form of no known type") << QByteArray("[Settings]\nDefaultPath=@Rect(1 2)\n") << "Settings"
                                                 << "DefaultPath"
                                                 << "@Rect(1 2)";
        QTest::newRow("byte-order mark after an escape")
            << QByteArray("[Settings]\nDefaultPath=\\t\xef\xbb\xbfX\n") << "Settings"
            << "DefaultPath"
            << "\tX";
        QTest::newRow("escaped byte-order mark") << QByteArray("[Settings]\nDefaultPath=\\xfeffX\n") << "Settings"
                                                 << "DefaultPath" << QString(QChar(0xfeff) + QStringLiteral("X"));
    }
    void readsHandWrittenForms()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        const test::SettingsFolder dir;
        QVERIFY(writeAll(dir.filePath(QStringLiteral("QUENDRA3/QUENDRA3.ini")), file));
        const std::optional<QString> read = Settings::read(section, key);
        QCOMPARE(read.value_or(QStringLiteral("<none>")), value);
        const QSettings ini(dir.filePath(QStringLiteral("QUENDRA3/QUENDRA3.ini")), QSettings::IniFormat);
        const QString full = section.isEmpty() ? key : section + QLatin1Char('/') + key;
        QCOMPARE(ini.value(full, QStringLiteral("<none>")).toString(), value);
    }

    // A rewrite keeps what the program does not know of.
    void rewriteKeepsOtherSectionsAndKeys()
    {
        const test::SettingsFolder dir;
        const QString path = dir.filePath(QStringLiteral("QUENDRA3/QUENDRA3.ini"));
        QVERIFY(writeAll(path, "[Mine]\nNote=\"a, b\"\n[Options]\nOwnerCount=2\nFuture=7\n"));
        Settings::write(QStringLiteral("Options"), QStringLiteral("OwnerCount"), 4);
        QVERIFY(Settings::sync());
        QCOMPARE(readAll(path), QByteArray("[Mine]\nNote=\"a, b\"\n\n[Options]\nFuture=7\nOwnerCount=4\n"));
    }

    // Entries of every form come back as they were read, rewrite after
    // rewrite, for this reader as for QSettings.
    void rewritesKeepEveryEntryAsRead_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::newRow("key ending in a slash") << QByteArray("a/=1");
        QTest::newRow("key of slashes") << QByteArray("%2F%2F%2F=1");
        QTest::newRow("bytes") << QByteArray("b=@ByteArray(abc)");
        QTest::newRow("rectangle") << QByteArray("r=@Rect(1 2 3 4)");
        QTest::newRow("variant") << QByteArray("v=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)");
        QTest::newRow("no value") << QByteArray("i=@Invalid()");
        QTest::newRow("text of an unknown form") << QByteArray("t=@Rect(1 2)");
        QTest::newRow("byte-order mark after an escape") << QByteArray("m=\\n\xef\xbb\xbfX");
        QTest::newRow("byte-order mark escaped") << QByteArray("m=\\xfeff");
        QTest::newRow("lone surrogate") << QByteArray("s=a\\xd800b");
        QTest::newRow("null character") << QByteArray("n=@String(a\\0b)");
    }
    void rewritesKeepEveryEntryAsRead()
    {
        QFETCH(QByteArray, entry);
        const test::SettingsFolder dir;
        const QString path = dir.filePath(QStringLiteral("QUENDRA3/QUENDRA3.ini"));
        const QByteArray file = "[Mine]\n" + entry + "\n";
        QVERIFY(writeAll(path, file));
        const QString original = dir.filePath(QStringLiteral("original.ini"));
        QVERIFY(writeAll(original, file));
        QMap<QString, QVariant> theirs;
        {
            const QSettings ini(original, QSettings::IniFormat);
            for (const QString& key : ini.allKeys())
                theirs.insert(key, ini.value(key));
        }
        const Settings::Ini::Sections first = Settings::Ini::parse(file);
        QCOMPARE(first.value(QStringLiteral("Mine")).size(), 1);
        for (int round = 1; round <= 2; ++round) {
            Settings::write(QStringLiteral("Options"), QStringLiteral("BuildCount"), round);
            QVERIFY(Settings::sync());
            Settings::closeForTests(); // the next start reads the file anew
            const QByteArray written = readAll(path);
            QCOMPARE(Settings::Ini::parse(written).value(QStringLiteral("Mine")), first.value(QStringLiteral("Mine")));
            const QSettings ini(path, QSettings::IniFormat);
            for (auto k = theirs.cbegin(); k != theirs.cend(); ++k)
                QCOMPARE(ini.value(k.key()), k.value());
        }
    }

    // The writer keeps to the reader's limit: a write past it is refused before
    // anything is replaced and said once; the next start reads the file as it
    // was. One at the limit is written and read.
    void writeKeepsToTheReadersLimit_data()
    {
        QTest::addColumn<int>("past"); // bytes the new file would have beyond the limit
        QTest::newRow("at the limit") << 0;
        QTest::newRow("one byte past") << 1;
    }
    void writeKeepsToTheReadersLimit()
    {
        QFETCH(int, past);
        const test::SettingsFolder dir;
        const QString path = dir.filePath(QStringLiteral("QUENDRA3/QUENDRA3.ini"));
        const QByteArray start = "[Options]\nPaperStyle=2\n";
        QVERIFY(writeAll(path, start));
        // "[Options]\nNote=" + "\nPaperStyle=3\n": 29 bytes beside the note.
        Settings::write(
            QStringLiteral("Options"), QStringLiteral("Note"), QString(int(Settings::MaxFileBytes) - 29 + past, u'x'));
        Settings::write(QStringLiteral("Options"), QStringLiteral("PaperStyle"), 3);
        QCOMPARE(Settings::sync(), past == 0);
        if (past == 0) {
            QCOMPARE(QFileInfo(path).size(), Settings::MaxFileBytes);
            QVERIFY(Settings::failureToTell().isEmpty());
        } else {
            QCOMPARE(readAll(path), start);
            const QString told = Settings::failureToTell();
            QVERIFY2(told.contains(path) && told.contains(QString::number(Settings::MaxFileBytes)), qPrintable(told));
        }
        Settings::closeForTests();
        QCOMPARE(Settings::read(QStringLiteral("Options"), QStringLiteral("PaperStyle")), past == 0 ? "3" : "2");
        QVERIFY(Settings::refusal().isEmpty());
    }

    // Twelve values of 100 kB: refused, said once however often the write is
    // tried, the file left as it was and read at the next start.
    void largeValuesAreRefusedAndSaidOnce()
    {
        const test::SettingsFolder dir;
        const QString path = dir.filePath(QStringLiteral("QUENDRA3/QUENDRA3.ini"));
        QVERIFY(writeAll(path, "[Settings]\nDefaultPath=/srv\n"));
        for (int i = 1; i <= 12; ++i)
            Settings::write(QStringLiteral("Mine"), QStringLiteral("Big%1").arg(i), QString(100 * 1000, u'a'));
        QVERIFY(!Settings::sync());
        QVERIFY(!Settings::failureToTell().isEmpty());
        Settings::write(QStringLiteral("Settings"), QStringLiteral("MainLeft"), 10);
        QVERIFY(!Settings::sync());
        QVERIFY(Settings::failureToTell().isEmpty());
        QCOMPARE(readAll(path), QByteArray("[Settings]\nDefaultPath=/srv\n"));
        Settings::closeForTests();
        QCOMPARE(Settings::read(QStringLiteral("Settings"), QStringLiteral("DefaultPath")), QStringLiteral("/srv"));
        QVERIFY(Settings::refusal().isEmpty());
    }

    // A change not synced is written once the events of the moment are handled.
    void changeIsWrittenAfterTheEventsOfTheMoment()
    {
        const test::SettingsFolder dir;
        Settings::write(QStringLiteral("Settings"), QStringLiteral("ImpExpDialogPath"), QStringLiteral("/srv"));
        QTRY_COMPARE(readAll(dir.filePath(QStringLiteral("QUENDRA3/QUENDRA3.ini"))),
            QByteArray("[Settings]\nImpExpDialogPath=/srv\n"));
    }

    // A settings file that is no regular file within the size limit is refused
    // at once, without waiting on a pipe or reading a device or a huge file: the
    // defaults are used, the refusal names the file, and nothing is written to
    // it in that run. Each case runs in a process of its own that must end.
    void refusedFileGivesDefaultsAndStaysUnwritten_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("outcome");
        QTest::newRow("regular file") << "file" << QByteArray("read 2, not refused, written");
        QTest::newRow("link to a regular file") << "link" << QByteArray("read 2, not refused, written");
        QTest::newRow("fifo") << "fifo" << QByteArray("read none, refused, not written");
        QTest::newRow("link to a device") << "device" << QByteArray("read none, refused, not written");
        QTest::newRow("sparse 4 GB file") << "large" << QByteArray("read none, refused, not written");
    }
    void refusedFileGivesDefaultsAndStaysUnwritten()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, outcome);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("QUENDRA3/QUENDRA3.ini"));
        const QByteArray start = "[Options]\nPaperStyle=2\n";
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("QUENDRA3")));
        const QByteArray name = QFile::encodeName(path);
        if (kind == QLatin1String("fifo")) {
            QCOMPARE(mkfifo(name.constData(), 0644), 0);
        } else if (kind == QLatin1String("device")) {
            QVERIFY(QFile::link(QStringLiteral("/dev/null"), path));
        } else if (kind == QLatin1String("link")) {
            QVERIFY(writeAll(dir.filePath(QStringLiteral("real.ini")), start));
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("real.ini")), path));
        } else {
            QVERIFY(writeAll(path, start));
            if (kind == QLatin1String("large"))
                QVERIFY(QFile(path).resize(4LL * 1024 * 1024 * 1024));
        }
        const QByteArray before = describeNode(path);

        int report[2];
        QCOMPARE(::pipe(report), 0);
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            Settings::setFolderForTests(dir.path());
            const std::optional<QString> read = Settings::read(QStringLiteral("Options"), QStringLiteral("PaperStyle"));
            const QString refusal = Settings::refusal();
            Settings::write(QStringLiteral("Options"), QStringLiteral("PaperStyle"), 3);
            const bool written = Settings::sync();
            const QByteArray line = "read " + (read ? read->toUtf8() : QByteArray("none"))
                + (refusal.contains(path)   ? ", refused"
                        : refusal.isEmpty() ? ", not refused"
                                            : ", refused unnamed")
                + (written ? ", written" : ", not written");
            (void)!::write(report[1], line.constData(), size_t(line.size()));
            _exit(0);
        }
        ::close(report[1]);
        int status = 0;
        // A read that waits on the pipe would never end: the child is given ample time.
        const bool ended = QTest::qWaitFor([&] { return ::waitpid(child, &status, WNOHANG) == child; }, 60000);
        if (!ended) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
        }
        char buffer[256] = {};
        const ssize_t n = ::read(report[0], buffer, sizeof buffer - 1);
        ::close(report[0]);
        QVERIFY2(ended, "reading the settings did not end");
        QCOMPARE(QByteArray(buffer, n > 0 ? n : 0), outcome);
        if (kind == QLatin1String("file") || kind == QLatin1String("link"))
            QCOMPARE(readAll(path), QByteArray("[Options]\nPaperStyle=3\n"));
        if (kind != QLatin1String("file"))
            QCOMPARE(describeNode(path), before);
    }

    void writesTextForms()
    {
        const test::SettingsFolder dir;
        Settings::write(QStringLiteral("Options"), QStringLiteral("Flag"), true);
        Settings::write(QStringLiteral("Options"), QStringLiteral("Number"), 7);
        QVERIFY(Settings::sync());
        QCOMPARE(Settings::read(QStringLiteral("Options"), QStringLiteral("Flag")), QStringLiteral("True"));
        QCOMPARE(Settings::read(QStringLiteral("Options"), QStringLiteral("Number")), QStringLiteral("7"));
        QVERIFY(!Settings::read(QStringLiteral("Options"), QStringLiteral("Missing")).has_value());
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
