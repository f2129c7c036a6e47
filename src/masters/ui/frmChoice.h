#pragma once

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;

namespace q3 {

// The choice-list dialog "選択": the entries of one choice table, of which the
// user picks one or several (joined with ", ") or types a free text, and where
// the typed text can be registered and selected entries deleted. Both changes
// are written to the table's file at once and stay whatever the dialog ends
// with.
//
// Caller: construct, setTable(), setText() with the field's text, exec(); on
// Result() Accepted read Text().
class frmChoice : public QDialog {
    Q_OBJECT
public:
    explicit frmChoice(QWidget* parent = nullptr);

    // The content of the text box; writing it selects the lines equal to it.
    QString Text() const;
    void setText(const QString& text);

    // The choice table shown; writing it fills the list.
    QString Table() const { return Table_; }
    void setTable(const QString& table);

    // Accepted after OK or a double-click on a line, Rejected otherwise.
    QDialog::DialogCode Result() const { return Result_; }

    QLineEdit* Text1() const { return Text1_; }
    QListWidget* List1() const { return List1_; }

    // The message of the delete question.
    static QString deleteQuestion();

    // Esc is the cancel button.
    void reject() override;

private:
    void Text1_Change();
    void List1_Click();
    void List1_DblClick();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdRegist_Click();
    void cmdDelete_Click();
    void tmrWait_Timer();
    // Writes the table; a failure is shown and the tables are read back from
    // their files, so that nothing unsaved is offered.
    void saveTable();
    // A table that failed to load takes no change: says why; true when so.
    bool refuseUnloadedTable();
    void finish(QDialog::DialogCode result);

    QLineEdit* Text1_;
    QListWidget* List1_;
    QPushButton* cmdRegist_;
    QPushButton* cmdOK_;
    QPushButton* cmdCancel_;
    QPushButton* cmdDelete_;
    QTimer* tmrWait_;

    QString Table_;
    QDialog::DialogCode Result_ = QDialog::Rejected;
    bool busy_ = false;
};

} // namespace q3
