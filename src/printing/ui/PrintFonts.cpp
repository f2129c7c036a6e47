#include "printing/ui/PrintFonts.h"

#include "printing/PrintFontData.h"
#include "printing/TemplateBooks.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHash>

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

QString registerFace(const FaceFile& f)
{
    for (const char* path : f.paths) {
        const QFileInfo info(QString::fromLatin1(path));
        if (!info.isFile() || info.size() > kMaxFontBytes)
            continue;
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray prepared = PrepareFaceForPdf(file.readAll(), QLatin1String(f.family));
        if (prepared.isEmpty())
            continue;
        const int id = QFontDatabase::addApplicationFontFromData(prepared);
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (!families.isEmpty())
            return families.front();
    }
    return QString();
}

} // namespace

QString printFamily(const QString& face)
{
    static QHash<QString, QString> registered;
    const auto it = registered.constFind(face);
    if (it != registered.cend())
        return *it;
    QString family = face;
    for (const FaceFile& f : kFaces) {
        if (face == QString::fromUtf16(f.face)) {
            const QString r = registerFace(f);
            if (!r.isEmpty())
                family = r;
        }
    }
    registered.insert(face, family);
    return family;
}

} // namespace q3
