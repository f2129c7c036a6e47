#include "masters/ui/TablesHandOver.h"

#include <QApplication>

#include <chrono>
#include <exception>
#include <memory>
#include <utility>

namespace q3 {
namespace {

TablesRead take(std::future<TablesRead>& read)
{
    if (!read.valid())
        return ReadTables();
    if (read.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        read.wait();
        QApplication::restoreOverrideCursor();
    }
    try {
        return read.get();
    } catch (const std::exception& e) {
        qWarning("start-up: reading the tables beside the window failed (%s); they are read again", e.what());
    }
    return ReadTables();
}

} // namespace

void ExpectTablesFrom(std::future<TablesRead> read, std::function<void(const QStringList& failures)> installed)
{
    // A std::function is copied: the future goes in a shared holder.
    auto pending = std::make_shared<std::future<TablesRead>>(std::move(read));
    ExpectTables([pending, installed = std::move(installed)] {
        const QStringList failures = InstallTables(take(*pending));
        if (installed)
            installed(failures);
    });
}

} // namespace q3
