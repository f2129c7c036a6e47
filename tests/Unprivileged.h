#pragma once

#include <sys/types.h>
#include <unistd.h>

namespace q3::test {

// Runs what as the unprivileged user "nobody" when the test runs as root (who
// may read and write anything), else as the user it runs as; false when the
// switch cannot be made or undone.
template <typename What> bool asUnprivileged(What what)
{
    constexpr uid_t nobody = 65534;
    const bool root = geteuid() == 0;
    if (root && (::setegid(nobody) != 0 || ::seteuid(nobody) != 0))
        return false;
    what();
    return !root || (::seteuid(0) == 0 && ::setegid(0) == 0);
}

} // namespace q3::test
