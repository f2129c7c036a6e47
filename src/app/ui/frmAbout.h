#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace q3 {

// The version box.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);

    // The caption built from the title label's text.
    static QString captionFor(const QString& title);
    // "ﾊﾞｰｼﾞｮﾝ " and major.minor without leading zeros.
    static QString versionText(int major, int minor);

    // Starts the system-information program; there is none on this platform,
    // so the box tells that it is not available and stays open.
    void StartSysInfo();

    QLabel* lblTitle() const { return lblTitle_; }
    QLabel* lblVersion() const { return lblVersion_; }

private:
    void Form_Load();

    QLabel* picIcon_;
    QLabel* lblTitle_;
    QLabel* lblVersion_;
    QLabel* label1_;
    QPushButton* cmdOK_;
    QPushButton* cmdSysInfo_;
};

} // namespace q3
