#include "platform/Settings.h"

#include "platform/Numbers.h"

#include <QSettings>

#include <cmath>
#include <memory>

namespace q3::Settings {
namespace {

std::unique_ptr<QSettings>& instance()
{
    static std::unique_ptr<QSettings> s;
    return s;
}

QSettings& store()
{
    auto& s = instance();
    if (!s)
        s = std::make_unique<QSettings>(
            QSettings::IniFormat, QSettings::UserScope, QStringLiteral("QUENDRA3"), QStringLiteral("QUENDRA3"));
    return *s;
}

QString fullKey(const QString& section, const QString& key)
{
    return section + QLatin1Char('/') + key;
}

} // namespace

std::optional<QString> read(const QString& section, const QString& key)
{
    const QVariant v = store().value(fullKey(section, key));
    if (!v.isValid())
        return std::nullopt;
    return v.toString();
}

void write(const QString& section, const QString& key, const QString& value)
{
    store().setValue(fullKey(section, key), value);
}

void write(const QString& section, const QString& key, int value)
{
    write(section, key, QString::number(value));
}

void write(const QString& section, const QString& key, bool value)
{
    write(section, key, value ? QStringLiteral("True") : QStringLiteral("False"));
}

bool sync()
{
    store().sync();
    return store().status() == QSettings::NoError;
}

std::optional<int> toInt(const QString& text)
{
    const std::optional<double> d = NumberFromText(text);
    if (!d)
        return std::nullopt;
    const double r = std::nearbyint(*d); // default rounding mode: half to even
    if (r < -2147483648.0 || r > 2147483647.0)
        return std::nullopt;
    return static_cast<int>(r);
}

std::optional<bool> toFlag(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    const std::optional<double> d = NumberFromText(t);
    if (!d)
        return std::nullopt;
    return *d != 0.0;
}

void setFolderForTests(const QString& dir)
{
    closeForTests();
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir);
}

void closeForTests()
{
    instance().reset();
}

} // namespace q3::Settings
