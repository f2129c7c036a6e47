#pragma once

#include "app/DocumentOptions.h"
#include "app/FieldValueStore.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace q3 {

class DocumentSet;
class LegacyKeyMap;

// A work file: code page 932, CR LF line ends, option header lines "_KEY=value"
// first, then one field line id="value" per stored field, quotes inside a value
// doubled. Lines end at CR LF or a lone CR; a lone LF belongs to the line.
namespace WorkFile {

// Files and lines beyond these sizes are refused as no work file by the reader,
// and are never written by the writer (a full set of fields is well under 1 MB,
// the longest field value a few hundred characters). A line's bytes are those
// before its CR.
inline constexpr qint64 MaxFileBytes = 64 * 1024 * 1024;
inline constexpr qint64 MaxLineBytes = 1024 * 1024;

// The user's messages of a failed read and a failed write: the first line of
// every such message.
QString readErrorMessage();
QString writeErrorMessage();
// The whole message of a read or a write of path that failed for reason (the
// user's words): the first line, then the file and why.
QString readFailureMessage(const QString& path, const QString& reason);
QString writeFailureMessage(const QString& path, const QString& reason);
// The user's messages of a write refused because the reader would refuse the
// file: a line over MaxLineBytes (id the field that makes it), a file over
// MaxFileBytes.
QString lineTooLongMessage(const QString& id);
QString fileTooLargeMessage();

struct Contents {
    DocumentOptions options;
    FieldValueStore data;
};

// Told how far a read has come, done of total bytes, each report further on:
// at its start and after every quarter megabyte or so of each of its two
// passes over the lines (a look that builds nothing, then the building of the
// fields), and by InitializeDocuments once more with done == total before the
// new set replaces the old one. Returns false to stop the read.
using Progress = std::function<bool(qint64 done, qint64 total)>;

// Parses the bytes of a work file, applying its header lines over start. With a
// key map the field lines are translated as those of an earlier-version file.
// False, with *detail saying why (and *reason in the user's words, naming the
// line), for a file that is not a readable work file: bytes that are no code
// page 932 text, a NUL byte, an over-long line, a header number that does not
// read or is out of range, a field id added twice; also when progress returned
// false. A refused file costs a few times its size: the lines are looked over
// before anything is built for the fields.
bool parse(const QByteArray& bytes, const DocumentOptions& start, const LegacyKeyMap* keyMap, Contents* out,
    QString* detail = nullptr, const Progress& progress = {}, QString* reason = nullptr);

// The bytes of a work file holding options and data; ids beginning "cmd" are
// left out. False, with *detail, the user's *message and *reason (the user's
// words of why, without the message's first line), when an entry cannot be
// written so that it reads back as it is: a character that code page 932 cannot
// hold, a line break in a value, an id that holds "=" or CR or begins with "_",
// a line (CR LF not counted) over MaxLineBytes or a file over MaxFileBytes, the
// limits parse reads within.
bool format(const DocumentOptions& options, const FieldValueStore& data, QByteArray* out, QString* detail = nullptr,
    QString* message = nullptr, QString* reason = nullptr);

// A field value as written: between double quotes, each quote inside doubled.
QString quote(const QString& value);

} // namespace WorkFile

struct WorkFileResult {
    bool ok = true;
    QString message; // the user's message on failure: the first line, then the file and why
    QString detail; // why, for logs and tools
    bool cancelled = false; // a read the user stopped: nothing changed, no message

    explicit operator bool() const { return ok; }
};

// Writes the set to fileName through SafeFile: on success FilePath becomes
// fileName and the set is no longer changed; on failure the file keeps its old
// contents and the set stays as it was.
WorkFileResult SerializeDocuments(DocumentSet& set, const QString& fileName);

// With the empty text, starts a new empty set (options kept). Otherwise reads the
// work file fileName (one pair of surrounding double quotes removed); a file whose
// extension is QDW is read as an earlier-version file through keyMap, or through
// the program's key map (QDWImport::shared) when keyMap is null. Options and store are
// replaced together, and only on success: a failed read changes nothing. The read
// tells progress how far it has come; when progress returns false it stops, and
// the result is a failure marked cancelled, with no message.
WorkFileResult InitializeDocuments(DocumentSet& set, const QString& fileName, const LegacyKeyMap* keyMap = nullptr,
    const WorkFile::Progress& progress = {});

} // namespace q3
