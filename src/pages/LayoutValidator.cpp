#include "pages/LayoutValidator.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace q3 {

namespace {

// Lines of the sheet's ruling may start a little left of the page (−15).
constexpr int Tolerance = 15;

} // namespace

bool isFieldId(const QString& id)
{
    static const QRegularExpression scheme(
        QStringLiteral("^(S[TONB]?(00[01]\\d{3}|(?!00[01])\\d{9}(\\d{3}){0,2})|T\\d{9})$"));
    return scheme.match(id).hasMatch();
}

QStringList validateLayout(const PageLayout& page)
{
    QStringList problems;
    const auto problem = [&](const QString& text) { problems << page.name + QStringLiteral(": ") + text; };

    if (page.width <= 0 || page.height <= 0)
        problem(QStringLiteral("no size"));

    QSet<QString> names;
    QHash<int, QString> tabs;
    QSet<QString> fields;
    QSet<QString> pictures;
    for (const ControlLayout& c : page.controls) {
        if (isField(c.kind))
            fields.insert(c.name);
        if (c.kind == ControlKind::TextBox && c.tag == QLatin1String("PICTURE"))
            pictures.insert(c.name);
    }

    for (const ControlLayout& c : page.controls) {
        if (names.contains(c.name))
            problem(QStringLiteral("name %1 used twice").arg(c.name));
        names.insert(c.name);

        const bool hasTab = c.kind != ControlKind::Line && c.kind != ControlKind::Image;
        if (hasTab) {
            if (c.tabIndex < 0)
                problem(QStringLiteral("%1 has no tab position").arg(c.name));
            else if (tabs.contains(c.tabIndex))
                problem(QStringLiteral("tab %1 held by %2 and %3").arg(c.tabIndex).arg(tabs.value(c.tabIndex), c.name));
            else
                tabs.insert(c.tabIndex, c.name);
        } else if (c.tabIndex != -1) {
            problem(QStringLiteral("%1 is a %2 and takes no tab position").arg(c.name, kindKey(c.kind)));
        }

        if (isField(c.kind) && !isFieldId(c.name))
            problem(QStringLiteral("%1 is no field id").arg(c.name));
        if (c.kind == ControlKind::CommandButton) {
            const QString prefix = c.name.left(3);
            const QString id = c.name.mid(3);
            if ((prefix != QLatin1String("cmd") && prefix != QLatin1String("reg")) || !isFieldId(id))
                problem(QStringLiteral("button %1 is not named cmd or reg and a field id").arg(c.name));
            else if (!c.fieldElsewhere && !fields.contains(id))
                problem(QStringLiteral("button %1 serves no field of the page").arg(c.name));
        }
        if (c.kind == ControlKind::Image
            && (!c.name.startsWith(QLatin1Char('P')) || !pictures.contains(QLatin1Char('S') + c.name.mid(1))))
            problem(QStringLiteral("image %1 has no PICTURE field S%2").arg(c.name, c.name.mid(1)));
        if (c.kind == ControlKind::TextBox && c.dataFormat.type == 1 && c.dataFormat.text.isEmpty())
            problem(QStringLiteral("%1 is a number field without a format").arg(c.name));

        const QRect page_(-Tolerance, -Tolerance, page.width + 2 * Tolerance, page.height + 2 * Tolerance);
        if (c.kind != ControlKind::Line && (c.geometry.width() <= 0 || c.geometry.height() <= 0))
            problem(QStringLiteral("%1 has no size").arg(c.name));
        else if (!page_.contains(c.geometry))
            problem(QStringLiteral("%1 lies outside the page (%2, %3, %4 × %5)")
                        .arg(c.name)
                        .arg(c.geometry.left())
                        .arg(c.geometry.top())
                        .arg(c.geometry.width())
                        .arg(c.geometry.height()));
    }

    for (auto it = page.expected.cbegin(); it != page.expected.cend(); ++it) {
        ControlKind kind;
        if (kindFromKey(it.key(), &kind) && page.count(kind) != it.value())
            problem(QStringLiteral("%1 %2 controls, expected %3").arg(page.count(kind)).arg(it.key()).arg(it.value()));
    }
    return problems;
}

} // namespace q3
