#include "commands/FileNames.h"

#include "fields/FieldNames.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

namespace q3 {

QString ExtensionAsWritten(const QString& path)
{
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}

QString CompleteFileName(const QString& path, const QString& extension, ExtensionCompletion when)
{
    if (path.isEmpty() || extension.isEmpty())
        return path;
    const QString upper = GetUpperExtension(path);
    const bool append = when == ExtensionCompletion::WhenMissing ? upper.isEmpty() : upper != extension.toUpper();
    return append ? path + QLatin1Char('.') + extension : path;
}

FileWriteAccess WriteAccessOf(const QString& path)
{
    const QFileInfo info(path);
    FileWriteAccess access;
    access.regularFile = info.isFile();
    access.ownerWrite = info.permissions().testFlag(QFileDevice::WriteOwner);
    // The effective ids decide, as for the write itself; a read-only file
    // system answers no as well.
    access.userMayWrite = ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0;
    return access;
}

bool IsReadOnlyFile(const FileWriteAccess& access)
{
    return !access.regularFile || !access.ownerWrite || !access.userMayWrite;
}

bool IsReadOnlyFile(const QString& path)
{
    return IsReadOnlyFile(WriteAccessOf(path));
}

QString WorkFileSaveName(const QString& path)
{
    return CompleteFileName(path, QStringLiteral("Q3W"), ExtensionCompletion::WhenDifferent);
}

} // namespace q3
