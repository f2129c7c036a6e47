#pragma once

// One input of the settings fuzz target, shared by the libFuzzer program and
// the replay of the committed corpus in the normal test run: whatever the
// reader takes from the bytes, and any key and text made of them, is written
// and read back the same.

#include "platform/Settings.h"

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstdlib>

namespace q3::fuzz {

[[noreturn]] inline void settingsBroken(const char* what)
{
    std::fprintf(stderr, "settings fuzz: %s\n", what);
    std::abort();
}

// Written, read back the same; written again, the same bytes.
inline void checkRewrite(const Settings::Ini::Sections& sections, const char* what)
{
    const QByteArray written = Settings::Ini::format(sections);
    const Settings::Ini::Sections back = Settings::Ini::parse(written);
    if (back != sections)
        settingsBroken(what);
    if (Settings::Ini::format(back) != written)
        settingsBroken("a second rewrite wrote other bytes");
}

inline void oneSettingsInput(const QByteArray& bytes)
{
    using namespace Settings::Ini;
    const Sections read = parse(bytes);
    for (const Section& section : read) {
        if (section.isEmpty())
            settingsBroken("an empty section was read");
        if (section.contains(QString()))
            settingsBroken("a key of no name was read");
    }
    checkRewrite(read, "a rewrite read back other entries");

    // Every text read, written by the program as a text of its own.
    Section texts;
    for (const Section& section : read) {
        for (const Value& value : section)
            texts.insert(QString::number(texts.size()), Value{value.text, false});
    }
    if (!texts.isEmpty())
        checkRewrite(Sections{{QStringLiteral("Settings"), texts}}, "a text read did not write back the same");

    // The bytes taken as UTF-16, lone surrogates and all: a section, a key and
    // a value of that text.
    const QString raw = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    Sections made;
    made[raw].insert(QStringLiteral("Value"), Value{raw, false});
    if (!raw.isEmpty())
        made[QStringLiteral("Settings")].insert(raw, Value{QStringLiteral("1"), false});
    checkRewrite(made, "a section, key or value of any text did not write back the same");
}

} // namespace q3::fuzz
