#pragma once

// A document set with its field context and a window in which a page
// switcher shows the real pages, for tests that edit pages as a user does.

#include "app/DocumentSet.h"
#include "fields/ui/FieldWiring.h"
#include "pages/ui/PageSwitcher.h"
#include "pages/ui/SubForm.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <memory>

namespace q3test {

struct PageEditor {
    q3::DocumentSet set;
    q3::FieldContextPtr context = q3::CreatePageContext(&set);
    QWidget window;
    std::unique_ptr<q3::PageSwitcher> switcher;

    // keep: the pages the switcher keeps aside (0: every page built anew).
    explicit PageEditor(int keep = 0)
    {
        switcher = std::make_unique<q3::PageSwitcher>(
            set,
            [this](QWidget* page, int, int) {
                if (page) {
                    page->setParent(&window);
                    page->show();
                }
            },
            context, keep);
        window.resize(820, 600);
        window.show();
        QApplication::setActiveWindow(&window);
    }
    ~PageEditor() { switcher.reset(); }
    PageEditor(const PageEditor&) = delete;
    PageEditor& operator=(const PageEditor&) = delete;

    // Shows page; true when that page (not the fallback) is shown.
    bool show(const QString& page)
    {
        switcher->ChangeSubForm(page);
        return switcher->CurrentPage() && switcher->CurrentPage()->objectName() == page;
    }

    QLineEdit* edit(const QString& id) const
    {
        return qobject_cast<QLineEdit*>(switcher->CurrentPage()->Controls()[id]);
    }

    // Types text at the end of an enabled field of the page shown, one key
    // event a character, as a keyboard or an input method sends them.
    bool typeText(const QString& id, const QString& text)
    {
        QLineEdit* e = edit(id);
        if (!e || !e->isEnabled())
            return false;
        e->setFocus(Qt::TabFocusReason);
        e->end(false);
        for (const QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(e, &press);
            QApplication::sendEvent(e, &release);
        }
        return true;
    }

    // Enters the box as Tab does (its text selected), types text key by key
    // (an empty text clears the box) and leaves it with Tab, so that its leave
    // processing runs; true when the focus has left it.
    bool typeAndLeave(const QString& id, const QString& text)
    {
        QLineEdit* e = edit(id);
        if (!e || !e->isEnabled())
            return false;
        e->setFocus(Qt::TabFocusReason);
        if (!QTest::qWaitFor([e] { return e->hasFocus(); }))
            return false;
        e->selectAll();
        if (text.isEmpty())
            QTest::keyClick(e, Qt::Key_Backspace);
        for (const QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(e, &press);
            QApplication::sendEvent(e, &release);
        }
        QTest::keyClick(e, Qt::Key_Tab);
        return !e->hasFocus();
    }
};

} // namespace q3test
