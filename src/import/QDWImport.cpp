#include "import/QDWImport.h"

#include <QByteArrayView>
#include <QHash>
#include <QResource>

#include <vector>

// The tables live in a static library: their resource must be registered by hand.
static void initKeyMapResource()
{
    Q_INIT_RESOURCE(keymap);
}

namespace q3 {

namespace {

// Calls row(columns, count) for every data line of a generated table:
// tab-separated columns, lines ending in LF, lines beginning "#" being comments.
template <typename Row> void forEachRow(const QString& path, Row row)
{
    const QResource resource(path);
    const QByteArray bytes = resource.uncompressedData();
    if (bytes.isEmpty())
        qWarning("QDWImport: table %s is missing", qPrintable(path));
    QByteArrayView rest(bytes);
    QByteArrayView columns[4];
    while (!rest.isEmpty()) {
        qsizetype end = rest.indexOf('\n');
        if (end < 0)
            end = rest.size();
        QByteArrayView line = rest.first(end);
        rest = rest.sliced(end < rest.size() ? end + 1 : end);
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty() || line.front() == '#')
            continue;
        int count = 0;
        while (count < 4) {
            const qsizetype tab = line.indexOf('\t');
            columns[count++] = tab < 0 ? line : line.first(tab);
            if (tab < 0)
                break;
            line = line.sliced(tab + 1);
        }
        row(columns, count);
    }
}

QString ascii(QByteArrayView bytes)
{
    return QString::fromLatin1(bytes.data(), bytes.size());
}

QString utf8(QByteArrayView bytes)
{
    return QString::fromUtf8(bytes.data(), bytes.size());
}

// The key table: rows "key<TAB>id<TAB>family" in LF-ended lines, "#" lines
// being comments. The text is kept whole and each row's key is a view into
// it, so the index is built without a text a key; a later row of a key wins.
void loadKeyTable(QString* keyText, QHash<QStringView, qsizetype>* index, std::vector<LegacyKeyMap::Row>* rows)
{
    const QResource resource(QStringLiteral(":/import/keymap.tsv"));
    const QByteArray bytes = resource.uncompressedData();
    if (bytes.isEmpty())
        qWarning("QDWImport: the key table is missing");
    // The table is ASCII: offsets in its bytes are offsets in its text.
    *keyText = QString::fromLatin1(bytes);
    const QStringView text(*keyText);
    const QByteArrayView all(bytes);
    qsizetype pos = 0;
    while (pos < all.size()) {
        qsizetype end = all.indexOf('\n', pos);
        if (end < 0)
            end = all.size();
        QByteArrayView line = all.sliced(pos, end - pos);
        const qsizetype start = pos;
        pos = end + 1;
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty() || line.front() == '#')
            continue;
        const qsizetype tab1 = line.indexOf('\t');
        if (tab1 < 0)
            continue;
        qsizetype tab2 = line.indexOf('\t', tab1 + 1);
        if (tab2 < 0)
            tab2 = line.size();
        index->insert(text.sliced(start, tab1), static_cast<qsizetype>(rows->size()));
        LegacyKeyMap::Row row;
        row.id = ascii(line.sliced(tab1 + 1, tab2 - tab1 - 1));
        rows->push_back(std::move(row));
    }
}

} // namespace

struct QDWImport::Tables {
    // The key table's text, its rows in the table's order (the field id and
    // what the other tables hold for the key) and each key's row.
    QString keyText;
    std::vector<Row> rows;
    QHash<QStringView, qsizetype> index;
    // The zone switches: old item key → the words their field receives.
    QHash<QString, QString> texts;
    // Old item key → the second field id that receives the value too.
    QHash<QString, QString> copies;
    // Fire-resistance keys: old item key → (old text → check-box field id).
    QHash<QString, QHash<QString, QString>> checks;
};

const QDWImport& QDWImport::shared()
{
    static const QDWImport map;
    return map;
}

QDWImport::QDWImport()
    : tables_(nullptr)
{
    initKeyMapResource();
    auto* t = new Tables;
    loadKeyTable(&t->keyText, &t->index, &t->rows);
    forEachRow(QStringLiteral(":/import/texts.tsv"), [t](const QByteArrayView* c, int n) {
        if (n >= 2)
            t->texts.insert(ascii(c[0]), utf8(c[1]));
    });
    forEachRow(QStringLiteral(":/import/copies.tsv"), [t](const QByteArrayView* c, int n) {
        if (n >= 2)
            t->copies.insert(ascii(c[0]), ascii(c[1]));
    });
    forEachRow(QStringLiteral(":/import/fireproof.tsv"), [t](const QByteArrayView* c, int n) {
        if (n >= 3)
            t->checks[ascii(c[0])].insert(utf8(c[1]), ascii(c[2]));
    });
    // The other tables are small: their keys are marked on their rows.
    const auto rowOf = [t](const QString& key) -> Row* {
        const auto it = t->index.constFind(key);
        return it == t->index.constEnd() ? nullptr : &t->rows[static_cast<size_t>(*it)];
    };
    for (auto it = t->texts.cbegin(); it != t->texts.cend(); ++it) {
        if (Row* row = rowOf(it.key())) {
            row->zone = true;
            row->words = it.value();
        }
    }
    for (auto it = t->copies.cbegin(); it != t->copies.cend(); ++it) {
        if (Row* row = rowOf(it.key()))
            row->copy = it.value();
    }
    for (auto it = t->checks.cbegin(); it != t->checks.cend(); ++it) {
        if (Row* row = rowOf(it.key()))
            row->check = true;
    }
    tables_ = t;
}

QDWImport::~QDWImport()
{
    delete tables_;
}

bool QDWImport::Exists(const QString& key) const
{
    return tables_->index.contains(key);
}

QString QDWImport::Item(const QString& key, bool emptyIfNotExists) const
{
    if (const Row* row = find(key, nullptr))
        return row->id;
    return emptyIfNotExists ? QString() : key;
}

bool QDWImport::ExistText(const QString& key) const
{
    return tables_->texts.contains(key);
}

QString QDWImport::ItemText(const QString& key) const
{
    return tables_->texts.value(key);
}

bool QDWImport::ExistCheck(const QString& key) const
{
    return tables_->checks.contains(key);
}

QString QDWImport::ItemCheck(const QString& key, const QString& text) const
{
    const auto it = tables_->checks.constFind(key);
    return it == tables_->checks.constEnd() ? QString() : it->value(text);
}

QString QDWImport::CopyTarget(const QString& key) const
{
    return tables_->copies.value(key);
}

const LegacyKeyMap::Row* QDWImport::find(QStringView key, Row*) const
{
    const auto it = tables_->index.constFind(key);
    return it == tables_->index.constEnd() ? nullptr : &tables_->rows[static_cast<size_t>(*it)];
}

const LegacyKeyMap::Row* LegacyKeyMap::find(QStringView key, Row* scratch) const
{
    const QString k = key.toString();
    if (!Exists(k))
        return nullptr;
    scratch->id = Item(k, false);
    scratch->zone = ExistText(k);
    scratch->words = scratch->zone ? ItemText(k) : QString();
    scratch->copy = CopyTarget(k);
    scratch->check = ExistCheck(k);
    return scratch;
}

int QDWImport::size() const
{
    return static_cast<int>(tables_->index.size());
}

QStringList QDWImport::keys() const
{
    QStringList out;
    out.reserve(tables_->index.size());
    for (auto it = tables_->index.cbegin(); it != tables_->index.cend(); ++it)
        out.append(it.key().toString());
    return out;
}

} // namespace q3
