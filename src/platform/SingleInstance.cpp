#include "platform/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace q3 {
namespace {

SingleInstance::Lock unavailable(QString* reason, const QString& why)
{
    if (reason)
        *reason = why;
    return SingleInstance::Lock::Unavailable;
}

} // namespace

SingleInstance::SingleInstance(const QString& lockPath)
    : path_(lockPath)
{
}

SingleInstance::~SingleInstance()
{
    if (fd_ >= 0)
        ::close(fd_); // the lock goes with the file's last descriptor
}

SingleInstance::Lock SingleInstance::acquire(QString* reason)
{
    if (fd_ >= 0)
        return Lock::Taken;
    // A missing folder is made for the user alone.
    const QFileInfo info(path_);
    const QString folder = info.absolutePath();
    if (!QFileInfo(folder).isDir()) {
        QDir().mkpath(QFileInfo(folder).absolutePath());
        if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST)
            return unavailable(reason, qt_error_string(errno));
    }
    // Never through a link: the lock may be in a shared folder.
    const int fd = ::open(QFile::encodeName(path_).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return unavailable(reason, qt_error_string(errno));
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            return Lock::HeldByAnother;
        return unavailable(reason, qt_error_string(error));
    }
    fd_ = fd;
    return Lock::Taken;
}

bool SingleInstance::debugMarkerPresent()
{
    const QFileInfo info(QDir::current().filePath(QStringLiteral(".debug")));
    return info.exists() && info.isFile();
}

QString SingleInstance::defaultLockPath()
{
    // One lock per user, in a folder no other user can write to.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty())
        return runtime + QStringLiteral("/quendra3.lock");
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
        + QStringLiteral("/QUENDRA3/quendra3.lock");
}

} // namespace q3
