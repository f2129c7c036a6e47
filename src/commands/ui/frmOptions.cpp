#include "commands/ui/frmOptions.h"

#include "platform/Twips.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>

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

QWidget* panel(QWidget* parent, const char* name)
{
    auto* w = new QWidget(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

QGroupBox* frame(QWidget* parent, const char* name, const QString& caption)
{
    auto* f = new QGroupBox(caption, parent);
    f->setObjectName(QLatin1String(name));
    return f;
}

// Moves the controls of one row apart so that no caption runs into the next
// control, then back left as far as needed to stay inside their container.
void spreadRow(const std::vector<QWidget*>& row, int gap = 6)
{
    int right = 0;
    for (size_t i = 0; i < row.size(); ++i) {
        QWidget* w = row[i];
        if (i > 0 && w->x() < right + gap)
            w->move(right + gap, w->y());
        right = w->x() + w->width();
    }
    const int overflow = right - (row.front()->parentWidget()->width() - 4);
    const int shift = std::min(overflow, row.front()->x() - 2);
    if (shift > 0) {
        for (QWidget* w : row)
            w->move(w->x() - shift, w->y());
    }
}

// The style draws a frame's caption above its border, not on it: the first
// row of a frame moves down below the border, and the frame grows with it.
void clearFrameCaption(QGroupBox* f)
{
    int top = f->height();
    for (QWidget* w : f->findChildren<QWidget*>()) {
        if (!w->isHidden() && (qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w)))
            top = std::min(top, w->mapTo(f, QPoint()).y());
    }
    QStyleOptionGroupBox option;
    option.initFrom(f);
    option.text = f->title();
    option.lineWidth = 1;
    option.textAlignment = f->alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect contents = f->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents, f);
    const int shift = contents.top() - top;
    if (shift <= 0)
        return;
    for (QWidget* w : f->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        w->move(w->x(), w->y() + shift);
    f->resize(f->width(), f->height() + shift);
}

// Widens a borderless panel to the inner width of the frame that holds it.
void fillFrameWidth(QWidget* panel)
{
    panel->resize(std::max(panel->width(), panel->parentWidget()->width() - panel->x() - 3), panel->height());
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

void frmOptions::place(QWidget* w, int left, int top, int width, int height, bool fitContents)
{
    const double dpiX = logicalDpiX() > 0 ? logicalDpiX() : 96.0;
    const double dpiY = logicalDpiY() > 0 ? logicalDpiY() : 96.0;
    const int x = twipsToPixels(left, dpiX);
    const int y = twipsToPixels(top, dpiY);
    int w0 = twipsToPixels(width, dpiX);
    const int h0 = twipsToPixels(height, dpiY);
    int h = h0;
    if (fitContents) {
        const QSize hint = w->sizeHint();
        w0 = std::max(w0, hint.width());
        h = std::max(h0, hint.height());
    }
    w->setGeometry(x, y - (h - h0) / 2, w0, h);
}

void frmOptions::buildControls()
{
    const auto focusable = [this](int tab, QWidget* w) { tabIndex_.emplace_back(tab, w); };
    const auto option = [&](QWidget* parent, const char* name, const QString& caption, int tab) {
        auto* b = new QRadioButton(caption, parent);
        b->setObjectName(QLatin1String(name));
        focusable(tab, b);
        return b;
    };
    const auto check = [&](QWidget* parent, const char* name, const QString& caption, int tab) {
        auto* b = new QCheckBox(caption, parent);
        b->setObjectName(QLatin1String(name));
        focusable(tab, b);
        return b;
    };
    const auto list = [&](QWidget* parent, const QString& name, int tab) {
        auto* c = new QComboBox(parent);
        c->setObjectName(name);
        c->setEditable(false);
        c->setMaxVisibleItems(20);
        if (tab > 0)
            focusable(tab, c);
        return c;
    };
    const auto label = [&](QWidget* parent, const QString& name, const QString& caption) {
        auto* l = new QLabel(caption, parent);
        l->setObjectName(name);
        return l;
    };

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
    place(tbsOptions_, 120, 120, 8295, 5535, false);

    // 書式: document style and authority.
    QWidget* page = picOptions_[0];
    auto* fraDocument = frame(page, "fraDocument", QStringLiteral("文書種別"));
    place(fraDocument, 120, 180, 7965, 2325, false);
    QWidget* picDocument = panel(fraDocument, "picDocument");
    place(picDocument, 180, 300, 6855, 1995, false);
    optConfirm_ = option(picDocument, "optConfirm", QStringLiteral("確認申請"), 1);
    place(optConfirm_, 120, 60, 1215, 195);
    place(label(picDocument, QStringLiteral("lblOwnerCount"), QStringLiteral("建築主人数：")), 720, 420, 1035, 195);
    cboOwnerCount_ = list(picDocument, QStringLiteral("cboOwnerCount"), 3);
    chkConfirmFirst_
        = check(picDocument, "chkConfirmFirst", QStringLiteral("確認申請書第一面【建築物概要】をつける"), 4);
    place(chkConfirmFirst_, 720, 720, 5055, 255);
    chkConfirmLimit_ = check(picDocument, "chkConfirmLimit", QStringLiteral("行政庁別限定書面の作成"), 5);
    place(chkConfirmLimit_, 720, 1020, 2295, 255);
    // Holds the chosen authority; never shown.
    cboPref_ = list(picDocument, QStringLiteral("cboPref"), 0);
    cboPref_->setVisible(false);
    QWidget* picPrefecture = panel(picDocument, "picPrefecture");
    place(picPrefecture, 960, 1260, 5535, 375, false);
    const QString prefCaptions[4] = {QStringLiteral("東京都用"), QStringLiteral("大阪市用"),
        QStringLiteral("名古屋市用"), QStringLiteral("神戸市用")};
    const int prefLeft[4] = {0, 1140, 2280, 3660};
    const int prefWidth[4] = {1095, 1095, 1275, 1035};
    for (int k = 0; k < 4; ++k) {
        optPref_[k] = new QRadioButton(prefCaptions[k], picPrefecture);
        optPref_[k]->setObjectName(QStringLiteral("optPref%1").arg(k));
        focusable(7 + k, optPref_[k]);
        place(optPref_[k], prefLeft[k], 0, prefWidth[k], 315);
    }
    optPlan_ = option(picDocument, "optPlan", QStringLiteral("計画通知"), 11);
    place(optPlan_, 120, 1680, 1215, 195);
    // Filled lists size their hints by their entries.
    fillNumbers(cboOwnerCount_, DocumentOptions::MaxOwners, QStringLiteral("人"));
    place(cboOwnerCount_, 1800, 360, 795, 300);
    place(cboPref_, 3060, 1020, 1455, 300, false);

    // Decimals of lengths.
    auto* fraLength = frame(page, "fraLength", QStringLiteral("長さの単位の小数点有効桁数"));
    place(fraLength, 120, 2580, 3180, 765, false);
    QWidget* picLength = panel(fraLength, "picLength");
    place(picLength, 60, 240, 3015, 435, false);
    optLength2_ = option(picLength, "optLength2", QStringLiteral("２桁"), 46);
    place(optLength2_, 240, 120, 1335, 195);
    optLength3_ = option(picLength, "optLength3", QStringLiteral("３桁"), 45);
    place(optLength3_, 1620, 120, 615, 195);

    // Third decimal of areas. The object names are the dialog's established
    // ones: "optAreaFloor" rounds half up, "optAreaRound" truncates.
    auto* fraArea = frame(page, "fraArea", QStringLiteral("面積計算の小数点第三桁の処理"));
    place(fraArea, 3360, 2580, 4740, 765, false);
    QWidget* picArea = panel(fraArea, "picArea");
    place(picArea, 60, 240, 4395, 435, false);
    optAreaCeil_ = option(picArea, "optAreaCeil", QStringLiteral("切り上げ(デフォルト)"), 29);
    place(optAreaCeil_, 180, 120, 1935, 195);
    optAreaHalfUp_ = option(picArea, "optAreaFloor", QStringLiteral("四捨五入"), 30);
    place(optAreaHalfUp_, 2160, 120, 1035, 195);
    optAreaTruncate_ = option(picArea, "optAreaRound", QStringLiteral("切り捨て"), 28);
    place(optAreaTruncate_, 3360, 120, 975, 195);
    fillFrameWidth(picArea);
    spreadRow({optAreaCeil_, optAreaHalfUp_, optAreaTruncate_});

    // Buildings and their floors: two rows of four.
    auto* fraBuild = frame(page, "fraBuild", QStringLiteral("建築物"));
    place(fraBuild, 120, 3420, 7965, 1485, false);
    place(label(fraBuild, QStringLiteral("lblBuildCount"), QStringLiteral("申請建物数")), 300, 360, 1275, 195);
    cboBuildCount_ = list(fraBuild, QStringLiteral("cboBuildCount"), 40);
    fillNumbers(cboBuildCount_, DocumentOptions::MaxBuildings, QStringLiteral("棟"));
    place(cboBuildCount_, 2160, 300, 855, 300);
    QLabel* lblFloors = label(fraBuild, QStringLiteral("lblFloors"), QStringLiteral("階数（地階含む）"));
    place(lblFloors, 300, 780, 1335, 195);
    const int labelLeft[4] = {1620, 3180, 4740, 6300};
    const int listLeft[4] = {2160, 3720, 5280, 6840};
    for (int n = 1; n <= DocumentOptions::MaxBuildings; ++n) {
        const int row = (n - 1) / 4;
        const int column = (n - 1) % 4;
        const QString fullWidth = QString(QChar(0xFF10 + n));
        lblBuild_[n - 1] = label(
            fraBuild, QStringLiteral("lblBuild%1").arg(n - 1), QStringLiteral("第") + fullWidth + QStringLiteral("棟"));
        place(lblBuild_[n - 1], labelLeft[column], row == 0 ? 780 : 1140, 480, 180);
        cboBuild_[n - 1] = list(fraBuild, QStringLiteral("cboBuild%1").arg(n), 40 - n);
        fillNumbers(cboBuild_[n - 1], DocumentOptions::MaxFloors, QStringLiteral("階"));
        place(cboBuild_[n - 1], listLeft[column], row == 0 ? 720 : 1080, 855, 300);
    }
    // The grid starts after the caption of the floors and stays inside the
    // frame; the building-count list stands above the first floor list.
    {
        const int start = std::max(lblBuild_[0]->x(), lblFloors->x() + lblFloors->width() + 8);
        const int labelWidth = lblBuild_[0]->width();
        const int cell = labelWidth + 3 + cboBuild_[0]->width();
        const int pitch = std::min(lblBuild_[1]->x() - lblBuild_[0]->x(), (fraBuild->width() - 6 - cell - start) / 3);
        for (int i = 0; i < DocumentOptions::MaxBuildings; ++i) {
            const int x = start + (i % 4) * pitch;
            lblBuild_[i]->move(x, lblBuild_[i]->y());
            cboBuild_[i]->move(x + labelWidth + 3, cboBuild_[i]->y());
        }
        cboBuildCount_->move(cboBuild_[0]->x(), cboBuildCount_->y());
    }

    // 別紙: the optional attachment sheets.
    page = picOptions_[1];
    // The other designers' attachments; "fraSample2" is the established object name.
    auto* fraAttachPerson = frame(page, "fraSample2", QStringLiteral("設計者、意見者、工事監理者、工事施工者"));
    place(fraAttachPerson, 165, 300, 7290, 1005, false);
    const int attachLeft[2][4] = {{180, 1800, 3600, 0}, {180, 1800, 3600, 5340}};
    for (int n = 2; n <= DocumentOptions::MaxBuildings; ++n) {
        const QString fullWidth = QString(QChar(0xFF10 + n));
        auto* box = new QCheckBox(QStringLiteral("第") + fullWidth + QStringLiteral("棟別紙"), fraAttachPerson);
        box->setObjectName(QStringLiteral("chkAttachPerson%1").arg(n));
        focusable(n == 2 ? 24 : 56 + n, box);
        const int row = n <= 4 ? 0 : 1;
        const int column = n <= 4 ? n - 2 : n - 5;
        place(box, attachLeft[row][column], row == 0 ? 240 : 600, 1500, 315);
        chkAttachPerson_[n - 1] = box;
    }
    auto* fraInterim = frame(page, "fraInterim", QStringLiteral("中間検査申請書／特定工程工事終了通知書"));
    place(fraInterim, 180, 1440, 7290, 1005, false);
    chkBeforeProcess_ = check(fraInterim, "chkBeforeProcess", QStringLiteral("今回申請以前の中間検査別紙"), 21);
    place(chkBeforeProcess_, 180, 360, 2655, 435);
    chkAfterProcess_ = check(fraInterim, "chkAfterProcess", QStringLiteral("今回申請以降の中間検査別紙"), 22);
    place(chkAfterProcess_, 3000, 360, 2655, 435);
    chkChangeOutline_ = check(fraInterim, "chkChangeOutline", QStringLiteral("変更概要別紙"), 23);
    place(chkChangeOutline_, 5700, 360, 1515, 435);
    spreadRow({chkBeforeProcess_, chkAfterProcess_, chkChangeOutline_});
    auto* fraCompletion = frame(page, "fraCompletion", QStringLiteral("完了検査申請書／工事完了通知書"));
    place(fraCompletion, 180, 2640, 7290, 1005, false);
    chkAttachConfirm_ = check(fraCompletion, "chkAttachConfirm", QStringLiteral("検査過程別紙"), 19);
    place(chkAttachConfirm_, 180, 360, 1995, 435);
    chkAttachOutline_ = check(fraCompletion, "chkAttachOutline", QStringLiteral("変更概要別紙"), 20);
    place(chkAttachOutline_, 2280, 360, 1995, 435);

    // The buttons. None is a default or cancel button.
    const auto button = [&](const char* name, const QString& caption, int tab) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        b->setDefault(false);
        focusable(tab, b);
        return b;
    };
    // Saves the options as the defaults of the next start; "btnApply" is the
    // established object name.
    btnSaveDefaults_ = button("btnApply", QStringLiteral("規定値として保存(&S)"), 14);
    place(btnSaveDefaults_, 120, 5760, 2175, 375);
    btnOK_ = button("btnOK", QStringLiteral("OK"), 13);
    place(btnOK_, 5280, 5760, 1455, 375);
    btnCancel_ = button("btnCancel", QStringLiteral("キャンセル"), 12);
    place(btnCancel_, 6840, 5760, 1455, 375);

    for (QGroupBox* f : findChildren<QGroupBox*>())
        clearFrameCaption(f);

    const double dpiX = logicalDpiX() > 0 ? logicalDpiX() : 96.0;
    const double dpiY = logicalDpiY() > 0 ? logicalDpiY() : 96.0;
    setFixedSize(twipsToPixels(8550, dpiX), twipsToPixels(6300, dpiY));

    // Each container's option buttons choose among themselves only (automatic
    // exclusivity would reach into nested containers), and Tab enters a group
    // at its chosen button.
    for (const auto& buttons : {std::vector<QRadioButton*>{optConfirm_, optPlan_},
             std::vector<QRadioButton*>(optPref_.begin(), optPref_.end()),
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
        connect(optPref_[k], &QRadioButton::toggled, this, [this, k](bool on) {
            if (on)
                optPref_Click(k);
        });
    }
    connect(cboBuildCount_, &QComboBox::currentIndexChanged, this, &frmOptions::updateBuildingEnabling);
    connect(btnSaveDefaults_, &QPushButton::clicked, this, &frmOptions::btnSaveDefaults_Click);
    connect(btnOK_, &QPushButton::clicked, this, &frmOptions::btnOK_Click);
    connect(btnCancel_, &QPushButton::clicked, this, &frmOptions::btnCancel_Click);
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
        for (QRadioButton* b : optPref_)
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
    optPref_[authorityIndex(o.ConfirmPref)]->setChecked(true);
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
    for (QRadioButton* b : optPref_)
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
    if (optPref_[static_cast<size_t>(index)]->isEnabled())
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
