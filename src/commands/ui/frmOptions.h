#pragma once

#include "app/DocumentOptions.h"

#include <QDialog>

#include <array>
#include <utility>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace q3 {

// The format-settings dialog "書式設定": document style, owners, authority
// edition, decimals of lengths, rounding of areas, buildings with their floors
// and the optional attachment sheets, on the two tabs "書式" and "別紙".
// It works on its own copy of the options; the caller reads options() after
// an OK (Result() Accepted).
class frmOptions : public QDialog {
    Q_OBJECT
public:
    explicit frmOptions(const DocumentOptions& options, QWidget* parent = nullptr);

    // The dialog's copy: the caller's options brought into range, then what
    // ApplySettings took from the controls.
    const DocumentOptions& options() const { return options_; }

    // Accepted after OK, Rejected otherwise.
    QDialog::DialogCode Result() const { return Result_; }

    // Controls to options().
    void ApplySettings();
    // Writes options() to section "Options" of the settings and tells the user
    // whether that worked. Does not read the controls.
    void SaveSettings();

    static QString savedMessage();
    static QString saveFailedMessage();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void buildFormatTab(QWidget* page);
    void buildAttachmentTab(QWidget* page);
    // c takes the focus at tab position tab.
    template <class Control> Control* tabStop(int tab, Control* c);
    QRadioButton* optionButton(QWidget* parent, const char* name, const QString& caption, int tab);
    QCheckBox* checkBox(QWidget* parent, const char* name, const QString& caption, int tab);
    void buildTabOrder();
    void Form_Load();
    void updateDocumentEnabling();
    void updateBuildingEnabling();
    void selectNextTab();
    void optPref_Click(int index);
    void btnSaveDefaults_Click();
    void btnOK_Click();
    void btnCancel_Click();

    DocumentOptions options_;
    QDialog::DialogCode Result_ = QDialog::Rejected;

    QTabWidget* tbsOptions_ = nullptr;
    std::array<QWidget*, 2> picOptions_{};

    QRadioButton* optConfirm_ = nullptr;
    QRadioButton* optPlan_ = nullptr;
    QComboBox* cboOwnerCount_ = nullptr;
    QCheckBox* chkConfirmFirst_ = nullptr;
    QCheckBox* chkConfirmLimit_ = nullptr;
    QComboBox* cboPref_ = nullptr;
    std::array<QRadioButton*, 4> optAuthority_{};
    QRadioButton* optLength2_ = nullptr;
    QRadioButton* optLength3_ = nullptr;
    QRadioButton* optAreaCeil_ = nullptr;
    QRadioButton* optAreaHalfUp_ = nullptr;
    QRadioButton* optAreaTruncate_ = nullptr;
    QComboBox* cboBuildCount_ = nullptr;
    std::array<QLabel*, DocumentOptions::MaxBuildings> lblBuild_{};
    // Indexed by building number - 1.
    std::array<QComboBox*, DocumentOptions::MaxBuildings> cboBuild_{};
    // Indexed by building number - 1; building 1 has no box.
    std::array<QCheckBox*, DocumentOptions::MaxBuildings> chkAttachPerson_{};
    QCheckBox* chkBeforeProcess_ = nullptr;
    QCheckBox* chkAfterProcess_ = nullptr;
    QCheckBox* chkChangeOutline_ = nullptr;
    QCheckBox* chkAttachConfirm_ = nullptr;
    QCheckBox* chkAttachOutline_ = nullptr;
    QPushButton* btnSaveDefaults_ = nullptr;
    QPushButton* btnOK_ = nullptr;
    QPushButton* btnCancel_ = nullptr;

    // Focusable controls by tab index.
    std::vector<std::pair<int, QWidget*>> tabIndex_;
};

} // namespace q3
