#include "fields/ui/ControlRoutines.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

using namespace q3;

namespace {

template <typename W> W* control(QWidget* parent, const char* name, int tab)
{
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    w->setProperty("tabIndex", tab);
    return w;
}

} // namespace

class TestControlRoutines : public QObject {
    Q_OBJECT

    QWidget page_;

private Q_SLOTS:
    void initTestCase()
    {
        control<QLineEdit>(&page_, "S002006001", 0);
        control<QPushButton>(&page_, "cmdS002006001", 1);
        control<QCheckBox>(&page_, "S002006002", 2);
        control<QLabel>(&page_, "Label1", 3);
        control<QComboBox>(&page_, "S002006003", 4)->setEditable(true);
        control<QRadioButton>(&page_, "S002006004", 5);
        auto* frame = new QWidget(&page_);
        control<QLineEdit>(frame, "S002006005", 6);
    }

    void findNameByTabIndex_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("name");
        QTest::newRow("text box") << 0 << "S002006001";
        QTest::newRow("command button") << 1 << "";
        QTest::newRow("check box") << 2 << "S002006002";
        QTest::newRow("label") << 3 << "";
        QTest::newRow("combo box") << 4 << "S002006003";
        QTest::newRow("option button") << 5 << "S002006004";
        QTest::newRow("inside a frame") << 6 << "S002006005";
        QTest::newRow("no such tab") << 99 << "";
    }
    void findNameByTabIndex()
    {
        QFETCH(int, tab);
        QFETCH(QString, name);
        QCOMPARE(FindNameByTabIndex(&page_, tab), name);
    }

    void firstInCollectionOrderWins()
    {
        QWidget page;
        auto* a = control<QLineEdit>(&page, "A", 7);
        auto* b = control<QCheckBox>(&page, "B", 7);
        QCOMPARE(FindNameByTabIndex(QList<QWidget*>{b, a}, 7), QStringLiteral("B"));
        QCOMPARE(FindNameByTabIndex(QList<QWidget*>{a, b}, 7), QStringLiteral("A"));
    }

    void textChangesOnlyWhenDifferent()
    {
        QLineEdit edit;
        edit.setText(QStringLiteral("abc"));
        QSignalSpy changed(&edit, &QLineEdit::textChanged);
        QVERIFY(SetControlValue(&edit, QStringLiteral("abc")));
        QCOMPARE(changed.count(), 0);
        QVERIFY(SetControlValue(&edit, QStringLiteral("ABC")));
        QCOMPARE(changed.count(), 1);
        QVERIFY(SetControlValue(&edit, 5));
        QCOMPARE(edit.text(), QStringLiteral("5"));
    }

    void checkBoxChangesOnlyWhenDifferent()
    {
        QCheckBox box;
        QSignalSpy toggled(&box, &QCheckBox::toggled);
        QVERIFY(SetControlValue(&box, 0));
        QCOMPARE(toggled.count(), 0);
        QVERIFY(SetControlValue(&box, 1));
        QCOMPARE(toggled.count(), 1);
        QVERIFY(box.isChecked());
        QVERIFY(SetControlValue(&box, QStringLiteral("1"))); // a text read from a work file
        QCOMPARE(toggled.count(), 1);
        QVERIFY(!SetControlValue(&box, QStringLiteral("abc")));
        QVERIFY(!SetControlValue(&box, 7));
        QVERIFY(box.isChecked());
    }

    void optionButton()
    {
        QRadioButton option;
        QSignalSpy toggled(&option, &QRadioButton::toggled);
        QVERIFY(SetControlValue(&option, false));
        QCOMPARE(toggled.count(), 0);
        QVERIFY(SetControlValue(&option, true));
        QVERIFY(option.isChecked());
        QCOMPARE(toggled.count(), 1);
    }

    void comboBoxes()
    {
        QComboBox editable;
        editable.setEditable(true);
        QSignalSpy edited(&editable, &QComboBox::editTextChanged);
        QVERIFY(SetControlValue(&editable, QStringLiteral("木造")));
        QCOMPARE(editable.currentText(), QStringLiteral("木造"));
        QCOMPARE(edited.count(), 1);
        QVERIFY(SetControlValue(&editable, QStringLiteral("木造")));
        QCOMPARE(edited.count(), 1);

        QComboBox list;
        list.addItems({QStringLiteral("a"), QStringLiteral("b")});
        QVERIFY(SetControlValue(&list, QStringLiteral("b")));
        QCOMPARE(list.currentIndex(), 1);
        QVERIFY(!SetControlValue(&list, QStringLiteral("B"))); // not in the list
        QCOMPARE(list.currentIndex(), 1);
        QVERIFY(SetControlValue(&list, QString()));
        QCOMPARE(list.currentIndex(), -1);
    }

    void otherControlsAreLeftAlone()
    {
        QLabel label(QStringLiteral("x"));
        QVERIFY(SetControlValue(&label, QStringLiteral("y")));
        QCOMPARE(label.text(), QStringLiteral("x"));
    }

    void enabledFollowsOwnState()
    {
        QWidget parent;
        auto* edit = new QLineEdit(&parent);
        SetControlEnabled(edit, true);
        QVERIFY(edit->isEnabled());
        parent.setEnabled(false);
        SetControlEnabled(edit, false); // disabled only through its parent so far
        parent.setEnabled(true);
        QVERIFY(!edit->isEnabled());
        SetControlEnabled(edit, true);
        QVERIFY(edit->isEnabled());
    }
};

QTEST_MAIN(TestControlRoutines)
#include "tst_controlroutines.moc"
