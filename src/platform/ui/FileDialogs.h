#pragma once

#include "commands/FileFilters.h"
#include "commands/FileNames.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace q3 {

// What a file dialog is asked to show; handed to the test chooser.
struct FileDialogRequest {
    bool save = false;
    QWidget* owner = nullptr;
    QString title;
    QString initialDirectory;
    QString fileName; // the name box's first text (save dialogs only)
    QStringList nameFilters; // Qt name filters, the first one selected
};

namespace FileDialogs {
// Tests: every dialog is answered by this function instead of being shown. It
// returns the chosen path, or "" for a cancel.
using Chooser = std::function<QString(const FileDialogRequest&)>;
void setChooserForTests(Chooser chooser);
} // namespace FileDialogs

// What the open-file and the save-file dialog share: the values a caller sets
// before ShowDialog and the FileName read after it. The first file type of
// Filter is the one selected.
class FileDialog {
public:
    QString FileName() const { return FileName_; }
    // The folder the dialog opens in, the user's documents folder unless set;
    // ShowDialog leaves it as it was, whatever folder the user ended in.
    QString InitialDirectory() const { return InitialDirectory_; }
    void setInitialDirectory(const QString& v) { InitialDirectory_ = v; }
    void setFilter(const QList<FileType>& v) { Filter_ = v; }
    void setTitle(const QString& v) { Title_ = v; }

protected:
    FileDialog(bool save, const QString& title);
    ~FileDialog() = default;

    // The chosen path, or "" for a cancel; a name typed without an extension
    // gets defaultSuffix before the dialog's own overwrite question.
    QString choose(QWidget* owner, const QString& defaultSuffix) const;

    QString FileName_;

private:
    bool save_;
    QString InitialDirectory_;
    QList<FileType> Filter_;
    QString Title_;
};

// The open-file dialog: one existing file in an existing folder; its name box
// starts empty. After ShowDialog FileName holds the chosen path, or "".
class OpenFileDialog : public FileDialog {
public:
    OpenFileDialog();

    // Shows the dialog modally over owner (null for none): Accepted when a
    // file was chosen, Rejected when cancelled (FileName is then "").
    QDialog::DialogCode ShowDialog(QWidget* owner);
};

// The save-file dialog: any name in an existing folder; the name box starts
// with FileName; an existing file is asked about before it is chosen. With a
// completion set, the chosen name gets the extension before that question, so
// the question covers the name that will be written.
class SaveFileDialog : public FileDialog {
public:
    SaveFileDialog();

    // The name box's first text; a wildcard pattern leaves the box empty.
    void setFileName(const QString& v) { FileName_ = v; }

    // The extension (without the period) given to the chosen name, and when.
    void setCompletion(const QString& extension, ExtensionCompletion when)
    {
        completionExtension_ = extension;
        completion_ = when;
    }

    // Accepted when a name was chosen (FileName holds the full path,
    // completed), Rejected when cancelled, also at the overwrite question
    // (FileName is then "").
    QDialog::DialogCode ShowDialog(QWidget* owner);

    // The question before an existing file is replaced.
    static QString overwriteQuestion(const QString& path);

private:
    QString completionExtension_;
    ExtensionCompletion completion_ = ExtensionCompletion::WhenMissing;
};

} // namespace q3
