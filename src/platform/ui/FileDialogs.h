#pragma once

#include "commands/FileNames.h"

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
// before ShowDialog and the FileName read after it. Filter holds the file
// types as description NUL patterns NUL, for each type.
class FileDialog {
public:
    QString FileName() const { return FileName_; }
    void setFileName(const QString& v) { FileName_ = v; }
    QString InitialDirectory() const { return InitialDirectory_; }
    void setInitialDirectory(const QString& v) { InitialDirectory_ = v; }
    QString Filter() const { return Filter_; }
    void setFilter(const QString& v) { Filter_ = v; }
    qint16 FilterIndex() const { return FilterIndex_; }
    void setFilterIndex(qint16 v) { FilterIndex_ = v; }
    QString Title() const { return Title_; }
    void setTitle(const QString& v) { Title_ = v; }
    bool RestoreDirectory() const { return RestoreDirectory_; }
    void setRestoreDirectory(bool v) { RestoreDirectory_ = v; }
    bool CheckFileExists() const { return CheckFileExists_; }
    void setCheckFileExists(bool v) { CheckFileExists_ = v; }
    bool CheckPathExists() const { return CheckPathExists_; }
    void setCheckPathExists(bool v) { CheckPathExists_ = v; }

protected:
    FileDialog(bool save, const QString& title);
    ~FileDialog() = default;

    // The chosen path, or "" for a cancel; a name typed without an extension
    // gets defaultSuffix before the dialog's own overwrite question.
    QString choose(QWidget* owner, const QString& defaultSuffix) const;

    QString FileName_ = QStringLiteral("*.*");

private:
    bool save_;
    QString InitialDirectory_ = QStringLiteral("C:\\");
    QString Filter_ = QStringLiteral("すべてのファイル(*.*)") + QChar(0) + QStringLiteral("*.*") + QChar(0);
    qint16 FilterIndex_ = 0;
    QString Title_;
    bool RestoreDirectory_ = false;
    bool CheckFileExists_ = true;
    bool CheckPathExists_ = true;
};

// The open-file dialog: one existing file in an existing folder. FileName is
// not shown on the way in; after ShowDialog it holds the chosen path, or "".
class OpenFileDialog : public FileDialog {
public:
    OpenFileDialog();

    bool MultiSelect() const { return MultiSelect_; }
    void setMultiSelect(bool v) { MultiSelect_ = v; }

    // Shows the dialog modally over owner (null for none): 1 when a file was
    // chosen, 2 when cancelled (FileName is then "").
    int ShowDialog(QWidget* owner);

private:
    bool MultiSelect_ = false;
};

// The save-file dialog: any name in an existing folder; the name box starts
// with FileName; an existing file is asked about before it is chosen. With a
// completion set, the chosen name gets the extension before that question, so
// the question covers the name that will be written.
class SaveFileDialog : public FileDialog {
public:
    SaveFileDialog();

    bool CreatePrompt() const { return CreatePrompt_; }
    void setCreatePrompt(bool v) { CreatePrompt_ = v; }
    bool OverwritePrompt() const { return OverwritePrompt_; }
    void setOverwritePrompt(bool v) { OverwritePrompt_ = v; }

    // The extension (without the period) given to the chosen name, and when.
    void setCompletion(const QString& extension, ExtensionCompletion when)
    {
        completionExtension_ = extension;
        completion_ = when;
    }

    // 1 when a name was chosen (FileName holds the full path, completed), 2
    // when cancelled, also at the overwrite question (FileName is then "").
    int ShowDialog(QWidget* owner);

    // The question before an existing file is replaced.
    static QString overwriteQuestion(const QString& path);

private:
    bool CreatePrompt_ = false;
    bool OverwritePrompt_ = true;
    QString completionExtension_;
    ExtensionCompletion completion_ = ExtensionCompletion::WhenMissing;
};

} // namespace q3
