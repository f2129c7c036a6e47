#pragma once

#include <QFont>

#include <future>

class QCoreApplication;

namespace q3 {

// The program's one face: Noto Sans CJK JP, IPAexGothic where Noto is missing.
// Pages use it at pointSize; 0 keeps the platform's size.
QFont ProgramFont(int pointSize = 0);

// Qt's own texts (message-box buttons, file and print dialogs) in Japanese;
// false when the installed translation cannot be loaded.
bool LoadJapaneseTranslation(QCoreApplication& app);

// The application font and the Japanese translation, once at start-up.
void ApplyProgramLook(QCoreApplication& app);

// Reads the font list on a worker beside the window's construction, once
// applicationMade is ready (not at all when its promise is dropped): the font
// database is shared by every thread, and the window's first text waits for it
// where it would have read it. The application must outlive the reading.
std::future<void> PrepareFontDatabase(std::future<void> applicationMade);

} // namespace q3
