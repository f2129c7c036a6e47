#include "app/ui/frmAbout.h"

#include "app/ui/Version.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Pictures.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace q3 {

frmAbout::frmAbout(QWidget* parent)
    : QDialog(parent)
    , picIcon_(new QLabel(this))
    , lblTitle_(new QLabel(QStringLiteral("QUENDRA V3"), this))
    , lblVersion_(new QLabel(QStringLiteral("ﾊﾞｰｼﾞｮﾝ"), this))
    , label1_(new QLabel(QStringLiteral("建築確認申請書類の作成を支援するエディタです。"), this))
    , cmdOK_(new QPushButton(QStringLiteral("OK"), this))
    , cmdSysInfo_(new QPushButton(QStringLiteral("ｼｽﾃﾑ情報(&S)..."), this))
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
    picIcon_->setObjectName(QStringLiteral("picIcon"));
    lblTitle_->setObjectName(QStringLiteral("lblTitle"));
    lblVersion_->setObjectName(QStringLiteral("lblVersion"));
    label1_->setObjectName(QStringLiteral("Label1"));
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdSysInfo_->setObjectName(QStringLiteral("cmdSysInfo"));

    picIcon_->setPixmap(ProgramPixmap(QStringLiteral("quendra3")));
    picIcon_->setAlignment(Qt::AlignTop);
    QFont titleFont = lblTitle_->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    lblTitle_->setFont(titleFont);
    cmdOK_->setDefault(true);

    auto* text = new QVBoxLayout;
    text->addWidget(lblTitle_);
    text->addWidget(lblVersion_);
    text->addSpacing(8);
    text->addWidget(label1_);
    text->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(picIcon_);
    top->addSpacing(12);
    top->addLayout(text, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK_);
    buttons->addWidget(cmdSysInfo_);
    buttons->addStretch();
    top->addLayout(buttons);
    setLayout(top);

    connect(cmdOK_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdSysInfo_, &QPushButton::clicked, this, &frmAbout::StartSysInfo);
    Form_Load();
}

QString frmAbout::captionFor(const QString& title)
{
    return title + QStringLiteral("のﾊﾞｰｼﾞｮﾝ情報");
}

QString frmAbout::versionText(int major, int minor)
{
    return QStringLiteral("ﾊﾞｰｼﾞｮﾝ %1.%2").arg(major).arg(minor);
}

void frmAbout::Form_Load()
{
    setWindowTitle(captionFor(lblTitle_->text()));
    lblVersion_->setText(versionText(VersionMajor, VersionMinor));
}

void frmAbout::StartSysInfo()
{
    MessageBox::show(
        this, QStringLiteral("現時点ではｼｽﾃﾑ情報を使用できません"), MessageBox::Buttons::Ok, MessageBox::Icon::None);
}

} // namespace q3
