#include "PageEditor.h"
#include "fields/ui/FieldWiring.h"
#include "pages/ui/SubForm.h"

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
};

QTEST_MAIN(TestPagesCompletionUi)
#include "tst_pages_completion_ui.moc"
