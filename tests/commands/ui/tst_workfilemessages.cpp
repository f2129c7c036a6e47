#include "app/DocumentSet.h"
#include "commands/ui/WorkFileMessages.h"
#include "platform/ui/MessageBox.h"

#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace q3;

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
        QCOMPARE(shown_.at(0).text, text);
        QCOMPARE(shown_.at(0).title, QStringLiteral("QUENDRA3"));
        QCOMPARE(shown_.at(0).icon, MessageBox::Icon::Critical);
        QCOMPARE(shown_.at(0).buttons, MessageBox::Buttons::Ok);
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
        {
            FieldValueStore values;
            for (int i = 0; i < 200000; ++i)
                values.set(QStringLiteral("F%1").arg(i), FieldValue::text(QStringLiteral("value")));
            DocumentSet big;
            big.replace(std::move(values), DocumentOptions(), QString());
            QVERIFY(SerializeDocuments(nullptr, big, path));
        }
        QWidget window;
        window.show();
        DocumentSet set;
        FieldValueStore before;
        before.set(QStringLiteral("S000003"), FieldValue::text(QStringLiteral("前の工事")));
        DocumentOptions options;
        options.OwnerCount = 2;
        set.replace(before, options, QStringLiteral("/work/before.Q3W"));
        set.setDirty(true);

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
};

QTEST_MAIN(TestWorkFileMessages)
#include "tst_workfilemessages.moc"
