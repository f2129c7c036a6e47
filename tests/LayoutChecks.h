#pragma once

// Checks of page layouts that several page tests share.

#include "pages/PageLayout.h"

#include <QList>
#include <QPair>
#include <QStringList>

#include <algorithm>

namespace q3test {

using q3::ControlKind;
using q3::ControlLayout;
using q3::PageLayout;

// The field or button at tab position tab; null when a label or nothing holds it.
inline const ControlLayout* atTab(const PageLayout& p, int tab)
{
    for (const ControlLayout& c : p.controls) {
        if (c.tabIndex == tab && q3::takesFocus(c.kind))
            return &c;
    }
    return nullptr;
}

// The id whose last three digits are those of id increased by k.
inline QString idPlus(const QString& id, int k)
{
    return id.left(id.size() - 3) + QStringLiteral("%1").arg(id.right(3).toInt() + k, 3, 10, QLatin1Char('0'));
}

// The controls that take the focus, in tab order, by name.
inline QStringList focusOrder(const PageLayout& p)
{
    std::vector<const ControlLayout*> inputs;
    for (const ControlLayout& c : p.controls) {
        if (q3::takesFocus(c.kind))
            inputs.push_back(&c);
    }
    std::sort(inputs.begin(), inputs.end(), [](auto* a, auto* b) { return a->tabIndex < b->tabIndex; });
    QStringList names;
    for (const ControlLayout* c : inputs)
        names << c->name;
    return names;
}

// The fields and buttons in layout order, when their tab positions run 0, 1,
// 2, … in that order; otherwise the first that breaks the run.
inline QString runOfTabs(const PageLayout& p, int* count)
{
    int next = 0;
    for (const ControlLayout& c : p.controls) {
        if (!q3::takesFocus(c.kind))
            continue;
        if (c.tabIndex != next)
            return c.name;
        ++next;
    }
    *count = next;
    for (const ControlLayout& c : p.controls) {
        if (c.kind == ControlKind::Label && c.tabIndex < next)
            return c.name;
    }
    return QString();
}

// A control as the member pages of a family must agree on, its own codes
// written as placeholders.
inline QString signature(const ControlLayout& c, const QList<QPair<QString, QString>>& codes)
{
    QString name = c.name;
    QString caption = c.caption;
    for (const auto& [code, placeholder] : codes) {
        name.replace(code, placeholder);
        caption.replace(code, placeholder);
    }
    return QStringList{q3::kindKey(c.kind), name, caption, QString::number(c.tabIndex), QString::number(c.enabled),
        QString::number(c.readOnlyLook), c.tag, c.dataMember, QString::number(c.dataFormat.type), c.dataFormat.text,
        QString::number(c.maxLength), QString::number(c.alignment), c.toolTipText}
        .join(QLatin1Char('|'));
}

inline QStringList signatures(const PageLayout& p, const QList<QPair<QString, QString>>& codes)
{
    QStringList out;
    for (const ControlLayout& c : p.controls) {
        if (c.kind != ControlKind::Line)
            out << signature(c, codes);
    }
    return out;
}

} // namespace q3test
