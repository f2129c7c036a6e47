#include "platform/SingleInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

#include <unistd.h>

namespace q3 {

SingleInstance::SingleInstance(const QString& lockPath)
    : lock_(std::make_unique<QLockFile>(lockPath))
{
    lock_->setStaleLockTime(0); // a lock left by a crashed instance is stale when its process is gone
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::acquire()
{
    return lock_->tryLock(0);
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
