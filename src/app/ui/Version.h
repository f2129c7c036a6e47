#pragma once

namespace q3 {

// The program's version as the version box shows it (major.minor).
inline constexpr int VersionMajor = 3;
inline constexpr int VersionMinor = 0;

} // namespace q3
