#include "pages/LayoutLoader.h"

#include "pages/LayoutTemplate.h"
#include "pages/RowPlacement.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>
#include <optional>
#include <utility>

namespace q3 {

namespace {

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
        QStringLiteral("tips"), QStringLiteral("screenOnly")};
    return keys;
}

// Lays out one page object whose parameters have been substituted.
class PageBuilder {
public:
    PageBuilder(const QJsonObject& o, QStringList* errors, const LayoutBlocks* blocks, const HelpLines* helpLines)
        : o_(o)
        , read_(errors)
        , rows_(&read_)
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
        rows_.readPage(o_, page->width);
        if (o_.contains(QLatin1String("copy")))
            readCopyMode(o_.value(QLatin1String("copy")), QStringLiteral("copy"));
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
        return !o.contains(QLatin1String("controls")) && !o.contains(QLatin1String("use"));
    }

    static bool fieldLine(const QJsonObject& o)
    {
        return o.contains(QLatin1String("text")) || o.contains(QLatin1String("combo"))
            || o.contains(QLatin1String("check")) || o.contains(QLatin1String("option"));
    }

    void readControl(QJsonObject o, int index, PageLayout* page)
    {
        if (o.contains(QLatin1String("controls"))) {
            readGroup(o, index, page);
            return;
        }
        if (o.contains(QLatin1String("use"))) {
            readUse(o, index, page);
            return;
        }
        // A field without a help line takes its group's.
        if (groupTip_ && fieldLine(o) && !o.contains(QLatin1String("tip")))
            o.insert(QLatin1String("tip"), *groupTip_);
        // A block's lines are made copies where the block is used.
        if (copy_ && useDepth_ == 0) {
            if (!copyLine(o, false))
                return;
        } else if (o.take(QLatin1String("copy")).toString() == QLatin1String("only")) {
            return; // a line of copies only
        }
        // Every parameter is replaced by now: what is left was never defined,
        // and an optional property without a value is left out.
        LayoutTemplate::removeOptional(&o);
        QStringList tokens;
        LayoutTemplate::collectTokens(o, &tokens);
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
            rows_.openRow(o);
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
        c.screenOnly = o.contains(QLatin1String("screenOnly")) && read_.toFlag(o.value(QLatin1String("screenOnly")));

        if (c.kind == ControlKind::Line)
            rows_.placeLine(c, head);
        else
            rows_.place(c, o);
        page->controls.push_back(std::move(c));
    }

    // {"controls": [...]}, a group of lines: with "each": {params} the lines
    // once per parameter set; with "tip" the help line of its fields that
    // state none.
    void readGroup(const QJsonObject& o, int index, PageLayout* page)
    {
        static const QSet<QString> keys{
            QStringLiteral("controls"), QStringLiteral("each"), QStringLiteral("tip"), QStringLiteral("if")};
        for (auto it = o.begin(); it != o.end(); ++it) {
            if (!keys.contains(it.key()))
                read_.fail(QStringLiteral("control %1: unknown property \"%2\"").arg(index).arg(it.key()));
        }
        if (o.contains(QLatin1String("if")) && !read_.toFlag(o.value(QLatin1String("if"))))
            return;
        std::vector<LayoutParams> sets(1);
        QString error;
        if (o.contains(QLatin1String("each"))
            && !LayoutTemplate::expandParams(o.value(QLatin1String("each")), &sets, &error)) {
            read_.fail(QStringLiteral("control %1: each: %2").arg(index).arg(error));
            return;
        }
        const std::optional<QString> outerTip = groupTip_;
        const QJsonArray inner = o.value(QLatin1String("controls")).toArray();
        for (const LayoutParams& params : sets) {
            QStringList ignored; // inner blocks may still hold their own
            if (o.contains(QLatin1String("tip")))
                groupTip_ = LayoutTemplate::substitute(o.value(QLatin1String("tip")).toString(), params, &ignored);
            for (const QJsonValue& v : inner) {
                QJsonObject c = LayoutTemplate::substituteValue(v, params, &ignored).toObject();
                if (copy_ && useDepth_ > 0 && plainLine(c) && !copyLine(c, true))
                    continue;
                readControl(c, index, page);
            }
        }
        groupTip_ = outerTip;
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
        LayoutParams params;
        const auto merge = [&](const QJsonObject& values) {
            for (auto it = values.begin(); it != values.end(); ++it)
                params.insert(it.key(), LayoutTemplate::jsonText(it.value()));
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
        const LayoutParams given = params;
        QStringList ignored; // left in the controls, reported there
        for (auto it = params.begin(); it != params.end(); ++it)
            it.value() = LayoutTemplate::substitute(it.value(), given, &ignored);

        static const QStringList tabKinds{QStringLiteral("text"), QStringLiteral("combo"), QStringLiteral("check"),
            QStringLiteral("option"), QStringLiteral("button")};
        const bool wasCopy = copy_;
        const QString wasCopyTip = copyTip_;
        if (o.contains(QLatin1String("copy")))
            readCopyMode(o.value(QLatin1String("copy")), QStringLiteral("control %1: copy").arg(index));
        const bool tabbed = o.contains(QLatin1String("tabs"));
        const QJsonArray tabs = o.value(QLatin1String("tabs")).toArray();
        qsizetype next = 0;
        // The block's fields keep their own help lines, not those of a group around the use.
        const std::optional<QString> outerTip = std::exchange(groupTip_, std::nullopt);
        ++useDepth_;
        for (const QJsonValue& v : block.value(QLatin1String("controls")).toArray()) {
            QJsonObject c = LayoutTemplate::substituteValue(v, params, &ignored).toObject();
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
        groupTip_ = outerTip;
        copy_ = wasCopy;
        copyTip_ = wasCopyTip;
        if (tabbed && next != tabs.size())
            read_.fail(QStringLiteral("control %1: block %2 has %3 fields and buttons, tabs gives %4")
                           .arg(index)
                           .arg(name)
                           .arg(next)
                           .arg(tabs.size()));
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
    ValueReader read_;
    RowPlacement rows_;
    QHash<ControlKind, int> unnamed_;
    const LayoutBlocks* blocks_ = nullptr;
    const HelpLines* helpLines_ = nullptr;
    int useDepth_ = 0;
    std::optional<QString> groupTip_; // the help line of the group being read
    bool copy_ = false; // lines are read as read-only copies
    QString copyTip_; // the copies' help line
};

} // namespace

namespace LayoutLoader {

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

bool addBlocks(const QJsonObject& doc, const QString& source, LayoutBlocks* blocks, QStringList* errors)
{
    bool ok = true;
    const QJsonObject own = doc.value(QLatin1String("blocks")).toObject();
    for (auto it = own.begin(); it != own.end(); ++it) {
        if (blocks->contains(it.key())) {
            *errors << QStringLiteral("%1: block %2 defined twice").arg(source, it.key());
            ok = false;
        }
        blocks->insert(it.key(), it.value().toObject());
    }
    return ok;
}

bool collectBlocks(const QByteArray& json, const QString& source, LayoutBlocks* blocks, QStringList* errors)
{
    const std::optional<QJsonObject> doc = readDocument(json, source, errors);
    return doc && addBlocks(*doc, source, blocks, errors);
}

bool addHelpLines(const QJsonObject& doc, const QString& source, HelpLines* lines, QStringList* errors)
{
    bool ok = true;
    const QJsonObject table = doc.value(QLatin1String("helpLines")).toObject();
    for (auto it = table.begin(); it != table.end(); ++it) {
        if (it.key() == QLatin1String("note") || it.key() == QLatin1String("aliases"))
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
    // A caption that shows the line of another: the text is written once.
    const QJsonObject aliases = table.value(QLatin1String("aliases")).toObject();
    for (auto it = aliases.begin(); it != aliases.end(); ++it) {
        const QString target = it.value().toString();
        if (lines->contains(it.key())) {
            *errors << QStringLiteral("%1: help line of %2 defined twice").arg(source, it.key());
            ok = false;
        } else if (!lines->contains(target)) {
            *errors << QStringLiteral("%1: help line of %2: no caption %3").arg(source, it.key(), target);
            ok = false;
        } else {
            const QString line = lines->value(target);
            lines->insert(it.key(), line);
        }
    }
    return ok;
}

bool members(const QJsonObject& doc, const QString& source, std::vector<FamilyMember>* out, QStringList* errors)
{
    bool ok = true;
    const QJsonArray families = doc.value(QLatin1String("pages")).toArray();
    for (qsizetype f = 0; f < families.size(); ++f) {
        const QJsonObject family = families.at(f).toObject();
        const QString familyName = family.value(QLatin1String("page")).toString();
        std::vector<LayoutParams> sets;
        QString error;
        if (!LayoutTemplate::familySets(family, &sets, &error)) {
            *errors << QStringLiteral("%1: %2: %3").arg(source, familyName, error);
            ok = false;
            continue;
        }
        for (LayoutParams& params : sets) {
            QStringList unknown;
            const QString name = params.isEmpty() ? familyName : LayoutTemplate::substitute(familyName, params, &unknown);
            out->push_back({name, f, std::move(params)});
        }
    }
    return ok;
}

bool pageNames(const QByteArray& json, const QString& source, QStringList* names, QStringList* errors)
{
    const std::optional<QJsonObject> doc = readDocument(json, source, errors);
    if (!doc)
        return false;
    std::vector<FamilyMember> found;
    const bool ok = members(*doc, source, &found, errors);
    for (const FamilyMember& m : found)
        *names << m.name;
    return ok;
}

bool buildPage(const QJsonObject& family, const LayoutParams& params, const QString& source, const LayoutBlocks* blocks,
    const HelpLines* helpLines, PageLayout* layout, QStringList* errors)
{
    QJsonObject body = family;
    body.remove(QLatin1String("params"));
    body.remove(QLatin1String("members"));
    QStringList unknown;
    const QJsonObject page
        = params.isEmpty() ? body : LayoutTemplate::substituteValue(body, params, &unknown).toObject();
    // Tokens left in the controls may belong to their own "each" blocks
    // and are checked there; those of the page's own properties are errors.
    unknown.clear();
    QJsonObject own = page;
    own.remove(QLatin1String("controls"));
    LayoutTemplate::collectTokens(own, &unknown);
    QStringList pageErrors;
    unknown.removeDuplicates();
    for (const QString& u : unknown)
        pageErrors << QStringLiteral("unknown parameter %1").arg(u);
    PageBuilder(page, &pageErrors, blocks, helpLines).build(layout);
    layout->source = source;
    for (const QString& e : pageErrors)
        *errors << QStringLiteral("%1: %2: %3").arg(source, layout->name, e);
    return pageErrors.isEmpty();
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
        && !addHelpLines(*doc, source, &helpLines, errors))
        return false;
    const QJsonArray families = doc->value(QLatin1String("pages")).toArray();
    if (families.isEmpty()) {
        if ((!fileBlocks.isEmpty() || doc->contains(QLatin1String("helpLines"))) && !doc->contains(QLatin1String("pages")))
            return true; // a file of blocks or help lines only
        *errors << QStringLiteral("%1: no \"pages\" list").arg(source);
        return false;
    }
    std::vector<FamilyMember> found;
    bool ok = members(*doc, source, &found, errors);
    for (const FamilyMember& m : found) {
        PageLayout layout;
        if (buildPage(families.at(m.family).toObject(), m.params, source, &blocks, &helpLines, &layout, errors))
            pages->push_back(std::move(layout));
        else
            ok = false;
    }
    return ok;
}

} // namespace LayoutLoader

} // namespace q3
