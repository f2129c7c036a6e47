#include "masters/ui/frmMaster.h"

#include "masters/ui/PartyLists.h"
#include "masters/ui/PickDialogSupport.h"
#include "masters/ui/frmMasterEdit.h"
#include "platform/Codec932.h"
#include "platform/ui/MessageBox.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace q3 {
namespace {

bool isKind(int kind)
{
    return kind >= 1 && kind <= 4;
}

} // namespace

frmMaster::frmMaster(QWidget* parent, std::function<void(int)> scrollPage)
    : QDialog(parent,
        Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
            | Qt::MSWindowsFixedSizeDialogHint)
    , ListView1_(new QTreeWidget(this))
    , btnOK_(new QPushButton(QStringLiteral("選択(&O)"), this))
    , btnNew_(new QPushButton(QStringLiteral("新規登録(&N)"), this))
    , btnEdit_(new QPushButton(QStringLiteral("編集(&E)"), this))
    , btnDelete_(new QPushButton(QStringLiteral("削除(&D)"), this))
    , btnCancel_(new QPushButton(QStringLiteral("閉じる(&C)"), this))
    , tmrWait_(CreateWaitTimer(this, [this] { tmrWait_Timer(); }))
    , scrollPage_(std::move(scrollPage))
{
    setObjectName(QStringLiteral("frmMaster"));
    setWindowTitle(QStringLiteral("選択"));
    ListView1_->setObjectName(QStringLiteral("ListView1"));
    btnOK_->setObjectName(QStringLiteral("btnOK"));
    btnNew_->setObjectName(QStringLiteral("btnNew"));
    btnEdit_->setObjectName(QStringLiteral("btnEdit"));
    btnDelete_->setObjectName(QStringLiteral("btnDelete"));
    btnCancel_->setObjectName(QStringLiteral("btnCancel"));

    ListView1_->setFixedSize(TwipsSize(this, 6675, 4935));
    // Enter goes to 選択 only in pick mode (keyPressEvent), so no button may
    // become the default on its own.
    for (QPushButton* b : {btnOK_, btnNew_, btnEdit_, btnDelete_, btnCancel_})
        b->setAutoDefault(false);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(btnOK_);
    buttons->addWidget(btnNew_);
    buttons->addWidget(btnEdit_);
    buttons->addWidget(btnDelete_);
    buttons->addStretch();
    buttons->addWidget(btnCancel_);
    auto* row = new QHBoxLayout(this);
    row->addWidget(ListView1_);
    row->addLayout(buttons);
    FixDialogSize(this, 8040, 5085);

    setTabOrder(ListView1_, btnOK_);
    setTabOrder(btnOK_, btnNew_);
    setTabOrder(btnNew_, btnEdit_);
    setTabOrder(btnEdit_, btnDelete_);
    setTabOrder(btnDelete_, btnCancel_);

    ListView1_->viewport()->installEventFilter(this);
    connect(ListView1_, &QTreeWidget::itemSelectionChanged, this, &frmMaster::ListView1_ItemClick);
    connect(ListView1_, &QTreeWidget::itemDoubleClicked, this, &frmMaster::ListView1_DblClick);
    connect(btnOK_, &QPushButton::clicked, this, &frmMaster::btnOK_Click);
    connect(btnNew_, &QPushButton::clicked, this, &frmMaster::btnNew_Click);
    connect(btnEdit_, &QPushButton::clicked, this, &frmMaster::btnEdit_Click);
    connect(btnDelete_, &QPushButton::clicked, this, &frmMaster::btnDelete_Click);
    connect(btnCancel_, &QPushButton::clicked, this, &frmMaster::btnCancel_Click);
}

QString frmMaster::captionOf(int kind)
{
    switch (kind) {
    case 1:
        return QStringLiteral("[建築主・官庁]選択");
    case 2:
        return QStringLiteral("[設計者・監理者・代理者・連絡者]選択");
    case 3:
        return QStringLiteral("[建築設備に対し意見を聴いた者]選択");
    case 4:
        return QStringLiteral("[工事施工者]選択");
    default:
        return QStringLiteral("選択");
    }
}

QString frmMaster::deleteQuestion()
{
    return QStringLiteral("削除すると元には戻せません。よろしいですか？");
}

void frmMaster::Load()
{
    if (loaded_)
        return;
    loaded_ = true;
    // Flat report view, full-row selection.
    ListView1_->setRootIsDecorated(false);
    ListView1_->setItemsExpandable(false);
    ListView1_->setUniformRowHeights(true);
    ListView1_->setAllColumnsShowFocus(true);
    ListView1_->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1_->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1_->setSortingEnabled(false);
    ListView1_->header()->setStretchLastSection(false);
    ListView1_->header()->setSectionsMovable(false);
    ListView1_->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ListView1_->clear();

    setWindowTitle(captionOf(Kind_));
    if (Kind_ == 1) {
        ListView1_->setHeaderLabels({QStringLiteral("氏名または官庁名")});
        ListView1_->setColumnWidth(0, TwipsWidth(this, 4400));
    } else if (isKind(Kind_)) {
        const QString second = Kind_ == 2 ? QStringLiteral("事務所名")
            : Kind_ == 3                  ? QStringLiteral("勤務先")
                                          : QStringLiteral("営業所名");
        ListView1_->setHeaderLabels({QStringLiteral("氏名"), second});
        ListView1_->setColumnWidth(0, TwipsWidth(this, 2000));
        ListView1_->setColumnWidth(1, TwipsWidth(this, 2000));
    } else {
        ListView1_->setColumnCount(0);
    }
    if (isKind(Kind_))
        FillPartyList(ListView1_, static_cast<PartyListKind>(Kind_));
    setCurrentRow(1);

    btnOK_->setEnabled(Choiceable_);
    btnOK_->setDefault(Choiceable_);
    updateButtons();
}

void frmMaster::setVisible(bool visible)
{
    if (visible) {
        Load();
        CentreOnScreen(this);
    }
    QDialog::setVisible(visible);
}

int frmMaster::SelectedTag() const
{
    const QList<QTreeWidgetItem*> selected = ListView1_->selectedItems();
    return selected.isEmpty() ? 0 : PartyListTag(selected.constFirst());
}

void frmMaster::setCurrentRow(int row)
{
    currentRow_ = row;
    if (QTreeWidgetItem* item = ListView1_->topLevelItem(row - 1)) {
        ListView1_->setCurrentItem(item);
        item->setSelected(true);
        ListView1_->scrollToItem(item);
    }
    updateButtons();
}

void frmMaster::updateButtons()
{
    const bool later = currentRow_ >= 2 && currentRow_ <= ListView1_->topLevelItemCount();
    btnEdit_->setEnabled(later);
    btnDelete_->setEnabled(later);
}

void frmMaster::setRowTexts(QTreeWidgetItem* item, const MasterRecord& record) const
{
    item->setText(0, record.FullName);
    if (Kind_ != 1)
        item->setText(1, record.OfficeName);
}

bool frmMaster::eventFilter(QObject* watched, QEvent* event)
{
    // A click on the list: the row under the pointer, or the first row when
    // there is none.
    if (watched == ListView1_->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            QTreeWidgetItem* item = ListView1_->itemAt(mouse->position().toPoint());
            setCurrentRow(item ? ListView1_->indexOfTopLevelItem(item) + 1 : 1);
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmMaster::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (auto* button = qobject_cast<QPushButton*>(focusWidget()); button && button->isEnabled())
            button->click();
        else if (Choiceable_ && btnOK_->isEnabled())
            btnOK_->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmMaster::ListView1_ItemClick()
{
    const QList<QTreeWidgetItem*> selected = ListView1_->selectedItems();
    if (selected.isEmpty())
        return;
    currentRow_ = ListView1_->indexOfTopLevelItem(selected.constFirst()) + 1;
    updateButtons();
}

void frmMaster::ListView1_DblClick(QTreeWidgetItem* item)
{
    if (!item)
        return;
    if (Choiceable_) {
        Result_ = QDialog::Accepted;
        tmrWait_->start();
        return;
    }
    const int row = ListView1_->indexOfTopLevelItem(item) + 1;
    if (row >= 2) {
        setCurrentRow(row);
        btnEdit_Click();
    }
}

void frmMaster::tmrWait_Timer()
{
    tmrWait_->stop();
    done(Result_);
}

void frmMaster::btnOK_Click()
{
    tmrWait_->stop();
    setCurrentRow(currentRow_);
    Result_ = QDialog::Accepted;
    done(Result_);
}

void frmMaster::btnCancel_Click()
{
    tmrWait_->stop();
    Result_ = QDialog::Rejected;
    done(Result_);
}

void frmMaster::reject()
{
    tmrWait_->stop();
    done(Result_);
}

bool frmMaster::saveMaster(const QList<MasterRecord>& before)
{
    QString error;
    if (SaveMaster(QString(), &error))
        return true;
    // The table mirrors its file: what could not be saved is not kept.
    MasterTable() = before;
    MessageBox::error(this, QStringLiteral("マスターデータを保存できませんでした。\r\n") + error);
    return false;
}

bool frmMaster::refuseUnloadedMaster()
{
    const QString refusal = MasterWriteRefusal();
    if (refusal.isEmpty())
        return false;
    MessageBox::error(this, QStringLiteral("マスターデータを保存できませんでした。\r\n") + refusal);
    return true;
}

int frmMaster::registMaster(int id, const MasterRecord& record)
{
    const int stored = RegistMaster(id, record);
    if (stored > 0)
        return stored;
    QString entry;
    QString badChar;
    for (int i = 0; i < MasterRecord::TextCount; ++i) {
        if (!Cp932::normalizeEntry(record.text(i), &entry, &badChar)) {
            MessageBox::error(this, QStringLiteral("文字 \"%1\" はマスターデータに登録できません。").arg(badChar));
            break;
        }
    }
    return 0;
}

void frmMaster::btnNew_Click()
{
    if (refuseUnloadedMaster())
        return;
    frmMasterEdit editor(this, scrollPage_);
    switch (Kind_) {
    case 1:
        editor.turnOnFlag(0);
        break;
    case 2:
        editor.turnOnFlag(1);
        editor.turnOnFlag(2);
        editor.turnOnFlag(4);
        break;
    case 3:
        editor.turnOnFlag(3);
        break;
    case 4:
        editor.turnOnFlag(5);
        break;
    default:
        break;
    }
    editor.exec();
    if (editor.Result() != QDialog::Accepted)
        return;
    const QList<MasterRecord> before = MasterTable();
    const int id = registMaster(-1, editor.record());
    if (id <= 0 || !saveMaster(before))
        return;
    if (!isKind(Kind_))
        return; // a record of no list
    auto* item = new QTreeWidgetItem;
    setRowTexts(item, GetMaster(id));
    item->setData(0, Qt::UserRole, id);
    ListView1_->addTopLevelItem(item);
    ListView1_->setFocus();
    setCurrentRow(ListView1_->topLevelItemCount());
}

void frmMaster::btnEdit_Click()
{
    const int row = currentRow_;
    QTreeWidgetItem* item = ListView1_->topLevelItem(row - 1);
    if (row < 2 || !item || refuseUnloadedMaster())
        return;
    const int id = PartyListTag(item);
    frmMasterEdit editor(this, scrollPage_);
    editor.setRecord(GetMaster(id));
    editor.exec();
    if (editor.Result() != QDialog::Accepted)
        return;
    const QList<MasterRecord> before = MasterTable();
    if (registMaster(id, editor.record()) <= 0 || !saveMaster(before))
        return;
    setRowTexts(item, GetMaster(id));
    ListView1_->setFocus();
    setCurrentRow(row);
}

void frmMaster::btnDelete_Click()
{
    const int row = currentRow_;
    QTreeWidgetItem* item = ListView1_->topLevelItem(row - 1);
    if (row < 2 || !item || refuseUnloadedMaster())
        return;
    MessageBox::Request request;
    request.text = deleteQuestion();
    request.title = MessageBox::applicationTitle();
    request.buttons = MessageBox::Buttons::OkCancel;
    request.icon = MessageBox::Icon::Warning;
    request.defaultAnswer = MessageBox::Answer::Cancel;
    if (MessageBox::show(this, request) != MessageBox::Answer::Ok)
        return;
    const int id = PartyListTag(item);
    const QList<MasterRecord> before = MasterTable();
    if (!DeleteMaster(id) || !saveMaster(before))
        return;
    delete ListView1_->takeTopLevelItem(row - 1);
    // Ids after the removed record move down by one; the rows follow.
    for (int i = 0; i < ListView1_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* other = ListView1_->topLevelItem(i);
        const int tag = PartyListTag(other);
        if (tag >= id)
            other->setData(0, Qt::UserRole, tag - 1);
    }
    ListView1_->setFocus();
    setCurrentRow(std::min(row, ListView1_->topLevelItemCount()));
}

} // namespace q3
