#include "commands/ui/Commands.h"

#include "app/DocumentSet.h"
#include "commands/DialogPaths.h"
#include "commands/FileNames.h"
#include "commands/ui/WorkFileMessages.h"
#include "masters/ui/MasterImport.h"
#include "masters/ui/frmMaster.h"
#include "pages/ui/SubForm.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>

namespace q3 {

namespace CommandTexts {

namespace {
FileType allFiles()
{
    return {QStringLiteral("すべてのファイル(*.*)"), {QStringLiteral("*.*")}};
}
} // namespace

QString saveQuestion()
{
    return QStringLiteral("入力データが更新されています。\r\n現在の内容を保存しますか？");
}
QString readOnlyQuestion()
{
    return QStringLiteral("ファイルは読み取り専用になっています。別名で保存しますか？");
}
QString compatibilityQuestion()
{
    return QStringLiteral("QUENDRA作業ファイルは互換モードで開いています。別名で保存しますか？");
}
QList<FileType> openFilter()
{
    return {{QStringLiteral("QUENDRA 作業ファイル(*.Q*W)"), {QStringLiteral("*.Q*W")}}, allFiles()};
}
QList<FileType> saveAsFilter()
{
    return {{QStringLiteral("QUENDRA3 作業ファイル(*.Q3W)"), {QStringLiteral("*.Q3W")}}, allFiles()};
}
QList<FileType> exportFilter()
{
    return {{QStringLiteral("CSVファイル(*.CSV)"), {QStringLiteral("*.CSV")}}, allFiles()};
}
QList<FileType> importFilter()
{
    return {{QStringLiteral("マスターテーブル保存ファイル(*.csv)"), {QStringLiteral("*.csv")}}, allFiles()};
}
QString importedMessage(int count)
{
    return QStringLiteral("マスターテーブルに%1件のレコードを追加しました。").arg(count);
}
QString nothingImportedMessage()
{
    return QStringLiteral("追加するレコードは見つかりませんでした。");
}
QString importErrorMessage()
{
    return QStringLiteral("読み込み中にエラーが発生しました。");
}
QString exportErrorMessage()
{
    return QStringLiteral("マスターテーブルをエクスポートできませんでした。");
}

} // namespace CommandTexts

namespace {

MessageBox::Answer ask(QWidget* parent, const QString& text, MessageBox::Buttons buttons)
{
    MessageBox::Request r;
    r.text = text;
    r.buttons = buttons;
    r.icon = MessageBox::Icon::Warning;
    r.defaultAnswer = MessageBox::Answer::Yes;
    return MessageBox::show(parent, r);
}

void tell(QWidget* parent, const QString& text, MessageBox::Icon icon)
{
    MessageBox::Request r;
    r.text = text;
    r.icon = icon;
    MessageBox::show(parent, r);
}

// The save question of New and Open; false stops the command. Yes goes on only
// when the save was made: a cancelled or failed save keeps the changed set.
bool saveQuestion(CommandHost& host)
{
    host.CompleteFieldEntry();
    if (!host.document().Dirty())
        return true;
    switch (ask(host.dialogOwner(), CommandTexts::saveQuestion(), MessageBox::Buttons::YesNoCancel)) {
    case MessageBox::Answer::Yes:
        return mnuFileSave_Click(host);
    case MessageBox::Answer::No:
        return true;
    default:
        return false;
    }
}

void showNewSet(CommandHost& host)
{
    host.RebuildDocumentTree();
    host.ShowRootPage();
}

// The focused text or combo box of the shown page, or null.
QWidget* focusedPageControl(CommandHost& host, bool fieldsOnly)
{
    auto* page = qobject_cast<SubForm*>(host.currentPage());
    if (!page)
        return nullptr;
    QWidget* control = page->ActiveControl();
    if (!control || !fieldsOnly)
        return control;
    const PageControl* entry = page->Controls().find(control->objectName());
    if (!entry || !entry->layout)
        return nullptr;
    const ControlKind kind = entry->layout->kind;
    return kind == ControlKind::TextBox || kind == ControlKind::ComboBox ? control : nullptr;
}

// Cut and Copy reach the field as its own shortcut keys, so a field that
// filters its keys (a numeric box) decides what happens.
void sendShortcut(CommandHost& host, Qt::Key key, char16_t control)
{
    QWidget* target = focusedPageControl(host, true);
    if (!target)
        return;
    target->setFocus(Qt::OtherFocusReason);
    const QString text = QString(QChar(control));
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, Qt::ControlModifier, text));
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, key, Qt::ControlModifier, text));
}

} // namespace

bool clipboardHasText()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return true; // a clipboard that cannot be asked leaves Paste available
    const QMimeData* mime = clipboard->mimeData();
    return mime && mime->hasText();
}

void mnuFileNew_Click(CommandHost& host)
{
    if (!saveQuestion(host))
        return;
    DocumentSet& set = host.document();
    InitializeDocuments(host.dialogOwner(), set, QString());
    set.seedDefaultFieldValues();
    showNewSet(host);
}

void mnuFileOpen_Click(CommandHost& host)
{
    if (!saveQuestion(host))
        return;
    OpenFileDialog dialog;
    dialog.setInitialDirectory(GetSaveLoadDialogPath());
    dialog.setFilter(CommandTexts::openFilter());
    if (dialog.ShowDialog(host.dialogOwner()) != QDialog::Accepted)
        return;
    SetSaveLoadDialogPath(GetFolderOfPath(dialog.FileName()));
    host.setDefaultPath(dialog.InitialDirectory());
    // A read the user cancelled leaves the set and the page as they were.
    if (InitializeDocuments(host.dialogOwner(), host.document(), dialog.FileName()).cancelled)
        return;
    showNewSet(host);
}

bool mnuFileSave_Click(CommandHost& host)
{
    host.CompleteFieldEntry();
    DocumentSet& set = host.document();
    const QString path = set.FilePath();
    bool readOnly = false;
    bool compatibility = false;
    const QFileInfo info(path);
    if (!path.isEmpty() && info.exists()) {
        // Read-only as the system grants writing to this user, whatever the folder allows.
        readOnly = IsReadOnlyFile(path);
        compatibility = ExtensionAsWritten(path) != QLatin1String("Q3W");
    }
    QWidget* owner = host.dialogOwner();
    if (readOnly && ask(owner, CommandTexts::readOnlyQuestion(), MessageBox::Buttons::YesNo) != MessageBox::Answer::Yes)
        return false;
    if (compatibility
        && ask(owner, CommandTexts::compatibilityQuestion(), MessageBox::Buttons::YesNo) != MessageBox::Answer::Yes)
        return false;
    if (path.isEmpty() || readOnly || compatibility)
        return mnuFileAllSave_Click(host);

    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool saved = SerializeDocuments(owner, set, path);
    QApplication::restoreOverrideCursor();
    return saved;
}

bool mnuFileAllSave_Click(CommandHost& host)
{
    host.CompleteFieldEntry();
    SaveFileDialog dialog;
    dialog.setInitialDirectory(GetSaveLoadDialogPath());
    dialog.setFileName(QStringLiteral("*.Q3W"));
    dialog.setFilter(CommandTexts::saveAsFilter());
    // Current-format content is written to a .Q3W only; the completed name is
    // the one asked about before an existing file is replaced.
    dialog.setCompletion(QStringLiteral("Q3W"), ExtensionCompletion::WhenDifferent);
    if (dialog.ShowDialog(host.dialogOwner()) != QDialog::Accepted)
        return false;
    SetSaveLoadDialogPath(GetFolderOfPath(dialog.FileName()));
    host.setDefaultPath(dialog.InitialDirectory());
    const QString path = WorkFileSaveName(dialog.FileName());

    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool saved = SerializeDocuments(host.dialogOwner(), host.document(), path);
    QApplication::restoreOverrideCursor();
    return saved;
}

void mnuEditCut_Click(CommandHost& host)
{
    sendShortcut(host, Qt::Key_X, 0x18);
}

void mnuEditCopy_Click(CommandHost& host)
{
    sendShortcut(host, Qt::Key_C, 0x03);
}

void mnuEditPaste_Click(CommandHost& host)
{
    QWidget* control = focusedPageControl(host, false);
    if (!control)
        return;
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QString text = clipboard ? clipboard->text() : QString();
    if (text.isEmpty())
        return;
    // The text replaces the selection as it is, unfiltered; the field's change
    // handling stores it (and a numeric box empties a non-number when left).
    QLineEdit* edit = qobject_cast<QLineEdit*>(control);
    if (auto* combo = qobject_cast<QComboBox*>(control))
        edit = combo->lineEdit();
    if (edit && !edit->isReadOnly())
        edit->insert(text);
}

void mnuMaint_Click(CommandHost& host, PartyListKind kind)
{
    frmMaster list(host.dialogOwner(), [&host](int delta) { host.DoScroll(delta); });
    list.setChoiceable(false);
    list.setKind(kind);
    list.exec();
}

void mnuExportMaster_Click(CommandHost& host)
{
    // A master that failed to load is written nowhere: no file is asked for.
    if (const QString refusal = MasterWriteRefusal(); !refusal.isEmpty()) {
        tell(host.dialogOwner(), CommandTexts::exportErrorMessage() + QStringLiteral("\r\n") + refusal,
            MessageBox::Icon::Critical);
        return;
    }
    SaveFileDialog dialog;
    dialog.setInitialDirectory(GetImpExpDialogPath());
    dialog.setFileName(QStringLiteral("*.CSV"));
    dialog.setFilter(CommandTexts::exportFilter());
    dialog.setCompletion(QStringLiteral("CSV"), ExtensionCompletion::WhenMissing);
    if (dialog.ShowDialog(nullptr) != QDialog::Accepted)
        return;
    SetImpExpDialogPath(GetFolderOfPath(dialog.FileName()));
    QString error;
    if (!SaveMaster(dialog.FileName(), &error)) {
        MessageBox::Request r;
        r.text = CommandTexts::exportErrorMessage() + QStringLiteral("\r\n") + error;
        r.icon = MessageBox::Icon::Critical;
        MessageBox::show(host.dialogOwner(), r);
    }
}

void mnuImportMaster_Click(CommandHost& host)
{
    if (const QString refusal = MasterWriteRefusal(); !refusal.isEmpty()) {
        tell(host.dialogOwner(), CommandTexts::importErrorMessage() + QStringLiteral("\r\n") + refusal,
            MessageBox::Icon::Warning);
        return;
    }
    OpenFileDialog dialog;
    dialog.setInitialDirectory(GetImpExpDialogPath());
    dialog.setFilter(CommandTexts::importFilter());
    if (dialog.ShowDialog(nullptr) != QDialog::Accepted)
        return;
    SetImpExpDialogPath(GetFolderOfPath(dialog.FileName()));
    QString error;
    QWidget* owner = host.dialogOwner();
    const int n = ImportMaster(dialog.FileName(), owner, &error);
    if (n > 0)
        tell(owner, CommandTexts::importedMessage(n), MessageBox::Icon::Information);
    else if (n == 0)
        tell(owner, CommandTexts::nothingImportedMessage(), MessageBox::Icon::Warning);
    else if (n != -2)
        tell(owner, CommandTexts::importErrorMessage() + QStringLiteral("\r\n") + error, MessageBox::Icon::Warning);
}

} // namespace q3
