#pragma once

#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace q3 {

// Parameters of the layout files (data/pages/README.md): families, repeated
// rows and blocks are written once with "<name>" tokens and expanded here.
using LayoutParams = QHash<QString, QString>;

namespace LayoutTemplate {

// "003..022" gives 003, 004, … 022 and "001..100:9" gives 001, 010, … 100
// (as wide as the first bound); any other text is no range.
std::optional<QStringList> expandRange(const QString& text);
// A parameter value as text: numbers as whole numbers, true as "1", false as "".
QString jsonText(const QJsonValue& v);
// The parameter sets of groups of lists (one group or a list of them): the
// lists of a group side by side, the groups combined, the first outermost.
bool expandParams(const QJsonValue& value, std::vector<LayoutParams>* out, QString* error);
// The parameter sets of a family object: its "members", then its "params".
bool familySets(const QJsonObject& family, std::vector<LayoutParams>* sets, QString* error);
// text with every "<name>" and "<name+k>" replaced; tokens without a value are
// kept and added to *unknown.
QString substitute(const QString& text, const LayoutParams& params, QStringList* unknown);
// Every text of v substituted. A property whose whole value is "<name?>" is
// optional: it takes the value of name, or is removed where name is empty;
// where name has no value here it is kept for parameters given later.
QJsonValue substituteValue(const QJsonValue& v, const LayoutParams& params, QStringList* unknown);
// Removes the optional properties of o that no parameter has given.
void removeOptional(QJsonObject* o);
// The tokens "<name>" (and "<name?>") left in the texts of v.
void collectTokens(const QJsonValue& v, QStringList* tokens);

} // namespace LayoutTemplate

// Reads numbers, flags and texts that may have come from parameters as texts.
class ValueReader {
public:
    explicit ValueReader(QStringList* errors)
        : errors_(errors)
    {
    }

    std::optional<int> toInt(const QJsonValue& v, const QString& what)
    {
        if (v.isDouble())
            return v.toInt();
        bool ok = false;
        const int n = v.toString().toInt(&ok);
        if (v.isString() && ok)
            return n;
        fail(QStringLiteral("%1 must be a whole number").arg(what));
        return std::nullopt;
    }

    bool toFlag(const QJsonValue& v)
    {
        if (v.isBool())
            return v.toBool();
        if (v.isDouble())
            return v.toInt() != 0;
        const QString t = v.toString();
        return !t.isEmpty() && t != QLatin1String("0") && t != QLatin1String("false");
    }

    void fail(const QString& message) { *errors_ << message; }

private:
    QStringList* errors_;
};

} // namespace q3
