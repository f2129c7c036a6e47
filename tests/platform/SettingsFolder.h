#pragma once

#include "platform/Settings.h"

#include <QTemporaryDir>

namespace q3::test {

// A settings folder of the test's own. The settings file is written and let go
// while the folder is still there, so that nothing writes it again once the
// folder is removed.
class SettingsFolder {
public:
    SettingsFolder() { Settings::setFolderForTests(dir_.path()); }
    ~SettingsFolder() { Settings::closeForTests(); }
    SettingsFolder(const SettingsFolder&) = delete;
    SettingsFolder& operator=(const SettingsFolder&) = delete;

    bool isValid() const { return dir_.isValid(); }
    QString path() const { return dir_.path(); }
    QString filePath(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};

} // namespace q3::test
