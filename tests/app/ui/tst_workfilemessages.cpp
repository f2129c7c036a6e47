#include "app/DocumentSet.h"
#include "app/ui/WorkFileMessages.h"
#include "platform/ui/MessageBox.h"

#include <QTemporaryDir>
#include <QTest>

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
    void cleanup() { MessageBox::setResponderForTests({}); }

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
        const bool ok = write ? SerializeDocuments(nullptr, set, missing) : InitializeDocuments(nullptr, set, missing);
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
};

QTEST_MAIN(TestWorkFileMessages)
#include "tst_workfilemessages.moc"
