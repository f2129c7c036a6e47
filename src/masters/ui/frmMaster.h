#pragma once

#include "masters/MasterTable.h"

#include <QDialog>

#include <functional>

class QPushButton;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace q3 {

// The master list dialog: the parties of one PartyListKind, with a first row
// that stands for no party (Tag 0). In pick mode the user picks a row; in
// maintenance mode (Choiceable false) 選択 is disabled and a double-click
// edits. In both modes records can be added, edited and deleted, and every
// change is saved to the master file at once; a change that cannot be saved
// is reported and not kept. While the master file has failed to load, adding,
// editing and deleting are refused with the reason before anything is asked.
//
// Caller: construct, setKind() (and setChoiceable(false) for maintenance),
// exec(); in pick mode, on Result() Accepted read SelectedTag() and GetMaster() it.
class frmMaster : public QDialog {
    Q_OBJECT
public:
    // The wheel over the boxes of its record editor goes to scrollPage.
    explicit frmMaster(QWidget* parent = nullptr, std::function<void(int delta)> scrollPage = {});

    // The PartyListKind shown, 1 … 4 (another value shows no list).
    int Kind() const { return Kind_; }
    void setKind(int kind) { Kind_ = kind; }
    void setKind(PartyListKind kind) { Kind_ = static_cast<int>(kind); }
    // True for pick mode.
    bool Choiceable() const { return Choiceable_; }
    void setChoiceable(bool choiceable) { Choiceable_ = choiceable; }

    // Accepted when a row was picked, Rejected otherwise.
    QDialog::DialogCode Result() const { return Result_; }

    // Captions, columns and rows for Kind(); runs once, at the latest when shown.
    void Load();

    QTreeWidget* ListView1() const { return ListView1_; }
    // The Tag of the selected row (the record id; 0 for the first row or none).
    int SelectedTag() const;

    static QString captionOf(int kind);
    static QString deleteQuestion();

    void setVisible(bool visible) override;
    // The close box and Esc: closed without changing Result().
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ListView1_ItemClick();
    void ListView1_DblClick(QTreeWidgetItem* item);
    void btnOK_Click();
    void btnNew_Click();
    void btnEdit_Click();
    void btnDelete_Click();
    void btnCancel_Click();
    void tmrWait_Timer();

    // Makes a row (1-based) current and selected, and updates 編集 and 削除.
    void setCurrentRow(int row);
    void updateButtons();
    void setRowTexts(QTreeWidgetItem* item, const MasterRecord& record) const;
    // Saves the table to the master file; on failure puts back the table as
    // it was before the change and reports the error.
    bool saveMaster(const QList<MasterRecord>& before);
    // A master that failed to load takes no change: says why; true when so.
    bool refuseUnloadedMaster();
    // Stores a record; reports a text the table cannot hold (returns 0).
    int registMaster(int id, const MasterRecord& record);

    QTreeWidget* ListView1_;
    QPushButton* btnOK_;
    QPushButton* btnNew_;
    QPushButton* btnEdit_;
    QPushButton* btnDelete_;
    QPushButton* btnCancel_;
    QTimer* tmrWait_;

    int Kind_ = 1;
    std::function<void(int)> scrollPage_;
    bool Choiceable_ = true;
    QDialog::DialogCode Result_ = QDialog::Rejected;
    int currentRow_ = 1;
    bool loaded_ = false;
};

} // namespace q3
