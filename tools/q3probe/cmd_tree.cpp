#include "Probe.h"

#include "app/DocumentOptions.h"
#include "app/FieldValueStore.h"
#include "catalogue/DocumentCatalogue.h"
#include "platform/Settings.h"

#include <optional>
#include <type_traits>

namespace q3::probe {

bool setOption(q3::DocumentOptions& o, const QString& name, const QString& text)
{
    const std::optional<int> number = q3::Settings::toInt(text);
    const std::optional<bool> flag = q3::Settings::toFlag(text);
    const auto setInt = [&](int& target) {
        if (number)
            target = *number;
        return number.has_value();
    };
    // An option of a list takes its number; applySettings brings it into the list.
    const auto setListed = [&](auto& target) {
        if (number)
            target = static_cast<std::remove_reference_t<decltype(target)>>(*number);
        return number.has_value();
    };
    const auto setFlag = [&](bool& target) {
        if (flag)
            target = *flag;
        return flag.has_value();
    };

    if (name == QLatin1String("PaperStyle"))
        return setListed(o.PaperStyle);
    if (name == QLatin1String("OwnerCount"))
        return setInt(o.OwnerCount);
    if (name == QLatin1String("ConfirmFirst"))
        return setFlag(o.ConfirmFirst);
    if (name == QLatin1String("ConfirmLimit"))
        return setFlag(o.ConfirmLimit);
    if (name == QLatin1String("ConfirmPref"))
        return setListed(o.ConfirmPref);
    if (name == QLatin1String("RoundLength"))
        return setInt(o.RoundLength);
    if (name == QLatin1String("RoundArea"))
        return setListed(o.RoundArea);
    if (name == QLatin1String("BuildCount"))
        return setInt(o.BuildCount);
    if (name == QLatin1String("BeforeProcess"))
        return setFlag(o.BeforeProcess);
    if (name == QLatin1String("AfterProcess"))
        return setFlag(o.AfterProcess);
    if (name == QLatin1String("ChangeOutline"))
        return setFlag(o.ChangeOutline);
    if (name == QLatin1String("AttachConfirm"))
        return setFlag(o.AttachConfirm);
    if (name == QLatin1String("AttachOutline"))
        return setFlag(o.AttachOutline);
    for (int n = 1; n <= q3::DocumentOptions::MaxBuildings; ++n) {
        const auto i = static_cast<size_t>(n - 1);
        if (name == QLatin1String("BuildFloor") + QString::number(n))
            return setInt(o.BuildFloor.at(i));
        if (name == QLatin1String("AttachPerson") + QString::number(n))
            return setFlag(o.AttachPerson.at(i));
    }
    return false;
}

bool applySettings(const QStringList& settings, DocumentOptions& options, FieldValueStore& data, QString* bad)
{
    for (const QString& s : settings) {
        const qsizetype eq = s.indexOf(QLatin1Char('='));
        const QString name = s.left(eq);
        const QString value = s.mid(eq + 1);
        DocumentOptions scratch;
        const bool isOption = setOption(scratch, name, QStringLiteral("1")) || setOption(scratch, name, QStringLiteral("True"));
        if (!isOption) {
            data.set(name, FieldValue::text(value));
        } else if (!setOption(options, name, value)) {
            if (bad)
                *bad = s;
            return false;
        }
    }
    options.clamp();
    return true;
}

} // namespace q3::probe

namespace {

using q3::probe::setOption;

// q3probe tree NAME=VALUE…: the document tree of the options, one node a line.
int runTree(const QStringList& args, QTextStream& out, QTextStream& err)
{
    q3::DocumentOptions options;
    for (const QString& arg : args) {
        const qsizetype eq = arg.indexOf(QLatin1Char('='));
        if (eq <= 0 || !setOption(options, arg.left(eq), arg.mid(eq + 1))) {
            err << "q3probe tree: bad option " << arg << "\n";
            return 2;
        }
    }
    for (const q3::CatalogueNode& node : q3::BuildDocumentTree(options))
        out << q3::probe::tsv({QStringLiteral("node"), QString::number(node.depth), node.key, node.caption, node.image})
            << "\n";
    return 0;
}

} // namespace

Q3PROBE_COMMAND("tree", "[NAME=VALUE ...]", runTree);
