#pragma once

#include <QHashFunctions>
#include <QStringView>

#include <cstring>

namespace q3 {

__extension__ typedef unsigned __int128 TextHashWide;

// The hash of a short text (a field id, an old key) for the program's own
// tables: sixteen bytes at a time through one 128-bit multiply, seeded per
// process as QHash is, so that texts chosen to collide cannot slow a table
// down. Inline: a work file hashes one id a line.
inline size_t hashText(QStringView text)
{
    constexpr quint64 k0 = 0xa0761d6478bd642fULL;
    constexpr quint64 k1 = 0xe7037ed1a0b428dbULL;
    constexpr quint64 k2 = 0x8ebc6af09c88c6e3ULL;
    const auto mix = [](quint64 a, quint64 b) {
        const TextHashWide r = static_cast<TextHashWide>(a) * b;
        return static_cast<quint64>(r) ^ static_cast<quint64>(r >> 64);
    };
    static const quint64 seed = mix(static_cast<quint64>(QHashSeed::globalSeed()) ^ k0, k1);
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    size_t n = static_cast<size_t>(text.size()) * sizeof(char16_t);
    quint64 h = seed ^ (n * k2);
    const auto load = [](const unsigned char* at, auto word) {
        std::memcpy(&word, at, sizeof word);
        return static_cast<quint64>(word);
    };
    for (; n > 16; n -= 16, p += 16)
        h = mix(load(p, quint64()) ^ k1, load(p + 8, quint64()) ^ h);
    // The last one to sixteen bytes (an even count), read in two loads that
    // may overlap; the length is in the hash already.
    quint64 a = 0;
    quint64 b = 0;
    if (n >= 8) {
        a = load(p, quint64());
        b = load(p + n - 8, quint64());
    } else if (n >= 4) {
        a = load(p, quint32()) | load(p + n - 4, quint32()) << 32;
    } else if (n > 0) {
        a = load(p, quint16());
    }
    h = mix(a ^ k1, b ^ h);
    return static_cast<size_t>(mix(h ^ k0, n ^ k2));
}

} // namespace q3
