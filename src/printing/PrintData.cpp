#include "printing/PrintData.h"

#include "catalogue/DocumentCatalogue.h"
#include "pages/LayoutLoader.h"
#include "platform/Numbers.h"

namespace q3 {

QString PrintSheetOfTag(const QString& tag, const DocumentOptions& options)
{
    const qsizetype slash = tag.indexOf(QLatin1Char('/'));
    QString sheet;
    if (options.PaperStyle == DocumentStyle::PlanNotice && slash >= 0)
        sheet = tag.mid(slash + 1);
    else
        sheet = slash >= 0 ? tag.left(slash) : tag;
    if (options.ConfirmFirst && !options.ConfirmLimit && sheet == QLatin1String("KS003"))
        sheet = QStringLiteral("KS005");
    return sheet;
}

namespace {

// On, off, or no number at all.
std::optional<bool> isOn(const FieldValue& stored)
{
    switch (stored.kind()) {
    case FieldValue::Kind::Empty:
        return false;
    case FieldValue::Kind::Text: {
        const std::optional<double> n = NumberFromText(stored.textValue());
        if (!n)
            return std::nullopt;
        return *n != 0.0;
    }
    case FieldValue::Kind::Number:
    case FieldValue::Kind::Boolean:
        return stored.toText() != QLatin1String("0") && stored.toText() != QLatin1String("False");
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> CheckPrintValue(const QString& caption, const FieldValue& stored)
{
    const std::optional<bool> on = isOn(stored);
    if (!on)
        return std::nullopt;
    const char16_t first = caption.isEmpty() ? u'\0' : caption.front().unicode();
    const auto paren = [](const QString& inner) { return QLatin1Char('(') + inner + QLatin1Char(')'); };
    if (first >= u'①' && first <= u'⑳') {
        const int n = first - u'①' + 1;
        if (*on)
            return paren(QString(QChar(first)));
        if (n <= 9)
            return paren(QString(QChar(char16_t(u'０' + n))));
        return paren(QString::number(n));
    }
    if (first >= u'１' && first <= u'３') {
        const int n = first - u'１' + 1;
        return *on ? QString(QChar(char16_t(u'①' + n - 1))) : QString(QChar(first));
    }
    return QString(*on ? CheckOnMark : CheckOffMark);
}

void AddPrintData(const std::vector<const ControlLayout*>& controls, const FieldValueStore& store, PrintValues& values)
{
    for (const ControlLayout* c : controls) {
        if (!c)
            continue;
        switch (c->kind) {
        case ControlKind::TextBox:
        case ControlKind::ComboBox:
        case ControlKind::Image:
            if (!values.contains(c->name))
                values.add(c->name, store.value(c->name).toText());
            break;
        case ControlKind::CheckBox:
        case ControlKind::OptionButton:
            if (!values.contains(c->name)) {
                if (const std::optional<QString> v = CheckPrintValue(c->caption, store.value(c->name)))
                    values.add(c->name, *v);
            }
            break;
        default:
            break;
        }
    }
}

PrintCopySource LayoutPrintCopies()
{
    return [](const QString& pageName, const std::function<void(const PrintCopy&)>& use) {
        const PageLayout* layout = PageLayouts::instance().find(pageName);
        if (!layout)
            return false;
        PrintCopy copy;
        copy.tag = layout->tag;
        copy.controls.reserve(layout->controls.size());
        for (const ControlLayout& c : layout->controls)
            copy.controls.push_back(&c);
        use(copy);
        return true;
    };
}

bool CollectPrintData(const QStringList& keys, const PrintCopySource& copies, const FieldValueStore& store,
    const DocumentOptions& options, PrintValues& values, PrintTemplates* templates, const std::function<bool()>& step)
{
    for (const QString& key : keys) {
        const QString pageName = pageNameForKey(key);
        if (!pageName.isEmpty()) {
            copies(pageName, [&](const PrintCopy& copy) {
                AddPrintData(copy.controls, store, values);
                if (templates && !copy.tag.isEmpty())
                    templates->push_back({pageName + QStringLiteral("Print"), PrintSheetOfTag(copy.tag, options)});
            });
        }
        if (step && !step())
            return false;
    }
    return true;
}

} // namespace q3
