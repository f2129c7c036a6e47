#include "app/DocumentSet.h"
#include "app/ui/frmMain.h"
#include "fields/ui/CheckBoxEx.h"
#include "fields/ui/ComboBoxEx.h"
#include "fields/ui/CommandButtonEx.h"
#include "fields/ui/FieldWiring.h"
#include "fields/ui/OptionButtonEx.h"
#include "fields/ui/TextBoxEx.h"
#include "pages/LayoutLoader.h"
#include "pages/ui/SubForm.h"
#include "platform/Settings.h"
#include "platform/SettingsFolder.h"
#include "platform/ui/MessageBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace q3;

namespace {

const QString FixturePage = QStringLiteral("Sub998001");

std::unique_ptr<SubForm> createPage(const QString& name, FieldContextPtr context = {})
{
    return std::unique_ptr<SubForm>(PageFactory::create(name, std::move(context)));
}

// A set and a page context over it whose status line is kept in status.
struct Fields {
    DocumentSet set;
    QString status;
    FieldContextPtr context = CreatePageContext(&set);
    Fields()
    {
        context->showStatus = [this](const QString& text) { status = text; };
    }
};

bool showActive(QWidget* w)
{
    w->show();
    QApplication::setActiveWindow(w);
    return QTest::qWaitForWindowActive(w);
}

// The control that has the focus: a combo box for the edit inside it.
QWidget* focusedControl()
{
    QWidget* w = QApplication::focusWidget();
    if (w && qobject_cast<QComboBox*>(w->parentWidget()))
        return w->parentWidget();
    return w;
}

QWheelEvent wheelAt(QWidget* w, int delta)
{
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    return QWheelEvent(
        at, w->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
}

QList<QWidget*> controlsOf(const QList<FieldWrapper*>& wrappers)
{
    QList<QWidget*> widgets;
    for (const FieldWrapper* wrapper : wrappers)
        widgets.push_back(wrapper->control());
    return widgets;
}

QList<QWidget*> widgetsOfKind(const SubForm& page, ControlKind kind)
{
    QList<QWidget*> widgets;
    for (const PageControl& c : page.Controls()) {
        if (c.layout->kind == kind)
            widgets.push_back(c.widget);
    }
    return widgets;
}

} // namespace

class TestFieldWiring : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<test::SettingsFolder> dir_;

    // A loaded, shown main window showing the fixture page.
    std::unique_ptr<frmMain> windowWithPage(SubForm** page)
    {
        auto w = std::make_unique<frmMain>();
        w->Load();
        w->resize(740, 460);
        if (!showActive(w.get()))
            return nullptr;
        SubForm* p = createPage(FixturePage, w->fieldContext()).release();
        w->setPage(p, p->layout().width, p->layout().height);
        QTest::qWait(0);
        *page = p;
        return w;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QStringList errors;
        QVERIFY(PageLayouts::instance().loadFile(QStringLiteral(Q3_TEST_DATA_DIR "/fields/fields.json"), &errors));
        QCOMPARE(errors, QStringList());
    }
    void init()
    {
        dir_ = std::make_unique<test::SettingsFolder>();
        QVERIFY(dir_->isValid());
        MessageBox::setResponderForTests({});
    }
    void attachFillsTheSequencesInControlOrder_data()
    {
        QTest::addColumn<QString>("page");
        QTest::newRow("fixture") << FixturePage;
        QTest::newRow("root") << "Sub000";
        QTest::newRow("root for eight owners") << "Sub000_2";
    }
    void attachFillsTheSequencesInControlOrder()
    {
        QFETCH(QString, page);
        auto p = createPage(page);
        QVERIFY(p);
        PageWrappers* w = PageWrappers::of(p.get());
        QVERIFY(w);
        const ControlKind kinds[] = {ControlKind::TextBox, ControlKind::ComboBox, ControlKind::CheckBox,
            ControlKind::OptionButton, ControlKind::CommandButton};
        for (ControlKind kind : kinds)
            QCOMPARE(controlsOf(w->ofKind(kind)), widgetsOfKind(*p, kind));
        QCOMPARE(w->ofKind(ControlKind::TextBox).size(), qsizetype(p->layout().count(ControlKind::TextBox)));
        QVERIFY(!w->ofKind(ControlKind::TextBox).isEmpty());
        // One wrapper a field or button, in layout order.
        QList<QWidget*> fields;
        for (const PageControl& c : p->Controls()) {
            if (takesFocus(c.layout->kind))
                fields.push_back(c.widget);
        }
        QList<QWidget*> wrapped;
        for (const auto& wrapper : w->all())
            wrapped.push_back(wrapper->control());
        QCOMPARE(wrapped, fields);

        p->Detach();
        QCOMPARE(w->ofKind(ControlKind::TextBox).size(), qsizetype(p->layout().count(ControlKind::TextBox)));
        QVERIFY(std::all_of(w->all().begin(), w->all().end(), [](const auto& x) { return !x->control(); }));
    }

    void wrappersTakeOnlyTheirKind()
    {
        QLineEdit edit;
        QComboBox combo;
        QCheckBox check;
        QRadioButton option;
        QPushButton button;
        const FieldContext none;
        QVERIFY(!TextBoxEx().Attach(&combo, none));
        QVERIFY(!ComboBoxEx().Attach(&edit, none));
        QVERIFY(!CheckBoxEx().Attach(&option, none));
        QVERIFY(!OptionButtonEx().Attach(&check, none));
        QVERIFY(!CommandButtonEx().Attach(&check, none));
        TextBoxEx text;
        QVERIFY(text.Attach(&edit, none));
        QCOMPARE(text.control(), &edit);
        text.Detach();
        QCOMPARE(text.control(), nullptr);
    }

    void optionButtonReportsABoolean()
    {
        Fields f;
        DocumentSet& set = f.set;
        QRadioButton option;
        option.setObjectName(QStringLiteral("S998001099"));
        option.setAutoExclusive(false);
        OptionButtonEx wrapper;
        QVERIFY(wrapper.Attach(&option, *f.context));
        option.setChecked(true);
        QCOMPARE(set.data().value(option.objectName()), FieldValue::boolean(true));
        option.setChecked(false);
        QCOMPARE(set.data().value(option.objectName()), FieldValue::boolean(false));
    }

    void hooksTextAndComboBoxesOnly()
    {
        auto p = createPage(FixturePage);
        QVERIFY(p);
        for (const PageControl& c : p->Controls()) {
            const bool hooked = c.layout->kind == ControlKind::TextBox || c.layout->kind == ControlKind::ComboBox;
            QCOMPARE(WheelForward::isHooked(c.widget), hooked);
        }
        WheelForward& wheel = PageWrappers::of(p.get())->wheel();
        QWidget* text = p->Controls()[QStringLiteral("S998001001")];
        QWidget* check = p->Controls()[QStringLiteral("S998001007")];
        QVERIFY(!wheel.hook(text)); // hooked once
        QVERIFY(!wheel.hook(check));
        QVERIFY(wheel.unhook(check)); // never hooked: nothing to undo
        UnsubclassControls(p->Controls(), wheel);
        for (const PageControl& c : p->Controls())
            QVERIFY(!WheelForward::isHooked(c.widget));
        QVERIFY(wheel.hook(text));
    }

    void wheelScrollsThePage_data()
    {
        QTest::addColumn<QString>("field");
        QTest::newRow("text box") << "S998001002";
        QTest::newRow("closed combo box") << "S998001006";
    }
    void wheelScrollsThePage()
    {
        QFETCH(QString, field);
        SubForm* page = nullptr;
        auto w = windowWithPage(&page);
        QVERIFY(w);
        QScrollBar* bar = w->verticalBar();
        QVERIFY(bar->isVisible());
        auto* combo = qobject_cast<QComboBox*>(page->Controls()[QStringLiteral("S998001006")]);
        combo->addItems({QStringLiteral("一級建築士"), QStringLiteral("二級建築士"), QStringLiteral("木造建築士")});
        combo->setCurrentIndex(1);
        QWidget* target = page->Controls()[field];
        target->setFocus(Qt::MouseFocusReason);
        bar->setValue(0);

        QWheelEvent down = wheelAt(target, -120);
        QApplication::sendEvent(target, &down);
        QCOMPARE(bar->value(), 120);
        QWheelEvent up = wheelAt(target, 120);
        QApplication::sendEvent(target, &up);
        QCOMPARE(bar->value(), 0);
        QCOMPARE(combo->currentIndex(), 1); // the wheel never picks an item

        // Over an open list the list scrolls and the page stays.
        combo->showPopup();
        QTRY_VERIFY(combo->view()->isVisible());
        QWheelEvent overList = wheelAt(combo, -120);
        QApplication::sendEvent(combo, &overList);
        QCOMPARE(bar->value(), 0);
        combo->hidePopup();
    }

    void wheelOverADialogScrollsThePage()
    {
        SubForm* page = nullptr;
        auto w = windowWithPage(&page);
        QVERIFY(w);
        QDialog dialog;
        auto* edit = new QLineEdit(&dialog);
        auto* combo = new QComboBox(&dialog);
        combo->addItems({QStringLiteral("a"), QStringLiteral("b")});
        WheelForward wheel([&w](int delta) { w->DoScroll(delta); }, &dialog);
        SubclassControls(QList<QWidget*>{edit, combo}, wheel);
        QVERIFY(WheelForward::isHooked(edit) && WheelForward::isHooked(combo));
        QWheelEvent overEdit = wheelAt(edit, -240);
        QApplication::sendEvent(edit, &overEdit);
        QCOMPARE(w->verticalBar()->value(), 240);
        QWheelEvent overCombo = wheelAt(combo, -120);
        QApplication::sendEvent(combo, &overCombo);
        QCOMPARE(w->verticalBar()->value(), 360);
        QCOMPARE(combo->currentIndex(), 0);
    }

    void focusBringsAFieldFarDownIntoView()
    {
        SubForm* page = nullptr;
        auto w = windowWithPage(&page);
        QVERIFY(w);
        QWidget* far = page->Controls()[QStringLiteral("S998001009")];
        QCOMPARE(w->verticalBar()->value(), 0);
        far->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(far->hasFocus());
        const int margin = qRound(900 / w->twipsPerPixelY());
        const int bottom = far->mapTo(w->pagePane(), QPoint(0, far->height())).y();
        QVERIFY2(qAbs(bottom - (w->pagePane()->height() - margin)) <= 1, qPrintable(QString::number(bottom)));
        QCOMPARE(w->statusBarText(), QStringLiteral("下の欄"));

        QWidget* first = page->Controls()[QStringLiteral("S998001001")];
        first->setFocus(Qt::BacktabFocusReason);
        QTRY_VERIFY(first->hasFocus());
        QCOMPARE(w->verticalBar()->value(), 0);
        QCOMPARE(w->statusBarText(), QStringLiteral("名前を記入"));
        page->Controls()[QStringLiteral("S998001007")]->setFocus(Qt::TabFocusReason);
        QCOMPARE(w->statusBarText(), QString()); // a box without help text clears the line
    }

    void typingMarksTheRootNodeOfTheMainWindow()
    {
        SubForm* page = nullptr;
        auto w = windowWithPage(&page);
        QVERIFY(w);
        auto* edit = qobject_cast<QLineEdit*>(page->Controls()[QStringLiteral("S998001001")]);
        edit->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(edit->hasFocus());
        QVERIFY(!w->document().rootText().endsWith(QLatin1Char('*')));
        QTest::keyClick(edit, Qt::Key_K);
        QVERIFY(w->document().rootText().endsWith(QLatin1Char('*')));
        QCOMPARE(w->GetDirtyFromName(QStringLiteral("S998001001")), QStringLiteral("k"));

        // Leaving rounds by the main window's options.
        w->document().options().RoundArea = AreaRounding::Truncate;
        auto* area = qobject_cast<QLineEdit*>(page->Controls()[QStringLiteral("S998001002")]);
        area->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(area, QStringLiteral("12.349"));
        QTest::keyClick(area, Qt::Key_Tab);
        QCOMPARE(w->GetDirtyFromName(QStringLiteral("S998001002")), QStringLiteral("12.34"));
    }

    void comboBoxReportsItsText()
    {
        Fields f;
        DocumentSet& set = f.set;
        auto p = createPage(FixturePage, f.context);
        QVERIFY(p && showActive(p.get()));
        const QString id = QStringLiteral("S998001006");
        auto* combo = qobject_cast<QComboBox*>(p->Controls()[id]);
        QVERIFY(combo->insertPolicy() == QComboBox::NoInsert);
        combo->setEditText(QStringLiteral("一級"));
        QCOMPARE(set.readField(id), QStringLiteral("一級"));
        combo->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(combo->hasFocus());
        QCOMPARE(combo->lineEdit()->selectedText(), QStringLiteral("一級"));
        QCOMPARE(f.status, QStringLiteral("資格を選択"));
        QTest::keyClicks(combo, QStringLiteral("abcdefgh"));
        QCOMPARE(combo->currentText(), QStringLiteral("abcdef")); // MaxLength 6
        QCOMPARE(set.readField(id), QStringLiteral("abcdef"));
        combo->addItem(QStringLiteral("二級建築士"));
        combo->addItem(QStringLiteral("abcdefghij"));
        combo->lineEdit()->selectAll();
        QTest::keyClicks(combo, QStringLiteral("ab"));
        QCOMPARE(combo->currentText(), QStringLiteral("ab")); // the list completes nothing
        QCOMPARE(set.readField(id), QStringLiteral("ab"));
        combo->setCurrentIndex(0);
        QCOMPARE(set.readField(id), QStringLiteral("二級建築士"));
        set.setDirty(false);
        emit combo->activated(0); // picking the stored entry again changes nothing
        QVERIFY(!set.Dirty());
    }

    void checkBoxAndButtonsReachTheirHooks()
    {
        Fields f;
        DocumentSet& set = f.set;
        QList<QString> ruled;
        f.context->checkBoxRules = [&](QCheckBox* box, const FieldContext&) { ruled << box->objectName(); };
        QList<QString> clicked;
        f.context->buttonAction = [&](QPushButton* b, const FieldContext&) { clicked << b->objectName(); };
        auto p = createPage(FixturePage, f.context);
        QVERIFY(p && showActive(p.get()));
        const QString id = QStringLiteral("S998001007");
        auto* check = qobject_cast<QCheckBox*>(p->Controls()[id]);
        QTest::mouseClick(check, Qt::LeftButton, {}, check->rect().center());
        QCOMPARE(set.data().value(id), FieldValue::number(1));
        QVERIFY(set.Dirty());
        check->setChecked(false);
        QCOMPARE(set.data().value(id), FieldValue::number(0));
        set.setDirty(false);
        check->setChecked(false);
        QVERIFY(!set.Dirty());
        QCOMPARE(ruled, (QList<QString>{id, id}));
        // Grayed to checked is a change of its own, stored and ruled.
        check->setTristate(true);
        check->setCheckState(Qt::PartiallyChecked);
        QCOMPARE(set.data().value(id), FieldValue::number(2));
        check->setCheckState(Qt::Checked);
        QCOMPARE(set.data().value(id), FieldValue::number(1));
        QCOMPARE(ruled.size(), 4);
        ruled.resize(2);

        auto* button = qobject_cast<QPushButton*>(p->Controls()[QStringLiteral("cmdS998001008")]);
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        QCOMPARE(clicked, QList<QString>{button->objectName()});
        p->Detach();
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        QTest::mouseClick(check, Qt::LeftButton, {}, check->rect().center());
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(ruled.size(), 2);
    }

    void enterMovesAlongTabOrder_data()
    {
        // Every page with a field or button that Enter can reach.
        QTest::addColumn<QString>("page");
        for (const PageLayout& layout : PageLayouts::instance().layouts()) {
            const bool reachable = std::any_of(layout.controls.begin(), layout.controls.end(),
                [](const ControlLayout& c) { return takesFocus(c.kind) && c.enabled && c.visible; });
            if (reachable)
                QTest::newRow(qPrintable(layout.name)) << layout.name;
        }
    }
    void enterMovesAlongTabOrder()
    {
        QFETCH(QString, page);
        auto p = createPage(page);
        QVERIFY(p);
        QVERIFY(p->keyPreview());
        std::vector<const PageControl*> chain;
        for (const PageControl& c : p->Controls()) {
            if (takesFocus(c.layout->kind) && c.layout->enabled && c.layout->visible)
                chain.push_back(&c);
        }
        std::stable_sort(chain.begin(), chain.end(),
            [](const PageControl* a, const PageControl* b) { return a->layout->tabIndex < b->layout->tabIndex; });
        QVERIFY(!chain.empty());
        QVERIFY(showActive(p.get()));
        chain.front()->widget->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(focusedControl(), chain.front()->widget);
        for (size_t i = 1; i <= chain.size(); ++i) {
            QWidget* from = QApplication::focusWidget();
            QTest::keyClick(from, Qt::Key_Return);
            const PageControl* expected = chain[i % chain.size()];
            QVERIFY2(focusedControl() == expected->widget,
                qPrintable(QStringLiteral("after %1 expected %2, focus on %3")
                               .arg(chain[i - 1]->layout->name, expected->layout->name,
                                   focusedControl() ? focusedControl()->objectName() : QStringLiteral("none"))));
        }
    }
};

QTEST_MAIN(TestFieldWiring)
#include "tst_fieldwiring.moc"
