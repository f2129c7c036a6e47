#pragma once

namespace q3 {

// Start-up: single instance, splash screen, main window; returns the exit code.
int Main(int argc, char* argv[]);

} // namespace q3
