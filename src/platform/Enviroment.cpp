#include "platform/Enviroment.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace q3 {

QString Enviroment::GetFolderPath(SpecialFolder folder)
{
    QStandardPaths::StandardLocation loc = QStandardPaths::DocumentsLocation;
    switch (folder) {
    case SpecialFolder::Personal:
        loc = QStandardPaths::DocumentsLocation;
        break;
    case SpecialFolder::AppData:
        loc = QStandardPaths::AppDataLocation;
        break;
    case SpecialFolder::Desktop:
        loc = QStandardPaths::DesktopLocation;
        break;
    }
    QString path = QStandardPaths::writableLocation(loc);
    if (path.isEmpty())
        path = QDir::homePath();
    return QDir::toNativeSeparators(path);
}

namespace AppPaths {

QString installedDataDir()
{
    const QString env = qEnvironmentVariable("QUENDRA3_DATA_DIR");
    if (!env.isEmpty())
        return QDir::cleanPath(env);
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/quendra3"));
}

QString userCsvDir()
{
    QString base = qEnvironmentVariable("QUENDRA3_USER_DIR");
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return QDir::cleanPath(base + QStringLiteral("/CSV"));
}

} // namespace AppPaths
} // namespace q3
