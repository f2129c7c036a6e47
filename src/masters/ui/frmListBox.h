#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;
class QPushButton;
class QTimer;

namespace q3 {

// The code-list dialog "選択": one pick from a code table shown as lines
// "code<TAB>name", from the texts of another choice table, or from a list of
// texts given by the caller. OK is enabled only while a line is current.
//
// Caller: construct, setTable() (or setList()) and setText() with the current
// code, Load() (exec() loads too), exec(); on Result() Accepted read Text().
class frmListBox : public QDialog {
    Q_OBJECT
public:
    explicit frmListBox(QWidget* parent = nullptr);

    QString Table() const { return Table_; }
    void setTable(const QString& table) { Table_ = table; }
    // The lines shown when Table() is empty.
    QStringList List() const { return List_; }
    void setList(const QStringList& list) { List_ = list; }
    // On entry the code (or text) to make current; after a pick the picked line.
    QString Text() const { return Text_; }
    void setText(const QString& text) { Text_ = text; }

    // Accepted when a line was picked, Rejected otherwise.
    QDialog::DialogCode Result() const { return Result_; }

    // Fills the list; runs once, at the latest when the dialog is shown.
    void Load();

    QListWidget* List1() const { return List1_; }

    void setVisible(bool visible) override;
    // The close box: the dialog closes without a pick.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void List1_Click();
    void List1_DblClick();
    void cmdOK_Click();
    void cmdCancel_Click();
    void tmrWait_Timer();
    QString currentLine() const;

    QListWidget* List1_;
    QPushButton* cmdCancel_;
    QPushButton* cmdOK_;
    QTimer* tmrWait_;

    QString Table_;
    QStringList List_;
    QString Text_;
    QDialog::DialogCode Result_ = QDialog::Rejected;
    bool loaded_ = false;
};

} // namespace q3
