#include "platform/SafeFile.h"

#include <QFileInfo>
#include <QSaveFile>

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

} // namespace

void setDeviceWrapperForTests(DeviceWrapper w)
{
    wrapper() = std::move(w);
}

bool write(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile file(path);
    // A read-only target must stay read-only; QSaveFile would replace it. The
    // owner's write bit is the read-only attribute (root may write anything).
    const QFileInfo info(path);
    if (info.exists() && !info.isDir() && !info.permissions().testFlag(QFileDevice::WriteOwner)) {
        if (error)
            *error = describe(path, QStringLiteral("ファイルは読み取り専用です。"));
        return false;
    }
    if (info.isDir()) {
        if (error)
            *error = describe(path, QStringLiteral("同じ名前のフォルダがあります。"));
        return false;
    }
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = describe(path, file.errorString());
        return false;
    }
    std::unique_ptr<QIODevice> wrapped;
    QIODevice* device = &file;
    if (wrapper()) {
        wrapped = wrapper()(&file);
        device = wrapped.get();
    }
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 n = device->write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0) {
            const QString reason = device->errorString().isEmpty() ? file.errorString() : device->errorString();
            file.cancelWriting();
            if (error)
                *error = describe(path, reason);
            return false;
        }
        written += n;
    }
    if (!file.commit()) {
        if (error)
            *error = describe(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace q3::SafeFile
