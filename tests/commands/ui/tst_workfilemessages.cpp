#include "Unprivileged.h"
#include "app/DocumentSet.h"
#include "commands/ui/WorkFileMessages.h"
#include "platform/SafeFile.h"
#include "platform/ui/MessageBox.h"

#include <QDir>
#include <QFile>

#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace q3;

namespace {

// A work file of n fields, long enough for its read to show its progress.
bool writeLongFile(const QString& path, int n)
{
    FieldValueStore values;
    for (int i = 0; i < n; ++i)
        values.set(QStringLiteral("F%1").arg(i), FieldValue::text(QStringLiteral("value")));
    DocumentSet big;
    big.replace(std::move(values), DocumentOptions(), QString());
    return SerializeDocuments(nullptr, big, path);
}

// The open set a cancelled read must leave as it is: one changed field.
void holdOneChangedField(DocumentSet& set, const DocumentOptions& options)
{
    FieldValueStore before;
    before.set(QStringLiteral("S000003"), FieldValue::text(QStringLiteral("前の工事")));
    set.replace(before, options, QStringLiteral("/work/before.Q3W"));
    set.setDirty(true);
}

} // namespace

class TestWorkFileMessages : public QObject {
    Q_OBJECT

    QList<MessageBox::Request> shown_;

private Q_SLOTS:
    void init()
    {
        shown_.clear();
        MessageBox::setResponderForTests([this](const MessageBox::Request& r) {
            shown_ << r;
            return MessageBox::Answer::Ok;
        });
    }
    void cleanup()
    {
        MessageBox::setResponderForTests({});
        setReadProgressDelayForTests(-1);
    }

    void messages_data()
    {
        QTest::addColumn<bool>("write");
        QTest::addColumn<QString>("text");
        QTest::newRow("read") << false << "ファイルの読込中にエラーが発生しました。";
        QTest::newRow("write") << true << "ファイルの保存中にエラーが発生しました。";
    }
    void messages()
    {
        QFETCH(bool, write);
        QFETCH(QString, text);
        QTemporaryDir dir;
        DocumentSet set;
        const QString missing = dir.filePath(QStringLiteral("none/a.q3w"));
        const bool ok
            = write ? SerializeDocuments(nullptr, set, missing) : InitializeDocuments(nullptr, set, missing).ok;
        QVERIFY(!ok);
        QCOMPARE(shown_.size(), 1);
        QCOMPARE(shown_.at(0).text.section(QLatin1Char('\n'), 0, 0), text);
        QCOMPARE(shown_.at(0).title, QStringLiteral("QUENDRA3"));
        QCOMPARE(shown_.at(0).icon, MessageBox::Icon::Critical);
        QCOMPARE(shown_.at(0).buttons, MessageBox::Buttons::Ok);
    }

    // Below the text the user knows, the box names the file and why: a
    // missing file, a file of UTF-8 text, a save into a read-only folder.
    void messageNamesTheFileAndWhy_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("first");
        QTest::newRow("missing file") << "missing"
                                      << "ファイルの読込中にエラーが発生しました。";
        QTest::newRow("UTF-8 text") << "utf-8"
                                    << "ファイルの読込中にエラーが発生しました。";
        QTest::newRow("read-only folder") << "read-only folder"
                                          << "ファイルの保存中にエラーが発生しました。";
    }
    void messageNamesTheFileAndWhy()
    {
        QFETCH(QString, kind);
        QFETCH(QString, first);
        QTemporaryDir dir;
        DocumentSet set;
        QString path;
        QString reason;
        if (kind == QLatin1String("missing")) {
            path = dir.filePath(QStringLiteral("工事.Q3W"));
            QVERIFY(!InitializeDocuments(nullptr, set, path).ok);
            QString error;
            QByteArray bytes;
            QVERIFY(!SafeFile::read(path, WorkFile::MaxFileBytes, &bytes, &error));
            reason = error.section(QLatin1Char('\n'), 1);
        } else if (kind == QLatin1String("utf-8")) {
            path = dir.filePath(QStringLiteral("工事.Q3W"));
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QStringLiteral("_OWNER=2\r\nS000003=\"北新町共同住宅新築工事\"\r\n").toUtf8());
            f.close();
            QVERIFY(!InitializeDocuments(nullptr, set, path).ok);
            reason = QStringLiteral("コードページ 932 のテキストではありません（2 行目）。");
        } else {
            // Everyone may pass through the folders; nobody may write the inner one.
            const QString folder = dir.filePath(QStringLiteral("読み取り専用"));
            QVERIFY(QDir().mkdir(folder));
            const auto readEnter = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                | QFile::ReadOther | QFile::ExeOther;
            QVERIFY(QFile::setPermissions(dir.path(), readEnter | QFile::WriteOwner));
            QVERIFY(QFile::setPermissions(folder, readEnter));
            path = folder + QStringLiteral("/工事.Q3W");
            bool saved = true;
            QString error;
            QVERIFY2(test::asUnprivileged([&] {
                saved = SerializeDocuments(nullptr, set, path);
                SafeFile::write(path, "x", &error);
            }),
                "cannot switch to the user nobody");
            QFile::setPermissions(folder, readEnter | QFile::WriteOwner);
            QVERIFY(!saved);
            QVERIFY(!error.isEmpty());
            reason = error.section(QLatin1Char('\n'), 1);
        }
        QCOMPARE(shown_.size(), 1);
        const QStringList lines = shown_.at(0).text.split(QLatin1Char('\n'));
        QCOMPARE(lines.value(0), first);
        QVERIFY2(lines.value(1).contains(QLatin1Char('"') + path + QLatin1Char('"')), qPrintable(shown_.at(0).text));
        QVERIFY(!reason.isEmpty());
        QCOMPARE(lines.mid(2).join(QLatin1Char('\n')), reason);
        QCOMPARE(shown_.at(0).icon, MessageBox::Icon::Critical);
    }

    void successShowsNothing()
    {
        QTemporaryDir dir;
        DocumentSet set;
        const QString path = dir.filePath(QStringLiteral("a.q3w"));
        QVERIFY(SerializeDocuments(nullptr, set, path));
        QVERIFY(InitializeDocuments(nullptr, set, path));
        QVERIFY(shown_.isEmpty());
    }

    // A long read shows its progress over the window; the dialog's cancel
    // button stops it, and the set is left as it was, without a message.
    void cancelledReadChangesNothing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("long.Q3W"));
        QVERIFY(writeLongFile(path, 200000));
        QWidget window;
        window.show();
        DocumentSet set;
        DocumentOptions options;
        options.OwnerCount = 2;
        holdOneChangedField(set, options);

        setReadProgressDelayForTests(0);
        QString label;
        bool pressed = false;
        QTimer::singleShot(0, &window, [&] {
            auto* dialog = window.findChild<QProgressDialog*>();
            if (!dialog || !dialog->isVisible())
                return;
            label = dialog->labelText();
            if (auto* cancel = dialog->findChild<QPushButton*>()) {
                cancel->click();
                pressed = true;
            }
        });
        const WorkFileResult r = InitializeDocuments(&window, set, path);
        QVERIFY(pressed);
        QCOMPARE(label, QStringLiteral("ファイルを読み込んでいます..."));
        QVERIFY(r.cancelled);
        QVERIFY(shown_.isEmpty());
        QCOMPARE(set.data().size(), qsizetype(1));
        QCOMPARE(set.readField(QStringLiteral("S000003")), QStringLiteral("前の工事"));
        QCOMPARE(set.options().OwnerCount, 2);
        QCOMPARE(set.FilePath(), QStringLiteral("/work/before.Q3W"));
        QVERIFY(set.Dirty());
        QVERIFY(!window.findChild<QProgressDialog*>());
    }

    // The cancel button still counts once the bar is full: pressed when the
    // read reports its end, it leaves the set as it was.
    void cancelAtTheEndChangesNothing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("long.Q3W"));
        QVERIFY(writeLongFile(path, 100000));
        QWidget window;
        window.show();
        DocumentSet set;
        holdOneChangedField(set, DocumentOptions());

        setReadProgressDelayForTests(0);
        bool pressed = false;
        QTimer::singleShot(0, &window, [&] {
            auto* dialog = window.findChild<QProgressDialog*>();
            auto* bar = dialog ? dialog->findChild<QProgressBar*>() : nullptr;
            if (!bar)
                return;
            connect(bar, &QProgressBar::valueChanged, dialog, [&pressed, dialog, bar](int value) {
                if (value == bar->maximum() && !pressed) {
                    pressed = true;
                    dialog->cancel();
                }
            });
        });
        const WorkFileResult r = InitializeDocuments(&window, set, path);
        QVERIFY(pressed);
        QVERIFY(r.cancelled);
        QVERIFY(shown_.isEmpty());
        QCOMPARE(set.data().size(), qsizetype(1));
        QCOMPARE(set.readField(QStringLiteral("S000003")), QStringLiteral("前の工事"));
        QCOMPARE(set.FilePath(), QStringLiteral("/work/before.Q3W"));
        QVERIFY(set.Dirty());
    }
};

QTEST_MAIN(TestWorkFileMessages)
#include "tst_workfilemessages.moc"
