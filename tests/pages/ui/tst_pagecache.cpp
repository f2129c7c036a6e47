#include "PageEditor.h"
#include "app/WorkFile.h"
#include "masters/ChoiceTables.h"
#include "pages/ui/PageSwitcher.h"
#include "pages/ui/SubForm.h"
#include "platform/ui/MessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace q3;

namespace {

// What a user and the rules see of a page: every control's value, enabled
// state and caption, in layout order.
QStringList snapshot(const SubForm* page)
{
    QStringList seen;
    for (const PageControl& c : page->Controls()) {
        QString value;
        if (const auto* edit = qobject_cast<const QLineEdit*>(c.widget))
            value = edit->text();
        else if (const auto* combo = qobject_cast<const QComboBox*>(c.widget))
            value = combo->currentText() + QLatin1Char('|') + QString::number(combo->count());
        else if (const auto* box = qobject_cast<const QCheckBox*>(c.widget))
            value = QString::number(int(box->checkState()));
        else if (const auto* label = qobject_cast<const QLabel*>(c.widget))
            value = label->text() + (label->pixmap().isNull() ? QString() : QStringLiteral("[picture]"));
        seen << c.layout->name + QLatin1Char('=') + value
                + (c.widget->isEnabled() ? QString() : QStringLiteral(" off"));
    }
    return seen;
}

// The work file the set saves to.
QByteArray saved(DocumentSet& set)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("work.Q3W"));
    if (!SerializeDocuments(set, file))
        return QByteArray();
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Records every value the page's fields report and every rule run, in order.
void recordEvents(const FieldContextPtr& context, QStringList* events)
{
    const auto store = context->storeValue;
    context->storeValue = [events, store](const QWidget* field, const FieldValue& value) {
        events->append(field->objectName() + QLatin1Char('=') + value.toText());
        store(field, value);
    };
    const auto rules = context->checkBoxRules;
    context->checkBoxRules = [events, rules](QCheckBox* box, const FieldContext& fields) {
        events->append(QStringLiteral("rules ") + box->objectName());
        rules(box, fields);
    };
}

void clickEveryBox(q3test::PageEditor& editor)
{
    for (const PageControl& c : editor.switcher->CurrentPage()->Controls()) {
        auto* box = qobject_cast<QCheckBox*>(c.widget);
        if (box && box->isEnabled() && box->isVisible())
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    }
}

// Notes how many pages the switcher kept when the page it watches first painted.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(const PageSwitcher& switcher)
        : switcher_(switcher)
    {
    }
    int keptAtFirstPaint = -1;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && keptAtFirstPaint < 0)
            keptAtFirstPaint = switcher_.keptCount();
        return false;
    }

private:
    const PageSwitcher& switcher_;
};

} // namespace

class TestPageCache : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Edits on a kept page, switches away and back, more edits: the work file
    // saved is the one a switcher that builds every page anew saves.
    void editsOnAKeptPageSaveAsWithoutIt_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("field");
        QTest::newRow("check-box rules") << "Sub004002"
                                         << "S004002022";
        QTest::newRow("third face") << "Sub002006"
                                    << "S002006011";
        QTest::newRow("root") << "Sub000"
                              << "S000003";
    }
    void editsOnAKeptPageSaveAsWithoutIt()
    {
        QFETCH(QString, page);
        QFETCH(QString, field);
        QByteArray files[2];
        QStringList seen[2];
        for (int keep : {0, 12}) {
            q3test::PageEditor editor(keep);
            QVERIFY(editor.show(page));
            QVERIFY(editor.typeText(field, QStringLiteral("12")));
            clickEveryBox(editor);
            QVERIFY(editor.show(QStringLiteral("Sub000_1")));
            QVERIFY(editor.show(page));
            QCOMPARE(editor.switcher->CurrentPage() != nullptr, true);
            QVERIFY(editor.typeText(field, QStringLiteral("3")));
            clickEveryBox(editor);
            QVERIFY(editor.show(QStringLiteral("Sub000_1")));
            QVERIFY(editor.show(page));
            QCOMPARE(editor.switcher->keptCount() > 0, keep > 0);
            seen[keep ? 1 : 0] = snapshot(editor.switcher->CurrentPage());
            files[keep ? 1 : 0] = saved(editor.set);
        }
        QVERIFY(!files[0].isEmpty());
        QCOMPARE(files[1], files[0]);
        QCOMPARE(seen[1], seen[0]);
    }

    // A kept page shown again is the page a fresh build shows for the same store.
    void keptPageShowsAsBuiltAnew()
    {
        q3test::PageEditor editor(12);
        const QString page = QStringLiteral("Sub004002");
        QVERIFY(editor.show(page));
        clickEveryBox(editor);
        clickEveryBox(editor);
        QVERIFY(editor.typeText(QStringLiteral("S004002022"), QStringLiteral("x")));
        QPointer<SubForm> first = editor.switcher->CurrentPage();
        QVERIFY(editor.show(QStringLiteral("Sub000")));
        QVERIFY(first && first->isDetached());
        // While kept, the page is detached: what happens to it reaches no store.
        const QByteArray before = saved(editor.set);
        qobject_cast<QLineEdit*>(first->Controls()[QStringLiteral("S004002022")])->setText(QStringLiteral("kept"));
        QCOMPARE(saved(editor.set), before);
        q3test::PageEditor fresh;
        fresh.set.replace(editor.set.data(), editor.set.options(), QString());
        QStringList events[2];
        recordEvents(editor.context, &events[0]);
        recordEvents(fresh.context, &events[1]);

        QVERIFY(editor.show(page));
        QCOMPARE(editor.switcher->CurrentPage(), first.data());
        QVERIFY(!first->isDetached());
        QVERIFY(fresh.show(page));
        // The same values reported and rules run as for a page built anew.
        QVERIFY(!events[1].isEmpty());
        QCOMPARE(events[0], events[1]);
        QCOMPARE(snapshot(first), snapshot(fresh.switcher->CurrentPage()));
    }

    // A page put aside is reset while the program is idle, once the next page
    // has painted; shown again then, it is the page a fresh build shows, with
    // the same values reported and rules run.
    void keptPageResetWhileIdleShowsAsBuiltAnew()
    {
        q3test::PageEditor editor(12);
        const QString page = QStringLiteral("Sub004002");
        QVERIFY(editor.show(page));
        clickEveryBox(editor);
        QVERIFY(editor.typeText(QStringLiteral("S000004"), QStringLiteral("東京都")));
        QPointer<SubForm> kept = editor.switcher->CurrentPage();
        QVERIFY(editor.show(QStringLiteral("Sub000")));
        const auto emptied = [&] {
            for (const PageControl& c : kept->Controls()) {
                const auto* edit = qobject_cast<const QLineEdit*>(c.widget);
                const auto* box = qobject_cast<const QCheckBox*>(c.widget);
                if ((edit && !edit->text().isEmpty()) || (box && box->isChecked()))
                    return false;
            }
            return true;
        };
        QVERIFY(!emptied());
        QTRY_VERIFY(emptied());
        q3test::PageEditor fresh;
        fresh.set.replace(editor.set.data(), editor.set.options(), QString());
        QStringList events[2];
        recordEvents(editor.context, &events[0]);
        recordEvents(fresh.context, &events[1]);
        QVERIFY(editor.show(page));
        QCOMPARE(editor.switcher->CurrentPage(), kept.data());
        QVERIFY(fresh.show(page));
        QVERIFY(!events[1].isEmpty());
        QCOMPARE(events[0], events[1]);
        QCOMPARE(snapshot(kept), snapshot(fresh.switcher->CurrentPage()));
    }

    // A value written elsewhere while the page is kept, typed on the page that
    // owns it or copied in by id, shows on its grey copy when the page is shown
    // again.
    void valueChangedElsewhereShows()
    {
        q3test::PageEditor editor(12);
        const QString copyPage = QStringLiteral("Sub004001");
        const QString owner = QStringLiteral("S000005");
        const QString copied = QStringLiteral("S004001001");
        QVERIFY(editor.show(copyPage));
        QCOMPARE(editor.edit(owner)->text(), QString());
        QVERIFY(!editor.edit(owner)->isEnabled());
        QVERIFY(editor.show(QStringLiteral("Sub002002")));
        QVERIFY(editor.switcher->isKept(copyPage));
        QVERIFY(editor.typeText(owner, QStringLiteral("山田")));
        QVERIFY(editor.context->writeField(copied, FieldValue::text(QStringLiteral("写し"))));
        QVERIFY(editor.show(copyPage));
        QCOMPARE(editor.edit(owner)->text(), QStringLiteral("山田"));
        QCOMPARE(editor.edit(copied)->text(), QStringLiteral("写し"));
    }

    // A kept page shown again handles each event once, as a page built anew:
    // leaving a box runs its calculation, a click runs the check-box rules or
    // the button's action, and a typed key is stored.
    void keptPageHandlesEachEventOnce_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("keep");
        QTest::newRow("built anew") << "Sub002006" << 0;
        QTest::newRow("kept") << "Sub002006" << 12;
        QTest::newRow("kept, Osaka") << "SubO002006" << 12;
    }
    void keptPageHandlesEachEventOnce()
    {
        QFETCH(QString, page);
        QFETCH(int, keep);
        q3test::PageEditor editor(keep);
        QStringList events;
        recordEvents(editor.context, &events);
        const auto calculation = editor.context->calculation;
        editor.context->calculation = [&](QLineEdit* box, const FieldContext& fields) {
            events.append(QStringLiteral("calc ") + box->objectName());
            calculation(box, fields);
        };
        editor.context->buttonAction = [&](QPushButton* button, const FieldContext&) {
            events.append(QStringLiteral("button ") + button->objectName());
        };
        for (int shown = 0; shown < 3; ++shown) {
            QVERIFY(editor.show(page));
            QVERIFY(editor.show(QStringLiteral("Sub000_1")));
        }
        QVERIFY(editor.show(page));
        QCOMPARE(editor.switcher->isKept(QStringLiteral("Sub000_1")), keep > 0);

        const PageControls& controls = editor.switcher->CurrentPage()->Controls();
        const auto first = [&](ControlKind kind, bool calc) -> QWidget* {
            for (const PageControl& c : controls) {
                if (c.layout->kind == kind && c.widget->isEnabled() && c.widget->isVisible()
                    && c.layout->tag.startsWith(QLatin1String("calc")) == calc)
                    return c.widget;
            }
            return nullptr;
        };
        auto* box = qobject_cast<QLineEdit*>(first(ControlKind::TextBox, true));
        auto* check = qobject_cast<QCheckBox*>(first(ControlKind::CheckBox, false));
        auto* button = qobject_cast<QPushButton*>(first(ControlKind::CommandButton, false));
        QVERIFY(box && check && button);

        events.clear();
        QVERIFY(editor.typeAndLeave(box->objectName(), QStringLiteral("7")));
        QCOMPARE(events.count(box->objectName() + QStringLiteral("=7")), 1);
        QCOMPARE(events.count(QStringLiteral("calc ") + box->objectName()), 1);
        events.clear();
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(6, check->height() / 2));
        QCOMPARE(events.count(check->objectName() + QStringLiteral("=1")), 1);
        QCOMPARE(events.count(QStringLiteral("rules ") + check->objectName()), 1);
        events.clear();
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        QCOMPARE(events, QStringList{QStringLiteral("button ") + button->objectName()});
    }

    // A character code page 932 lacks, typed into a kept page shown again,
    // is refused: the box goes back to the value it shows now, emptied while
    // the page was kept, not to the one it showed before.
    void refusedEntryOnAKeptPageKeepsTheValueShown()
    {
        MessageBox::setResponderForTests([](const MessageBox::Request&) { return MessageBox::Answer::Ok; });
        q3test::PageEditor editor(12);
        const QString page = QStringLiteral("Sub004002");
        const QString id = QStringLiteral("S000004");
        QVERIFY(editor.show(page));
        QVERIFY(editor.typeText(id, QStringLiteral("旧")));
        QVERIFY(editor.show(QStringLiteral("Sub002002")));
        QVERIFY(editor.context->writeField(id, FieldValue::text(QString())));
        QVERIFY(editor.show(page));
        QVERIFY(editor.switcher->isKept(QStringLiteral("Sub002002")));
        QCOMPARE(editor.edit(id)->text(), QString());
        QVERIFY(editor.typeText(id, QStringLiteral("\u00e9")));
        QCOMPARE(editor.edit(id)->text(), QString());
        QCOMPARE(editor.set.data().value(id).toText(), QString());
        QVERIFY(editor.typeText(id, QStringLiteral("新")));
        QCOMPARE(editor.set.data().value(id).toText(), QStringLiteral("新"));
        MessageBox::setResponderForTests({});
    }

    // A kept page's combo boxes list their table as it is when the page is
    // shown again: an entry added or removed meanwhile shows, and an unchanged
    // table's list is the one a page built anew shows.
    void keptComboBoxesListTheirTableAsItIs()
    {
        QTemporaryDir user;
        qputenv("QUENDRA3_USER_DIR", user.path().toLocal8Bit());
        QVERIFY(LoadChoiceTables().isEmpty());
        const QString page = QStringLiteral("Sub002002");
        const QString id = QStringLiteral("S002002006");
        const QString table = QStringLiteral("TBL_SHIKAKU");
        const auto listed = [&](const q3test::PageEditor& editor) {
            auto* combo = qobject_cast<QComboBox*>(editor.switcher->CurrentPage()->Controls()[id]);
            QStringList items;
            for (int i = 0; combo && i < combo->count(); ++i)
                items << combo->itemText(i);
            return items;
        };
        q3test::PageEditor editor(12);
        QVERIFY(editor.show(page));
        QVERIFY(!listed(editor).isEmpty());
        QCOMPARE(listed(editor), ChoiceTexts(table));
        for (int change = 0; change < 3; ++change) {
            QVERIFY(editor.show(QStringLiteral("Sub000_1")));
            if (change == 0)
                QVERIFY(RegistChoice(table, QStringLiteral("建築設備士")));
            else if (change == 1)
                QVERIFY(DeleteChoice(table, ChoiceTexts(table).first()));
            QVERIFY(editor.show(page));
            QVERIFY(editor.switcher->isKept(QStringLiteral("Sub000_1")));
            QCOMPARE(listed(editor), ChoiceTexts(table));
            q3test::PageEditor fresh;
            QVERIFY(fresh.show(page));
            QCOMPARE(listed(editor), listed(fresh));
        }
        QVERIFY(ChoiceTexts(table).contains(QStringLiteral("建築設備士")));
        InstallChoiceTables({}); // no tables, as before
    }

    // Pages prepared are built while idle and shown from what was kept; no more
    // pages are kept than asked.
    void preparedPagesAreBuiltWhileIdle()
    {
        q3test::PageEditor editor(2);
        QVERIFY(editor.show(QStringLiteral("Sub000")));
        editor.switcher->prepare({QStringLiteral("Sub004001"), QStringLiteral("Sub000"), QStringLiteral("Sub004002")});
        QCOMPARE(editor.switcher->keptCount(), 0);
        QTRY_COMPARE(editor.switcher->keptCount(), 2);
        QVERIFY(editor.switcher->isKept(QStringLiteral("Sub004001")));
        QVERIFY(editor.switcher->isKept(QStringLiteral("Sub004002")));
        editor.set.writeField(QStringLiteral("S000005"), FieldValue::text(QStringLiteral("先に")));
        QVERIFY(editor.show(QStringLiteral("Sub004001")));
        QCOMPARE(editor.edit(QStringLiteral("S000005"))->text(), QStringLiteral("先に"));
        QCOMPARE(editor.switcher->keptCount(), 2); // Sub000 in, Sub004001 out
        QVERIFY(editor.switcher->isKept(QStringLiteral("Sub000")));
        QVERIFY(editor.show(QStringLiteral("Sub002006")));
        QCOMPARE(editor.switcher->keptCount(), 2);
    }

    // The building waits for the page shown to paint, so that a switch shows
    // before any work for the next one; a page that does not paint (its
    // window hidden) holds it back only for a moment.
    void preparedPagesWaitForThePaint()
    {
        q3test::PageEditor editor(2);
        for (int round = 0; round < 5; ++round) {
            QVERIFY(editor.show(round % 2 ? QStringLiteral("Sub004002") : QStringLiteral("Sub000")));
            editor.switcher->clearKept();
            FirstPaint seen(*editor.switcher);
            editor.switcher->CurrentPage()->installEventFilter(&seen);
            editor.switcher->prepare({QStringLiteral("Sub004001")});
            QTRY_VERIFY(editor.switcher->isKept(QStringLiteral("Sub004001")));
            QCOMPARE(seen.keptAtFirstPaint, 0);
            editor.switcher->CurrentPage()->removeEventFilter(&seen);
        }
        editor.window.hide();
        QVERIFY(editor.show(QStringLiteral("Sub002006")));
        editor.switcher->prepare({QStringLiteral("Sub004002")});
        QTRY_VERIFY(editor.switcher->isKept(QStringLiteral("Sub004002")));
    }
};

QTEST_MAIN(TestPageCache)
#include "tst_pagecache.moc"
