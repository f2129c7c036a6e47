#include "pages/PackedLayouts.h"

#include <QDataStream>
#include <QHash>
#include <QStringList>
#include <QtEndian>

#include <vector>

namespace q3 {

// The pack begins with 32-bit big-endian words: "Q3PI", the version, the
// count of texts, the offset of each text in the texts that follow and the
// offset of their end; then the texts in UTF-8. Text 0 is the empty text, and
// every other text is stored once. Then come numbers of one to five bytes
// each (seven bits a byte, the lowest first, the high bit set on every byte
// but the last; a number n >= 0 stored as 2n, n < 0 as -2n - 1), a text
// stored as its number:
//   the files: their count, then each file's source and flags (1 holds
//   blocks, 2 holds help lines);
//   the pages: their count, then each page's name, file and the place of its
//   layout among the layouts that follow, in bytes;
//   the layouts: the page's name, width, height, tag, key preview, source,
//   the count of its expected counts and each kind key with its count, the
//   count of its controls and each control: kind, name, caption, left, top,
//   width, height, flags (the ControlFlag values), tab position, tag, data
//   member, format type, format text, maximum length, alignment, help line,
//   colour and, for a line, its end points x1, y1, x2, y2.

namespace {

constexpr qint32 Magic = 0x51335049; // "Q3PI"
constexpr qint32 Version = 2;

enum ControlFlag : qint32 {
    RowPlaced = 1,
    Enabled = 2,
    Visible = 4,
    ReadOnlyLook = 8,
    FieldElsewhere = 16,
    ScreenOnly = 32,
};

// The least bytes a control takes.
constexpr qsizetype ControlBytes = 17;

// Appends n in one to five bytes.
void putNumber(qint32 n, QByteArray* out)
{
    auto u = n >= 0 ? quint32(n) * 2 : quint32(-(n + 1)) * 2 + 1;
    while (u >= 0x80) {
        out->append(char(0x80 | (u & 0x7F)));
        u >>= 7;
    }
    out->append(char(u));
}

void putNumbers(std::initializer_list<qint32> numbers, QByteArray* out)
{
    for (qint32 n : numbers)
        putNumber(n, out);
}

// The texts of a pack, each once, numbered in the order they are met.
class TextTable {
public:
    TextTable() { texts_.append(QString()); }

    qint32 number(const QString& text)
    {
        if (text.isEmpty())
            return 0;
        const auto known = numbers_.constFind(text);
        if (known != numbers_.cend())
            return *known;
        const auto n = qint32(texts_.size());
        numbers_.insert(text, n);
        texts_.append(text);
        return n;
    }
    const QStringList& texts() const { return texts_; }

private:
    QStringList texts_;
    QHash<QString, qint32> numbers_;
};

void pack(const PageLayout& page, TextTable& texts, QByteArray* out)
{
    putNumbers({texts.number(page.name), page.width, page.height, texts.number(page.tag), page.keyPreview ? 1 : 0,
                   texts.number(page.source), qint32(page.expected.size())},
        out);
    for (auto it = page.expected.cbegin(); it != page.expected.cend(); ++it)
        putNumbers({texts.number(it.key()), it.value()}, out);
    putNumber(qint32(page.controls.size()), out);
    for (const ControlLayout& c : page.controls) {
        const qint32 flags = (c.rowPlaced ? RowPlaced : 0) | (c.enabled ? Enabled : 0) | (c.visible ? Visible : 0)
            | (c.readOnlyLook ? ReadOnlyLook : 0) | (c.fieldElsewhere ? FieldElsewhere : 0)
            | (c.screenOnly ? ScreenOnly : 0);
        putNumbers({qint32(c.kind), texts.number(c.name), texts.number(c.caption), c.geometry.left(), c.geometry.top(),
                       c.geometry.width(), c.geometry.height(), flags, c.tabIndex, texts.number(c.tag),
                       texts.number(c.dataMember), c.dataFormat.type, texts.number(c.dataFormat.text), c.maxLength,
                       c.alignment, texts.number(c.toolTipText), c.foreColor},
            out);
        if (c.kind == ControlKind::Line)
            putNumbers({c.line.x1(), c.line.y1(), c.line.x2(), c.line.y2()}, out);
    }
}

} // namespace

// Reads the words or numbers of the pack one after the other; past its end,
// or on a number of more than five bytes, it gives 0 and is no longer ok.
class PackedLayouts::Reader {
public:
    Reader(const QByteArray& data, qsizetype at)
        : data_(data)
        , at_(at)
    {
    }

    qint32 word()
    {
        if (at_ < 0 || at_ > data_.size() - 4) {
            ok_ = false;
            return 0;
        }
        const auto n = qFromBigEndian<qint32>(data_.constData() + at_);
        at_ += 4;
        return n;
    }
    qint32 next()
    {
        quint32 u = 0;
        for (int shift = 0; shift < 35; shift += 7) {
            if (at_ < 0 || at_ >= data_.size())
                break;
            const auto byte = quint8(data_.at(at_++));
            u |= quint32(byte & 0x7F) << shift;
            if (!(byte & 0x80))
                return u & 1 ? -qint32(u >> 1) - 1 : qint32(u >> 1);
        }
        ok_ = false;
        return 0;
    }
    bool ok() const { return ok_; }
    qsizetype at() const { return at_; }
    qsizetype left() const { return data_.size() - at_; }

private:
    const QByteArray& data_;
    qsizetype at_;
    bool ok_ = true;
};

bool PackedLayouts::write(QIODevice* device, const std::vector<File>& files, const std::vector<Source>& pages)
{
    TextTable texts;
    QByteArray directory;
    putNumber(qint32(files.size()), &directory);
    for (const File& f : files)
        putNumbers({texts.number(f.source), (f.blocks ? 1 : 0) | (f.helpLines ? 2 : 0)}, &directory);
    putNumber(qint32(pages.size()), &directory);
    QByteArray records;
    for (const Source& p : pages) {
        putNumbers({texts.number(p.layout->name), p.file, qint32(records.size())}, &directory);
        pack(*p.layout, texts, &records);
    }

    QByteArray text;
    std::vector<qint32> offsets;
    for (const QString& t : texts.texts()) {
        offsets.push_back(qint32(text.size()));
        text += t.toUtf8();
    }
    offsets.push_back(qint32(text.size()));

    QDataStream out(device);
    out.setByteOrder(QDataStream::BigEndian);
    out << Magic << Version << qint32(texts.texts().size());
    for (qint32 n : offsets)
        out << n;
    for (const QByteArray* bytes : {&text, &directory, &records})
        out.writeRawData(bytes->constData(), int(bytes->size()));
    return out.status() == QDataStream::Ok;
}

bool PackedLayouts::open(const QByteArray& data, std::vector<File>* files, std::vector<Page>* pages)
{
    data_ = data;
    Reader in(data_, 0);
    if (in.word() != Magic || in.word() != Version)
        return false;
    textCount_ = in.word();
    if (!in.ok() || textCount_ < 1 || textCount_ >= in.left() / 4)
        return false;
    offsets_ = in.at();
    texts_ = offsets_ + (qsizetype(textCount_) + 1) * 4;
    Reader end(data_, texts_ - 4);
    const qint32 textBytes = end.word();
    if (!end.ok() || textBytes < 0 || textBytes > data_.size() - texts_)
        return false;
    decoded_.assign(size_t(textCount_), QString());

    bool ok = true;
    Reader dir(data_, texts_ + textBytes);
    const qint32 fileCount = dir.next();
    if (fileCount < 0 || fileCount > dir.left())
        return false;
    files->resize(size_t(fileCount));
    for (File& f : *files) {
        f.source = text(dir.next(), &ok);
        const qint32 flags = dir.next();
        f.blocks = flags & 1;
        f.helpLines = flags & 2;
    }
    const qint32 pageCount = dir.next();
    if (pageCount < 0 || pageCount > dir.left())
        return false;
    pages->resize(size_t(pageCount));
    for (Page& p : *pages) {
        p.name = text(dir.next(), &ok);
        p.file = dir.next();
        p.record = dir.next();
        ok = ok && p.file >= 0 && p.file < fileCount && p.record >= 0;
    }
    records_ = dir.at();
    return ok && dir.ok();
}

QString PackedLayouts::text(qint32 i, bool* ok) const
{
    if (i == 0)
        return QString();
    if (i < 0 || i >= textCount_) {
        *ok = false;
        return QString();
    }
    QString& known = decoded_[size_t(i)];
    if (known.isNull()) {
        Reader at(data_, offsets_ + qsizetype(i) * 4);
        const qint32 begin = at.word();
        const qint32 end = at.word();
        if (!at.ok() || begin < 0 || end <= begin || end > data_.size() - texts_) {
            *ok = false;
            return QString();
        }
        known = QString::fromUtf8(data_.constData() + texts_ + begin, end - begin);
    }
    return known;
}

bool PackedLayouts::read(qint32 record, PageLayout* layout) const
{
    bool ok = true;
    Reader in(data_, records_ + record);
    PageLayout page;
    page.name = text(in.next(), &ok);
    page.width = in.next();
    page.height = in.next();
    page.tag = text(in.next(), &ok);
    page.keyPreview = in.next() != 0;
    page.source = text(in.next(), &ok);
    const qint32 expected = in.next();
    if (expected < 0 || expected > in.left())
        return false;
    for (qint32 i = 0; i < expected; ++i) {
        const QString kind = text(in.next(), &ok);
        page.expected.insert(kind, in.next());
    }
    const qint32 controls = in.next();
    if (controls < 0 || controls > in.left() / ControlBytes)
        return false;
    page.controls.resize(size_t(controls));
    for (ControlLayout& c : page.controls) {
        const qint32 kind = in.next();
        if (kind < qint32(ControlKind::TextBox) || kind > qint32(ControlKind::Image))
            return false;
        c.kind = ControlKind(kind);
        c.name = text(in.next(), &ok);
        c.caption = text(in.next(), &ok);
        const qint32 left = in.next();
        const qint32 top = in.next();
        const qint32 width = in.next();
        const qint32 height = in.next();
        c.geometry = QRect(left, top, width, height);
        const qint32 flags = in.next();
        c.rowPlaced = flags & RowPlaced;
        c.enabled = flags & Enabled;
        c.visible = flags & Visible;
        c.readOnlyLook = flags & ReadOnlyLook;
        c.fieldElsewhere = flags & FieldElsewhere;
        c.screenOnly = flags & ScreenOnly;
        c.tabIndex = in.next();
        c.tag = text(in.next(), &ok);
        c.dataMember = text(in.next(), &ok);
        c.dataFormat.type = in.next();
        c.dataFormat.text = text(in.next(), &ok);
        c.maxLength = in.next();
        c.alignment = in.next();
        c.toolTipText = text(in.next(), &ok);
        c.foreColor = in.next();
        if (c.kind == ControlKind::Line) {
            const qint32 x1 = in.next();
            const qint32 y1 = in.next();
            const qint32 x2 = in.next();
            const qint32 y2 = in.next();
            c.line = QLine(x1, y1, x2, y2);
        }
    }
    if (!ok || !in.ok())
        return false;
    *layout = std::move(page);
    return true;
}

} // namespace q3
