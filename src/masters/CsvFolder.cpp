#include "masters/CsvFolder.h"

#include "masters/CSVStream.h"
#include "platform/Enviroment.h"
#include "platform/SafeFile.h"

#include <QDir>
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
    if (!QFileInfo(source).isFile())
        return true;
    QByteArray bytes;
    if (!SafeFile::read(source, CSVStream::MaxFileBytes, &bytes))
        return false;
    if (!QDir().mkpath(path()))
        return false;
    // The installed tables are already code page 932: they are copied byte for byte.
    return WriteCsvFile(target, bytes);
}

} // namespace q3::CsvFolder
