#pragma once

#include "pages/PageLayout.h"

#include <QHash>
#include <QString>

#include <vector>

class QWidget;

namespace q3 {

// One control of a shown page: its layout record and its widget.
struct PageControl {
    const ControlLayout* layout = nullptr;
    QWidget* widget = nullptr;
};

// The controls of a page in layout order, indexable by name.
class PageControls {
public:
    using const_iterator = std::vector<PageControl>::const_iterator;

    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }
    qsizetype size() const { return qsizetype(items_.size()); }
    const PageControl& at(qsizetype i) const { return items_.at(size_t(i)); }

    // The control called name; null when the page has none.
    const PageControl* find(const QString& name) const;
    // The widget of the control called name; null when the page has none.
    QWidget* operator[](const QString& name) const;

    // The page fills its list as it builds its controls.
    void reserve(size_t count);
    void append(const PageControl& control);

private:
    std::vector<PageControl> items_;
    QHash<QString, qsizetype> index_;
};

// A page of fields as the wrappers and the rules that run over its controls
// see it (the page template is one): its controls in layout order.
class FieldPage {
public:
    virtual ~FieldPage() = default;
    virtual const PageControls& Controls() const = 0;

    // The field page that holds control: its nearest ancestor that is one;
    // null when there is none.
    static QWidget* holding(const QWidget* control);
    // The controls of page when it is a field page; null otherwise.
    static const PageControls* controlsOf(const QWidget* page);
};

} // namespace q3
