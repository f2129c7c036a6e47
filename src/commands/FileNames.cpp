#include "commands/FileNames.h"

#include "fields/FieldNames.h"

namespace q3 {

QString ExtensionAsWritten(const QString& path)
{
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}

QString CompleteFileName(const QString& path, const QString& extension, ExtensionCompletion when)
{
    if (path.isEmpty() || extension.isEmpty())
        return path;
    const QString upper = GetUpperExtension(path);
    const bool append = when == ExtensionCompletion::WhenMissing ? upper.isEmpty() : upper != extension.toUpper();
    return append ? path + QLatin1Char('.') + extension : path;
}

QString WorkFileSaveName(const QString& path)
{
    return CompleteFileName(path, QStringLiteral("Q3W"), ExtensionCompletion::WhenDifferent);
}

} // namespace q3
