#pragma once

#include "app/DocumentSet.h"

#include <QList>
#include <QString>

#include <utility>

namespace q3::test {

// Puts values into set as a read would have stored them: past the checks an
// edit passes, the set's options, file and changed flag kept.
inline void storeAsRead(DocumentSet& set, const QList<std::pair<QString, FieldValue>>& values)
{
    FieldValueStore data = set.data();
    for (const auto& [id, value] : values)
        data.set(id, value);
    const bool dirty = set.Dirty();
    set.replace(std::move(data), set.options(), set.FilePath());
    set.setDirty(dirty);
}

} // namespace q3::test
