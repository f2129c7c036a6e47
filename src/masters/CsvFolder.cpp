#include "masters/CsvFolder.h"

#include "platform/Enviroment.h"
#include "platform/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace q3::CsvFolder {

QString path()
{
    return AppPaths::userCsvDir();
}

QString filePath(const QString& fileName)
{
    return path() + QLatin1Char('/') + fileName;
}

QString installedFilePath(const QString& fileName)
{
    return AppPaths::installedDataDir() + QStringLiteral("/CSV/") + fileName;
}

bool ensureUserCopy(const QString& fileName)
{
    const QString target = filePath(fileName);
    if (QFileInfo::exists(target))
        return true;
    const QString source = installedFilePath(fileName);
    QFile in(source);
    if (!QFileInfo(source).isFile() || !in.open(QIODevice::ReadOnly))
        return true;
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError)
        return false;
    if (!QDir().mkpath(path()))
        return false;
    // The installed tables are already code page 932: they are copied byte for byte.
    return SafeFile::write(target, bytes);
}

} // namespace q3::CsvFolder
