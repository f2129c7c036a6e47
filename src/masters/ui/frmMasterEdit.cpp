#include "masters/ui/frmMasterEdit.h"

#include "masters/ui/ChoiceFill.h"
#include "masters/ui/PickDialogSupport.h"
#include "platform/ui/WheelForward.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace q3 {
frmMasterEdit::frmMasterEdit(QWidget* parent, std::function<void(int)> scrollPage)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmMasterEdit"));
    setWindowTitle(QStringLiteral("編集"));

    auto* grid = new QGridLayout(this);
    const auto makeLabel = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    const auto makeText = [this](const char* name, int width) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setFixedWidth(TwipsWidth(this, width));
        return e;
    };
    const auto makeCombo = [this](const char* name, int width, const char* dataMember) {
        auto* c = new QComboBox(this);
        c->setObjectName(QLatin1String(name));
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setFixedWidth(TwipsWidth(this, width));
        c->setProperty("DataMember", QLatin1String(dataMember));
        return c;
    };
    const auto textRow = [&](int row, const char* labelName, const QString& labelText, QLineEdit* edit) {
        grid->addWidget(makeLabel(labelName, labelText), row, 0);
        grid->addWidget(edit, row, 1, Qt::AlignLeft);
    };

    KanaName_ = makeText("KanaName", 6075);
    FullName_ = makeText("FullName", 6075);
    Zip_ = makeText("Zip", 1155);
    Address_ = makeText("Address", 6075);
    Phone_ = makeText("Phone", 2835);
    textRow(0, "lblKana", QStringLiteral("フリガナ"), KanaName_);
    textRow(1, "lblName", QStringLiteral("氏名または官庁名"), FullName_);
    textRow(2, "Label3", QStringLiteral("郵便番号"), Zip_);
    textRow(3, "lblAddress", QStringLiteral("住所"), Address_);
    textRow(4, "Label5", QStringLiteral("電話番号"), Phone_);

    PersonalType_ = makeCombo("PersonalType", 1035, "TBL_SHIKAKU");
    PersonalKind_ = makeCombo("PersonalKind", 1455, "TBL_TOUROKU");
    PersonalNo_ = makeText("PersonalNo", 2355);
    grid->addWidget(makeLabel("lblPerson0", QStringLiteral("建築士登録番号")), 5, 0);
    auto* person = new QHBoxLayout;
    person->addWidget(PersonalType_);
    person->addWidget(makeLabel("lblPerson1", QStringLiteral("建築士")));
    person->addWidget(PersonalKind_);
    person->addWidget(makeLabel("lblPerson2", QStringLiteral("登録 第")));
    person->addWidget(PersonalNo_);
    person->addWidget(makeLabel("lblPerson3", QStringLiteral("号")));
    person->addStretch();
    grid->addLayout(person, 5, 1);

    OfficeType_ = makeCombo("OfficeType", 1035, "TBL_SHIKAKU");
    OfficeKind_ = makeCombo("OfficeKind", 1215, "TBL_TOUROKU2");
    OfficeNo_ = makeText("OfficeNo", 2355);
    grid->addWidget(makeLabel("lblOffice0", QStringLiteral("事務所登録番号")), 6, 0);
    auto* office = new QHBoxLayout;
    office->addWidget(OfficeType_);
    office->addWidget(makeLabel("lblOffice1", QStringLiteral("建築士")));
    office->addWidget(OfficeKind_);
    office->addWidget(makeLabel("lblOffice2", QStringLiteral("知事登録 第")));
    office->addWidget(OfficeNo_);
    office->addWidget(makeLabel("lblOffice3", QStringLiteral("号")));
    office->addStretch();
    grid->addLayout(office, 6, 1);

    OfficeName_ = makeText("OfficeName", 6015);
    textRow(7, "lblOfficeName", QStringLiteral("建築士事務所名"), OfficeName_);

    cmdOK_ = new QPushButton(QStringLiteral("OK"), this);
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdOK_->setDefault(true);
    cmdCancel_ = new QPushButton(QStringLiteral("キャンセル"), this);
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK_);
    buttons->addWidget(cmdCancel_);
    grid->setRowStretch(8, 1);
    grid->addLayout(buttons, 9, 0, 1, 2);
    grid->setColumnMinimumWidth(0, TwipsWidth(this, 1920) - grid->horizontalSpacing() - 9);
    grid->setColumnStretch(2, 1);

    for (int i = 0; i < MasterRecord::FlagCount; ++i) {
        auto* box = new QCheckBox(this);
        box->setObjectName(QStringLiteral("IsShow%1").arg(i + 1));
        box->setFocusPolicy(Qt::NoFocus);
        box->hide();
        IsShow_[static_cast<size_t>(i)] = box;
        connect(box, &QCheckBox::toggled, this, [this, i](bool on) {
            if (on)
                IsShow_Click(i);
        });
    }

    const QString gradeHelp = QStringLiteral("１級、２級、木造の資格の別を記入");
    const QString numberHelp = QStringLiteral("登録番号を算用数字で記入");
    PersonalType_->setToolTip(gradeHelp);
    OfficeType_->setToolTip(gradeHelp);
    PersonalNo_->setToolTip(numberHelp);
    OfficeNo_->setToolTip(numberHelp);

    QWidget* order[] = {KanaName_, FullName_, Zip_, Address_, Phone_, PersonalType_, PersonalKind_, PersonalNo_,
        OfficeType_, OfficeKind_, OfficeNo_, OfficeName_, cmdOK_, cmdCancel_};
    for (size_t k = 1; k < std::size(order); ++k)
        setTabOrder(order[k - 1], order[k]);

    resize(TwipsSize(this, 9450, 4110).expandedTo(grid->totalSizeHint()));

    // Creation hooks the wheel; loading fills the combo lists.
    if (scrollPage) {
        auto* wheel = new WheelForward(std::move(scrollPage), this);
        QList<QWidget*> boxes;
        for (int i = 0; i < MasterRecord::TextCount; ++i)
            boxes.append(textControl(i));
        SubclassControls(boxes, *wheel);
    } else {
        for (QComboBox* c : {PersonalType_, PersonalKind_, OfficeType_, OfficeKind_})
            c->installEventFilter(this);
    }
    for (QComboBox* c : {PersonalType_, PersonalKind_, OfficeType_, OfficeKind_})
        FillComboFromChoice(c);

    connect(cmdOK_, &QPushButton::clicked, this, &frmMasterEdit::cmdOK_Click);
    connect(cmdCancel_, &QPushButton::clicked, this, &frmMasterEdit::cmdCancel_Click);
}

QLabel* frmMasterEdit::label(const char* name) const
{
    return findChild<QLabel*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
}

QWidget* frmMasterEdit::textControl(int i) const
{
    QWidget* const controls[MasterRecord::TextCount] = {KanaName_, FullName_, OfficeName_, Zip_, Address_, Phone_,
        PersonalType_, PersonalKind_, PersonalNo_, OfficeType_, OfficeKind_, OfficeNo_};
    return i >= 0 && i < MasterRecord::TextCount ? controls[i] : nullptr;
}

QString frmMasterEdit::fieldText(int i) const
{
    QWidget* w = textControl(i);
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText();
    return QString();
}

void frmMasterEdit::setFieldText(int i, const QString& text)
{
    QWidget* w = textControl(i);
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(text);
    else if (auto* c = qobject_cast<QComboBox*>(w))
        c->setEditText(text);
}

void frmMasterEdit::setRecord(const MasterRecord& record)
{
    for (int i = 0; i < MasterRecord::TextCount; ++i)
        setFieldText(i, record.text(i));
    for (int i = 0; i < MasterRecord::FlagCount; ++i) {
        if (record.flag(i))
            turnOnFlag(i);
    }
}

void frmMasterEdit::turnOnFlag(int i)
{
    if (i >= 0 && i < MasterRecord::FlagCount)
        IsShow(i)->setChecked(true);
}

MasterRecord frmMasterEdit::record() const
{
    MasterRecord r;
    for (int i = 0; i < MasterRecord::TextCount; ++i)
        r.text(i) = fieldText(i);
    for (int i = 0; i < MasterRecord::FlagCount; ++i)
        r.flag(i) = IsShow(i)->isChecked();
    return r;
}

void frmMasterEdit::IsShow_Click(int i)
{
    const auto hide = [](std::initializer_list<QWidget*> widgets) {
        for (QWidget* w : widgets)
            w->hide();
    };
    const auto hideLabels = [this](std::initializer_list<const char*> names) {
        for (const char* n : names)
            label(n)->hide();
    };
    switch (i + 1) {
    case 1:
        hide({PersonalType_, PersonalKind_, PersonalNo_, OfficeType_, OfficeKind_, OfficeNo_, OfficeName_});
        hideLabels({"lblPerson0", "lblPerson1", "lblPerson2", "lblPerson3", "lblOffice0", "lblOffice1", "lblOffice2",
            "lblOffice3", "lblOfficeName"});
        label("lblName")->setText(QStringLiteral("氏名または官庁名"));
        break;
    case 2:
        label("lblName")->setText(QStringLiteral("氏名"));
        break;
    case 4:
        hide({PersonalType_, PersonalKind_, PersonalNo_, OfficeType_, OfficeKind_, OfficeNo_});
        hideLabels({"lblPerson0", "lblPerson1", "lblPerson2", "lblPerson3", "lblOffice0", "lblOffice1", "lblOffice2",
            "lblOffice3"});
        label("lblName")->setText(QStringLiteral("氏名"));
        label("lblOfficeName")->setText(QStringLiteral("勤務先"));
        break;
    case 6:
        hide({PersonalType_, OfficeType_, OfficeKind_, OfficeNo_});
        hideLabels({"lblPerson0", "lblOffice0", "lblOffice1", "lblOffice2", "lblOffice3"});
        label("lblPerson1")->setText(QStringLiteral("建築業の許可"));
        label("lblPerson2")->setText(QStringLiteral("第"));
        label("lblName")->setText(QStringLiteral("氏名"));
        label("lblOfficeName")->setText(QStringLiteral("営業所名"));
        break;
    default: // IsShow3 and IsShow5 only mark the record
        break;
    }
}

void frmMasterEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept(); // the form has no cancel key
        return;
    }
    QDialog::keyPressEvent(event);
}

bool frmMasterEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel)
        return true; // a closed combo box keeps its text under the wheel
    return QDialog::eventFilter(watched, event);
}

void frmMasterEdit::reject()
{
    cmdCancel_Click();
}

void frmMasterEdit::cmdOK_Click()
{
    Result_ = QDialog::Accepted;
    done(Result_);
}

void frmMasterEdit::cmdCancel_Click()
{
    Result_ = QDialog::Rejected;
    done(Result_);
}

} // namespace q3
