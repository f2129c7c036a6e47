#include "pages/ui/SubForm.h"

#include "fields/ui/FieldWiring.h"
#include "pages/LayoutLoader.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include <algorithm>
#include <climits>

namespace q3 {

namespace {

// The look of a read-only copy: the 3D-light system colour behind dark text.
const QColor ReadOnlyBack(0xE3, 0xE3, 0xE3);
const QColor ReadOnlyText(0x30, 0x30, 0x30);

QFont pageFont()
{
    QFont font(QStringLiteral("Noto Sans CJK JP"));
    font.setFamilies({QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAexGothic")});
    font.setPointSize(9);
    return font;
}

// The layout's settings a control carries as its properties, for the field
// behaviour to read from the widget (see SubForm): declared by the control's
// class and read from its copy of the settings, so that a page sets none of
// them one by one. Every control has "tabIndex"; fields and buttons have the
// others, and the wheel hook's mark.
struct ControlSettings {
    int tabIndex = -1;
    QString tag;
    QString dataMember;
    int dataFormatType = -1;
    QString dataFormat;
    int maxLength = 0;
    QString toolTipText;
    bool hooked = false;
};

// clang-format off
#define Q3_TAB_PROPERTY \
    Q_PROPERTY(int tabIndex READ tabIndexSetting WRITE setTabIndexSetting) \
public: \
    ControlSettings settings; \
    int tabIndexSetting() const { return settings.tabIndex; } \
    void setTabIndexSetting(int value) { settings.tabIndex = value; } \
private:

#define Q3_FIELD_PROPERTIES \
    Q3_TAB_PROPERTY \
    Q_PROPERTY(QString Tag READ tagSetting WRITE setTagSetting) \
    Q_PROPERTY(QString DataMember READ dataMemberSetting WRITE setDataMemberSetting) \
    Q_PROPERTY(int DataFormatType READ dataFormatTypeSetting WRITE setDataFormatTypeSetting) \
    Q_PROPERTY(QString DataFormat READ dataFormatSetting WRITE setDataFormatSetting) \
    Q_PROPERTY(int MaxLength READ maxLengthSetting WRITE setMaxLengthSetting) \
    Q_PROPERTY(QString ToolTipText READ toolTipTextSetting WRITE setToolTipTextSetting) \
    Q_PROPERTY(bool ControlClassProc READ hookedSetting WRITE setHookedSetting) \
public: \
    QString tagSetting() const { return settings.tag; } \
    void setTagSetting(const QString& value) { settings.tag = value; } \
    QString dataMemberSetting() const { return settings.dataMember; } \
    void setDataMemberSetting(const QString& value) { settings.dataMember = value; } \
    int dataFormatTypeSetting() const { return settings.dataFormatType; } \
    void setDataFormatTypeSetting(int value) { settings.dataFormatType = value; } \
    QString dataFormatSetting() const { return settings.dataFormat; } \
    void setDataFormatSetting(const QString& value) { settings.dataFormat = value; } \
    int maxLengthSetting() const { return settings.maxLength; } \
    void setMaxLengthSetting(int value) { settings.maxLength = value; } \
    QString toolTipTextSetting() const { return settings.toolTipText; } \
    void setToolTipTextSetting(const QString& value) { settings.toolTipText = value; } \
    bool hookedSetting() const { return settings.hooked; } \
    void setHookedSetting(bool value) { settings.hooked = value; } \
private:
// clang-format on

class PageLineEdit : public QLineEdit {
    Q_OBJECT
    Q3_FIELD_PROPERTIES
public:
    using QLineEdit::QLineEdit;
};

class PageComboBox : public QComboBox {
    Q_OBJECT
    Q3_FIELD_PROPERTIES
public:
    using QComboBox::QComboBox;
};

class PageCheckBox : public QCheckBox {
    Q_OBJECT
    Q3_FIELD_PROPERTIES
public:
    using QCheckBox::QCheckBox;
};

class PageRadioButton : public QRadioButton {
    Q_OBJECT
    Q3_FIELD_PROPERTIES
public:
    using QRadioButton::QRadioButton;
};

class PagePushButton : public QPushButton {
    Q_OBJECT
    Q3_FIELD_PROPERTIES
public:
    using QPushButton::QPushButton;
};

class PageLabel : public QLabel {
    Q_OBJECT
    Q3_TAB_PROPERTY
public:
    using QLabel::QLabel;
};

// A line of the sheet's ruling, drawn in the box around its two end points.
class LineWidget : public QWidget {
    Q_OBJECT
    Q3_TAB_PROPERTY
public:
    LineWidget(const QLine& line, QWidget* parent)
        : QWidget(parent)
        , line_(line)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(QPen(palette().color(QPalette::WindowText), 1));
        p.drawLine(line_);
    }

private:
    QLine line_; // pixels, relative to the widget
};

// The advances of the characters met so far in the page font, for the font
// and resolution of the last page built: the same for every page while the
// screen stays.
struct AdvanceCache {
    QString font;
    QHash<char16_t, qreal> advances;

    void useFor(const QFont& pageFont, double dpi)
    {
        const QString key = pageFont.key() + QLatin1Char('@') + QString::number(dpi);
        if (key != font) {
            advances.clear();
            font = key;
        }
    }
};

AdvanceCache& advanceCache()
{
    static AdvanceCache cache;
    return cache;
}

QColor colourValue(int value)
{
    // 0x00BBGGRR, as the layouts state colours.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

} // namespace

SubForm::SubForm(const PageLayout& layout, QWidget* parent)
    : QWidget(parent)
    , layout_(layout)
{
    setObjectName(layout_.name);
    build();
}

// The wrappers let go of the controls before the layout they read goes: the
// widget's own destructor still sends the children events (focus, deactivation).
SubForm::~SubForm()
{
    Detach();
}

int SubForm::toPixels(int twips) const
{
    return twipsToPixels(twips, dpi_);
}

void SubForm::build()
{
    dpi_ = logicalDpiY() > 0 ? logicalDpiY() : 96.0;
    setFont(pageFont());
    // Painted in the base colour with the palette the page inherits, none of
    // its own: its controls share one palette with every page placed where it
    // is, so that the style's drawings, cached by palette, serve them all.
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::NoFocus);
    resize(toPixels(layout_.width), toPixels(layout_.height));
    // Built apart from any window, the page would look its screen up by its
    // place for every font and measure of every control: it is given the
    // screen that look-up finds, once.
    if (isWindow() && !windowHandle())
        setScreen(screen());

    // Widgets are created in tab order, so that the focus chain follows the
    // tab positions; the collection keeps the layout order.
    std::vector<size_t> order(layout_.controls.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    const auto tabKey = [&](size_t i) {
        const int t = layout_.controls[i].tabIndex;
        return t < 0 ? INT_MAX : t;
    };
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return tabKey(a) < tabKey(b); });

    const QFontMetrics metrics = fontMetrics();
    const QFontMetricsF metricsF(font(), this);
    advanceCache().useFor(font(), dpi_);
    metrics_ = &metrics;
    lineHeight_ = metrics.height();
    metricsF_ = &metricsF;
    std::vector<QWidget*> widgets(layout_.controls.size(), nullptr);
    for (size_t i : order)
        widgets[i] = createWidget(layout_.controls[i]);
    metrics_ = nullptr;
    metricsF_ = nullptr;
    readOnlyLooks_ = {};
    controls_.reserve(widgets.size());
    for (size_t i = 0; i < widgets.size(); ++i)
        controls_.append({&layout_.controls[i], widgets[i]});
}

int SubForm::widthAtMost(const QString& text) const
{
    QHash<char16_t, qreal>& cache = advanceCache().advances;
    qreal advances = 0;
    for (const QChar ch : text) {
        // Tabs and other control characters, and the halves of a pair, have
        // no advance of their own: such a text is measured whole.
        if (ch.unicode() < 0x20 || ch.isSurrogate())
            return INT_MAX / 2;
        auto it = cache.constFind(ch.unicode());
        if (it == cache.cend())
            it = cache.insert(ch.unicode(), metricsF_->horizontalAdvance(ch));
        advances += *it;
    }
    return qRound(advances);
}

QWidget* SubForm::createWidget(const ControlLayout& c)
{
    QWidget* w = nullptr;
    ControlSettings* settings = nullptr;
    const QFontMetrics& fm = *metrics_;
    int minHeight = 0;
    switch (c.kind) {
    case ControlKind::TextBox: {
        auto* edit = new PageLineEdit(this);
        settings = &edit->settings;
        // MaxLength limits typing only; it is carried, never set on the edit.
        edit->setAlignment((c.alignment == 1 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        edit->setTextMargins(1, 0, 1, 0);
        w = edit;
        minHeight = lineHeight_ + 4;
        break;
    }
    case ControlKind::ComboBox: {
        auto* combo = new PageComboBox(this);
        settings = &combo->settings;
        // The edit comes with the page's one completer, which completes nothing,
        // so that the combo box does not make a completer of its own.
        auto* edit = new QLineEdit(combo);
        if (!noCompletion_)
            noCompletion_ = new QCompleter(QStringList(), this);
        edit->setCompleter(noCompletion_);
        combo->setLineEdit(edit);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setFocusPolicy(Qt::StrongFocus);
        if (layout_.keyPreview)
            combo->lineEdit()->installEventFilter(this);
        w = combo;
        minHeight = lineHeight_ + 4;
        break;
    }
    case ControlKind::CheckBox: {
        auto* box = new PageCheckBox(c.caption, this);
        settings = &box->settings;
        w = box;
        minHeight = lineHeight_;
        break;
    }
    case ControlKind::OptionButton: {
        auto* option = new PageRadioButton(c.caption, this);
        settings = &option->settings;
        option->setAutoExclusive(false);
        w = option;
        minHeight = lineHeight_;
        break;
    }
    case ControlKind::CommandButton: {
        auto* button = new PagePushButton(c.caption, this);
        settings = &button->settings;
        button->setAutoDefault(false);
        w = button;
        minHeight = lineHeight_ + 4;
        break;
    }
    case ControlKind::Label: {
        // The caption goes in once, as plain text.
        auto* label = new PageLabel(this);
        settings = &label->settings;
        label->setTextFormat(Qt::PlainText);
        const bool wraps = c.geometry.height() >= 2 * 180;
        if (wraps)
            label->setWordWrap(true); // a new label does not wrap
        label->setAlignment(Qt::AlignLeft | (wraps ? Qt::AlignTop : Qt::AlignVCenter));
        label->setText(c.caption);
        if (c.foreColor >= 0) {
            QPalette pal = label->palette();
            pal.setColor(QPalette::WindowText, colourValue(c.foreColor));
            label->setPalette(pal);
        }
        w = label;
        minHeight = lineHeight_;
        break;
    }
    case ControlKind::Line: {
        const int x = toPixels(c.geometry.left());
        const int y = toPixels(c.geometry.top());
        const QLine px(
            toPixels(c.line.x1()) - x, toPixels(c.line.y1()) - y, toPixels(c.line.x2()) - x, toPixels(c.line.y2()) - y);
        auto* line = new LineWidget(px, this);
        settings = &line->settings;
        w = line;
        w->setGeometry(x, y, std::abs(px.dx()) + 1, std::abs(px.dy()) + 1);
        break;
    }
    case ControlKind::Image: {
        auto* image = new PageLabel(this);
        settings = &image->settings;
        image->setScaledContents(true);
        w = image;
        break;
    }
    }

    w->setObjectName(c.name);
    if (c.kind != ControlKind::Line) {
        QRect r(toPixels(c.geometry.left()), toPixels(c.geometry.top()), toPixels(c.geometry.width()),
            toPixels(c.geometry.height()));
        // The screen font is taller than the sheet's: a control keeps its middle
        // and grows to show its text whole.
        if (r.height() < minHeight)
            r = QRect(r.left(), r.center().y() - minHeight / 2, r.width(), minHeight);
        // So does a label of one line, as far as the page reaches.
        // The text is shaped to measure it only when the advances of its
        // characters, which kerning only draws closer, may not fit.
        if (auto* label = qobject_cast<QLabel*>(w);
            label && !label->wordWrap() && r.width() < widthAtMost(c.caption) + 2) {
            const int needed = fm.horizontalAdvance(c.caption) + 2;
            if (r.width() < needed)
                r.setWidth(std::max(r.width(), std::min(needed, width() - r.left())));
        }
        // A label that wraps keeps its top and grows down to show every line.
        if (auto* label = qobject_cast<QLabel*>(w); label && label->wordWrap())
            r.setHeight(std::max(r.height(), label->heightForWidth(r.width())));
        w->setGeometry(r);
    }
    // The layout properties, for the field behaviour to read from the widget;
    // -1: no tab position (lines, images), no number format.
    settings->tabIndex = c.tabIndex;
    if (takesFocus(c.kind)) {
        settings->tag = c.tag;
        settings->dataMember = c.dataMember;
        settings->dataFormatType = c.dataFormat.type;
        settings->dataFormat = c.dataFormat.text;
        settings->maxLength = c.maxLength;
        settings->toolTipText = c.toolTipText;
    }
    if (!c.toolTipText.isEmpty())
        w->setToolTip(c.toolTipText);
    // Check boxes keep the window background even as copies.
    // The look is made once a page for each kind: every new control of a kind
    // starts from the same palette.
    if (c.readOnlyLook && (c.kind == ControlKind::TextBox || c.kind == ControlKind::ComboBox)) {
        std::optional<QPalette>& look = readOnlyLooks_[c.kind == ControlKind::TextBox ? 0 : 1];
        if (!look) {
            look = w->palette();
            for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
                look->setColor(g, QPalette::Base, ReadOnlyBack);
                look->setColor(g, QPalette::Text, ReadOnlyText);
            }
        }
        w->setPalette(*look);
    }
    if (!c.enabled)
        w->setEnabled(false);
    if (!c.visible)
        w->setVisible(false);
    if (takesFocus(c.kind)) {
        if (layout_.keyPreview)
            w->installEventFilter(this);
    } else {
        w->setFocusPolicy(Qt::NoFocus);
    }
    return w;
}

QWidget* SubForm::ActiveControl() const
{
    QWidget* focus = QApplication::focusWidget();
    for (QWidget* w = focus; w && w != this; w = w->parentWidget()) {
        if (w->parentWidget() == this)
            return controls_.find(w->objectName()) ? w : nullptr;
    }
    return nullptr;
}

void SubForm::Detach()
{
    if (detached_)
        return;
    detached_ = true;
    Q_EMIT detached();
}

void SubForm::Attach()
{
    if (!detached_)
        return;
    detached_ = false;
    Q_EMIT attached();
}

void SubForm::Reset()
{
    if (QWidget* focus = focusWidget(); focus && isAncestorOf(focus))
        focus->clearFocus();
    for (const PageControl& c : controls_) {
        QWidget* w = c.widget;
        const QSignalBlocker blocker(w);
        switch (c.layout->kind) {
        case ControlKind::TextBox:
            if (auto* edit = static_cast<QLineEdit*>(w); !edit->text().isEmpty())
                edit->clear();
            break;
        case ControlKind::ComboBox: {
            // The list stays: the wrapper fills it again when its table changed.
            auto* combo = static_cast<QComboBox*>(w);
            if (combo->currentIndex() >= 0)
                combo->setCurrentIndex(-1);
            if (!combo->currentText().isEmpty())
                combo->clearEditText();
            break;
        }
        case ControlKind::CheckBox: {
            auto* box = static_cast<QCheckBox*>(w);
            box->setCheckState(Qt::Unchecked);
            box->setTristate(false);
            break;
        }
        case ControlKind::OptionButton:
            static_cast<QRadioButton*>(w)->setChecked(false);
            break;
        case ControlKind::Label:
            if (auto* label = static_cast<QLabel*>(w); label->text() != c.layout->caption)
                label->setText(c.layout->caption);
            break;
        case ControlKind::Image:
            static_cast<QLabel*>(w)->clear();
            break;
        case ControlKind::CommandButton:
        case ControlKind::Line:
            break;
        }
        if (w->testAttribute(Qt::WA_ForceDisabled) == c.layout->enabled)
            w->setEnabled(c.layout->enabled);
    }
}

bool SubForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            // Enter acts as Tab: on to the next control in tab order.
            focusNextPrevChild(true);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool InitializePage(SubForm& page, FieldContextPtr context)
{
    auto* wrappers = new PageWrappers(&page, std::move(context));
    if (!AttachControls(page.Controls(), *wrappers)) {
        delete wrappers;
        return false;
    }
    SubclassControls(page.Controls(), wrappers->wheel());
    QObject::connect(&page, &SubForm::detached, wrappers, [wrappers] { DetachControls(*wrappers); });
    QObject::connect(
        &page, &SubForm::attached, wrappers, [wrappers, &page] { AttachControls(page.Controls(), *wrappers); });
    return true;
}

namespace PageFactory {

SubForm* create(const QString& pageName, FieldContextPtr context, QWidget* parent)
{
    const PageLayout* layout = pageName.isEmpty() ? nullptr : PageLayouts::instance().find(pageName);
    if (!layout)
        return nullptr;
    auto* page = new SubForm(*layout, parent);
    if (!InitializePage(*page, std::move(context))) {
        delete page;
        return nullptr;
    }
    return page;
}

SubForm* createOrFallback(const QString& pageName, FieldContextPtr context, QWidget* parent, bool* fellBack)
{
    SubForm* page = create(pageName, context, parent);
    if (fellBack)
        *fellBack = page == nullptr;
    if (!page) {
        // The fallback page has no fields, so nothing on it can fail to attach.
        const PageLayout* none = PageLayouts::instance().find(QStringLiteral("SubNone"));
        page = none ? new SubForm(*none, parent) : nullptr;
    }
    return page;
}

} // namespace PageFactory

} // namespace q3

#include "SubForm.moc"
