#pragma once

#include "masters/MasterTable.h"

#include <QDialog>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace q3 {

// The master record editor "編集": the 18 fields of one MasterRecord. The six
// list flags are hidden check boxes; turning one on hides the inputs its kind
// has no use for and relabels the others, and the effects of several flags add
// up. Enter presses OK; Esc does nothing.
//
// Caller: construct (which fills the combo lists), preset texts, turn on flags,
// exec(); on Result() Accepted read record().
class frmMasterEdit : public QDialog {
    Q_OBJECT
public:
    // The wheel over the form's text and combo boxes goes to scrollPage (the
    // main window's page); without one the form's combo boxes only ignore it.
    explicit frmMasterEdit(QWidget* parent = nullptr, std::function<void(int delta)> scrollPage = {});

    // Accepted after OK, Rejected otherwise.
    QDialog::DialogCode Result() const { return Result_; }

    // The inputs under the field names.
    QLineEdit* KanaName() const { return KanaName_; }
    QLineEdit* FullName() const { return FullName_; }
    QLineEdit* OfficeName() const { return OfficeName_; }
    QLineEdit* Zip() const { return Zip_; }
    QLineEdit* Address() const { return Address_; }
    QLineEdit* Phone() const { return Phone_; }
    QComboBox* PersonalType() const { return PersonalType_; }
    QComboBox* PersonalKind() const { return PersonalKind_; }
    QLineEdit* PersonalNo() const { return PersonalNo_; }
    QComboBox* OfficeType() const { return OfficeType_; }
    QComboBox* OfficeKind() const { return OfficeKind_; }
    QLineEdit* OfficeNo() const { return OfficeNo_; }
    // Flag i (0 … 5): IsShow1 … IsShow6.
    QCheckBox* IsShow(int i) const { return IsShow_.at(static_cast<size_t>(i)); }

    // Text i (0 … 11) in field order: a text box's text or a combo box's
    // typed or picked text.
    QString fieldText(int i) const;
    void setFieldText(int i, const QString& text);

    // Writes the record's twelve texts, then turns on its true flags in the
    // order IsShow1 … IsShow6.
    void setRecord(const MasterRecord& record);
    // Turns on flag i (0 … 5), relabelling the form; a flag already on
    // changes nothing.
    void turnOnFlag(int i);
    // The twelve texts and six flags of the form.
    MasterRecord record() const;

    QLabel* label(const char* name) const;

    // Closed by the window manager: as Cancel.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void IsShow_Click(int i);
    void cmdOK_Click();
    void cmdCancel_Click();
    QWidget* textControl(int i) const;

    QLineEdit* KanaName_;
    QLineEdit* FullName_;
    QLineEdit* OfficeName_;
    QLineEdit* Zip_;
    QLineEdit* Address_;
    QLineEdit* Phone_;
    QComboBox* PersonalType_;
    QComboBox* PersonalKind_;
    QLineEdit* PersonalNo_;
    QComboBox* OfficeType_;
    QComboBox* OfficeKind_;
    QLineEdit* OfficeNo_;
    std::array<QCheckBox*, MasterRecord::FlagCount> IsShow_{};
    QPushButton* cmdOK_;
    QPushButton* cmdCancel_;

    QDialog::DialogCode Result_ = QDialog::Rejected;
};

} // namespace q3
