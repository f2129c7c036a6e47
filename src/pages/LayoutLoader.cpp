#include "pages/LayoutLoader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <optional>

// The layouts live in a static library: their resource is registered by hand.
static void initPagesResource()
{
    Q_INIT_RESOURCE(pages);
}

namespace q3 {

namespace {

using Params = QHash<QString, QString>;

// Row placement defaults, twips.
struct Grid {
    int left = 240;
    int top = 240;
    int rowHeight = 360;
    int gap = 60;
    QHash<QString, int> widths; // default width by kind key
};

constexpr int FieldHeight = 300;
constexpr int LabelHeight = 240;
constexpr int ImageSize = 1500;
constexpr int RuleSpace = 120;

const QSet<QString>& pageKeys()
{
    static const QSet<QString> keys{QStringLiteral("page"), QStringLiteral("params"), QStringLiteral("size"),
        QStringLiteral("tag"), QStringLiteral("keyPreview"), QStringLiteral("expect"), QStringLiteral("grid"),
        QStringLiteral("columns"), QStringLiteral("controls"), QStringLiteral("note"), QStringLiteral("tips"),
        QStringLiteral("labelTab"), QStringLiteral("copy"), QStringLiteral("members")};
    return keys;
}

const QSet<QString>& controlKeys()
{
    static const QSet<QString> keys{QStringLiteral("name"), QStringLiteral("caption"), QStringLiteral("tab"),
        QStringLiteral("enabled"), QStringLiteral("visible"), QStringLiteral("tag"), QStringLiteral("member"),
        QStringLiteral("format"), QStringLiteral("len"), QStringLiteral("right"), QStringLiteral("readonly"),
        QStringLiteral("tip"), QStringLiteral("color"), QStringLiteral("at"), QStringLiteral("x"), QStringLiteral("w"),
        QStringLiteral("h"), QStringLiteral("if"), QStringLiteral("gap"), QStringLiteral("elsewhere"),
        QStringLiteral("tips")};
    return keys;
}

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
bool expandParams(const QJsonValue& value, std::vector<Params>* out, QString* error)
{
    out->assign(1, Params());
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
        std::vector<Params> next;
        for (const Params& base : *out) {
            for (qsizetype i = 0; i < length; ++i) {
                Params p = base;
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
bool familySets(const QJsonObject& family, std::vector<Params>* sets, QString* error)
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
        sets->assign(1, Params());
        return true;
    }
    return expandParams(groups, sets, error);
}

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

QString substitute(const QString& text, const Params& params, QStringList* unknown)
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
    static const QRegularExpression token(QStringLiteral("<[A-Za-z_][A-Za-z0-9_]*(?:\\+\\d+)?>"));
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

QJsonValue substituteValue(const QJsonValue& v, const Params& params, QStringList* unknown)
{
    if (v.isString())
        return substitute(v.toString(), params, unknown);
    if (v.isArray()) {
        QJsonArray out;
        for (const QJsonValue& item : v.toArray())
            out.append(substituteValue(item, params, unknown));
        return out;
    }
    if (v.isObject()) {
        const QJsonObject o = v.toObject();
        QJsonObject out;
        for (auto it = o.begin(); it != o.end(); ++it)
            out.insert(it.key(), substituteValue(it.value(), params, unknown));
        return out;
    }
    return v;
}

// Reads numbers, flags and texts that may have come from parameters as texts.
class Reader {
public:
    explicit Reader(QStringList* errors)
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

int defaultHeight(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Label:
        return LabelHeight;
    case ControlKind::Image:
        return ImageSize;
    case ControlKind::Line:
        return 0;
    default:
        return FieldHeight;
    }
}

int defaultWidth(const ControlLayout& c, const Grid& grid)
{
    const auto preset = grid.widths.constFind(kindKey(c.kind));
    if (preset != grid.widths.cend())
        return *preset;
    // 100 twips a character, less the gap between two fields: two fields of
    // length 30 side by side end where one of length 60 ends.
    const int chars = c.maxLength > 0 ? std::max(c.maxLength * 100 - 60, 420) : 1800;
    switch (c.kind) {
    case ControlKind::TextBox:
        return chars;
    case ControlKind::ComboBox:
        return chars + 300;
    case ControlKind::CheckBox:
    case ControlKind::OptionButton:
        return LayoutLoader::textWidth(c.caption) + 390;
    case ControlKind::CommandButton:
        return std::max(LayoutLoader::textWidth(c.caption) + 360, 600);
    case ControlKind::Label:
        return LayoutLoader::textWidth(c.caption) + 30;
    case ControlKind::Image:
        return ImageSize;
    case ControlKind::Line:
        return 0;
    }
    return 0;
}

// Lays out one page object whose parameters have been substituted.
class PageBuilder {
public:
    PageBuilder(const QJsonObject& o, QStringList* errors, const LayoutBlocks* blocks, const HelpLines* helpLines)
        : o_(o)
        , errors_(errors)
        , read_(errors)
        , blocks_(blocks)
        , helpLines_(helpLines)
    {
    }

    bool build(PageLayout* page)
    {
        for (auto it = o_.begin(); it != o_.end(); ++it) {
            if (!pageKeys().contains(it.key()))
                read_.fail(QStringLiteral("unknown page property \"%1\"").arg(it.key()));
        }
        page->name = o_.value(QLatin1String("page")).toString();
        if (page->name.isEmpty())
            read_.fail(QStringLiteral("the page has no name"));
        const QJsonArray size = o_.value(QLatin1String("size")).toArray();
        if (size.size() != 2) {
            read_.fail(QStringLiteral("size must be [width, height]"));
        } else {
            page->width = read_.toInt(size.at(0), QStringLiteral("width")).value_or(0);
            page->height = read_.toInt(size.at(1), QStringLiteral("height")).value_or(0);
        }
        page->tag = o_.value(QLatin1String("tag")).toString();
        if (o_.contains(QLatin1String("keyPreview")))
            page->keyPreview = read_.toFlag(o_.value(QLatin1String("keyPreview")));
        const QJsonObject expect = o_.value(QLatin1String("expect")).toObject();
        for (auto it = expect.begin(); it != expect.end(); ++it) {
            ControlKind kind;
            if (!kindFromKey(it.key(), &kind))
                read_.fail(QStringLiteral("expect: unknown kind \"%1\"").arg(it.key()));
            else if (auto n = read_.toInt(it.value(), QStringLiteral("expect.") + it.key()))
                page->expected.insert(it.key(), *n);
        }
        readGrid();
        if (o_.contains(QLatin1String("copy")))
            readCopyMode(o_.value(QLatin1String("copy")), QStringLiteral("copy"));
        pageWidth_ = page->width;
        y_ = grid_.top;
        const QJsonArray controls = o_.value(QLatin1String("controls")).toArray();
        int index = 0;
        for (const QJsonValue& v : controls) {
            ++index;
            if (!v.isObject()) {
                read_.fail(QStringLiteral("control %1 is no object").arg(index));
                continue;
            }
            readControl(v.toObject(), index, page);
        }
        std::optional<int> labelTab;
        if (o_.contains(QLatin1String("labelTab")))
            labelTab = read_.toInt(o_.value(QLatin1String("labelTab")), QStringLiteral("labelTab"));
        assignTabs(page, labelTab);
        // A page without help lines: none of its controls shows one.
        if (o_.contains(QLatin1String("tips")) && !read_.toFlag(o_.value(QLatin1String("tips")))) {
            for (ControlLayout& c : page->controls)
                c.toolTipText.clear();
        }
        return true;
    }

private:
    void readGrid()
    {
        const QJsonObject g = o_.value(QLatin1String("grid")).toObject();
        const auto intOf = [&](const char* key, int* target) {
            if (g.contains(QLatin1String(key))) {
                if (auto n = read_.toInt(g.value(QLatin1String(key)), QStringLiteral("grid.") + QLatin1String(key)))
                    *target = *n;
            }
        };
        intOf("left", &grid_.left);
        intOf("top", &grid_.top);
        intOf("rowHeight", &grid_.rowHeight);
        intOf("gap", &grid_.gap);
        const QJsonObject widths = g.value(QLatin1String("widths")).toObject();
        for (auto it = widths.begin(); it != widths.end(); ++it) {
            if (auto n = read_.toInt(it.value(), QStringLiteral("grid.widths.") + it.key()))
                grid_.widths.insert(it.key(), *n);
        }
        const QJsonObject columns = o_.value(QLatin1String("columns")).toObject();
        for (auto it = columns.begin(); it != columns.end(); ++it) {
            if (auto n = read_.toInt(it.value(), QStringLiteral("columns.") + it.key()))
                columns_.insert(it.key(), *n);
        }
    }

    std::optional<int> columnOf(const QJsonValue& v)
    {
        if (v.isString()) {
            const auto it = columns_.constFind(v.toString());
            if (it != columns_.cend())
                return *it;
        }
        return read_.toInt(v, QStringLiteral("x (a number or a column name)"));
    }

    void finishRow()
    {
        if (rowOpen_)
            y_ += rowHeight_;
        rowOpen_ = false;
    }

    void openRow(const QJsonObject& marker)
    {
        finishRow();
        if (marker.contains(QLatin1String("gap")))
            y_ += read_.toInt(marker.value(QLatin1String("gap")), QStringLiteral("row gap")).value_or(0);
        rowHeight_ = grid_.rowHeight;
        if (marker.contains(QLatin1String("h")))
            rowHeight_ = read_.toInt(marker.value(QLatin1String("h")), QStringLiteral("row h")).value_or(rowHeight_);
        x_ = grid_.left;
        if (marker.contains(QLatin1String("x")))
            x_ = columnOf(marker.value(QLatin1String("x"))).value_or(x_);
        rowTop_ = y_;
        rowOpen_ = true;
    }

    // "copy": true or {"tip": help line} on a page or a use; false ends a copy.
    void readCopyMode(const QJsonValue& v, const QString& where)
    {
        if (v.isBool()) {
            copy_ = v.toBool();
            copyTip_.clear();
            return;
        }
        if (!v.isObject()) {
            read_.fail(where + QStringLiteral(" must be true, false or {\"tip\": …}"));
            return;
        }
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it) {
            if (it.key() != QLatin1String("tip"))
                read_.fail(QStringLiteral("%1: unknown property \"%2\"").arg(where, it.key()));
        }
        copy_ = true;
        copyTip_ = o.value(QLatin1String("tip")).toString();
    }

    // A plain line read as a copy of a field entered elsewhere: a text or combo
    // box becomes a read-only text box, a check box or option button a disabled
    // one; none keeps a Tag or choice table, and buttons are left out. Fields
    // show the copy's help line: a block's lines always, the copying page's own
    // lines unless they state one. The block's tab positions belong to the
    // page the fields are entered on. Last the line's own "copy" states what
    // differs in a copy (false: left out; null removes a property). False when
    // the line is left out.
    bool copyLine(QJsonObject& o, bool fromBlock)
    {
        const QJsonValue own = o.take(QLatin1String("copy"));
        if (own.isBool() && !own.toBool())
            return false;
        if (o.contains(QLatin1String("button")))
            return false;
        if (o.contains(QLatin1String("combo")))
            o.insert(QLatin1String("text"), o.take(QLatin1String("combo")));
        if (fromBlock)
            o.remove(QLatin1String("tab"));
        const bool text = o.contains(QLatin1String("text"));
        const bool field = text || o.contains(QLatin1String("check")) || o.contains(QLatin1String("option"));
        if (field) {
            for (const char* key : {"tag", "member", "enabled", "readonly"})
                o.remove(QLatin1String(key));
            o.insert(QLatin1String(text ? "readonly" : "enabled"), text);
            if (fromBlock || !o.contains(QLatin1String("tip")))
                o.insert(QLatin1String("tip"), copyTip_);
        } else if (fromBlock) {
            o.remove(QLatin1String("tip"));
        }
        if (own.isObject()) {
            const QJsonObject changes = own.toObject();
            for (auto it = changes.begin(); it != changes.end(); ++it) {
                if (it.value().isNull())
                    o.remove(it.key());
                else
                    o.insert(it.key(), it.value());
            }
        } else if (!own.isUndefined() && own.toString() != QLatin1String("only")) {
            read_.fail(QStringLiteral("copy on a line must be false, \"only\" or an object"));
        }
        return true;
    }

    static bool plainLine(const QJsonObject& o)
    {
        return !o.contains(QLatin1String("each")) && !o.contains(QLatin1String("use"));
    }

    void readControl(QJsonObject o, int index, PageLayout* page)
    {
        if (o.contains(QLatin1String("each"))) {
            readEach(o, index, page);
            return;
        }
        if (o.contains(QLatin1String("use"))) {
            readUse(o, index, page);
            return;
        }
        // A block's lines are made copies where the block is used.
        if (copy_ && useDepth_ == 0) {
            if (!copyLine(o, false))
                return;
        } else if (o.take(QLatin1String("copy")).toString() == QLatin1String("only")) {
            return; // a line of copies only
        }
        // Every parameter is replaced by now: what is left was never defined.
        QStringList tokens;
        collectTokens(o, &tokens);
        tokens.removeDuplicates();
        for (const QString& t : tokens)
            read_.fail(QStringLiteral("unknown parameter %1").arg(t));
        static const QStringList kindNames{QStringLiteral("text"), QStringLiteral("combo"), QStringLiteral("check"),
            QStringLiteral("option"), QStringLiteral("button"), QStringLiteral("label"), QStringLiteral("line"),
            QStringLiteral("image"), QStringLiteral("row")};
        QString key;
        for (const QString& k : kindNames) {
            if (o.contains(k)) {
                if (!key.isEmpty()) {
                    read_.fail(QStringLiteral("control %1 has two kinds (%2, %3)").arg(index).arg(key, k));
                    return;
                }
                key = k;
            }
        }
        if (key.isEmpty()) {
            read_.fail(QStringLiteral("control %1 has no kind").arg(index));
            return;
        }
        for (auto it = o.begin(); it != o.end(); ++it) {
            if (it.key() != key && !controlKeys().contains(it.key()))
                read_.fail(QStringLiteral("control %1: unknown property \"%2\"").arg(index).arg(it.key()));
        }
        if (o.contains(QLatin1String("if")) && !read_.toFlag(o.value(QLatin1String("if"))))
            return;
        if (key == QLatin1String("row")) {
            openRow(o);
            return;
        }

        ControlLayout c;
        kindFromKey(key, &c.kind);
        const QJsonValue head = o.value(key);
        if (c.kind == ControlKind::Label) {
            c.caption = head.toString();
            c.name = o.value(QLatin1String("name")).toString();
        } else if (c.kind == ControlKind::Line) {
            c.name = o.value(QLatin1String("name")).toString();
        } else {
            c.name = head.toString();
            c.caption = o.value(QLatin1String("caption")).toString();
        }
        if (c.name.isEmpty()) {
            const int n = ++unnamed_[c.kind];
            c.name = (c.kind == ControlKind::Label ? QStringLiteral("Label") : QStringLiteral("Line"))
                + QString::number(n);
            if (c.kind != ControlKind::Label && c.kind != ControlKind::Line)
                read_.fail(QStringLiteral("control %1 (%2) has no name").arg(index).arg(key));
        }
        if (o.contains(QLatin1String("tab")))
            c.tabIndex = read_.toInt(o.value(QLatin1String("tab")), c.name + QStringLiteral(" tab")).value_or(-1);
        else
            c.tabIndex = -2; // given later
        if (o.contains(QLatin1String("enabled")))
            c.enabled = read_.toFlag(o.value(QLatin1String("enabled")));
        if (o.contains(QLatin1String("visible")))
            c.visible = read_.toFlag(o.value(QLatin1String("visible")));
        if (o.contains(QLatin1String("readonly")) && read_.toFlag(o.value(QLatin1String("readonly")))) {
            c.readOnlyLook = true;
            c.enabled = false;
        }
        c.tag = o.value(QLatin1String("tag")).toString();
        c.dataMember = o.value(QLatin1String("member")).toString();
        if (o.contains(QLatin1String("format"))) {
            const QJsonValue f = o.value(QLatin1String("format"));
            if (f.isObject()) {
                c.dataFormat.type
                    = read_.toInt(f.toObject().value(QLatin1String("type")), c.name + " format type").value_or(-1);
                c.dataFormat.text = f.toObject().value(QLatin1String("text")).toString();
            } else if (f.toString() == QLatin1String("general")) {
                c.dataFormat.type = 0;
            } else {
                c.dataFormat = {1, f.toString()};
            }
        }
        if (o.contains(QLatin1String("len")))
            c.maxLength = read_.toInt(o.value(QLatin1String("len")), c.name + QStringLiteral(" len")).value_or(0);
        if (o.contains(QLatin1String("right")))
            c.alignment = read_.toFlag(o.value(QLatin1String("right"))) ? 1 : 0;
        if (o.contains(QLatin1String("tip")))
            c.toolTipText = o.value(QLatin1String("tip")).toString();
        else if (c.kind == ControlKind::CommandButton && helpLines_)
            c.toolTipText = helpLines_->value(c.caption);
        if (o.contains(QLatin1String("tips")) && !read_.toFlag(o.value(QLatin1String("tips"))))
            c.toolTipText.clear();
        if (o.contains(QLatin1String("color"))) {
            const QJsonValue col = o.value(QLatin1String("color"));
            c.foreColor = col.toString() == QLatin1String("red")
                ? 255
                : read_.toInt(col, c.name + QStringLiteral(" color")).value_or(-1);
        }
        c.fieldElsewhere = o.contains(QLatin1String("elsewhere")) && read_.toFlag(o.value(QLatin1String("elsewhere")));

        if (c.kind == ControlKind::Line)
            placeLine(c, head);
        else
            place(c, o);
        page->controls.push_back(std::move(c));
    }

    // {"each": {params}, "controls": [...]}: the controls once per parameter set.
    void readEach(const QJsonObject& o, int index, PageLayout* page)
    {
        for (auto it = o.begin(); it != o.end(); ++it) {
            if (it.key() != QLatin1String("each") && it.key() != QLatin1String("controls")
                && it.key() != QLatin1String("if"))
                read_.fail(QStringLiteral("control %1: unknown property \"%2\"").arg(index).arg(it.key()));
        }
        if (o.contains(QLatin1String("if")) && !read_.toFlag(o.value(QLatin1String("if"))))
            return;
        std::vector<Params> sets;
        QString error;
        if (!expandParams(o.value(QLatin1String("each")), &sets, &error)) {
            read_.fail(QStringLiteral("control %1: each: %2").arg(index).arg(error));
            return;
        }
        const QJsonArray inner = o.value(QLatin1String("controls")).toArray();
        for (const Params& params : sets) {
            QStringList ignored; // inner blocks may still hold their own
            for (const QJsonValue& v : inner) {
                QJsonObject c = substituteValue(v, params, &ignored).toObject();
                if (copy_ && useDepth_ > 0 && plainLine(c) && !copyLine(c, true))
                    continue;
                readControl(c, index, page);
            }
        }
    }

    // {"use": "block", "with": {params}, "preset": "name" or [names], "tabs": [...]}:
    // the controls of a named block of any layout file. Its parameters are the
    // block's defaults, then its presets named here, then "with"; a default may
    // be written in the others ("<t+2>"). "tabs" states the tab positions of the
    // block's fields and buttons in their order, where they are not sequential.
    void readUse(const QJsonObject& o, int index, PageLayout* page)
    {
        static const QSet<QString> keys{QStringLiteral("use"), QStringLiteral("with"), QStringLiteral("preset"),
            QStringLiteral("tabs"), QStringLiteral("if"), QStringLiteral("copy")};
        for (auto it = o.begin(); it != o.end(); ++it) {
            if (!keys.contains(it.key()))
                read_.fail(QStringLiteral("control %1: unknown property \"%2\"").arg(index).arg(it.key()));
        }
        if (o.contains(QLatin1String("if")) && !read_.toFlag(o.value(QLatin1String("if"))))
            return;
        const QString name = o.value(QLatin1String("use")).toString();
        const auto found = blocks_ ? blocks_->constFind(name) : LayoutBlocks::const_iterator();
        if (!blocks_ || found == blocks_->cend()) {
            read_.fail(QStringLiteral("control %1: no block \"%2\"").arg(index).arg(name));
            return;
        }
        if (useDepth_ >= 8) {
            read_.fail(QStringLiteral("control %1: blocks used within each other too deep (%2)").arg(index).arg(name));
            return;
        }
        const QJsonObject& block = *found;
        Params params;
        const auto merge = [&](const QJsonObject& values) {
            for (auto it = values.begin(); it != values.end(); ++it)
                params.insert(it.key(), jsonText(it.value()));
        };
        merge(block.value(QLatin1String("params")).toObject());
        const QJsonValue preset = o.value(QLatin1String("preset"));
        const QJsonArray presetNames = preset.isArray() ? preset.toArray()
            : preset.isUndefined()                      ? QJsonArray()
                                                        : QJsonArray{preset};
        const QJsonObject presets = block.value(QLatin1String("presets")).toObject();
        for (const QJsonValue& p : presetNames) {
            if (!presets.contains(p.toString()))
                read_.fail(
                    QStringLiteral("control %1: block %2 has no preset \"%3\"").arg(index).arg(name, p.toString()));
            merge(presets.value(p.toString()).toObject());
        }
        merge(o.value(QLatin1String("with")).toObject());
        const Params given = params;
        QStringList ignored; // left in the controls, reported there
        for (auto it = params.begin(); it != params.end(); ++it)
            it.value() = substitute(it.value(), given, &ignored);

        static const QStringList tabKinds{QStringLiteral("text"), QStringLiteral("combo"), QStringLiteral("check"),
            QStringLiteral("option"), QStringLiteral("button")};
        const bool wasCopy = copy_;
        const QString wasCopyTip = copyTip_;
        if (o.contains(QLatin1String("copy")))
            readCopyMode(o.value(QLatin1String("copy")), QStringLiteral("control %1: copy").arg(index));
        const bool tabbed = o.contains(QLatin1String("tabs"));
        const QJsonArray tabs = o.value(QLatin1String("tabs")).toArray();
        qsizetype next = 0;
        ++useDepth_;
        for (const QJsonValue& v : block.value(QLatin1String("controls")).toArray()) {
            QJsonObject c = substituteValue(v, params, &ignored).toObject();
            if (copy_ && plainLine(c) && !copyLine(c, true))
                continue;
            const bool kept = !c.contains(QLatin1String("if")) || read_.toFlag(c.value(QLatin1String("if")));
            if (tabbed && kept
                && std::any_of(tabKinds.cbegin(), tabKinds.cend(), [&](const QString& k) { return c.contains(k); })) {
                if (next < tabs.size())
                    c.insert(QLatin1String("tab"), tabs.at(next));
                ++next;
            }
            readControl(c, index, page);
        }
        --useDepth_;
        copy_ = wasCopy;
        copyTip_ = wasCopyTip;
        if (tabbed && next != tabs.size())
            read_.fail(QStringLiteral("control %1: block %2 has %3 fields and buttons, tabs gives %4")
                           .arg(index)
                           .arg(name)
                           .arg(next)
                           .arg(tabs.size()));
    }

    void placeLine(ControlLayout& c, const QJsonValue& head)
    {
        if (head.isArray()) {
            const QJsonArray a = head.toArray();
            if (a.size() != 4) {
                read_.fail(c.name + QStringLiteral(": a line needs [x1, y1, x2, y2]"));
                return;
            }
            int v[4] = {};
            for (int i = 0; i < 4; ++i)
                v[i] = read_.toInt(a.at(i), c.name + QStringLiteral(" end point")).value_or(0);
            c.line = QLine(v[0], v[1], v[2], v[3]);
        } else {
            // A ruling between rows, across the page.
            finishRow();
            const int y = y_ + RuleSpace / 2;
            c.line = QLine(0, y, pageWidth_ - 60, y);
            y_ += RuleSpace;
        }
        c.geometry = QRect(QPoint(std::min(c.line.x1(), c.line.x2()), std::min(c.line.y1(), c.line.y2())),
            QPoint(std::max(c.line.x1(), c.line.x2()), std::max(c.line.y1(), c.line.y2())));
    }

    void place(ControlLayout& c, const QJsonObject& o)
    {
        if (o.contains(QLatin1String("at"))) {
            const QJsonArray a = o.value(QLatin1String("at")).toArray();
            if (a.size() < 3 || a.size() > 4) {
                read_.fail(c.name + QStringLiteral(": at must be [left, top, width] or [left, top, width, height]"));
                return;
            }
            const int left = read_.toInt(a.at(0), c.name + QStringLiteral(" left")).value_or(0);
            const int top = read_.toInt(a.at(1), c.name + QStringLiteral(" top")).value_or(0);
            const int width = read_.toInt(a.at(2), c.name + QStringLiteral(" width")).value_or(0);
            const int height = a.size() == 4 ? read_.toInt(a.at(3), c.name + QStringLiteral(" height")).value_or(0)
                                             : defaultHeight(c.kind);
            c.geometry = QRect(left, top, width, height);
            return;
        }
        if (!rowOpen_)
            openRow(QJsonObject());
        int left = x_;
        if (o.contains(QLatin1String("x")))
            left = columnOf(o.value(QLatin1String("x"))).value_or(left);
        int width = defaultWidth(c, grid_);
        if (o.contains(QLatin1String("w")))
            width = read_.toInt(o.value(QLatin1String("w")), c.name + QStringLiteral(" w")).value_or(width);
        int height = defaultHeight(c.kind);
        if (o.contains(QLatin1String("h")))
            height = read_.toInt(o.value(QLatin1String("h")), c.name + QStringLiteral(" h")).value_or(height);
        // Keep inside the page: a field wider than the room left ends at the margin.
        width = std::max(15, std::min(width, pageWidth_ - grid_.left - left));
        const int top = rowTop_ + std::max(0, (rowHeight_ - height) / 2);
        if (height > rowHeight_)
            rowHeight_ = height;
        c.geometry = QRect(left, top, width, height);
        x_ = left + width + grid_.gap;
    }

    // Fields and buttons without a tab position follow the previous one; labels
    // without one take the positions after every other control, or from
    // labelTab on when the page names it (fields placed after the labels).
    static void assignTabs(PageLayout* page, std::optional<int> labelTab)
    {
        int next = 0;
        int highest = -1;
        for (ControlLayout& c : page->controls) {
            if (c.kind == ControlKind::Line || c.kind == ControlKind::Image) {
                if (c.tabIndex == -2)
                    c.tabIndex = -1;
                continue;
            }
            if (c.kind == ControlKind::Label)
                continue;
            if (c.tabIndex == -2)
                c.tabIndex = next;
            next = c.tabIndex + 1;
            highest = std::max(highest, c.tabIndex);
        }
        for (const ControlLayout& c : page->controls) {
            if (c.kind == ControlKind::Label && c.tabIndex >= 0)
                highest = std::max(highest, c.tabIndex);
        }
        int label = labelTab.value_or(highest + 1);
        for (ControlLayout& c : page->controls) {
            if (c.kind == ControlKind::Label && c.tabIndex == -2)
                c.tabIndex = label++;
        }
    }

    QJsonObject o_;
    QStringList* errors_;
    Reader read_;
    Grid grid_;
    QHash<QString, int> columns_;
    QHash<ControlKind, int> unnamed_;
    const LayoutBlocks* blocks_ = nullptr;
    const HelpLines* helpLines_ = nullptr;
    int useDepth_ = 0;
    bool copy_ = false; // lines are read as read-only copies
    QString copyTip_; // the copies' help line
    int pageWidth_ = 0;
    int y_ = 0;
    int x_ = 0;
    int rowTop_ = 0;
    int rowHeight_ = 0;
    bool rowOpen_ = false;
};

} // namespace

namespace LayoutLoader {

int textWidth(const QString& text)
{
    int w = 0;
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u >= 0xFF61 && u <= 0xFF9F)
            w += 90;
        else if (u < 0x1100)
            w += 100;
        else
            w += 180;
    }
    return w;
}

namespace {

std::optional<QJsonObject> readDocument(const QByteArray& json, const QString& source, QStringList* errors)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (doc.isNull()) {
        // Report the line, not the byte offset, of the fault.
        const int line = int(json.left(parseError.offset).count('\n')) + 1;
        *errors << QStringLiteral("%1:%2: %3").arg(source).arg(line).arg(parseError.errorString());
        return std::nullopt;
    }
    return doc.object();
}

} // namespace

bool collectBlocks(const QByteArray& json, const QString& source, LayoutBlocks* blocks, QStringList* errors)
{
    const std::optional<QJsonObject> doc = readDocument(json, source, errors);
    if (!doc)
        return false;
    bool ok = true;
    const QJsonObject own = doc->value(QLatin1String("blocks")).toObject();
    for (auto it = own.begin(); it != own.end(); ++it) {
        if (blocks->contains(it.key())) {
            *errors << QStringLiteral("%1: block %2 defined twice").arg(source, it.key());
            ok = false;
        }
        blocks->insert(it.key(), it.value().toObject());
    }
    return ok;
}

bool collectHelpLines(const QByteArray& json, const QString& source, HelpLines* lines, QStringList* errors)
{
    const std::optional<QJsonObject> doc = readDocument(json, source, errors);
    if (!doc)
        return false;
    bool ok = true;
    const QJsonObject table = doc->value(QLatin1String("helpLines")).toObject();
    for (auto it = table.begin(); it != table.end(); ++it) {
        if (it.key() == QLatin1String("note"))
            continue;
        if (it.key() != QLatin1String("button")) {
            *errors << QStringLiteral("%1: helpLines: unknown table \"%2\"").arg(source, it.key());
            ok = false;
            continue;
        }
        const QJsonObject byCaption = it.value().toObject();
        for (auto line = byCaption.begin(); line != byCaption.end(); ++line) {
            if (lines->contains(line.key())) {
                *errors << QStringLiteral("%1: help line of %2 defined twice").arg(source, line.key());
                ok = false;
            }
            lines->insert(line.key(), line.value().toString());
        }
    }
    return ok;
}

bool pageNames(const QByteArray& json, const QString& source, QStringList* names, QStringList* errors)
{
    const std::optional<QJsonObject> doc = readDocument(json, source, errors);
    if (!doc)
        return false;
    bool ok = true;
    for (const QJsonValue& v : doc->value(QLatin1String("pages")).toArray()) {
        const QJsonObject family = v.toObject();
        const QString familyName = family.value(QLatin1String("page")).toString();
        std::vector<Params> sets;
        QString error;
        if (!familySets(family, &sets, &error)) {
            *errors << QStringLiteral("%1: %2: %3").arg(source, familyName, error);
            ok = false;
            continue;
        }
        for (const Params& params : sets) {
            QStringList unknown;
            *names << (params.isEmpty() ? familyName : substitute(familyName, params, &unknown));
        }
    }
    return ok;
}

bool parse(const QByteArray& json, const QString& source, std::vector<PageLayout>* pages, QStringList* errors,
    const LayoutBlocks* shared, const HelpLines* sharedHelpLines)
{
    const std::optional<QJsonObject> doc = readDocument(json, source, errors);
    if (!doc)
        return false;
    // The file's own blocks and help lines beside those of the other files.
    LayoutBlocks blocks = shared ? *shared : LayoutBlocks();
    const QJsonObject fileBlocks = doc->value(QLatin1String("blocks")).toObject();
    for (auto it = fileBlocks.begin(); it != fileBlocks.end(); ++it)
        blocks.insert(it.key(), it.value().toObject());
    HelpLines helpLines = sharedHelpLines ? *sharedHelpLines : HelpLines();
    if (doc->contains(QLatin1String("helpLines")) && !sharedHelpLines
        && !collectHelpLines(json, source, &helpLines, errors))
        return false;
    const QJsonArray list = doc->value(QLatin1String("pages")).toArray();
    if (list.isEmpty()) {
        if ((!fileBlocks.isEmpty() || doc->contains(QLatin1String("helpLines"))) && !doc->contains(QLatin1String("pages")))
            return true; // a file of blocks or help lines only
        *errors << QStringLiteral("%1: no \"pages\" list").arg(source);
        return false;
    }
    bool ok = true;
    for (const QJsonValue& v : list) {
        const QJsonObject family = v.toObject();
        std::vector<Params> sets;
        QString error;
        const QString familyName = family.value(QLatin1String("page")).toString();
        if (!familySets(family, &sets, &error)) {
            *errors << QStringLiteral("%1: %2: %3").arg(source, familyName, error);
            ok = false;
            continue;
        }
        QJsonObject body = family;
        body.remove(QLatin1String("params"));
        body.remove(QLatin1String("members"));
        for (const Params& params : sets) {
            QStringList unknown;
            const QJsonObject page = params.isEmpty() ? body : substituteValue(body, params, &unknown).toObject();
            // Tokens left in the controls may belong to their own "each" blocks
            // and are checked there; those of the page's own properties are errors.
            unknown.clear();
            QJsonObject own = page;
            own.remove(QLatin1String("controls"));
            collectTokens(own, &unknown);
            QStringList pageErrors;
            unknown.removeDuplicates();
            for (const QString& u : unknown)
                pageErrors << QStringLiteral("unknown parameter %1").arg(u);
            PageLayout layout;
            PageBuilder(page, &pageErrors, &blocks, &helpLines).build(&layout);
            layout.source = source;
            if (!pageErrors.isEmpty()) {
                for (const QString& e : pageErrors)
                    *errors << QStringLiteral("%1: %2: %3").arg(source, layout.name, e);
                ok = false;
                continue;
            }
            pages->push_back(std::move(layout));
        }
    }
    return ok;
}

} // namespace LayoutLoader

PageLayouts::PageLayouts()
{
    initPagesResource();
    QDir dir(QStringLiteral(":/pages"));
    const QStringList files = dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    // Blocks first: a page may use the blocks of any file. Then which file
    // holds which page, without building any.
    for (const QString& file : files) {
        QFile f(dir.filePath(file));
        if (!f.open(QIODevice::ReadOnly)) {
            errors_ << QStringLiteral("%1: %2").arg(file, f.errorString());
            continue;
        }
        const QByteArray json = f.readAll();
        if (json.contains("\"blocks\""))
            LayoutLoader::collectBlocks(json, file, &blocks_, &errors_);
        if (json.contains("\"helpLines\""))
            LayoutLoader::collectHelpLines(json, file, &helpLines_, &errors_);
        QStringList names;
        LayoutLoader::pageNames(json, file, &names, &errors_);
        const qsizetype n = qsizetype(files_.size());
        files_.push_back({dir.filePath(file), false});
        for (const QString& name : names)
            fileOfPage_.insert(name, n);
    }
}

PageLayouts& PageLayouts::instance()
{
    static PageLayouts layouts;
    return layouts;
}

void PageLayouts::loadCompiledFile(qsizetype file) const
{
    CompiledFile& f = files_[size_t(file)];
    if (f.loaded)
        return;
    f.loaded = true;
    // Loading adds to the look-up tables only; the set of pages stays what it was.
    const_cast<PageLayouts*>(this)->loadFile(f.path, &errors_);
}

void PageLayouts::loadAll() const
{
    for (qsizetype i = 0; i < qsizetype(files_.size()); ++i)
        loadCompiledFile(i);
}

const PageLayout* PageLayouts::findLoaded(const QString& name) const
{
    const auto it = index_.constFind(name);
    return it == index_.cend() ? nullptr : &layouts_[*it];
}

const PageLayout* PageLayouts::find(const QString& name) const
{
    if (const PageLayout* known = findLoaded(name))
        return known;
    const auto file = fileOfPage_.constFind(name);
    if (file == fileOfPage_.cend())
        return nullptr;
    loadCompiledFile(*file);
    return findLoaded(name);
}

QStringList PageLayouts::names() const
{
    loadAll();
    QStringList out;
    out.reserve(qsizetype(layouts_.size()));
    for (const PageLayout& l : layouts_)
        out << l.name;
    return out;
}

const std::deque<PageLayout>& PageLayouts::layouts() const
{
    loadAll();
    return layouts_;
}

const QStringList& PageLayouts::errors() const
{
    loadAll();
    return errors_;
}

void PageLayouts::add(PageLayout layout)
{
    const auto it = index_.constFind(layout.name);
    if (it != index_.cend()) {
        layouts_[*it] = std::move(layout);
        return;
    }
    index_.insert(layout.name, layouts_.size());
    layouts_.push_back(std::move(layout));
}

bool PageLayouts::loadFile(const QString& path, QStringList* errors)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *errors << QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    return loadData(file.readAll(), QFileInfo(path).fileName(), errors);
}

bool PageLayouts::loadData(const QByteArray& json, const QString& source, QStringList* errors)
{
    std::vector<PageLayout> pages;
    const bool ok = LayoutLoader::parse(json, source, &pages, errors, &blocks_, &helpLines_);
    for (PageLayout& p : pages) {
        if (const PageLayout* known = findLoaded(p.name))
            *errors << QStringLiteral("%1: %2: page defined twice (also in %3)").arg(source, p.name, known->source);
        add(std::move(p));
    }
    return ok;
}

} // namespace q3
