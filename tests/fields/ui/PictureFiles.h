#pragma once

// Picture files that cannot be drawn, made in a test's folder.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QString>

namespace q3::test {

// A PNG whose pixels, at the four bytes a pixel the image reader counts, pass
// its allocation limit: one bit a pixel, so it is small to make and to store.
inline QString oversizedPicture(const QString& folder)
{
    const qint64 limit = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    int side = 6000;
    while (qint64(side) * side * 4 <= limit)
        side += 1000;
    QImage image(side, side, QImage::Format_Mono);
    image.fill(1);
    const QString path = QDir(folder).filePath(QStringLiteral("oversized.png"));
    return image.save(path, "PNG") ? path : QString();
}

// A PNG cut off halfway through its data.
inline QString truncatedPicture(const QString& folder)
{
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString whole = QDir(folder).filePath(QStringLiteral("whole.png"));
    if (!image.save(whole, "PNG"))
        return QString();
    QFile in(whole);
    if (!in.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray bytes = in.readAll();
    const QString path = QDir(folder).filePath(QStringLiteral("truncated.png"));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes.left(bytes.size() / 2)) != bytes.size() / 2)
        return QString();
    return path;
}

} // namespace q3::test
