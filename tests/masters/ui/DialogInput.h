#pragma once

// Input as the platform delivers it to the pick dialogs in tests.

#include <QApplication>
#include <QInputMethodEvent>
#include <QTest>

namespace q3test {

// Japanese text arrives as input-method commits.
inline void typeText(QWidget* widget, const QString& text)
{
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(widget, &commit);
}

// A double-click as the platform delivers it: press, release, double-click, release.
inline void doubleClickAt(QWidget* viewport, const QPoint& at)
{
    QTest::mousePress(viewport, Qt::LeftButton, {}, at);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
}

} // namespace q3test
