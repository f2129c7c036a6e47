#include "commands/FileFilters.h"

namespace q3 {

QString CaseInsensitivePattern(const QString& pattern)
{
    if (pattern == QLatin1String("*.*"))
        return QStringLiteral("*");
    QString out;
    for (const QChar ch : pattern) {
        const QChar lower = ch.toLower();
        const QChar upper = ch.toUpper();
        if (lower != upper && ch.unicode() < 0x80) {
            out += QLatin1Char('[');
            out += lower;
            out += upper;
            out += QLatin1Char(']');
        } else {
            out += ch;
        }
    }
    return out;
}

QStringList NameFilters(const QList<FileType>& types)
{
    QStringList result;
    for (const FileType& type : types) {
        QStringList patterns;
        for (const QString& p : type.patterns)
            patterns << CaseInsensitivePattern(p);
        result << type.caption + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return result;
}

} // namespace q3
