#include "masters/ui/frmChoice.h"

#include "masters/ChoiceTables.h"
#include "masters/ui/ChoiceFill.h"
#include "masters/ui/PickDialogSupport.h"
#include "platform/Codec932.h"
#include "platform/ui/MessageBox.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace q3 {

frmChoice::frmChoice(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
    , Text1_(new QLineEdit(this))
    , List1_(new QListWidget(this))
    , cmdRegist_(new QPushButton(QStringLiteral("登録(&R)"), this))
    , cmdOK_(new QPushButton(QStringLiteral("OK"), this))
    , cmdCancel_(new QPushButton(QStringLiteral("キャンセル"), this))
    , cmdDelete_(new QPushButton(QStringLiteral("削除(&D)"), this))
    , tmrWait_(CreateWaitTimer(this, [this] { tmrWait_Timer(); }))
{
    setObjectName(QStringLiteral("frmChoice"));
    setWindowTitle(QStringLiteral("選択"));
    Text1_->setObjectName(QStringLiteral("Text1"));
    List1_->setObjectName(QStringLiteral("List1"));
    cmdRegist_->setObjectName(QStringLiteral("cmdRegist"));
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
    cmdDelete_->setObjectName(QStringLiteral("cmdDelete"));

    List1_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    List1_->setSortingEnabled(false);
    Text1_->setFixedWidth(TwipsWidth(this, 5175));
    List1_->setFixedSize(TwipsSize(this, 5175, 3660));
    cmdOK_->setDefault(true);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK_);
    buttons->addWidget(cmdCancel_);
    buttons->addWidget(cmdRegist_);
    buttons->addWidget(cmdDelete_);
    buttons->addStretch();
    auto* grid = new QGridLayout(this);
    grid->addWidget(Text1_, 0, 0);
    grid->addWidget(List1_, 1, 0);
    grid->addLayout(buttons, 0, 1, 2, 1);
    grid->setColumnStretch(2, 1);
    FixDialogSize(this, 6840, 4140);

    setTabOrder(Text1_, List1_);
    setTabOrder(List1_, cmdRegist_);
    setTabOrder(cmdRegist_, cmdOK_);
    setTabOrder(cmdOK_, cmdCancel_);
    setTabOrder(cmdCancel_, cmdDelete_);

    connect(Text1_, &QLineEdit::textChanged, this, &frmChoice::Text1_Change);
    connect(List1_, &QListWidget::itemSelectionChanged, this, &frmChoice::List1_Click);
    connect(List1_, &QListWidget::itemDoubleClicked, this, &frmChoice::List1_DblClick);
    connect(cmdOK_, &QPushButton::clicked, this, &frmChoice::cmdOK_Click);
    connect(cmdCancel_, &QPushButton::clicked, this, &frmChoice::cmdCancel_Click);
    connect(cmdRegist_, &QPushButton::clicked, this, &frmChoice::cmdRegist_Click);
    connect(cmdDelete_, &QPushButton::clicked, this, &frmChoice::cmdDelete_Click);
}

QString frmChoice::Text() const
{
    return Text1_->text();
}

void frmChoice::setText(const QString& text)
{
    if (Text1_->text() == text)
        Text1_Change();
    else
        Text1_->setText(text);
}

void frmChoice::setTable(const QString& table)
{
    Table_ = table;
    FillListFromChoice(List1_, Table_, Text1_->text());
}

QString frmChoice::deleteQuestion()
{
    return QStringLiteral("選択肢を削除すると元には戻らなくなります\r\nよろしいですか？");
}

void frmChoice::reject()
{
    cmdCancel_Click();
}

void frmChoice::Text1_Change()
{
    if (busy_)
        return;
    busy_ = true;
    const QString text = Text1_->text();
    QListWidgetItem* first = nullptr;
    for (int i = 0; i < List1_->count(); ++i) {
        QListWidgetItem* item = List1_->item(i);
        const bool equal = item->text() == text;
        item->setSelected(equal);
        if (equal && !first)
            first = item;
    }
    if (first)
        List1_->scrollToItem(first);
    busy_ = false;
}

void frmChoice::List1_Click()
{
    QStringList picked;
    for (int i = 0; i < List1_->count(); ++i) {
        if (List1_->item(i)->isSelected())
            picked.append(List1_->item(i)->text());
    }
    if (busy_)
        return;
    busy_ = true;
    const QString joined = picked.join(QStringLiteral(", "));
    if (!joined.isEmpty())
        Text1_->setText(joined);
    busy_ = false;
}

void frmChoice::List1_DblClick()
{
    Result_ = QDialog::Accepted;
    tmrWait_->start();
}

void frmChoice::tmrWait_Timer()
{
    tmrWait_->stop();
    done(Result_);
}

void frmChoice::finish(QDialog::DialogCode result)
{
    tmrWait_->stop();
    Result_ = result;
    done(Result_);
}

void frmChoice::cmdOK_Click()
{
    finish(QDialog::Accepted);
}

void frmChoice::cmdCancel_Click()
{
    finish(QDialog::Rejected);
}

void frmChoice::saveTable()
{
    if (!HasChoiceTable(Table_))
        return; // no such table, nothing to write
    QString error;
    if (SerialChoice(Table_, &error))
        return;
    // The tables mirror their files: what could not be written is not kept. A
    // table that failed to load has nothing to keep, and its file stays as it is.
    if (GetChoiceTable(Table_))
        LoadChoiceTables();
    MessageBox::error(this, QStringLiteral("選択肢を保存できませんでした。\r\n") + error);
}

bool frmChoice::refuseUnloadedTable()
{
    const QString refusal = ChoiceWriteRefusal(Table_);
    if (refusal.isEmpty())
        return false;
    MessageBox::error(this, QStringLiteral("選択肢を保存できませんでした。\r\n") + refusal);
    return true;
}

void frmChoice::cmdRegist_Click()
{
    if (refuseUnloadedTable())
        return;
    QString entry;
    QString badChar;
    if (GetChoiceTable(Table_) && !Cp932::normalizeEntry(Text1_->text(), &entry, &badChar)) {
        MessageBox::error(this, QStringLiteral("文字 \"%1\" は選択肢に登録できません。").arg(badChar));
        return;
    }
    RegistChoice(Table_, entry);
    saveTable();
    FillListFromChoice(List1_, Table_, entry);
}

void frmChoice::cmdDelete_Click()
{
    if (refuseUnloadedTable())
        return;
    MessageBox::Request request;
    request.text = deleteQuestion();
    request.title = MessageBox::applicationTitle();
    request.buttons = MessageBox::Buttons::YesNo;
    request.icon = MessageBox::Icon::Warning;
    request.defaultAnswer = MessageBox::Answer::No;
    if (MessageBox::show(this, request) != MessageBox::Answer::Yes)
        return;
    for (int i = 0; i < List1_->count(); ++i) {
        if (List1_->item(i)->isSelected())
            DeleteChoice(Table_, List1_->item(i)->text());
    }
    saveTable();
    FillListFromChoice(List1_, Table_, Text1_->text());
}

} // namespace q3
