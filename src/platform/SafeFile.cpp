#include "platform/SafeFile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <csignal>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace q3::SafeFile {
namespace {

DeviceWrapper& wrapper()
{
    static DeviceWrapper w;
    return w;
}

QString describe(const QString& path, const QString& reason)
{
    return QStringLiteral("ファイル \"%1\" に書き込めませんでした。\n%2").arg(path, reason);
}

QString describeRead(const QString& path, const QString& reason)
{
    return QStringLiteral("ファイル \"%1\" を読み込めませんでした。\n%2").arg(path, reason);
}

QString notRegular()
{
    return QStringLiteral("通常のファイルではありません。");
}

bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

// Past the file-size limit the kernel would end the process with SIGXFSZ; ignored,
// the write fails with EFBIG and is reported like a full disk.
void ignoreFileSizeSignal()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

// Flushes a file device and reports whether everything written reached the file.
bool flushed(QIODevice* device, QString* reason)
{
    auto* file = qobject_cast<QFileDevice*>(device);
    if (!file)
        return true;
    if (file->flush() && file->error() == QFileDevice::NoError)
        return true;
    *reason = file->errorString();
    return false;
}

// The file a write of path replaces: path itself or, for a link, the end of its
// chain of links (empty when the chain does not end).
QString finalTarget(const QString& path)
{
    QFileInfo info(path);
    for (int depth = 0; depth < 64 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.isSymLink() ? QString() : info.absoluteFilePath();
}

// The longest name the folder's file system takes, in bytes.
qsizetype nameLimit(const QString& folder)
{
    const long limit = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    return limit > 0 ? qsizetype(limit) : 255;
}

// The first characters of name that take at most bytes bytes in the file
// system's encoding, cut between characters.
QString leadingCharacters(const QString& name, qsizetype bytes)
{
    qsizetype used = 0;
    qsizetype end = 0;
    while (end < name.size()) {
        const qsizetype next = end
            + (name.at(end).isHighSurrogate() && end + 1 < name.size() && name.at(end + 1).isLowSurrogate() ? 2 : 1);
        used += QFile::encodeName(name.sliced(end, next - end)).size();
        if (used > bytes)
            break;
        end = next;
    }
    return name.first(end);
}

// ".<name>.quendra3-save"; for a name too long for that, the name's first
// characters, "~" and 16 hexadecimal digits of a digest of the whole name, so
// that names cut alike still have temporaries of their own.
QString temporaryPath(const QString& target)
{
    const QFileInfo info(target);
    const QString folder = info.absolutePath();
    const QString name = info.fileName();
    const QString suffix = QStringLiteral(".quendra3-save");
    const qsizetype limit = nameLimit(folder);
    if (1 + QFile::encodeName(name).size() + suffix.size() <= limit)
        return folder + QStringLiteral("/.") + name + suffix;
    const QString digest = QString::fromLatin1(
        QCryptographicHash::hash(QFile::encodeName(name), QCryptographicHash::Sha256).toHex().first(16));
    const qsizetype room = limit - (1 + 1 + digest.size() + suffix.size());
    return folder + QStringLiteral("/.") + leadingCharacters(name, room) + u'~' + digest + suffix;
}

QString systemError()
{
    return qt_error_string(errno);
}

} // namespace

void setDeviceWrapperForTests(DeviceWrapper w)
{
    wrapper() = std::move(w);
}

bool write(const QString& path, const QByteArray& bytes, QString* error)
{
    ignoreFileSizeSignal();
    const QFileInfo info(path);
    if (info.isDir())
        return fail(error, describe(path, QStringLiteral("同じ名前のフォルダがあります。")));
    // A pipe or device would be replaced by a regular file.
    if (info.exists() && !info.isFile())
        return fail(error, describe(path, notRegular()));
    // A read-only target must stay read-only. The owner's write bit is the
    // read-only attribute (root may write anything).
    if (info.exists() && !info.permissions().testFlag(QFileDevice::WriteOwner))
        return fail(error, describe(path, QStringLiteral("ファイルは読み取り専用です。")));
    const QString target = finalTarget(path);
    if (target.isEmpty())
        return fail(error, describe(path, notRegular()));
    const QByteArray targetName = QFile::encodeName(target);
    const QString temporary = temporaryPath(target);
    const QByteArray temporaryName = QFile::encodeName(temporary);

    // What a write cut short left under the temporary name goes; anything else of
    // that name (a link, a folder) is left as it is and stops the write below.
    struct stat st { };
    if (::lstat(temporaryName.constData(), &st) == 0 && S_ISREG(st.st_mode))
        ::unlink(temporaryName.constData());
    const int fd = ::open(temporaryName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno == EEXIST)
            return fail(error,
                describe(
                    path, QStringLiteral("一時ファイルの名前 \"%1\" は別のものに使われています。").arg(temporary)));
        return fail(error, describe(path, systemError()));
    }
    QFile file;
    std::unique_ptr<QIODevice> wrapped;
    bool open = true;
    const auto cancel = [&](const QString& reason) {
        wrapped.reset();
        file.close();
        if (open)
            ::close(fd);
        ::unlink(temporaryName.constData());
        return fail(error, describe(path, reason));
    };
    // The replaced file's permissions stay; a new file gets the usual ones.
    if (::stat(targetName.constData(), &st) == 0 && ::fchmod(fd, st.st_mode & 07777) != 0)
        return cancel(systemError());

    if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle))
        return cancel(file.errorString());
    QIODevice* device = &file;
    if (wrapper()) {
        wrapped = wrapper()(&file);
        device = wrapped.get();
    }
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 n = device->write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0)
            return cancel(device->errorString().isEmpty() ? file.errorString() : device->errorString());
        written += n;
    }
    // The last buffered write may fail only when flushed: checked before the file
    // takes the target's place, as is the sync to the disk and the close.
    QString reason;
    if ((wrapped && !flushed(wrapped.get(), &reason)) || !flushed(&file, &reason))
        return cancel(reason);
    wrapped.reset();
    file.close();
    if (::fsync(fd) != 0)
        return cancel(systemError());
    open = false;
    if (::close(fd) != 0)
        return cancel(systemError());
    if (::rename(temporaryName.constData(), targetName.constData()) != 0)
        return cancel(systemError());
    return true;
}

bool read(const QString& path, qint64 maxBytes, QByteArray* bytes, QString* error)
{
    bytes->clear();
    const QFileInfo info(path);
    if (!info.exists())
        return fail(error, describeRead(path, QStringLiteral("ファイルがありません。")));
    if (info.isDir())
        return fail(error, describeRead(path, QStringLiteral("フォルダです。")));
    if (!info.isFile())
        return fail(error, describeRead(path, notRegular()));
    const QString tooLarge = QStringLiteral("ファイルが大きすぎます（%1 バイトまで）。").arg(maxBytes);
    if (info.size() > maxBytes)
        return fail(error, describeRead(path, tooLarge));

    // Opened without waiting (a pipe put in its place meanwhile would block) and
    // checked again once open.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return fail(error, describeRead(path, qt_error_string(errno)));
    struct stat st { };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(error, describeRead(path, notRegular()));
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(error, describeRead(path, file.errorString()));
    }
    // As much as the file holds, then whatever it grew by since, up to one
    // byte past the limit.
    QByteArray data = file.read(qMin<qint64>(st.st_size, maxBytes) + 1);
    if (data.size() > st.st_size && data.size() <= maxBytes && file.error() == QFileDevice::NoError)
        data += file.read(maxBytes + 1 - data.size());
    if (file.error() != QFileDevice::NoError)
        return fail(error, describeRead(path, file.errorString()));
    if (data.size() > maxBytes)
        return fail(error, describeRead(path, tooLarge));
    *bytes = std::move(data);
    return true;
}

} // namespace q3::SafeFile
