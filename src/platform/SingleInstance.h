#pragma once

#include <QString>

#include <memory>

class QLockFile;

namespace q3 {

// Only one editor runs per user, unless a file ".debug" is in the current folder.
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
    std::unique_ptr<QLockFile> lock_;
};

} // namespace q3
