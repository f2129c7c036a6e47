#include "printing/ui/PrintFonts.h"

#include "printing/PrintFontData.h"
#include "printing/TemplateBooks.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHash>

#include <array>
#include <future>
#include <iterator>

namespace q3 {

namespace {

struct FaceFile {
    const char16_t* face;
    const char* family;
    const char* paths[2];
};

constexpr FaceFile kFaces[] = {
    {PrintMinchoFont, "QUENDRA3 Print Mincho",
        {"/usr/share/fonts/opentype/ipaexfont-mincho/ipaexm.ttf", "/usr/share/fonts/truetype/fonts-japanese-mincho.ttf"}},
    {PrintGothicFont, "QUENDRA3 Print Gothic",
        {"/usr/share/fonts/opentype/ipaexfont-gothic/ipaexg.ttf", "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf"}},
};

constexpr qint64 kMaxFontBytes = 64 << 20;

// The prepared face of f, from the first of its files that can be read and
// prepared; empty when none can.
QByteArray preparedFace(const FaceFile& f)
{
    for (const char* path : f.paths) {
        const QFileInfo info(QString::fromLatin1(path));
        if (!info.isFile() || info.size() > kMaxFontBytes)
            continue;
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QByteArray prepared = PrepareFaceForPdf(file.readAll(), QLatin1String(f.family));
        if (!prepared.isEmpty())
            return prepared;
    }
    return QByteArray();
}

struct Faces {
    std::array<std::future<QByteArray>, std::size(kFaces)> preparing; // valid while a worker prepares one
    bool started = false;
    QHash<QString, QString> registered;
};

Faces& faces()
{
    static Faces f;
    return f;
}

} // namespace

void preparePrintFaces()
{
    Faces& f = faces();
    if (f.started)
        return;
    f.started = true;
    for (size_t i = 0; i < std::size(kFaces); ++i) {
        if (!f.registered.contains(QString::fromUtf16(kFaces[i].face)))
            f.preparing[i] = std::async(std::launch::async, [i] { return preparedFace(kFaces[i]); });
    }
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
        const QByteArray prepared = f.preparing[i].valid() ? f.preparing[i].get() : preparedFace(kFaces[i]);
        if (prepared.isEmpty())
            continue;
        const QStringList families
            = QFontDatabase::applicationFontFamilies(QFontDatabase::addApplicationFontFromData(prepared));
        if (!families.isEmpty())
            family = families.front();
    }
    f.registered.insert(face, family);
    return family;
}

} // namespace q3
