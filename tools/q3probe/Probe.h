#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace q3 {
struct DocumentOptions;
class FieldValueStore;
}

namespace q3::probe {

// Output of q3probe is UTF-8 TSV; values escape backslash, tab, CR and LF.
QString escape(const QString& value);
QString tsv(const QStringList& cells);

// Sets the document option called name from text; false for an unknown name or
// a value that does not convert. Numbers and flags convert as the settings read them.
bool setOption(DocumentOptions& options, const QString& name, const QString& text);

// Applies NAME=VALUE settings: a document option by its name (the options then
// clamped to their ranges), any other name a field's text. False, with *bad
// holding the setting, when an option's value does not convert.
bool applySettings(const QStringList& settings, DocumentOptions& options, FieldValueStore& data, QString* bad);

struct Command {
    const char* name;
    const char* usage;
    // Returns the exit code. args excludes the program and command names.
    int (*run)(const QStringList& args, QTextStream& out, QTextStream& err);
};

// Registers a subcommand; use through Q3PROBE_COMMAND.
struct Registrar {
    explicit Registrar(const Command& command);
};

} // namespace q3::probe

#define Q3PROBE_CAT2(a, b) a##b
#define Q3PROBE_CAT(a, b) Q3PROBE_CAT2(a, b)
#define Q3PROBE_COMMAND(name, usage, fn) \
    static const q3::probe::Registrar Q3PROBE_CAT(q3probeRegistrar_, __LINE__)({name, usage, fn})
