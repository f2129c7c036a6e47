#include "fields/FieldNames.h"

namespace q3 {

QString RelativeFieldName(const QString& name, int offset, bool* ok)
{
    if (ok)
        *ok = false;
    if (name.size() < 3)
        return {};
    qint64 number = 0;
    for (qsizetype i = name.size() - 3; i < name.size(); ++i) {
        const char16_t c = name.at(i).unicode();
        if (c < u'0' || c > u'9')
            return {};
        number = number * 10 + (c - u'0');
    }
    number += offset;
    QString digits = QString::number(number < 0 ? -number : number).rightJustified(3, QLatin1Char('0'));
    if (number < 0)
        digits.prepend(QLatin1Char('-'));
    if (ok)
        *ok = true;
    return name.left(name.size() - 3) + digits;
}

int IndexOfText(const QString& text, const QStringList& list)
{
    return static_cast<int>(list.indexOf(text));
}

QString GetUpperExtension(const QString& path)
{
    const qsizetype sep = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot <= sep || dot == path.size() - 1)
        return {};
    return path.mid(dot + 1).toUpper();
}

} // namespace q3
