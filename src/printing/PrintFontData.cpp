#include "printing/PrintFontData.h"

#include "platform/Codec932.h"

#include <QtEndian>

#include <QList>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <vector>

namespace q3 {

namespace {

quint16 u16(const QByteArray& d, qsizetype at)
{
    return at + 2 <= d.size() ? qFromBigEndian<quint16>(d.constData() + at) : 0;
}

quint32 u32(const QByteArray& d, qsizetype at)
{
    return at + 4 <= d.size() ? qFromBigEndian<quint32>(d.constData() + at) : 0;
}

void put16(QByteArray& d, quint16 v)
{
    char b[2];
    qToBigEndian(v, b);
    d.append(b, 2);
}

void put32(QByteArray& d, quint32 v)
{
    char b[4];
    qToBigEndian(v, b);
    d.append(b, 4);
}

void set32(QByteArray& d, qsizetype at, quint32 v)
{
    qToBigEndian(v, d.data() + at);
}

struct Table {
    qsizetype record = 0; // where its directory entry is
    quint32 offset = 0;
    quint32 length = 0;
};

bool findTable(const QByteArray& d, const char* tag, Table* table)
{
    const int count = u16(d, 4);
    for (int i = 0; i < count; ++i) {
        const qsizetype rec = 12 + 16 * i;
        if (rec + 16 > d.size())
            return false;
        if (d.mid(rec, 4) == tag) {
            table->record = rec;
            table->offset = u32(d, rec + 8);
            table->length = u32(d, rec + 12);
            return qsizetype(table->offset) + qsizetype(table->length) <= d.size();
        }
    }
    return false;
}

// The character map of the face: format 12 (3, 10) or else format 4 (3, 1).
bool readCharMap(const QByteArray& d, const Table& cmap, std::map<quint32, quint16>* map)
{
    const qsizetype base = cmap.offset;
    const int count = u16(d, base + 2);
    qsizetype format12 = -1;
    qsizetype format4 = -1;
    for (int i = 0; i < count; ++i) {
        const qsizetype rec = base + 4 + 8 * i;
        const int platform = u16(d, rec);
        const int encoding = u16(d, rec + 2);
        const qsizetype at = base + qsizetype(u32(d, rec + 4));
        if (platform == 3 && encoding == 10 && u16(d, at) == 12)
            format12 = at;
        else if (platform == 3 && encoding == 1 && u16(d, at) == 4)
            format4 = at;
    }
    if (format12 >= 0) {
        const quint32 groups = u32(d, format12 + 12);
        if (format12 + 16 + qsizetype(groups) * 12 > d.size())
            return false;
        for (quint32 g = 0; g < groups; ++g) {
            const qsizetype at = format12 + 16 + qsizetype(g) * 12;
            const quint32 first = u32(d, at);
            const quint32 last = u32(d, at + 4);
            const quint32 glyph = u32(d, at + 8);
            if (last < first || last - first > 0x10FFFF)
                return false;
            for (quint32 c = first; c <= last; ++c)
                (*map)[c] = quint16(glyph + (c - first));
        }
        return true;
    }
    if (format4 < 0)
        return false;
    const int segments = u16(d, format4 + 6) / 2;
    const qsizetype ends = format4 + 14;
    const qsizetype starts = ends + 2 * segments + 2;
    const qsizetype deltas = starts + 2 * segments;
    const qsizetype offsets = deltas + 2 * segments;
    for (int s = 0; s < segments; ++s) {
        const quint32 last = u16(d, ends + 2 * s);
        const quint32 first = u16(d, starts + 2 * s);
        const quint16 delta = u16(d, deltas + 2 * s);
        const quint16 offset = u16(d, offsets + 2 * s);
        for (quint32 c = first; c <= last && c != 0xFFFF; ++c) {
            quint16 glyph = 0;
            if (offset == 0) {
                glyph = quint16(c + delta);
            } else {
                glyph = u16(d, offsets + 2 * s + offset + 2 * qsizetype(c - first));
                if (glyph)
                    glyph = quint16(glyph + delta);
            }
            if (glyph)
                (*map)[c] = glyph;
        }
    }
    return true;
}

// A character map of a format 4 (3, 1) and a format 12 (3, 10) subtable.
QByteArray writeCharMap(const std::map<quint32, quint16>& map)
{
    // Format 4: runs of consecutive characters, glyphs from the glyph array.
    std::vector<std::pair<quint32, quint32>> runs;
    for (const auto& [c, g] : map) {
        if (c >= 0xFFFF)
            break;
        if (!runs.empty() && runs.back().second + 1 == c)
            runs.back().second = c;
        else
            runs.emplace_back(c, c);
    }
    runs.emplace_back(0xFFFF, 0xFFFF);
    const int segments = int(runs.size());
    int power = 1;
    int selector = 0;
    while (power * 2 <= segments) {
        power *= 2;
        ++selector;
    }
    QByteArray f4;
    put16(f4, 4);
    put16(f4, 0); // length, below
    put16(f4, 0);
    put16(f4, quint16(segments * 2));
    put16(f4, quint16(power * 2));
    put16(f4, quint16(selector));
    put16(f4, quint16(segments * 2 - power * 2));
    for (const auto& r : runs)
        put16(f4, quint16(r.second));
    put16(f4, 0);
    for (const auto& r : runs)
        put16(f4, quint16(r.first));
    for (int s = 0; s < segments; ++s)
        put16(f4, s + 1 == segments ? 1 : 0);
    // Offsets from each entry to its run's first glyph in the array after them.
    qsizetype glyphsBefore = 0;
    for (int s = 0; s < segments; ++s) {
        if (s + 1 == segments) {
            put16(f4, 0);
            break;
        }
        put16(f4, quint16(2 * (segments - s) + 2 * glyphsBefore));
        glyphsBefore += runs[size_t(s)].second - runs[size_t(s)].first + 1;
    }
    for (int s = 0; s + 1 < segments; ++s) {
        for (quint32 c = runs[size_t(s)].first; c <= runs[size_t(s)].second; ++c)
            put16(f4, map.at(c));
    }
    if (f4.size() > 0xFFFF)
        return QByteArray();
    qToBigEndian(quint16(f4.size()), f4.data() + 2);

    QByteArray f12;
    std::vector<std::array<quint32, 3>> groups;
    for (const auto& [c, g] : map) {
        if (!groups.empty() && groups.back()[1] + 1 == c && groups.back()[2] + (c - groups.back()[0]) == g)
            groups.back()[1] = c;
        else
            groups.push_back({c, c, g});
    }
    put16(f12, 12);
    put16(f12, 0);
    put32(f12, quint32(16 + 12 * groups.size()));
    put32(f12, 0);
    put32(f12, quint32(groups.size()));
    for (const auto& g : groups) {
        put32(f12, g[0]);
        put32(f12, g[1]);
        put32(f12, g[2]);
    }

    QByteArray cmap;
    put16(cmap, 0);
    put16(cmap, 2);
    put16(cmap, 3);
    put16(cmap, 1);
    put32(cmap, 20);
    put16(cmap, 3);
    put16(cmap, 10);
    put32(cmap, quint32(20 + f4.size()));
    return cmap + f4 + f12;
}

// A name table of the family, its style and full names, keeping the face's
// PostScript name.
QByteArray writeNames(const QString& family, const QString& postScript)
{
    const QString full = family;
    const QList<std::pair<int, QString>> names{{1, family}, {2, QStringLiteral("Regular")}, {4, full}, {6, postScript}};
    QByteArray strings;
    QByteArray records;
    for (const auto& [id, text] : names) {
        QByteArray utf16;
        for (const QChar ch : text)
            put16(utf16, ch.unicode());
        put16(records, 3);
        put16(records, 1);
        put16(records, 0x409);
        put16(records, quint16(id));
        put16(records, quint16(utf16.size()));
        put16(records, quint16(strings.size()));
        strings += utf16;
    }
    QByteArray table;
    put16(table, 0);
    put16(table, quint16(names.size()));
    put16(table, quint16(6 + records.size()));
    return table + records + strings;
}

QString postScriptName(const QByteArray& d, const Table& name)
{
    const qsizetype base = name.offset;
    const int count = u16(d, base + 2);
    const qsizetype strings = base + u16(d, base + 4);
    for (int i = 0; i < count; ++i) {
        const qsizetype rec = base + 6 + 12 * i;
        if (u16(d, rec + 6) != 6)
            continue;
        const int platform = u16(d, rec);
        const qsizetype at = strings + u16(d, rec + 10);
        const int length = u16(d, rec + 8);
        if (at + length > d.size())
            return QString();
        if (platform == 3 || platform == 0) {
            QString out;
            for (int k = 0; k + 1 < length; k += 2)
                out += QChar(u16(d, at + k));
            return out;
        }
        return QString::fromLatin1(d.mid(at, length));
    }
    return QString();
}

void appendTable(QByteArray& d, const Table& table, const QByteArray& data)
{
    while (d.size() % 4)
        d.append('\0');
    set32(d, table.record + 8, quint32(d.size()));
    set32(d, table.record + 12, quint32(data.size()));
    d += data;
}


qint16 s16(const QByteArray& d, qsizetype at)
{
    return qint16(u16(d, at));
}

void set16(QByteArray& d, qsizetype at, quint16 v)
{
    qToBigEndian(v, d.data() + at);
}

// The outline of one simple glyph: its data in glyf, points and contours.
struct Outline {
    qsizetype at = 0;
    qsizetype length = 0;
    int contours = 0;
    int points = 0;
    int xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

bool glyphOffsets(const QByteArray& d, const Table& loca, bool longOffsets, quint16 glyph, quint32* from, quint32* to)
{
    if (longOffsets) {
        *from = u32(d, loca.offset + 4 * qsizetype(glyph));
        *to = u32(d, loca.offset + 4 * qsizetype(glyph) + 4);
    } else {
        *from = 2u * u16(d, loca.offset + 2 * qsizetype(glyph));
        *to = 2u * u16(d, loca.offset + 2 * qsizetype(glyph) + 2);
    }
    return *from <= *to;
}

bool simpleOutline(const QByteArray& d, const Table& glyf, const Table& loca, bool longOffsets, quint16 glyph, Outline* o)
{
    quint32 from = 0;
    quint32 to = 0;
    if (!glyphOffsets(d, loca, longOffsets, glyph, &from, &to) || to - from < 12 || to > glyf.length)
        return false;
    o->at = glyf.offset + qsizetype(from);
    o->length = qsizetype(to - from);
    o->contours = s16(d, o->at);
    if (o->contours <= 0)
        return false; // empty or itself made of others
    o->xMin = s16(d, o->at + 2);
    o->yMin = s16(d, o->at + 4);
    o->xMax = s16(d, o->at + 6);
    o->yMax = s16(d, o->at + 8);
    o->points = u16(d, o->at + 10 + 2 * qsizetype(o->contours - 1)) + 1;
    return o->xMax > o->xMin && o->yMax > o->yMin;
}

// Gives the face a ballot box with check (U+2611) where it has the white
// square (U+25A1) and the check mark (U+2713) but no ☑: a new glyph made of
// the two, the mark drawn inside the square. The marks of a check box then
// come from one face at one size. Returns false (out unchanged) when the face
// lacks what it needs.
bool addCheckedBox(QByteArray& out, std::map<quint32, quint16>& map)
{
    const auto square = map.find(0x25A1);
    const auto check = map.find(0x2713);
    if (map.count(0x2611) || square == map.end() || check == map.end())
        return false;
    Table head, maxp, loca, glyf, hhea, hmtx;
    if (!findTable(out, "head", &head) || !findTable(out, "maxp", &maxp) || !findTable(out, "loca", &loca)
        || !findTable(out, "glyf", &glyf) || !findTable(out, "hhea", &hhea) || !findTable(out, "hmtx", &hmtx)
        || head.length < 54 || maxp.length < 6 || hhea.length < 36)
        return false;
    const bool longOffsets = s16(out, head.offset + 50) == 1;
    const int glyphs = u16(out, maxp.offset + 4);
    const int metrics = u16(out, hhea.offset + 34);
    if (glyphs >= 0xFFFF || metrics < 1 || metrics > glyphs
        || qsizetype(loca.length) < (longOffsets ? 4 : 2) * qsizetype(glyphs + 1)
        || qsizetype(hmtx.length) < 4 * qsizetype(metrics) + 2 * qsizetype(glyphs - metrics)
        || square->second >= glyphs || check->second >= glyphs)
        return false;
    Outline box;
    Outline tick;
    if (!simpleOutline(out, glyf, loca, longOffsets, square->second, &box)
        || !simpleOutline(out, glyf, loca, longOffsets, check->second, &tick))
        return false;

    // The mark scaled into the square's inside, an eighth of its side from each edge.
    const double side = std::min(box.xMax - box.xMin, box.yMax - box.yMin);
    const double room = side * 0.75;
    const double scale = std::min(1.99, std::min(room / (tick.xMax - tick.xMin), room / (tick.yMax - tick.yMin)));
    const double dx = (box.xMin + box.xMax) / 2.0 - scale * (tick.xMin + tick.xMax) / 2.0;
    const double dy = (box.yMin + box.yMax) / 2.0 - scale * (tick.yMin + tick.yMax) / 2.0;
    QByteArray glyph;
    put16(glyph, quint16(-1)); // made of other glyphs
    put16(glyph, quint16(box.xMin));
    put16(glyph, quint16(box.yMin));
    put16(glyph, quint16(box.xMax));
    put16(glyph, quint16(box.yMax));
    // ARG_1_AND_2_ARE_WORDS | ARGS_ARE_XY_VALUES | MORE_COMPONENTS | USE_MY_METRICS
    put16(glyph, 0x0223);
    put16(glyph, square->second);
    put16(glyph, 0);
    put16(glyph, 0);
    // ARG_1_AND_2_ARE_WORDS | ARGS_ARE_XY_VALUES | WE_HAVE_A_SCALE
    put16(glyph, 0x000B);
    put16(glyph, check->second);
    put16(glyph, quint16(qint16(std::lround(dx))));
    put16(glyph, quint16(qint16(std::lround(dy))));
    put16(glyph, quint16(qint16(std::lround(scale * 16384))));

    // The glyph after the last one, in glyf's own room: the tables stored
    // behind glyf move back by as much. The offsets in long form where short
    // ones would not reach.
    quint32 unused = 0;
    quint32 end = 0;
    if (!glyphOffsets(out, loca, longOffsets, quint16(glyphs - 1), &unused, &end) || end > glyf.length)
        return false;
    const quint32 start = (glyf.length + 3) & ~3u;
    const quint32 glyfLength = start + quint32(glyph.size());
    const bool writeLong = longOffsets || glyfLength > 0x1FFFE;
    QByteArray newLoca;
    for (int g = 0; g <= glyphs; ++g) {
        quint32 from = start;
        quint32 to = 0;
        if (g < glyphs)
            glyphOffsets(out, loca, longOffsets, quint16(g), &from, &to);
        if (writeLong)
            put32(newLoca, from);
        else
            put16(newLoca, quint16(from / 2));
    }
    if (writeLong)
        put32(newLoca, glyfLength);
    else
        put16(newLoca, quint16(glyfLength / 2));

    // Every glyph with its own advance, the new one with the square's.
    QByteArray newHmtx;
    int advance = 0;
    int squareAdvance = 0;
    for (int g = 0; g < glyphs; ++g) {
        int lsb = 0;
        if (g < metrics) {
            advance = u16(out, hmtx.offset + 4 * qsizetype(g));
            lsb = s16(out, hmtx.offset + 4 * qsizetype(g) + 2);
        } else {
            lsb = s16(out, hmtx.offset + 4 * qsizetype(metrics) + 2 * qsizetype(g - metrics));
        }
        if (g == square->second)
            squareAdvance = advance;
        put16(newHmtx, quint16(advance));
        put16(newHmtx, quint16(qint16(lsb)));
    }
    put16(newHmtx, quint16(squareAdvance));
    put16(newHmtx, quint16(qint16(box.xMin)));

    set16(out, maxp.offset + 4, quint16(glyphs + 1));
    if (u32(out, maxp.offset) == 0x00010000 && maxp.length >= 32) {
        const auto atLeast = [&out, &maxp](qsizetype at, int v) {
            if (u16(out, maxp.offset + at) < v)
                set16(out, maxp.offset + at, quint16(v));
        };
        atLeast(10, box.points + tick.points); // maxCompositePoints
        atLeast(12, box.contours + tick.contours); // maxCompositeContours
        atLeast(28, 2); // maxComponentElements
        atLeast(30, 1); // maxComponentDepth
    }
    set16(out, hhea.offset + 34, quint16(glyphs + 1));
    set16(out, head.offset + 50, writeLong ? 1 : 0);
    QByteArray added(qsizetype(start - glyf.length), '\0');
    added += glyph;
    while (added.size() % 4)
        added.append('\0');
    const quint32 behind = glyf.offset + glyf.length;
    const int tables = u16(out, 4);
    for (int i = 0; i < tables; ++i) {
        const qsizetype rec = 12 + 16 * i;
        if (u32(out, rec + 8) >= behind && rec != glyf.record)
            set32(out, rec + 8, u32(out, rec + 8) + quint32(added.size()));
    }
    out.insert(qsizetype(behind), added);
    set32(out, glyf.record + 12, glyfLength);
    appendTable(out, loca, newLoca);
    appendTable(out, hmtx, newHmtx);
    map[0x2611] = quint16(glyphs);
    return true;
}

} // namespace

QByteArray PrepareFaceForPdf(const QByteArray& font, const QString& family)
{
    if (font.size() < 12 || (u32(font, 0) != 0x00010000 && font.left(4) != "true"))
        return QByteArray();
    Table cmap;
    Table name;
    if (!findTable(font, "cmap", &cmap) || !findTable(font, "name", &name))
        return QByteArray();
    std::map<quint32, quint16> map;
    if (!readCharMap(font, cmap, &map) || map.empty())
        return QByteArray();
    // One copy of the face, with room for the tables written anew.
    QByteArray out;
    out.reserve(font.size() + 2 * qsizetype(cmap.length) + (1 << 20));
    out.append(font);
    addCheckedBox(out, map);
    // The characters of each glyph; drop those code page 932 lacks where one it holds remains.
    std::map<quint16, std::vector<quint32>> byGlyph;
    for (const auto& [c, g] : map)
        byGlyph[g].push_back(c);
    for (const auto& [g, chars] : byGlyph) {
        if (chars.size() < 2)
            continue;
        std::vector<quint32> lacking;
        bool held = false;
        for (const quint32 c : chars) {
            const QString text = c > 0xFFFF ? QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1)
                                            : QString(QChar(char16_t(c)));
            if (c >= 0x20 && Cp932::canHold(text))
                held = true;
            else
                lacking.push_back(c);
        }
        if (held) {
            for (const quint32 c : lacking)
                map.erase(c);
        }
    }
    const QByteArray newMap = writeCharMap(map);
    if (newMap.isEmpty())
        return QByteArray();
    appendTable(out, cmap, newMap);
    appendTable(out, name, writeNames(family, postScriptName(font, name)));
    return out;
}

} // namespace q3
