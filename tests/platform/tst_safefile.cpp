#include "platform/SafeFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace q3;

namespace {

// A device that accepts a few bytes and then fails, like a full disk.
class FullDisk : public QIODevice {
public:
    explicit FullDisk(QIODevice* target, qint64 room) : target_(target), room_(room) { open(WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override
    {
        if (room_ <= 0) {
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        const qint64 n = qMin(len, room_);
        room_ -= n;
        return target_->write(data, n);
    }

private:
    QIODevice* target_;
    qint64 room_;
};

QByteArray readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

} // namespace

class TestSafeFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { SafeFile::setDeviceWrapperForTests({}); }

    void writesNewAndReplacesOld()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.q3w"));
        QVERIFY(SafeFile::write(path, "one"));
        QCOMPARE(readAll(path), QByteArray("one"));
        QVERIFY(SafeFile::write(path, "two\r\n"));
        QCOMPARE(readAll(path), QByteArray("two\r\n"));
    }

    void fullDiskKeepsOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.q3w"));
        QVERIFY(SafeFile::write(path, "original contents"));
        SafeFile::setDeviceWrapperForTests(
            [](QIODevice* target) { return std::make_unique<FullDisk>(target, 4); });
        QString error;
        QVERIFY(!SafeFile::write(path, QByteArray(100000, 'x'), &error));
        QVERIFY(error.contains(QStringLiteral("No space left on device")));
        QCOMPARE(readAll(path), QByteArray("original contents"));
    }

    void readOnlyTargetKeptAndReported()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ro.q3w"));
        QVERIFY(SafeFile::write(path, "keep"));
        QFile::setPermissions(path, QFile::ReadOwner);
        QString error;
        QVERIFY(!SafeFile::write(path, "lost", &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(readAll(path), QByteArray("keep"));
    }

    void missingFolderFails()
    {
        QTemporaryDir dir;
        QString error;
        QVERIFY(!SafeFile::write(dir.filePath(QStringLiteral("no/such/dir/x.csv")), "x", &error));
        QVERIFY(!error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSafeFile)
#include "tst_safefile.moc"
