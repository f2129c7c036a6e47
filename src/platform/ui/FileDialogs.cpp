#include "platform/ui/FileDialogs.h"

#include "platform/Enviroment.h"
#include "platform/ui/MessageBox.h"

#include <QFileDialog>
#include <QFileInfo>

namespace q3 {
namespace {

FileDialogs::Chooser& chooser()
{
    static FileDialogs::Chooser c;
    return c;
}

} // namespace

void FileDialogs::setChooserForTests(Chooser c)
{
    chooser() = std::move(c);
}

FileDialog::FileDialog(bool save, const QString& title)
    : save_(save)
    , InitialDirectory_(Enviroment::GetFolderPath(Enviroment::SpecialFolder::Personal))
    , Title_(title)
{
}

QString FileDialog::choose(QWidget* owner, const QString& defaultSuffix) const
{
    FileDialogRequest request;
    request.save = save_;
    request.owner = owner;
    request.title = Title_;
    request.initialDirectory = InitialDirectory_;
    if (save_)
        request.fileName = FileName_;
    request.nameFilters = NameFilters(Filter_);
    if (chooser())
        return chooser()(request);
    QFileDialog dialog(request.owner, request.title);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(request.nameFilters);
    if (!request.nameFilters.isEmpty())
        dialog.selectNameFilter(request.nameFilters.first());
    // A start folder that does not exist leaves the choice to the dialog.
    if (!request.initialDirectory.isEmpty() && QFileInfo(request.initialDirectory).isDir())
        dialog.setDirectory(request.initialDirectory);
    if (request.save) {
        dialog.setDefaultSuffix(defaultSuffix);
        // A wildcard in the name box would be taken as the name itself; the
        // selected file type already shows those files.
        if (!request.fileName.isEmpty() && !request.fileName.contains(QLatin1Char('*'))
            && !request.fileName.contains(QLatin1Char('?')))
            dialog.selectFile(request.fileName);
    }
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

OpenFileDialog::OpenFileDialog()
    : FileDialog(false, QStringLiteral("ファイルを開く"))
{
}

QDialog::DialogCode OpenFileDialog::ShowDialog(QWidget* owner)
{
    FileName_ = choose(owner, QString());
    return FileName_.isEmpty() ? QDialog::Rejected : QDialog::Accepted;
}

SaveFileDialog::SaveFileDialog()
    : FileDialog(true, QStringLiteral("ファイルを保存する"))
{
}

QString SaveFileDialog::overwriteQuestion(const QString& path)
{
    return QStringLiteral("%1 は既に存在します。\r\n上書きしますか？").arg(QFileInfo(path).fileName());
}

QDialog::DialogCode SaveFileDialog::ShowDialog(QWidget* owner)
{
    const QString chosen = choose(owner, completionExtension_);
    FileName_.clear();
    if (chosen.isEmpty())
        return QDialog::Rejected;
    const QString completed = CompleteFileName(chosen, completionExtension_, completion_);
    // The dialog asked about the name it returned; a name completed after it
    // is asked about here.
    if (completed != chosen && QFileInfo::exists(completed)) {
        MessageBox::Request question;
        question.text = overwriteQuestion(completed);
        question.buttons = MessageBox::Buttons::YesNo;
        question.icon = MessageBox::Icon::Warning;
        question.defaultAnswer = MessageBox::Answer::No;
        if (MessageBox::show(owner, question) != MessageBox::Answer::Yes)
            return QDialog::Rejected;
    }
    FileName_ = completed;
    return QDialog::Accepted;
}

} // namespace q3
