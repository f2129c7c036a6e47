#include "printing/FormFurniture.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

// The table lives in a static library: its resource is registered by hand.
static void initPrintingResource()
{
    Q_INIT_RESOURCE(printing);
}

namespace q3 {

namespace {

const QStringList kEditions{
    QStringLiteral("Tokyo"), QStringLiteral("Osaka"), QStringLiteral("Nagoya"), QStringLiteral("Kobe")};

// The keys an entry may hold; "screenOnly" and "note" are read and passed over.
const QStringList kKeys{QStringLiteral("sheet"), QStringLiteral("edition"), QStringLiteral("form"),
    QStringLiteral("title"), QStringLiteral("face"), QStringLiteral("section"), QStringLiteral("declaration"),
    QStringLiteral("boxes"), QStringLiteral("where"), QStringLiteral("captions"), QStringLiteral("screenOnly"),
    QStringLiteral("note")};

bool readTexts(const QJsonValue& v, QStringList* out)
{
    if (!v.isArray())
        return false;
    for (const QJsonValue& e : v.toArray()) {
        if (!e.isString())
            return false;
        out->append(e.toString());
    }
    return true;
}

// One entry; "" when it is whole, else what is wrong with it.
QString readEntry(const QJsonObject& o, FormFurniture* f)
{
    for (auto it = o.begin(); it != o.end(); ++it) {
        if (!kKeys.contains(it.key()))
            return QStringLiteral("unknown key \"%1\"").arg(it.key());
    }
    static const QRegularExpression family(QStringLiteral("^[A-Z]{1,2}[0-9]{3}$"));
    f->sheet = o.value(QStringLiteral("sheet")).toString();
    if (!family.match(f->sheet).hasMatch())
        return QStringLiteral("\"sheet\" is no sheet family: \"%1\"").arg(f->sheet);
    const QJsonValue edition = o.value(QStringLiteral("edition"));
    if (!edition.isUndefined()) {
        f->edition = edition.toString();
        if (!kEditions.contains(f->edition))
            return QStringLiteral("\"edition\" is none of Tokyo, Osaka, Nagoya, Kobe");
    }
    for (const auto& [key, target] : {std::pair{QStringLiteral("form"), &f->form},
             std::pair{QStringLiteral("title"), &f->title}, std::pair{QStringLiteral("face"), &f->face},
             std::pair{QStringLiteral("section"), &f->section}}) {
        const QJsonValue v = o.value(key);
        if (v.isUndefined())
            continue;
        if (!v.isString())
            return QStringLiteral("\"%1\" is no text").arg(key);
        *target = v.toString();
    }
    if (!o.contains(QStringLiteral("title")))
        return QStringLiteral("no \"title\"");
    const QJsonValue declaration = o.value(QStringLiteral("declaration"));
    if (!declaration.isUndefined() && !readTexts(declaration, &f->declaration))
        return QStringLiteral("\"declaration\" is no list of texts");
    const QJsonValue boxes = o.value(QStringLiteral("boxes"));
    if (!boxes.isUndefined()) {
        if (!boxes.isArray())
            return QStringLiteral("\"boxes\" is no list of rows");
        for (const QJsonValue& row : boxes.toArray()) {
            if (!row.isArray() || row.toArray().isEmpty())
                return QStringLiteral("a row of \"boxes\" is no list of boxes");
            std::vector<FormBox> out;
            for (const QJsonValue& b : row.toArray()) {
                const QJsonObject box = b.toObject();
                FormBox fb;
                if (!b.isObject() || !box.value(QStringLiteral("caption")).isString())
                    return QStringLiteral("a box has no \"caption\"");
                fb.caption = box.value(QStringLiteral("caption")).toString();
                const QJsonValue lines = box.value(QStringLiteral("lines"));
                if (!lines.isUndefined() && !readTexts(lines, &fb.lines))
                    return QStringLiteral("the \"lines\" of box %1 are no list of texts").arg(fb.caption);
                for (auto it = box.begin(); it != box.end(); ++it) {
                    if (it.key() != QLatin1String("caption") && it.key() != QLatin1String("lines"))
                        return QStringLiteral("box %1: unknown key \"%2\"").arg(fb.caption, it.key());
                }
                out.push_back(fb);
            }
            f->boxes.push_back(out);
        }
    }
    const QJsonValue where = o.value(QStringLiteral("where"));
    if (where == QJsonValue(QStringLiteral("bottom")))
        f->where = FormFurniture::Where::Bottom;
    else if (!where.isUndefined() && where != QJsonValue(QStringLiteral("top")))
        return QStringLiteral("\"where\" is neither \"top\" nor \"bottom\"");
    const QJsonValue captions = o.value(QStringLiteral("captions"));
    if (!captions.isUndefined()) {
        if (!captions.isObject())
            return QStringLiteral("\"captions\" is no object of texts");
        const QJsonObject map = captions.toObject();
        for (auto it = map.begin(); it != map.end(); ++it) {
            if (!it.value().isString())
                return QStringLiteral("the caption \"%1\" has no text").arg(it.key());
            f->captions.insert(it.key(), it.value().toString());
        }
    }
    const QJsonValue screen = o.value(QStringLiteral("screenOnly"));
    QStringList ignored;
    if (!screen.isUndefined() && !readTexts(screen, &ignored))
        return QStringLiteral("\"screenOnly\" is no list of texts");
    return QString();
}

} // namespace

bool FormTable::load(const QByteArray& json, const QString& source, QStringList* errors)
{
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parse);
    const auto fault = [&](const QString& message) {
        if (errors)
            errors->append(source + QStringLiteral(": ") + message);
    };
    if (parse.error != QJsonParseError::NoError) {
        fault(QStringLiteral("%1 at offset %2").arg(parse.errorString()).arg(parse.offset));
        return false;
    }
    const QJsonValue forms = doc.object().value(QStringLiteral("forms"));
    if (!doc.isObject() || !forms.isArray()) {
        fault(QStringLiteral("no list \"forms\""));
        return false;
    }
    bool whole = true;
    int n = 0;
    for (const QJsonValue& v : forms.toArray()) {
        ++n;
        FormFurniture f;
        const QString wrong = v.isObject() ? readEntry(v.toObject(), &f) : QStringLiteral("no object");
        const QString key = f.sheet + QLatin1Char('/') + f.edition;
        if (!wrong.isEmpty()) {
            fault(QStringLiteral("entry %1 (%2): %3").arg(n).arg(f.sheet, wrong));
            whole = false;
        } else if (index_.contains(key)) {
            fault(QStringLiteral("entry %1: %2 %3 given twice").arg(n).arg(f.sheet, f.edition));
            whole = false;
        } else {
            index_.insert(key, qsizetype(entries_.size()));
            entries_.push_back(std::move(f));
        }
    }
    return whole;
}

const FormTable& FormTable::compiled()
{
    static const FormTable table = [] {
        initPrintingResource();
        FormTable t;
        QFile file(QStringLiteral(":/printing/forms.json"));
        if (file.open(QIODevice::ReadOnly))
            t.load(file.readAll(), QStringLiteral("forms.json"), nullptr);
        return t;
    }();
    return table;
}

QString FormTable::familyOf(const QString& sheetName, QString* edition)
{
    qsizetype at = 0;
    while (at < sheetName.size() && sheetName.at(at).isLetter() && sheetName.at(at).unicode() < 0x80)
        ++at;
    const qsizetype letters = at;
    while (at < sheetName.size() && sheetName.at(at).isDigit())
        ++at;
    const QString family = sheetName.left(at);
    qsizetype end = sheetName.size();
    while (end > at && sheetName.at(end - 1).isLetter())
        --end;
    if (edition)
        *edition = letters > 0 ? sheetName.mid(end) : QString();
    return family;
}

const FormFurniture* FormTable::find(const QString& sheetName) const
{
    QString edition;
    const QString family = familyOf(sheetName, &edition);
    auto it = index_.constFind(family + QLatin1Char('/') + edition);
    if (it == index_.cend())
        it = index_.constFind(family + QLatin1Char('/'));
    return it == index_.cend() ? nullptr : &entries_[size_t(*it)];
}

} // namespace q3
