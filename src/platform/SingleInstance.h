#pragma once

#include <QString>

namespace q3 {

// Only one editor runs per user, unless a file ".debug" is in the current folder.
// The lock is the kernel's lock on an open file: it ends with the process,
// however that ends, so no lock is ever left behind.
class SingleInstance {
public:
    enum class Lock {
        Taken, // ours until destruction
        HeldByAnother, // another instance runs
        Unavailable, // the lock file cannot be made, opened or locked
    };

    explicit SingleInstance(const QString& lockPath = defaultLockPath());
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Takes the lock. For Unavailable, *reason says why (in the user's language).
    Lock acquire(QString* reason = nullptr);
    const QString& lockPath() const { return path_; }

    // The ".debug" marker: a plain file of that name in the current folder.
    static bool debugMarkerPresent();
    // The lock file in the user's runtime folder; where that is unusable, in a
    // folder of the user's own, "QUENDRA3" in the user's cache folder (made
    // with access for the user alone), never in a folder other users can write.
    static QString defaultLockPath();

private:
    QString path_;
    int fd_ = -1;
};

} // namespace q3
