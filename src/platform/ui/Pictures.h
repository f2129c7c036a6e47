#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace q3 {

// The program's pictures, compiled in: the window's icon ("quendra3"), the
// splash logo ("logo"), the toolbar's ("filenew", "fileopen", "filesave",
// "property", "print", "editcut", "editcopy", "editpaste") and the document
// tree's ("bookopen", "filelist", "filewhite", "fileblue"). A name of none is
// the null picture.
QIcon ProgramIcon(const QString& name);
QPixmap ProgramPixmap(const QString& name);

} // namespace q3
