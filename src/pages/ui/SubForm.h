#pragma once

#include "fields/ui/FieldContext.h"
#include "fields/ui/FieldPage.h"
#include "pages/PageLayout.h"

#include <QCompleter>
#include <QFontMetrics>
#include <QHash>
#include <QPalette>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace q3 {

// The page template: one widget per control of a page layout, placed in
// twips, the focus chain in tab order and, with key preview, Enter acting as Tab
// (the field never sees the Enter). Every control's objectName is its name and
// its property "tabIndex" its tab position (-1 for lines and images); fields
// and buttons also carry "Tag", "DataMember", "DataFormatType" (-1 none,
// 0 general, 1 number), "DataFormat", "MaxLength" and "ToolTipText". They are
// properties of the controls' own classes, which derive from the Qt widgets.
class SubForm : public QWidget, public FieldPage {
    Q_OBJECT
public:
    explicit SubForm(const PageLayout& layout, QWidget* parent = nullptr);
    ~SubForm() override;

    const PageLayout& layout() const { return layout_; }
    QString pageName() const { return layout_.name; }

    // The focused control of the page, or null.
    QWidget* ActiveControl() const;
    const PageControls& Controls() const override { return controls_; }
    float InnerWidth() const { return float(layout_.width); }
    float InnerHeight() const { return float(layout_.height); }
    QString InnerTag() const { return layout_.tag; }
    // Releases the page's field behaviour; the controls stay.
    void Detach();
    // Takes the field behaviour back after a Detach (a page shown again).
    void Attach();
    bool isDetached() const { return detached_; }
    // Puts every control back as it was built, with its signals blocked:
    // no text, no tick, no item chosen, no picture, the layout's captions and
    // enabled states. Combo boxes keep their lists, which their wrappers fill
    // again when attached if the table changed. Done on a detached page before
    // it is shown again.
    void Reset();
    bool keyPreview() const { return layout_.keyPreview; }

    // Twips to this page's pixels (the screen's logical DPI).
    int toPixels(int twips) const;

Q_SIGNALS:
    void detached();
    void attached();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    QWidget* createWidget(const ControlLayout& c);
    // The width of text on one line in the page font, rounded, or more: the
    // advances of its characters added up, with no shaping.
    int widthAtMost(const QString& text) const;

    PageLayout layout_;
    PageControls controls_;
    double dpi_ = 96.0;
    const QFontMetrics* metrics_ = nullptr; // while the controls are built
    const QFontMetricsF* metricsF_ = nullptr;
    int lineHeight_ = 0; // of the page font
    std::array<std::optional<QPalette>, 2> readOnlyLooks_; // text boxes, combo boxes, while built
    QCompleter* noCompletion_ = nullptr;
    bool detached_ = false;
};

// The initialization of one page: its wrappers attach with context (an empty
// one when null), its text and combo boxes forward the wheel to the context's
// scrolling; the page's Detach detaches them and its Attach attaches them
// again. False when a control could not be attached.
bool InitializePage(SubForm& page, FieldContextPtr context);

// Creates pages by name, with their field wrappers bound to a context (an
// empty one, storing nothing, when none is given) before any value is loaded.
namespace PageFactory {

// The page called pageName, or null when no page type has that name or its
// fields fail to attach. The widget's objectName is the page name.
SubForm* create(const QString& pageName, FieldContextPtr context = {}, QWidget* parent = nullptr);

// The page called pageName, or the fallback page SubNone when that fails;
// *fellBack tells which.
SubForm* createOrFallback(
    const QString& pageName, FieldContextPtr context = {}, QWidget* parent = nullptr, bool* fellBack = nullptr);

} // namespace PageFactory

} // namespace q3
