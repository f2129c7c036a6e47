#pragma once

#include <QString>

namespace q3 {

// Only one editor runs per user, unless a file ".debug" is in the current folder.
// The lock is the kernel's lock on an open file: it ends with the process,
// however that ends, so no lock is ever left behind.
class SingleInstance {
public:
    explicit SingleInstance(const QString& lockPath = defaultLockPath());
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when no other instance holds the lock (the lock is then ours until destruction).
    bool acquire();

    // The ".debug" marker: a plain file of that name in the current folder.
    static bool debugMarkerPresent();
    static QString defaultLockPath();

private:
    QString path_;
    int fd_ = -1;
};

} // namespace q3
