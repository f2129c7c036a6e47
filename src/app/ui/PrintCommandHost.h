#pragma once

#include "printing/PrintCommand.h"

#include <QPointer>

#include <functional>

#include <QProgressDialog>

namespace q3 {

class frmChildTree;
class frmMain;

// The print command's host on the main window: the document tree's current
// node, the page picker over its branch, print copies read from the page
// layouts (no widget is made for them), the page shown, the busy pointer, a progress dialog for a job of
// more than a second, the message "印刷できません", and after the job the one
// message naming the pictures it left out.
class MainPrintHost : public PrintCommandHost {
public:
    MainPrintHost(frmMain& main, PrintSheetFactory drivers);
    ~MainPrintHost() override;

    // Answers the page picker instead of showing it (tests, the probe): given
    // the filled picker, returns its Result.
    using PickerAnswer = std::function<QDialog::DialogCode(frmChildTree& picker)>;
    void setPickerAnswer(PickerAnswer answer) { pickerAnswer_ = std::move(answer); }
    // Called after every sheet handed to the driver.
    std::function<void(const QString& asked, const QString& drawn)> onSheet;

    const DocumentOptions& options() const override;
    const FieldValueStore& store() const override;
    std::optional<PrintNode> selectedNode() const override;
    std::optional<QStringList> selectPrintPages() override;
    QStringList allPrintPages() override;
    PrintCopySource printCopies() override;
    std::optional<ShownPage> currentPage() const override;
    std::unique_ptr<PrintSheetDriver> createDriver() override;
    QObject* owner() override;
    QRect placeTwips() const override;
    void setBusy(bool busy) override;
    bool progress(int done, int total) override;
    void progressDone() override;
    void showCannotPrint() override;
    // "次の画像は印刷できませんでした。" and the pictures, one a line.
    void showPicturesLeftOut(const QStringList& pictures) override;
    void sheetHandedOver(const QString& asked, const QString& drawn) override;

    QProgressDialog* progressDialog() const { return progress_; }

private:
    frmMain& main_;
    PrintSheetFactory drivers_;
    PickerAnswer pickerAnswer_;
    bool busy_ = false;
    QPointer<QProgressDialog> progress_;
};

// The print items of the menus and the toolbar: they run the print command
// with drivers from the factory and are enabled on every node but the root,
// following the current node however it is selected.
void InstallPrintCommand(frmMain& main, PrintSheetFactory drivers);

// Tests: drivers for every print command run from the menus, in place of the
// installed ones; an empty factory gives the installed ones back.
void setPrintSheetFactoryForTests(PrintSheetFactory drivers);

// The print command on the main window (the File menu's, the tree menu's and
// the toolbar's print).
PrintOutcome mnuFilePrint_Click(frmMain& main, const PrintSheetFactory& drivers);

} // namespace q3
