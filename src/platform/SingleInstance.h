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

    // Takes the lock. Its folder must be a folder of the user's own: a missing
    // one is made for the user alone; a link, a folder of another user or one
    // that others may use makes the lock Unavailable. For Unavailable, *reason
    // says why (in the user's language).
    Lock acquire(QString* reason = nullptr);
    const QString& lockPath() const { return path_; }

    // The ".debug" marker: a plain file of that name in the current folder.
    static bool debugMarkerPresent();
    // The lock file in the user's runtime folder ($XDG_RUNTIME_DIR) where that
    // is a folder of the user's own; else in "QUENDRA3" in the user's cache
    // folder ($XDG_CACHE_HOME, else ~/.cache). A relative path in either
    // variable is ignored, as if unset.
    static QString defaultLockPath();

private:
    QString path_;
    int fd_ = -1;
};

} // namespace q3
