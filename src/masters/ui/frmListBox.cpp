#include "masters/ui/frmListBox.h"

#include "masters/ui/ChoiceFill.h"
#include "masters/ui/PickDialogSupport.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace q3 {
namespace {

// The tables whose keys are codes written into a field.
bool isCodeTable(const QString& table)
{
    return table == QLatin1String("TBL_KUBUN") || table == QLatin1String("TBL_SYUYOTO2")
        || table == QLatin1String("TBL_SYUYOTO3") || table == QLatin1String("TBL_SYUYOTO4");
}

// A list view that leaves no line current when it gets the focus: Qt would
// otherwise put its cursor on the first line, which reads as a pick.
class CodeList : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        const bool hadCurrent = currentIndex().isValid();
        QListWidget::focusInEvent(event);
        if (!hadCurrent && selectedItems().isEmpty())
            selectionModel()->clearCurrentIndex();
    }
};

} // namespace

frmListBox::frmListBox(QWidget* parent)
    : QDialog(parent,
        Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
            | Qt::MSWindowsFixedSizeDialogHint)
    , List1_(new CodeList(this))
    , cmdCancel_(new QPushButton(QStringLiteral("キャンセル"), this))
    , cmdOK_(new QPushButton(QStringLiteral("OK"), this))
    , tmrWait_(CreateWaitTimer(this, [this] { tmrWait_Timer(); }))
{
    setObjectName(QStringLiteral("frmListBox"));
    setWindowTitle(QStringLiteral("選択"));
    List1_->setObjectName(QStringLiteral("List1"));
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));

    List1_->setSelectionMode(QAbstractItemView::SingleSelection);
    List1_->setSortingEnabled(false);
    List1_->setFixedSize(TwipsSize(this, 5295, 2580));
    cmdOK_->setDefault(true);
    cmdOK_->setEnabled(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK_);
    buttons->addWidget(cmdCancel_);
    auto* column = new QVBoxLayout(this);
    column->addWidget(List1_);
    column->addStretch();
    column->addLayout(buttons);
    FixDialogSize(this, 5520, 3225);

    setTabOrder(List1_, cmdCancel_);
    setTabOrder(cmdCancel_, cmdOK_);

    connect(List1_, &QListWidget::itemSelectionChanged, this, &frmListBox::List1_Click);
    connect(List1_, &QListWidget::itemDoubleClicked, this, &frmListBox::List1_DblClick);
    connect(cmdOK_, &QPushButton::clicked, this, &frmListBox::cmdOK_Click);
    connect(cmdCancel_, &QPushButton::clicked, this, &frmListBox::cmdCancel_Click);
}

void frmListBox::Load()
{
    if (loaded_)
        return;
    loaded_ = true;
    int n = -1;
    if (isCodeTable(Table_)) {
        n = FillListWithCodes(List1_, Table_, Text_);
    } else if (!Table_.isEmpty()) {
        n = FillListFromChoice(List1_, Table_, Text_);
    } else {
        List1_->clear();
        List1_->addItems(List_);
        n = static_cast<int>(List_.lastIndexOf(Text_));
        if (n >= 0)
            List1_->setCurrentRow(n);
    }
    if (n < 0) {
        List1_->clearSelection();
        List1_->selectionModel()->clearCurrentIndex();
    } else {
        List1_->scrollToItem(List1_->item(n));
    }
    cmdOK_->setEnabled(n >= 0);
}

void frmListBox::setVisible(bool visible)
{
    if (visible) {
        Load();
        CentreOnScreen(this);
    }
    QDialog::setVisible(visible);
}

void frmListBox::reject()
{
    tmrWait_->stop();
    done(Result_);
}

void frmListBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cmdCancel_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

QString frmListBox::currentLine() const
{
    const QList<QListWidgetItem*> selected = List1_->selectedItems();
    return selected.isEmpty() ? QString() : selected.constFirst()->text();
}

void frmListBox::List1_Click()
{
    // A line is current exactly while one is selected.
    cmdOK_->setEnabled(!List1_->selectedItems().isEmpty());
}

void frmListBox::List1_DblClick()
{
    if (List1_->selectedItems().isEmpty())
        return;
    Text_ = currentLine();
    Result_ = QDialog::Accepted;
    tmrWait_->start();
}

void frmListBox::tmrWait_Timer()
{
    tmrWait_->stop();
    done(Result_);
}

void frmListBox::cmdOK_Click()
{
    if (List1_->selectedItems().isEmpty())
        return;
    tmrWait_->stop();
    Text_ = currentLine();
    Result_ = QDialog::Accepted;
    done(Result_);
}

void frmListBox::cmdCancel_Click()
{
    tmrWait_->stop();
    Result_ = QDialog::Rejected;
    done(Result_);
}

} // namespace q3
