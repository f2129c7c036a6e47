/*
 * Finds the installed print faces, has them prepared for PDF output and registers the results with
 * Qt under families of their own. preparePrintFaces starts the slow preparation on worker threads,
 * and printFamily later collects it, or prepares the face itself when no worker was started. Both
 * work on one static Faces record without a lock, so they belong on the same thread; the workers
 * only return bytes through their futures.
 */
#include "printing/ui/PrintFonts.h"

#include "platform/ui/MessageBox.h"
#include "printing/PrintFontData.h"
#include "printing/TemplateBooks.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHash>
#include <QStringList>

#include <fontconfig/fontconfig.h>

#include <array>
#include <future>
#include <iterator>

namespace q3 {

namespace {

struct PrintFace {
    const char16_t* face;
    const char* family; // the family the prepared face is registered under
};

constexpr PrintFace kFaces[] = {
    {PrintMinchoFont, "QUENDRA3 Print Mincho"},
    {PrintGothicFont, "QUENDRA3 Print Gothic"},
};

// 64 MiB; a larger file is not read, and printing then uses the face under its own name.
constexpr qint64 kMaxFontBytes = 64 << 20;

// A view, not a copy: the byte array must outlive the pointer's use.
const FcChar8* fcText(const QByteArray& utf8)
{
    return reinterpret_cast<const FcChar8*>(utf8.constData());
}

// The file of the face that the font configuration matches to family, when
// that face has the family (the configuration matches every family to some face).
QString configuredFaceFile(const QString& family)
{
    const QByteArray name = family.toUtf8();
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return QString();
    FcPatternAddString(pattern, FC_FAMILY, fcText(name));
    // Fontconfig requires both substitutions before FcFontMatch; without them the match may be
    // wrong.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match)
        return QString();
    // A face can carry several family names, such as a Japanese and a Latin one, so they are
    // compared in turn until one equals the request.
    bool named = false;
    FcChar8* value = nullptr;
    for (int i = 0; !named && FcPatternGetString(match, FC_FAMILY, i, &value) == FcResultMatch; ++i)
        named = FcStrCmpIgnoreCase(value, fcText(name)) == 0;
    QString file;
    if (named && FcPatternGetString(match, FC_FILE, 0, &value) == FcResultMatch)
        file = QFile::decodeName(reinterpret_cast<const char*>(value));
    // value points into match, so the path is copied to file before the pattern is destroyed.
    FcPatternDestroy(match);
    return file;
}

// The prepared face of the file, empty when it cannot be read or prepared.
QByteArray preparedFace(const QString& path, const char* family)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile() || info.size() > kMaxFontBytes)
        return QByteArray();
    QFile file(info.filePath());
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return PrepareFaceForPdf(file.readAll(), QLatin1String(family));
}

// lookups and preparing run parallel to kFaces. registered also holds the faces that fell back to
// their own name.
struct Faces {
    std::array<PrintFaceLookup, std::size(kFaces)> lookups;
    bool looked = false;
    std::array<std::future<QByteArray>, std::size(kFaces)> preparing; // valid while a worker prepares one
    bool started = false;
    QHash<QString, QString> registered;
};

// The lookup happens once per run, so a font installed while the program is open is not noticed
// until the next start.
Faces& faces()
{
    static Faces f;
    if (!f.looked) {
        f.looked = true;
        for (size_t i = 0; i < std::size(kFaces); ++i)
            f.lookups[i] = lookUpPrintFace(QString::fromUtf16(kFaces[i].face));
    }
    return f;
}

} // namespace

PrintFaceLookup lookUpPrintFace(const QString& family)
{
    PrintFaceLookup lookup;
    lookup.file = configuredFaceFile(family);
    if (lookup.file.isEmpty()) {
        lookup.missing = QStringLiteral("印刷用のフォント「%1」が見つかりません。fonts-ipaexfont をインストールしてください。")
                             .arg(family);
    }
    return lookup;
}

void preparePrintFaces(QWidget* parent)
{
    Faces& f = faces();
    QStringList missing;
    for (const PrintFaceLookup& lookup : f.lookups) {
        if (!lookup.missing.isEmpty())
            missing.append(lookup.missing);
    }
    if (!f.started) {
        f.started = true;
        for (size_t i = 0; i < std::size(kFaces); ++i) {
            if (!f.registered.contains(QString::fromUtf16(kFaces[i].face)) && !f.lookups[i].file.isEmpty()) {
                // The worker gets its own copy of the path and a pointer to a string literal, and
                // touches nothing of Faces. A future that is never collected makes its destructor
                // wait for the worker.
                f.preparing[i] = std::async(std::launch::async,
                    [path = f.lookups[i].file, family = kFaces[i].family] { return preparedFace(path, family); });
            }
        }
    }
    // Shown after the workers have started, so they run on while the message is open.
    if (!missing.isEmpty())
        MessageBox::show(parent, missing.join(QLatin1Char('\n')), MessageBox::Buttons::Ok, MessageBox::Icon::Warning);
}

QString printFamily(const QString& face)
{
    Faces& f = faces();
    const auto it = f.registered.constFind(face);
    if (it != f.registered.cend())
        return *it;
    QString family = face;
    for (size_t i = 0; i < std::size(kFaces); ++i) {
        if (face != QString::fromUtf16(kFaces[i].face))
            continue;
        // get() waits for the worker and leaves the future invalid, so a result can be taken only
        // once; registered answers the calls after that.
        const QByteArray prepared = f.preparing[i].valid() ? f.preparing[i].get()
                                                           : preparedFace(f.lookups[i].file, kFaces[i].family);
        if (prepared.isEmpty())
            continue;
        // A refused font gets the id -1, which has no families, and the face keeps its own name.
        const QStringList families
            = QFontDatabase::applicationFontFamilies(QFontDatabase::addApplicationFontFromData(prepared));
        if (!families.isEmpty())
            family = families.front();
    }
    // Failures are stored too, so a face that cannot be prepared is not read again for every text.
    f.registered.insert(face, family);
    return family;
}

} // namespace q3
