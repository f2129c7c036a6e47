#include "pages/LayoutTemplate.h"

#include <QJsonArray>
#include <QRegularExpression>

namespace q3::LayoutTemplate {

// Expands "003..022" into 003, 004, … 022 and "001..100:9" into 001, 010, … 100
// (zero-padded to the first bound's length); any other text is no range.
std::optional<QStringList> expandRange(const QString& text)
{
    static const QRegularExpression range(QStringLiteral("^(\\d+)\\.\\.(\\d+)(?::(\\d+))?$"));
    const QRegularExpressionMatch m = range.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const int from = m.captured(1).toInt();
    const int to = m.captured(2).toInt();
    const int step = m.captured(3).isEmpty() ? 1 : m.captured(3).toInt();
    if (step <= 0 || to < from || (to - from) / step > 10000)
        return std::nullopt;
    const int width = m.captured(1).startsWith(QLatin1Char('0')) ? int(m.captured(1).size()) : 0;
    QStringList out;
    for (int n = from; n <= to; n += step)
        out << QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0'));
    return out;
}

QString jsonText(const QJsonValue& v)
{
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return QString::number(v.toInteger());
    if (v.isBool())
        return v.toBool() ? QStringLiteral("1") : QString();
    return QString();
}

// The parameter sets of a family: each group's lists are taken side by side,
// the groups are combined every one with every other, the first outermost.
bool expandParams(const QJsonValue& value, std::vector<LayoutParams>* out, QString* error)
{
    out->assign(1, LayoutParams());
    QJsonArray groups = value.isArray() ? value.toArray() : QJsonArray{value};
    for (const QJsonValue& g : groups) {
        if (!g.isObject()) {
            *error = QStringLiteral("params: a group must be an object");
            return false;
        }
        const QJsonObject group = g.toObject();
        QHash<QString, QStringList> lists;
        qsizetype length = -1;
        for (auto it = group.begin(); it != group.end(); ++it) {
            QStringList list;
            if (it.value().isArray()) {
                for (const QJsonValue& item : it.value().toArray())
                    list << jsonText(item);
            } else if (auto range = expandRange(it.value().toString())) {
                list = *range;
            } else {
                *error = QStringLiteral("params: %1 must be a list or a range \"a..b\" or \"a..b:step\"").arg(it.key());
                return false;
            }
            if (length >= 0 && list.size() != length) {
                *error = QStringLiteral("params: the lists of one group must have the same length (%1)").arg(it.key());
                return false;
            }
            length = list.size();
            lists.insert(it.key(), list);
        }
        std::vector<LayoutParams> next;
        for (const LayoutParams& base : *out) {
            for (qsizetype i = 0; i < length; ++i) {
                LayoutParams p = base;
                for (auto it = lists.cbegin(); it != lists.cend(); ++it)
                    p.insert(it.key(), it.value().at(i));
                next.push_back(p);
            }
        }
        *out = std::move(next);
    }
    return true;
}

// The parameter sets of a family: its members, one record each (a name a
// member leaves out is empty for it), combined with every group of params.
bool familySets(const QJsonObject& family, std::vector<LayoutParams>* sets, QString* error)
{
    QJsonArray groups;
    if (family.contains(QLatin1String("members"))) {
        const QJsonArray members = family.value(QLatin1String("members")).toArray();
        if (members.isEmpty()) {
            *error = QStringLiteral("members must be a list of records");
            return false;
        }
        QStringList names;
        for (const QJsonValue& m : members) {
            if (!m.isObject()) {
                *error = QStringLiteral("members must be a list of records");
                return false;
            }
            const QJsonObject member = m.toObject();
            for (auto it = member.begin(); it != member.end(); ++it) {
                if (it.value().isArray() || it.value().isObject() || it.value().isNull()) {
                    *error = QStringLiteral("members: %1 must be a text, a number or a flag").arg(it.key());
                    return false;
                }
                if (!names.contains(it.key()))
                    names << it.key();
            }
        }
        QJsonObject group;
        for (const QString& name : names) {
            QJsonArray list;
            for (const QJsonValue& m : members)
                list.append(m.toObject().value(name).isUndefined() ? QJsonValue(QString()) : m.toObject().value(name));
            group.insert(name, list);
        }
        groups.append(group);
    }
    if (family.contains(QLatin1String("params"))) {
        const QJsonValue params = family.value(QLatin1String("params"));
        if (params.isArray()) {
            for (const QJsonValue& g : params.toArray())
                groups.append(g);
        } else {
            groups.append(params);
        }
    }
    if (groups.isEmpty()) {
        sets->assign(1, LayoutParams());
        return true;
    }
    return expandParams(groups, sets, error);
}

namespace {

// "<f+2>" of f = "S002002017" is "S002002019": the digits that end the value,
// increased and kept as wide; a value that ends in no digit takes no sum.
std::optional<QString> addToNumber(const QString& value, int k)
{
    qsizetype start = value.size();
    while (start > 0 && value.at(start - 1).isDigit())
        --start;
    if (start == value.size())
        return std::nullopt;
    const int width = int(value.size() - start);
    const qlonglong n = QStringView(value).mid(start).toLongLong() + k;
    return value.left(start) + QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0'));
}

} // namespace

QString substitute(const QString& text, const LayoutParams& params, QStringList* unknown)
{
    if (!text.contains(QLatin1Char('<')))
        return text;
    static const QRegularExpression token(QStringLiteral("<([A-Za-z_][A-Za-z0-9_]*)(?:\\+(\\d+))?>"));
    QString out;
    qsizetype pos = 0;
    QRegularExpressionMatchIterator it = token.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(text).mid(pos, m.capturedStart() - pos);
        const auto found = params.constFind(m.captured(1));
        if (found == params.cend()) {
            *unknown << m.captured(0);
            out += m.captured(0);
        } else if (m.capturedLength(2) == 0) {
            out += *found;
        } else if (auto sum = addToNumber(*found, m.captured(2).toInt())) {
            out += *sum;
        } else {
            *unknown << m.captured(0);
            out += m.captured(0);
        }
        pos = m.capturedEnd();
    }
    out += QStringView(text).mid(pos);
    return out;
}

// The parameter tokens "<name>" left in the texts of v.
void collectTokens(const QJsonValue& v, QStringList* tokens)
{
    static const QRegularExpression token(QStringLiteral("<[A-Za-z_][A-Za-z0-9_]*(?:\\+\\d+|\\?)?>"));
    if (v.isString()) {
        const QString text = v.toString();
        if (!text.contains(QLatin1Char('<')))
            return;
        QRegularExpressionMatchIterator it = token.globalMatch(text);
        while (it.hasNext())
            *tokens << it.next().captured(0);
    } else if (v.isArray()) {
        for (const QJsonValue& item : v.toArray())
            collectTokens(item, tokens);
    } else if (v.isObject()) {
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it)
            collectTokens(it.value(), tokens);
    }
}

namespace {

// The name of an optional property's value "<name?>"; empty for any other value.
QString optionalName(const QJsonValue& v)
{
    if (!v.isString())
        return QString();
    static const QRegularExpression optional(QStringLiteral("^<([A-Za-z_][A-Za-z0-9_]*)\\?>$"));
    const QRegularExpressionMatch m = optional.match(v.toString());
    return m.hasMatch() ? m.captured(1) : QString();
}

// Substitutes in v where a text of it holds a token; true when v changed. An
// array or object without tokens is left shared, not copied.
bool substituteInPlace(QJsonValue& v, const LayoutParams& params, QStringList* unknown)
{
    if (v.isString()) {
        const QString text = v.toString();
        if (!text.contains(QLatin1Char('<')))
            return false;
        QString out = substitute(text, params, unknown);
        if (out == text)
            return false;
        v = std::move(out);
        return true;
    }
    if (v.isArray()) {
        QJsonArray a = v.toArray();
        bool changed = false;
        for (qsizetype i = 0; i < a.size(); ++i) {
            QJsonValue item = a.at(i);
            if (substituteInPlace(item, params, unknown)) {
                a.replace(i, item);
                changed = true;
            }
        }
        if (changed)
            v = a;
        return changed;
    }
    if (v.isObject()) {
        QJsonObject o = v.toObject();
        QStringList keys;
        QList<QJsonValue> values;
        QStringList removed;
        for (auto it = o.constBegin(); it != o.constEnd(); ++it) {
            QJsonValue item = it.value();
            const QString optional = optionalName(item);
            if (!optional.isEmpty()) {
                const auto found = params.constFind(optional);
                if (found == params.cend())
                    continue; // for parameters given later
                if (found->isEmpty()) {
                    removed << it.key();
                } else {
                    keys << it.key();
                    values << QJsonValue(*found);
                }
            } else if (substituteInPlace(item, params, unknown)) {
                keys << it.key();
                values << item;
            }
        }
        for (qsizetype i = 0; i < keys.size(); ++i)
            o.insert(keys.at(i), values.at(i));
        for (const QString& key : removed)
            o.remove(key);
        const bool changed = !keys.isEmpty() || !removed.isEmpty();
        if (changed)
            v = o;
        return changed;
    }
    return false;
}

} // namespace

QJsonValue substituteValue(const QJsonValue& v, const LayoutParams& params, QStringList* unknown)
{
    QJsonValue out = v;
    substituteInPlace(out, params, unknown);
    return out;
}

void removeOptional(QJsonObject* o)
{
    QStringList removed;
    for (auto it = o->constBegin(); it != o->constEnd(); ++it) {
        if (!optionalName(it.value()).isEmpty())
            removed << it.key();
    }
    for (const QString& key : removed)
        o->remove(key);
}

} // namespace q3::LayoutTemplate
