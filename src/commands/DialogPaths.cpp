#include "commands/DialogPaths.h"

#include "platform/Enviroment.h"
#include "platform/Settings.h"

#include <QFileInfo>

namespace q3 {
namespace {

struct RememberedFolder {
    const char* key;
    QString cache;
    bool loaded = false;
};

RememberedFolder saveLoad{"SaveLoadDialogPath", {}, false};
RememberedFolder impExp{"ImpExpDialogPath", {}, false};
RememberedFolder imgLoad{"ImgLoadDialogPath", {}, false};

const QString Section = QStringLiteral("Settings");

QString get(RememberedFolder& f)
{
    if (!f.loaded) {
        f.loaded = true;
        if (f.cache.isEmpty())
            f.cache = Settings::read(Section, QString::fromLatin1(f.key)).value_or(QString());
    }
    f.cache = ExistingFolderOrEmpty(f.cache);
    return f.cache.isEmpty() ? Enviroment::GetFolderPath(Enviroment::SpecialFolder::Personal) : f.cache;
}

void set(RememberedFolder& f, const QString& folder)
{
    f.loaded = true;
    const QString s = ExistingFolderOrEmpty(folder);
    Settings::write(Section, QString::fromLatin1(f.key), s);
    f.cache = s;
}

} // namespace

QString GetFolderOfPath(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash + 1);
}

QString ExistingFolderOrEmpty(const QString& path)
{
    if (path.isEmpty())
        return QString();
    return QFileInfo::exists(path) ? path : QString();
}

QString GetSaveLoadDialogPath()
{
    return get(saveLoad);
}

QString GetImpExpDialogPath()
{
    return get(impExp);
}

QString GetImgLoadDialogPath()
{
    return get(imgLoad);
}

void SetSaveLoadDialogPath(const QString& folder)
{
    set(saveLoad, folder);
}

void SetImpExpDialogPath(const QString& folder)
{
    set(impExp, folder);
}

void SetImgLoadDialogPath(const QString& folder)
{
    set(imgLoad, folder);
}

void ResetDialogPathsForTests()
{
    for (RememberedFolder* f : {&saveLoad, &impExp, &imgLoad}) {
        f->cache.clear();
        f->loaded = false;
    }
}

} // namespace q3
