#include "platform/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace q3 {

SingleInstance::SingleInstance(const QString& lockPath)
    : path_(lockPath)
{
}

SingleInstance::~SingleInstance()
{
    if (fd_ >= 0)
        ::close(fd_); // the lock goes with the file's last descriptor
}

bool SingleInstance::acquire()
{
    if (fd_ >= 0)
        return true;
    // Never through a link: the lock may be in a shared folder.
    const int fd = ::open(QFile::encodeName(path_).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

bool SingleInstance::debugMarkerPresent()
{
    const QFileInfo info(QDir::current().filePath(QStringLiteral(".debug")));
    return info.exists() && info.isFile();
}

QString SingleInstance::defaultLockPath()
{
    // One lock per user: the runtime folder is the user's own; the shared
    // temporary folder gets the user id in the name.
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!dir.isEmpty())
        return dir + QStringLiteral("/quendra3.lock");
    return QDir::tempPath() + QStringLiteral("/quendra3-%1.lock").arg(::getuid());
}

} // namespace q3
