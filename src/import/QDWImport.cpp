#include "import/QDWImport.h"

#include <QHash>

namespace q3 {

// Placeholder tables; the key map data replaces them.
struct QDWImport::Tables {
    QHash<QString, QString> keys;
};

QDWImport::QDWImport() : tables_(new Tables) {}

QDWImport::~QDWImport()
{
    delete tables_;
}

bool QDWImport::Exists(const QString& key) const
{
    return tables_->keys.contains(key);
}

QString QDWImport::Item(const QString& key, bool emptyIfNotExists) const
{
    const auto it = tables_->keys.constFind(key);
    if (it != tables_->keys.constEnd())
        return *it;
    return emptyIfNotExists ? QString() : key;
}

bool QDWImport::ExistText(const QString&) const
{
    return false;
}

QString QDWImport::ItemText(const QString&) const
{
    return {};
}

bool QDWImport::ExistCheck(const QString&) const
{
    return false;
}

QString QDWImport::ItemCheck(const QString&, const QString&) const
{
    return {};
}

QString QDWImport::CopyTarget(const QString&) const
{
    return {};
}

int QDWImport::size() const
{
    return static_cast<int>(tables_->keys.size());
}

} // namespace q3
