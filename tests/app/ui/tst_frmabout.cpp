/*
 * Checks the about box through its static text builders and through live boxes that are built,
 * shown and clicked. The text tests need no window, while the layout and button tests wait until
 * the box is exposed and then find its child widgets by object name. A responder records the
 * message box request and answers it in place of a user, so the click returns without waiting.
 */
#include "app/ui/frmAbout.h"
#include "platform/ui/MessageBox.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace q3;

class TestFrmAbout : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void captionFollowsTheTitle_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("caption");
        QTest::newRow("product") << QStringLiteral("QUENDRA V3") << QStringLiteral("QUENDRA V3のﾊﾞｰｼﾞｮﾝ情報");
        QTest::newRow("other title") << QStringLiteral("確認申請") << QStringLiteral("確認申請のﾊﾞｰｼﾞｮﾝ情報");
        // A null title is no error: the suffix then stands alone.
        QTest::newRow("empty") << QString() << QStringLiteral("のﾊﾞｰｼﾞｮﾝ情報");
    }
    void captionFollowsTheTitle()
    {
        QFETCH(QString, title);
        QTEST(frmAbout::captionFor(title), "caption");
    }

    void loadSetsCaptionAndVersion()
    {
        // The constructor alone fills the texts, so they can be read without showing the box.
        frmAbout box;
        QCOMPARE(box.lblTitle()->text(), QStringLiteral("QUENDRA V3"));
        QCOMPARE(box.windowTitle(), QStringLiteral("QUENDRA V3のﾊﾞｰｼﾞｮﾝ情報"));
        QCOMPARE(box.lblVersion()->text(), QStringLiteral("ﾊﾞｰｼﾞｮﾝ 3.0"));
    }

    void descriptionStandsOnOneLine()
    {
        frmAbout box;
        // The label gets its laid out width when the box is shown, so it is measured after that.
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QLabel* text = box.findChild<QLabel*>(QStringLiteral("Label1"));
        QVERIFY(text);
        QVERIFY(!text->wordWrap());
        QVERIFY(text->width() >= text->fontMetrics().horizontalAdvance(text->text()));
    }

    void versionText_data()
    {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<QString>("text");
        QTest::newRow("1.8") << 1 << 8 << QStringLiteral("ﾊﾞｰｼﾞｮﾝ 1.8");
        // The minor number is not padded: 3 and 5 give 3.5, not 3.05.
        QTest::newRow("no leading zeros") << 3 << 5 << QStringLiteral("ﾊﾞｰｼﾞｮﾝ 3.5");
        QTest::newRow("two digits") << 10 << 12 << QStringLiteral("ﾊﾞｰｼﾞｮﾝ 10.12");
    }
    void versionText()
    {
        QFETCH(int, major);
        QFETCH(int, minor);
        QTEST(frmAbout::versionText(major, minor), "text");
    }

    void systemInformationIsNotAvailable()
    {
        QList<MessageBox::Request> shown;
        MessageBox::setResponderForTests([&](const MessageBox::Request& r) {
            shown << r;
            return MessageBox::Answer::Ok;
        });
        frmAbout box;
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        auto* sysInfo = box.findChild<QPushButton*>(QStringLiteral("cmdSysInfo"));
        QVERIFY(sysInfo);
        QCOMPARE(sysInfo->text(), QStringLiteral("ｼｽﾃﾑ情報(&S)..."));
        sysInfo->click();
        // Taken out before the checks, because a failing check returns at once and would leave a
        // responder that refers to the dead local list.
        MessageBox::setResponderForTests({});
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, QStringLiteral("現時点ではｼｽﾃﾑ情報を使用できません"));
        QCOMPARE(shown[0].buttons, MessageBox::Buttons::Ok);
        QCOMPARE(shown[0].icon, MessageBox::Icon::None);
        QCOMPARE(shown[0].title, QStringLiteral("QUENDRA3"));
        QVERIFY(box.isVisible()); // the box stays open

        box.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        QVERIFY(!box.isVisible());
        QCOMPARE(box.result(), int(QDialog::Accepted));
    }
};

QTEST_MAIN(TestFrmAbout)
#include "tst_frmabout.moc"
