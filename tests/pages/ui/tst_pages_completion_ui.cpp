#include "PageEditor.h"
#include "fields/ui/ButtonActions.h"
#include "fields/ui/CommandButtonEx.h"
#include "fields/ui/DialogRoutines.h"
#include "fields/ui/FieldWiring.h"
#include "masters/ui/frmCalendar.h"
#include "pages/ui/SubForm.h"

#include <QCalendarWidget>
#include <QPushButton>
#include <QTest>

using namespace q3;

class TestPagesCompletionUi : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Tab from the addressee reaches the 日付 button, then the day, the month
    // and the year, and then comes round again past the grey name.
    void firstFaceTabOrder()
    {
        q3test::PageEditor editor;
        editor.set.writeField(QStringLiteral("S002001006"), FieldValue::text(QStringLiteral("届出太郎")));
        QVERIFY(editor.show(QStringLiteral("Sub009001")));
        QCOMPARE(editor.edit(QStringLiteral("S002001006"))->text(), QStringLiteral("届出太郎"));
        QLineEdit* first = editor.edit(QStringLiteral("S009001001"));
        first->setFocus(Qt::TabFocusReason);
        QVERIFY(QTest::qWaitFor([first] { return first->hasFocus(); }));
        QStringList visited;
        for (int k = 0; k < 5; ++k) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(visited,
            (QStringList{"cmdS009001002", "S009001004", "S009001003", "S009001002", "S009001001"}));
    }

    // The attachment of building 4 shows that building's fourth-face values,
    // grey; a certificate number of 24 characters typed on the third face is
    // kept whole.
    void outlinesAndCertificate()
    {
        q3test::PageEditor editor;
        editor.set.writeField(QStringLiteral("S002015001019"), FieldValue::text(QStringLiteral("鉄骨造")));
        editor.set.writeField(QStringLiteral("S002015001060"), FieldValue::text(QStringLiteral("1234.50")));
        QVERIFY(editor.show(QStringLiteral("Sub009007003")));
        QCOMPARE(editor.edit(QStringLiteral("S002015001019"))->text(), QStringLiteral("鉄骨造"));
        QCOMPARE(editor.edit(QStringLiteral("S002015001060"))->text(), QStringLiteral("1234.50"));
        QVERIFY(!editor.edit(QStringLiteral("S002015001019"))->isEnabled());

        QVERIFY(editor.show(QStringLiteral("Sub009006")));
        const QString number = QStringLiteral("ABC-1234567890-XYZ-98765");
        QCOMPARE(number.size(), 24);
        QVERIFY(editor.typeAndLeave(QStringLiteral("S007006004"), number + QStringLiteral("99")));
        QCOMPARE(editor.set.readField(QStringLiteral("S007006004")), number);
        QVERIFY(!editor.typeAndLeave(QStringLiteral("S002007001019"), QStringLiteral("木造")));
    }

    void dateButtons_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("button");
        QTest::newRow("completion notice, date taken backwards") << "Sub009001" << "cmdS009001002";
        QTest::newRow("completion notice, works completed") << "Sub009006" << "cmdS007006012";
        QTest::newRow("permit application") << "Sub010001" << "cmdS010001006";
        QTest::newRow("permit, planned completion") << "Sub010005" << "cmdS002006090";
    }

    // 日付 on an empty date opens the calendar on today; OK writes today's 令和
    // year, month and day into the year, month and day boxes of its row,
    // whatever order the boxes take the focus in.
    void dateButtons()
    {
        QFETCH(QString, page);
        QFETCH(QString, button);
        q3test::PageEditor editor;
        QDate shown;
        PickDialogs::setRunnerForTests([&shown](QDialog& d) {
            auto* calendar = qobject_cast<frmCalendar*>(&d);
            QVERIFY(calendar);
            shown = calendar->MonthView1()->selectedDate();
            d.show();
            QVERIFY(QTest::qWaitForWindowExposed(&d));
            QPushButton* ok = d.findChild<QPushButton*>(QStringLiteral("cmdOK"));
            if (!ok)
                ok = d.findChild<QPushButton*>(QStringLiteral("btnOK"));
            QVERIFY(ok);
            QTest::mouseClick(ok, Qt::LeftButton);
        });
        QVERIFY(editor.show(page));
        const QString year = button.mid(3);
        const auto item = [&](int k) {
            return year.left(7) + QStringLiteral("%1").arg(year.mid(7).toInt() + k, 3, 10, QLatin1Char('0'));
        };
        auto* b = qobject_cast<QPushButton*>(editor.switcher->CurrentPage()->Controls()[button]);
        QVERIFY(b);
        QTest::mouseClick(b, Qt::LeftButton);
        PickDialogs::setRunnerForTests({});
        const QDate today = QDate::currentDate();
        QCOMPARE(shown, today);
        QCOMPARE(editor.set.readField(item(0)), QString::number(today.year() - 2018));
        QCOMPARE(editor.set.readField(item(1)), QString::number(today.month()));
        QCOMPARE(editor.set.readField(item(2)), QString::number(today.day()));
        QCOMPARE(editor.edit(item(2))->text(), QString::number(today.day()));
    }
};

QTEST_MAIN(TestPagesCompletionUi)
#include "tst_pages_completion_ui.moc"
