#pragma once

// A control of a hand-made page layout, for the print tests' small pages.

#include "pages/PageLayout.h"

#include <QRect>
#include <QString>

namespace q3test {

inline q3::ControlLayout control(
    q3::ControlKind kind, const QString& name, const QRect& rect, const QString& caption = QString())
{
    q3::ControlLayout c;
    c.kind = kind;
    c.name = name;
    c.caption = caption;
    c.geometry = rect;
    return c;
}

} // namespace q3test
