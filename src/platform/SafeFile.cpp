#include "platform/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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

bool isTempName(const QString& name, const QString& prefix)
{
    if (name.size() != prefix.size() + 6 || !name.startsWith(prefix))
        return false;
    for (qsizetype i = prefix.size(); i < name.size(); ++i) {
        const char16_t c = name.at(i).unicode();
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')))
            return false;
    }
    return true;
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
    // A read-only target must stay read-only; QSaveFile would replace it. The
    // owner's write bit is the read-only attribute (root may write anything).
    if (info.exists() && !info.permissions().testFlag(QFileDevice::WriteOwner))
        return fail(error, describe(path, QStringLiteral("ファイルは読み取り専用です。")));

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(error, describe(path, file.errorString()));
    std::unique_ptr<QIODevice> wrapped;
    QIODevice* device = &file;
    if (wrapper()) {
        wrapped = wrapper()(&file);
        device = wrapped.get();
    }
    const auto cancel = [&](const QString& reason) {
        file.cancelWriting();
        return fail(error, describe(path, reason));
    };
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 n = device->write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0)
            return cancel(device->errorString().isEmpty() ? file.errorString() : device->errorString());
        written += n;
    }
    // commit() flushes too, but loses an error of that last write and would put
    // a short file in place of the old one: the buffer is flushed and checked first.
    QString reason;
    if ((wrapped && !flushed(wrapped.get(), &reason)) || !flushed(&file, &reason))
        return cancel(reason);
    if (!file.commit())
        return fail(error, describe(path, file.errorString()));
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

void removeLeftovers(const QString& path, QByteArrayView signature)
{
    const QFileInfo given(path);
    // A link's target is the file written, and its temporaries lie beside it.
    const QFileInfo target(given.isSymLink() ? given.symLinkTarget() : given.absoluteFilePath());
    const QString prefix = target.fileName() + QLatin1Char('.');
    const QDir dir = target.absoluteDir();
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (entry.isSymLink() || !entry.isFile() || !isTempName(entry.fileName(), prefix))
            continue;
        QFile file(entry.absoluteFilePath());
        if (entry.size() != 0) {
            if (!file.open(QIODevice::ReadOnly) || !file.read(signature.size()).startsWith(signature))
                continue;
            file.close();
        }
        file.remove();
    }
}

} // namespace q3::SafeFile
