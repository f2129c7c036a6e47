#include "masters/TablesRead.h"

#include <utility>

namespace q3 {
namespace {

std::function<void()>& expected()
{
    static std::function<void()> handOver;
    return handOver;
}

} // namespace

TablesRead ReadTables()
{
    TablesRead read;
    read.master = ReadMasterFile();
    read.choices = ReadChoiceTables();
    return read;
}

QStringList InstallTables(TablesRead read)
{
    QStringList failures;
    QString message;
    InstallMaster(std::move(read.master), &message);
    if (!message.isEmpty())
        failures.append(message);
    failures.append(InstallChoiceTables(std::move(read.choices)));
    return failures;
}

void ExpectTables(std::function<void()> handOver)
{
    expected() = std::move(handOver);
}

void AwaitTables()
{
    // Taken before it runs: the installs it makes are uses of the tables too.
    if (const std::function<void()> handOver = std::exchange(expected(), {}))
        handOver();
}

bool TablesExpected()
{
    return static_cast<bool>(expected());
}

} // namespace q3
