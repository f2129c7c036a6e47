#pragma once

#include "masters/TablesRead.h"

#include <QStringList>

#include <functional>
#include <future>

namespace q3 {

// Expects the tables from a read made beside the start (ExpectTables): the
// first use of a table, or AwaitTables(), takes the read, waiting for it with
// the busy pointer while it is not done, installs it and hands its failures
// (InstallTables) to installed. A read that failed is logged, and the tables
// are then read on the spot.
void ExpectTablesFrom(std::future<TablesRead> read, std::function<void(const QStringList& failures)> installed);

} // namespace q3
