#pragma once

#include "platform/Codec932.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

#include <memory>

#include <sys/stat.h>

namespace q3::test {

// A temporary user folder (QUENDRA3_USER_DIR) and, on request, a temporary
// installed-data folder (QUENDRA3_DATA_DIR); the old settings come back when it
// goes.
class TempFolders {
public:
    explicit TempFolders(bool ownInstalledData = true)
        : oldUser_(qgetenv("QUENDRA3_USER_DIR"))
        , oldData_(qgetenv("QUENDRA3_DATA_DIR"))
    {
        qputenv("QUENDRA3_USER_DIR", user_.path().toLocal8Bit());
        if (ownInstalledData) {
            data_ = std::make_unique<QTemporaryDir>();
            QDir(data_->path()).mkpath(QStringLiteral("CSV"));
            qputenv("QUENDRA3_DATA_DIR", data_->path().toLocal8Bit());
        }
    }
    ~TempFolders()
    {
        restore("QUENDRA3_USER_DIR", oldUser_);
        restore("QUENDRA3_DATA_DIR", oldData_);
        // A test may have made files read-only; make them removable again.
        QFile::setPermissions(userCsv(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QStringList files = QDir(userCsv()).entryList(QDir::Files);
        for (const QString& f : files)
            QFile::setPermissions(userCsv() + QLatin1Char('/') + f, QFile::ReadOwner | QFile::WriteOwner);
    }
    TempFolders(const TempFolders&) = delete;
    TempFolders& operator=(const TempFolders&) = delete;

    QString userCsv() const { return user_.path() + QStringLiteral("/CSV"); }
    QString installedCsv() const { return data_ ? data_->path() + QStringLiteral("/CSV") : QString(); }

private:
    static void restore(const char* name, const QByteArray& value)
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }

    QByteArray oldUser_;
    QByteArray oldData_;
    QTemporaryDir user_;
    std::unique_ptr<QTemporaryDir> data_;
};

inline bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Writes text as code page 932.
inline bool writeCp932(const QString& path, const QString& text)
{
    QByteArray bytes;
    return Cp932::encode(text, &bytes) && writeBytes(path, bytes);
}

inline QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline QString readCp932(const QString& path)
{
    QString text;
    Cp932::decode(readBytes(path), &text);
    return text;
}

// Puts at path what a table reader must refuse without hanging or reading
// until memory runs out: "fifo" a named pipe with no writer, "zero" a link to
// /dev/zero, "large" a 70 MB (sparse) file.
inline bool makeRefusedFile(const QString& path, const QString& kind)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(path);
    if (kind == QLatin1String("fifo"))
        return mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
    if (kind == QLatin1String("zero"))
        return QFile::link(QStringLiteral("/dev/zero"), path);
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write("1,\"a\"\r\n") == 7 && f.resize(70LL * 1000 * 1000);
}

// Makes a folder and every file in it read-only.
inline void makeReadOnly(const QString& folder)
{
    const QStringList files = QDir(folder).entryList(QDir::Files);
    for (const QString& f : files)
        QFile::setPermissions(folder + QLatin1Char('/') + f, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup);
}

} // namespace q3::test
