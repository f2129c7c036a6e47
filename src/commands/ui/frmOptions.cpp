#include "commands/ui/frmOptions.h"

#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>

namespace q3 {
namespace {

// The entry index + 1 of a list; a list without a selection keeps the old value.
int entryNumber(const QComboBox* list, int old)
{
    const int index = list->currentIndex();
    return index >= 0 ? index + 1 : old;
}

void fillNumbers(QComboBox* list, int last, const QString& word)
{
    const QSignalBlocker block(list);
    list->clear();
    for (int n = 1; n <= last; ++n)
        list->addItem(QString::number(n) + word);
}

// The authorities in the order of their buttons and of the hidden list.
constexpr std::array<Authority, 4> kAuthorities{Authority::Tokyo, Authority::Osaka, Authority::Nagoya, Authority::Kobe};

size_t authorityIndex(Authority a)
{
    return static_cast<size_t>(std::find(kAuthorities.begin(), kAuthorities.end(), a) - kAuthorities.begin());
}

// Selects entry value - 1; values are in range by the time they get here.
void selectNumber(QComboBox* list, int value)
{
    list->setCurrentIndex(std::clamp(value, 1, list->count()) - 1);
}

template <class Control> Control* named(Control* c, const QString& name)
{
    c->setObjectName(name);
    return c;
}

QWidget* panel(QWidget* parent, const char* name)
{
    return named(new QWidget(parent), QLatin1String(name));
}

QGroupBox* frame(QWidget* parent, const char* name, const QString& caption)
{
    return named(new QGroupBox(caption, parent), QLatin1String(name));
}

QLabel* label(QWidget* parent, const QString& name, const QString& caption)
{
    return named(new QLabel(caption, parent), name);
}

QComboBox* dropDown(QWidget* parent, const QString& name)
{
    auto* c = named(new QComboBox(parent), name);
    c->setEditable(false);
    c->setMaxVisibleItems(20);
    return c;
}

// Controls in one row from the left after indent pixels; the rest of the row
// stays empty.
QHBoxLayout* row(std::initializer_list<QWidget*> controls, int indent = 0)
{
    auto* r = new QHBoxLayout;
    if (indent > 0)
        r->addSpacing(indent);
    for (QWidget* w : controls)
        r->addWidget(w);
    r->addStretch(1);
    return r;
}

// A panel's layout: the frame or panel around it keeps the margins.
void layOutPanel(QWidget* p, QLayout* layout)
{
    p->setLayout(layout);
    layout->setContentsMargins(0, 0, 0, 0);
}

// A frame that holds one panel.
void holdPanel(QGroupBox* f, QWidget* p)
{
    auto* l = new QVBoxLayout(f);
    l->addWidget(p);
}

} // namespace

frmOptions::frmOptions(const DocumentOptions& options, QWidget* parent)
    : QDialog(parent,
        Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
            | Qt::MSWindowsFixedSizeDialogHint)
    , options_(options)
{
    options_.clamp();
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("書式設定"));
    buildControls();
    buildTabOrder();
    Form_Load();
}

QString frmOptions::savedMessage()
{
    return QStringLiteral("規定値の変更は次回起動時から有効になります。");
}

QString frmOptions::saveFailedMessage()
{
    return QStringLiteral("規定値の保存中にエラーが発生しました。");
}

template <class Control> Control* frmOptions::tabStop(int tab, Control* c)
{
    tabIndex_.emplace_back(tab, c);
    return c;
}

QRadioButton* frmOptions::optionButton(QWidget* parent, const char* name, const QString& caption, int tab)
{
    return tabStop(tab, named(new QRadioButton(caption, parent), QLatin1String(name)));
}

QCheckBox* frmOptions::checkBox(QWidget* parent, const char* name, const QString& caption, int tab)
{
    return tabStop(tab, named(new QCheckBox(caption, parent), QLatin1String(name)));
}

void frmOptions::buildControls()
{
    tbsOptions_ = new QTabWidget(this);
    tbsOptions_->setObjectName(QStringLiteral("tbsOptions"));
    tbsOptions_->installEventFilter(this);
    for (int i = 0; i < 2; ++i) {
        picOptions_[i] = new QWidget;
        picOptions_[i]->setObjectName(QStringLiteral("picOptions%1").arg(i));
    }
    // The tab pictures (16 x 16).
    tbsOptions_->setIconSize(QSize(16, 16));
    tbsOptions_->addTab(
        picOptions_[0], style()->standardIcon(QStyle::SP_FileDialogDetailedView), QStringLiteral("書式"));
    tbsOptions_->addTab(picOptions_[1], style()->standardIcon(QStyle::SP_FileIcon), QStringLiteral("別紙"));
    buildFormatTab(picOptions_[0]);
    buildAttachmentTab(picOptions_[1]);

    // The buttons. None is a default or cancel button.
    const auto button = [&](const char* name, const QString& caption, int tab) {
        auto* b = tabStop(tab, named(new QPushButton(caption, this), QLatin1String(name)));
        b->setAutoDefault(false);
        b->setDefault(false);
        return b;
    };
    // Saves the options as the defaults of the next start; "btnApply" is the
    // established object name.
    btnSaveDefaults_ = button("btnApply", QStringLiteral("規定値として保存(&S)"), 14);
    btnOK_ = button("btnOK", QStringLiteral("OK"), 13);
    btnCancel_ = button("btnCancel", QStringLiteral("キャンセル"), 12);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(btnSaveDefaults_);
    buttonRow->addStretch(1);
    buttonRow->addWidget(btnOK_);
    buttonRow->addWidget(btnCancel_);

    // The dialog keeps the size its contents need.
    auto* dialog = new QVBoxLayout(this);
    dialog->addWidget(tbsOptions_);
    dialog->addLayout(buttonRow);
    dialog->setSizeConstraint(QLayout::SetFixedSize);

    // Each container's option buttons choose among themselves only (automatic
    // exclusivity would reach into nested containers), and Tab enters a group
    // at its chosen button.
    for (const auto& buttons : {std::vector<QRadioButton*>{optConfirm_, optPlan_},
             std::vector<QRadioButton*>(optAuthority_.begin(), optAuthority_.end()),
             std::vector<QRadioButton*>{optLength2_, optLength3_},
             std::vector<QRadioButton*>{optAreaCeil_, optAreaHalfUp_, optAreaTruncate_}}) {
        auto* group = new QButtonGroup(this);
        for (QRadioButton* b : buttons)
            group->addButton(b);
        connect(group, &QButtonGroup::buttonToggled, this, [group](QAbstractButton* chosen, bool on) {
            if (!on)
                return;
            for (QAbstractButton* b : group->buttons())
                b->setFocusPolicy(b == chosen ? Qt::StrongFocus : Qt::FocusPolicy(Qt::StrongFocus & ~Qt::TabFocus));
        });
    }

    auto* nextTab = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this);
    connect(nextTab, &QShortcut::activated, this, &frmOptions::selectNextTab);

    // Handling; setting a value from code runs it as a user's change does.
    connect(optConfirm_, &QRadioButton::toggled, this, &frmOptions::updateDocumentEnabling);
    connect(optPlan_, &QRadioButton::toggled, this, &frmOptions::updateDocumentEnabling);
    connect(chkConfirmLimit_, &QCheckBox::toggled, this, &frmOptions::updateDocumentEnabling);
    for (int k = 0; k < 4; ++k) {
        connect(optAuthority_[k], &QRadioButton::toggled, this, [this, k](bool on) {
            if (on)
                optPref_Click(k);
        });
    }
    connect(cboBuildCount_, &QComboBox::currentIndexChanged, this, &frmOptions::updateBuildingEnabling);
    connect(btnSaveDefaults_, &QPushButton::clicked, this, &frmOptions::btnSaveDefaults_Click);
    connect(btnOK_, &QPushButton::clicked, this, &frmOptions::btnOK_Click);
    connect(btnCancel_, &QPushButton::clicked, this, &frmOptions::btnCancel_Click);
}

// 書式: document style and authority, decimals of lengths, rounding of
// areas, buildings and their floors.
void frmOptions::buildFormatTab(QWidget* page)
{
    // The choices that belong to an option button start under its caption.
    const int indent = style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth)
        + style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing);

    auto* fraDocument = frame(page, "fraDocument", QStringLiteral("文書種別"));
    QWidget* picDocument = panel(fraDocument, "picDocument");
    holdPanel(fraDocument, picDocument);
    optConfirm_ = optionButton(picDocument, "optConfirm", QStringLiteral("確認申請"), 1);
    QLabel* lblOwnerCount = label(picDocument, QStringLiteral("lblOwnerCount"), QStringLiteral("建築主人数："));
    cboOwnerCount_ = tabStop(3, dropDown(picDocument, QStringLiteral("cboOwnerCount")));
    chkConfirmFirst_
        = checkBox(picDocument, "chkConfirmFirst", QStringLiteral("確認申請書第一面【建築物概要】をつける"), 4);
    chkConfirmLimit_ = checkBox(picDocument, "chkConfirmLimit", QStringLiteral("行政庁別限定書面の作成"), 5);
    // Holds the chosen authority; never shown, so in no layout.
    cboPref_ = dropDown(picDocument, QStringLiteral("cboPref"));
    cboPref_->setVisible(false);
    QWidget* picPrefecture = panel(picDocument, "picPrefecture");
    const QString prefCaptions[4] = {QStringLiteral("東京都用"), QStringLiteral("大阪市用"),
        QStringLiteral("名古屋市用"), QStringLiteral("神戸市用")};
    for (int k = 0; k < 4; ++k) {
        optAuthority_[k] = tabStop(
            7 + k, named(new QRadioButton(prefCaptions[k], picPrefecture), QStringLiteral("optPref%1").arg(k)));
    }
    layOutPanel(picPrefecture, row({optAuthority_[0], optAuthority_[1], optAuthority_[2], optAuthority_[3]}));
    optPlan_ = optionButton(picDocument, "optPlan", QStringLiteral("計画通知"), 11);
    auto* documentRows = new QVBoxLayout;
    documentRows->addLayout(row({optConfirm_}));
    documentRows->addLayout(row({lblOwnerCount, cboOwnerCount_}, indent));
    documentRows->addLayout(row({chkConfirmFirst_}, indent));
    documentRows->addLayout(row({chkConfirmLimit_}, indent));
    documentRows->addLayout(row({picPrefecture}, 2 * indent));
    documentRows->addLayout(row({optPlan_}));
    layOutPanel(picDocument, documentRows);

    // Decimals of lengths.
    auto* fraLength = frame(page, "fraLength", QStringLiteral("長さの単位の小数点有効桁数"));
    QWidget* picLength = panel(fraLength, "picLength");
    holdPanel(fraLength, picLength);
    optLength2_ = optionButton(picLength, "optLength2", QStringLiteral("２桁"), 46);
    optLength3_ = optionButton(picLength, "optLength3", QStringLiteral("３桁"), 45);
    layOutPanel(picLength, row({optLength2_, optLength3_}));

    // Third decimal of areas. The object names are the dialog's established
    // ones: "optAreaFloor" rounds half up, "optAreaRound" truncates.
    auto* fraArea = frame(page, "fraArea", QStringLiteral("面積計算の小数点第三桁の処理"));
    QWidget* picArea = panel(fraArea, "picArea");
    holdPanel(fraArea, picArea);
    optAreaCeil_ = optionButton(picArea, "optAreaCeil", QStringLiteral("切り上げ(デフォルト)"), 29);
    optAreaHalfUp_ = optionButton(picArea, "optAreaFloor", QStringLiteral("四捨五入"), 30);
    optAreaTruncate_ = optionButton(picArea, "optAreaRound", QStringLiteral("切り捨て"), 28);
    layOutPanel(picArea, row({optAreaCeil_, optAreaHalfUp_, optAreaTruncate_}));

    // Buildings and their floors: two rows of four, the building-count list
    // above the first floor list.
    auto* fraBuild = frame(page, "fraBuild", QStringLiteral("建築物"));
    auto* buildGrid = new QGridLayout(fraBuild);
    buildGrid->addWidget(label(fraBuild, QStringLiteral("lblBuildCount"), QStringLiteral("申請建物数")), 0, 0);
    cboBuildCount_ = tabStop(40, dropDown(fraBuild, QStringLiteral("cboBuildCount")));
    buildGrid->addWidget(cboBuildCount_, 0, 2);
    buildGrid->addWidget(label(fraBuild, QStringLiteral("lblFloors"), QStringLiteral("階数（地階含む）")), 1, 0);
    for (int n = 1; n <= DocumentOptions::MaxBuildings; ++n) {
        const int gridRow = 1 + (n - 1) / 4;
        const int column = 1 + 2 * ((n - 1) % 4);
        const QString fullWidth = QString(QChar(0xFF10 + n));
        lblBuild_[n - 1] = label(
            fraBuild, QStringLiteral("lblBuild%1").arg(n - 1), QStringLiteral("第") + fullWidth + QStringLiteral("棟"));
        cboBuild_[n - 1] = tabStop(40 - n, dropDown(fraBuild, QStringLiteral("cboBuild%1").arg(n)));
        buildGrid->addWidget(lblBuild_[n - 1], gridRow, column);
        buildGrid->addWidget(cboBuild_[n - 1], gridRow, column + 1);
    }
    buildGrid->setColumnStretch(9, 1);

    auto* roundings = new QHBoxLayout;
    roundings->addWidget(fraLength);
    roundings->addWidget(fraArea, 1);
    auto* frames = new QVBoxLayout(page);
    frames->addWidget(fraDocument);
    frames->addLayout(roundings);
    frames->addWidget(fraBuild);
    frames->addStretch(1);
}

// 別紙: the optional attachment sheets.
void frmOptions::buildAttachmentTab(QWidget* page)
{
    // The other designers' attachments; "fraSample2" is the established object name.
    auto* fraAttachPerson = frame(page, "fraSample2", QStringLiteral("設計者、意見者、工事監理者、工事施工者"));
    auto* attachGrid = new QGridLayout(fraAttachPerson);
    for (int n = 2; n <= DocumentOptions::MaxBuildings; ++n) {
        const QString caption = QStringLiteral("第") + QChar(0xFF10 + n) + QStringLiteral("棟別紙");
        chkAttachPerson_[n - 1] = tabStop(n == 2 ? 24 : 56 + n,
            named(new QCheckBox(caption, fraAttachPerson), QStringLiteral("chkAttachPerson%1").arg(n)));
        // Buildings 2 to 4 in the first row, 5 to 8 in the second.
        attachGrid->addWidget(chkAttachPerson_[n - 1], n <= 4 ? 0 : 1, n <= 4 ? n - 2 : n - 5);
    }
    attachGrid->setColumnStretch(4, 1);

    auto* fraInterim = frame(page, "fraInterim", QStringLiteral("中間検査申請書／特定工程工事終了通知書"));
    chkBeforeProcess_ = checkBox(fraInterim, "chkBeforeProcess", QStringLiteral("今回申請以前の中間検査別紙"), 21);
    chkAfterProcess_ = checkBox(fraInterim, "chkAfterProcess", QStringLiteral("今回申請以降の中間検査別紙"), 22);
    chkChangeOutline_ = checkBox(fraInterim, "chkChangeOutline", QStringLiteral("変更概要別紙"), 23);
    fraInterim->setLayout(row({chkBeforeProcess_, chkAfterProcess_, chkChangeOutline_}));

    auto* fraCompletion = frame(page, "fraCompletion", QStringLiteral("完了検査申請書／工事完了通知書"));
    chkAttachConfirm_ = checkBox(fraCompletion, "chkAttachConfirm", QStringLiteral("検査過程別紙"), 19);
    chkAttachOutline_ = checkBox(fraCompletion, "chkAttachOutline", QStringLiteral("変更概要別紙"), 20);
    fraCompletion->setLayout(row({chkAttachConfirm_, chkAttachOutline_}));

    auto* frames = new QVBoxLayout(page);
    frames->addWidget(fraAttachPerson);
    frames->addWidget(fraInterim);
    frames->addWidget(fraCompletion);
    frames->addStretch(1);
}

void frmOptions::buildTabOrder()
{
    std::stable_sort(
        tabIndex_.begin(), tabIndex_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 1; i < tabIndex_.size(); ++i)
        setTabOrder(tabIndex_[i - 1].second, tabIndex_[i].second);
    // The tab strip closes the round.
    setTabOrder(tabIndex_.back().second, tbsOptions_);
}

void frmOptions::Form_Load()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);

    {
        const QSignalBlocker block(cboPref_);
        cboPref_->clear();
        for (QRadioButton* b : optAuthority_)
            cboPref_->addItem(b->text());
        cboPref_->setCurrentIndex(-1);
    }
    fillNumbers(cboOwnerCount_, DocumentOptions::MaxOwners, QStringLiteral("人"));
    fillNumbers(cboBuildCount_, DocumentOptions::MaxBuildings, QStringLiteral("棟"));
    for (QComboBox* c : cboBuild_)
        fillNumbers(c, DocumentOptions::MaxFloors, QStringLiteral("階"));

    const DocumentOptions& o = options_;
    (o.PaperStyle == DocumentStyle::Confirmation ? optConfirm_ : optPlan_)->setChecked(true);
    selectNumber(cboOwnerCount_, o.OwnerCount);
    chkConfirmFirst_->setChecked(o.ConfirmFirst);
    chkConfirmLimit_->setChecked(o.ConfirmLimit);
    cboPref_->setCurrentIndex(static_cast<int>(authorityIndex(o.ConfirmPref)));
    optAuthority_[authorityIndex(o.ConfirmPref)]->setChecked(true);
    (o.RoundLength == 2 ? optLength2_ : optLength3_)->setChecked(true);
    switch (o.RoundArea) {
    case AreaRounding::Up:
        optAreaCeil_->setChecked(true);
        break;
    case AreaRounding::Truncate:
        optAreaTruncate_->setChecked(true);
        break;
    case AreaRounding::HalfUp:
        optAreaHalfUp_->setChecked(true);
        break;
    }
    selectNumber(cboBuildCount_, o.BuildCount);
    for (int n = 1; n <= DocumentOptions::MaxBuildings; ++n)
        selectNumber(cboBuild_[n - 1], o.buildFloor(n));
    for (int n = 2; n <= DocumentOptions::MaxBuildings; ++n)
        chkAttachPerson_[n - 1]->setChecked(o.attachPerson(n));
    chkBeforeProcess_->setChecked(o.BeforeProcess);
    chkAfterProcess_->setChecked(o.AfterProcess);
    chkChangeOutline_->setChecked(o.ChangeOutline);
    chkAttachConfirm_->setChecked(o.AttachConfirm);
    chkAttachOutline_->setChecked(o.AttachOutline);

    updateDocumentEnabling();
    updateBuildingEnabling();
    tbsOptions_->setCurrentIndex(0);

    // The focus starts on the first control in tab order that takes it.
    for (const auto& [tab, w] : tabIndex_) {
        auto* radio = qobject_cast<QRadioButton*>(w);
        if (w->isEnabledTo(this) && !picOptions_[1]->isAncestorOf(w) && (!radio || radio->isChecked())) {
            w->setFocus(Qt::OtherFocusReason);
            break;
        }
    }

    QApplication::restoreOverrideCursor();
}

void frmOptions::updateDocumentEnabling()
{
    const bool confirm = optConfirm_->isChecked();
    const bool limit = chkConfirmLimit_->isChecked();
    cboOwnerCount_->setEnabled(confirm);
    chkConfirmLimit_->setEnabled(confirm);
    chkConfirmFirst_->setEnabled(!limit);
    for (QRadioButton* b : optAuthority_)
        b->setEnabled(confirm && limit);
}

void frmOptions::updateBuildingEnabling()
{
    const int count = cboBuildCount_->currentIndex() + 1;
    for (int n = 1; n <= DocumentOptions::MaxBuildings; ++n) {
        cboBuild_[n - 1]->setEnabled(n <= count);
        if (chkAttachPerson_[n - 1])
            chkAttachPerson_[n - 1]->setEnabled(n <= count);
    }
}

void frmOptions::optPref_Click(int index)
{
    // Only an enabled authority button chooses the authority.
    if (optAuthority_[static_cast<size_t>(index)]->isEnabled())
        cboPref_->setCurrentIndex(index);
}

void frmOptions::selectNextTab()
{
    tbsOptions_->setCurrentIndex((tbsOptions_->currentIndex() + 1) % tbsOptions_->count());
}

bool frmOptions::eventFilter(QObject* watched, QEvent* event)
{
    // Ctrl+Tab (the shortcut) is the only key that changes the tab; the tab
    // strip's own Ctrl+Shift+Tab and Ctrl+Alt+Tab do nothing here.
    if (watched == tbsOptions_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            && key->modifiers().testFlag(Qt::ControlModifier))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmOptions::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // No default button: Enter presses only the button that has the focus.
        if (auto* b = qobject_cast<QPushButton*>(focusWidget()); b && event->modifiers() == Qt::NoModifier)
            b->click();
        return;
    case Qt::Key_Escape:
        // No cancel button either.
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void frmOptions::ApplySettings()
{
    DocumentOptions& o = options_;
    o.PaperStyle = optConfirm_->isChecked() ? DocumentStyle::Confirmation : DocumentStyle::PlanNotice;
    o.OwnerCount = entryNumber(cboOwnerCount_, o.OwnerCount);
    o.ConfirmFirst = chkConfirmFirst_->isChecked();
    o.ConfirmLimit = chkConfirmLimit_->isChecked();
    if (cboPref_->currentIndex() >= 0)
        o.ConfirmPref = kAuthorities.at(static_cast<size_t>(cboPref_->currentIndex()));
    o.RoundLength = optLength2_->isChecked() ? 2 : 3;
    if (optAreaCeil_->isChecked())
        o.RoundArea = AreaRounding::Up;
    else if (optAreaHalfUp_->isChecked())
        o.RoundArea = AreaRounding::HalfUp;
    else
        o.RoundArea = AreaRounding::Truncate;
    o.BuildCount = entryNumber(cboBuildCount_, o.BuildCount);
    for (int n = 1; n <= DocumentOptions::MaxBuildings; ++n)
        o.setBuildFloor(n, entryNumber(cboBuild_[n - 1], o.buildFloor(n)));
    for (int n = 2; n <= DocumentOptions::MaxBuildings; ++n)
        o.setAttachPerson(n, chkAttachPerson_[n - 1]->isChecked());
    o.BeforeProcess = chkBeforeProcess_->isChecked();
    o.AfterProcess = chkAfterProcess_->isChecked();
    o.ChangeOutline = chkChangeOutline_->isChecked();
    o.AttachConfirm = chkAttachConfirm_->isChecked();
    o.AttachOutline = chkAttachOutline_->isChecked();
}

void frmOptions::SaveSettings()
{
    if (SaveOptionDefaults(options_))
        MessageBox::show(this, savedMessage(), MessageBox::Buttons::Ok, MessageBox::Icon::Information);
    else
        MessageBox::error(this, saveFailedMessage());
}

void frmOptions::btnSaveDefaults_Click()
{
    ApplySettings();
    SaveSettings();
}

void frmOptions::btnOK_Click()
{
    ApplySettings();
    Result_ = QDialog::Accepted;
    accept();
}

void frmOptions::btnCancel_Click()
{
    Result_ = QDialog::Rejected;
    reject();
}

} // namespace q3
