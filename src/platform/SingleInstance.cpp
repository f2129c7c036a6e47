#include "platform/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

// A folder named by the environment: only an absolute path counts, as the XDG
// base-directory rules say; a relative one is as if unset.
QString absolutePathFromEnvironment(const char* name)
{
    const QString path = qEnvironmentVariable(name);
    return path.startsWith(u'/') ? QDir::cleanPath(path) : QString();
}

// A folder, not a link, of this user, with no access for others.
bool isOwnFolder(const QString& folder)
{
    struct stat st { };
    return ::lstat(QFile::encodeName(folder).constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid()
        && (st.st_mode & 077) == 0;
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
    const QFileInfo info(path_);
    const QString folder = info.absolutePath();
    const QByteArray folderName = QFile::encodeName(folder);
    // The folder is opened as it stands, never through a link; a missing one is
    // made for the user alone.
    const auto openFolder
        = [&] { return ::open(folderName.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC); };
    int dir = openFolder();
    if (dir < 0 && errno == ENOENT) {
        QDir().mkpath(QFileInfo(folder).absolutePath());
        if (::mkdir(folderName.constData(), 0700) != 0 && errno != EEXIST)
            return unavailable(reason, qt_error_string(errno));
        dir = openFolder();
    }
    if (dir < 0) {
        if (errno == ELOOP)
            return unavailable(reason, QStringLiteral("フォルダ \"%1\" はリンクです。").arg(folder));
        return unavailable(
            reason, QStringLiteral("フォルダ \"%1\" を開けませんでした。\n%2").arg(folder, qt_error_string(errno)));
    }
    // Only a folder of the user's own, that no other user may look into.
    struct stat st { };
    QString notOwn;
    if (::fstat(dir, &st) != 0)
        notOwn = qt_error_string(errno);
    else if (st.st_uid != ::geteuid())
        notOwn = QStringLiteral("フォルダ \"%1\" はこのユーザーのものではありません。").arg(folder);
    else if ((st.st_mode & 077) != 0)
        notOwn = QStringLiteral("フォルダ \"%1\" は他のユーザーも使えます。").arg(folder);
    if (!notOwn.isEmpty()) {
        ::close(dir);
        return unavailable(reason, notOwn);
    }
    // Never through a link.
    const int fd = ::openat(
        dir, QFile::encodeName(info.fileName()).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    const int openError = errno;
    ::close(dir);
    if (fd < 0)
        return unavailable(reason, qt_error_string(openError));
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
    // One lock per user, in a folder of the user's own.
    const QString runtime = absolutePathFromEnvironment("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && isOwnFolder(runtime))
        return runtime + QStringLiteral("/quendra3.lock");
    QString cache = absolutePathFromEnvironment("XDG_CACHE_HOME");
    if (cache.isEmpty())
        cache = QDir::homePath() + QStringLiteral("/.cache");
    return cache + QStringLiteral("/QUENDRA3/quendra3.lock");
}

} // namespace q3
