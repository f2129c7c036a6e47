#include "import/QDWImport.h"

#include "platform/TextHash.h"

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

// The old item keys (views into the key table's text) and their rows: an
// open-addressed index a power of two long and at most half full, each slot a
// key's hash beside its row + 1 (0 is free). Small, so a look-up touches
// little memory; the rows themselves are kept in the table's order.
class KeyIndex {
public:
    void build(const std::vector<QStringView>& keys)
    {
        keys_ = &keys;
        size_t size = 16;
        while (size < keys.size() * 2)
            size *= 2;
        slots_.assign(size, {});
        for (size_t row = 0; row < keys.size(); ++row) {
            const quint32 h = hashOf(keys[row]);
            Slot& slot = slots_[slotOf(keys[row], h)];
            if (slot.row == 0)
                ++count_;
            slot = {h, static_cast<quint32>(row + 1)}; // a later row of a key wins
        }
    }

    // The row of key, or -1.
    qsizetype find(QStringView key) const
    {
        const Slot& slot = slots_[slotOf(key, hashOf(key))];
        return static_cast<qsizetype>(slot.row) - 1;
    }

    qsizetype size() const { return count_; }

    template <typename F> void forEach(F f) const
    {
        for (const Slot& slot : slots_) {
            if (slot.row != 0)
                f(slot.row - 1);
        }
    }

private:
    struct Slot {
        quint32 hash = 0;
        quint32 row = 0;
    };

    static quint32 hashOf(QStringView key) { return static_cast<quint32>(hashText(key)); }

    size_t slotOf(QStringView key, quint32 hash) const
    {
        const size_t mask = slots_.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            const Slot& slot = slots_[i];
            if (slot.row == 0 || (slot.hash == hash && (*keys_)[slot.row - 1] == key))
                return i;
        }
    }

    const std::vector<QStringView>* keys_ = nullptr;
    std::vector<Slot> slots_;
    qsizetype count_ = 0;
};

// The key table: rows "key<TAB>id<TAB>family" in LF-ended lines, "#" lines
// being comments. The text is kept whole: the keys are views into it and the
// ids slices of it (the separator after each id made a NUL), so the ids of
// the translated lines share one buffer. The table is ASCII, so offsets in its
// bytes are offsets in its text.
void loadKeyTable(QString* keyText, std::vector<QStringView>* keys, std::vector<LegacyKeyMap::Row>* rows)
{
    const QResource resource(QStringLiteral(":/import/keymap.tsv"));
    const QByteArray bytes = resource.uncompressedData();
    if (bytes.isEmpty())
        qWarning("QDWImport: the key table is missing");
    *keyText = QString::fromLatin1(bytes);
    char16_t* const chars = reinterpret_cast<char16_t*>(keyText->data());
    struct Span {
        qsizetype key, keySize, id, idSize;
    };
    std::vector<Span> spans;
    spans.reserve(4096);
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
        spans.push_back({start, tab1, start + tab1 + 1, tab2 - tab1 - 1});
    }
    // Every id ended by a NUL, then sliced; the text is not changed after.
    for (const Span& span : spans)
        chars[span.id + span.idSize] = u'\0';
    keys->reserve(spans.size());
    rows->reserve(spans.size());
    for (const Span& span : spans) {
        keys->push_back(QStringView(chars + span.key, span.keySize));
        QStringPrivate id = keyText->data_ptr(); // one more holder of the text
        id.ptr = chars + span.id;
        id.size = span.idSize;
        LegacyKeyMap::Row row;
        row.id = QString(std::move(id));
        rows->push_back(std::move(row));
    }
}

} // namespace

struct QDWImport::Tables {
    // The key table's text; each row's key (a view into it) and row: the field
    // id and what the other tables hold for the key, in the table's order.
    QString keyText;
    std::vector<QStringView> keys;
    std::vector<Row> rows;
    KeyIndex index;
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
    loadKeyTable(&t->keyText, &t->keys, &t->rows);
    t->index.build(t->keys);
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
    for (size_t i = 0; i < t->rows.size(); ++i) {
        const QString key = t->keys[i].toString();
        Row& row = t->rows[i];
        row.zone = t->texts.contains(key);
        row.words = t->texts.value(key);
        row.copy = t->copies.value(key);
        row.check = t->checks.contains(key);
    }
    tables_ = t;
}

QDWImport::~QDWImport()
{
    delete tables_;
}

bool QDWImport::Exists(const QString& key) const
{
    return tables_->index.find(key) >= 0;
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
    const qsizetype row = tables_->index.find(key);
    return row < 0 ? nullptr : &tables_->rows[static_cast<size_t>(row)];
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
    tables_->index.forEach([&](size_t row) { out.append(tables_->keys[row].toString()); });
    return out;
}

} // namespace q3
