#include "app/ui/frmMain.h"

#include "app/ui/DocumentTreeView.h"
#include "app/ui/HtmlViewer.h"
#include "app/ui/MainLayout.h"
#include "app/ui/frmAbout.h"
#include "fields/ui/FieldWiring.h"
#include "platform/Enviroment.h"
#include "platform/Settings.h"
#include "platform/Twips.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Pictures.h"
#include "platform/ui/Shell.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include <cmath>

namespace q3 {
namespace {

frmMain* firstLoaded = nullptr;

QRectF toTwips(const QRect& g, double tx, double ty)
{
    return QRectF(g.x() * tx, g.y() * ty, g.width() * tx, g.height() * ty);
}

// The available area of every screen of the desktop that s belongs to, in twips.
QList<QRectF> availableTwips(const QScreen* s, double tx, double ty)
{
    QList<QRectF> areas;
    for (const QScreen* sibling : s->virtualSiblings())
        areas.append(toTwips(sibling->availableGeometry(), tx, ty));
    return areas;
}

const QString SettingsSection = QStringLiteral("Settings");

struct ToolbarEntry {
    const char16_t* key; // empty for a separator
    const char* picture;
    const char* menuItem;
};

// The toolbar's entries in order; a click runs the menu item of the key.
const ToolbarEntry ToolbarEntries[] = {
    {u"新規作成", "filenew", "mnuFileNew"},
    {u"開く", "fileopen", "mnuFileOpen"},
    {u"上書き保存", "filesave", "mnuFileSave"},
    {u"", nullptr, nullptr},
    {u"書式設定", "property", "mnuFileSetting"},
    {u"", nullptr, nullptr},
    {u"印刷", "print", "mnuFilePrint"},
    {u"", nullptr, nullptr},
    {u"切り取り", "editcut", "mnuEditCut"},
    {u"コピー", "editcopy", "mnuEditCopy"},
    {u"貼り付け", "editpaste", "mnuEditPaste"},
};

QString keyText(const ToolbarEntry& e)
{
    return QString::fromUtf16(e.key);
}

void runStep(const std::function<void()>& step)
{
    if (!step)
        return;
    try {
        step();
    } catch (...) {
        // A failing step is passed over; the next one runs.
    }
}

QWidget* makePane(QWidget* parent, const char* name, const QColor& color)
{
    auto* w = new QWidget(parent);
    w->setObjectName(QString::fromLatin1(name));
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, color);
    w->setPalette(p);
    return w;
}

} // namespace

frmMain::frmMain(QWidget* parent)
    : QMainWindow(parent)
    , document_(new DocumentSet(this))
    , fieldContext_(CreatePageContext(document_))
{
    // The fields' values take the road of the window's own services.
    fieldContext_->storeValue = [this](const QWidget* field, const FieldValue& value) { SetDirty(field, value); };
    fieldContext_->writeById
        = [this](const QString& id, const FieldValue& value) { return SetDirtyFromName(id, value); };
    fieldContext_->readById = [this](const QString& id) { return GetDirtyFromName(id); };
    fieldContext_->trackScroll
        = [this](int left, int top, int width, int height) { TrackScroll(left, top, width, height); };
    fieldContext_->scroll = [this](int delta) { DoScroll(delta); };
    fieldContext_->showStatus = [this](const QString& text) { SetStatusBarText(text); };
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(document_->caption());
    setWindowIcon(ProgramIcon(QStringLiteral("quendra3")));
    connect(document_, &DocumentSet::filePathChanged, this, [this] { setWindowTitle(document_->caption()); });

    buildPanes();
    buildMenus();
    buildToolBar();
    buildStatusBar();
    documentTree_ = new DocumentTreeView(*this);

    setMinimumWidth(toPixelsX(MainLayout::MinWindowWidth));
    resize(MainLayout::DefaultWidthPixels, MainLayout::DefaultHeightPixels);
}

frmMain::~frmMain()
{
    // Pages still held elsewhere report to no window from now on.
    *fieldContext_ = FieldContext();
    if (firstLoaded == this)
        firstLoaded = nullptr;
}

frmMain* frmMain::instance()
{
    return firstLoaded;
}

double frmMain::twipsPerPixelX() const
{
    return TwipsPerInch / static_cast<double>(logicalDpiX());
}

double frmMain::twipsPerPixelY() const
{
    return TwipsPerInch / static_cast<double>(logicalDpiY());
}

int frmMain::toPixelsX(double twips) const
{
    return MainLayout::roundHalfEven(twips / twipsPerPixelX());
}

int frmMain::toPixelsY(double twips) const
{
    return MainLayout::roundHalfEven(twips / twipsPerPixelY());
}

// Panes -----------------------------------------------------------------

void frmMain::buildPanes()
{
    area_ = new QWidget(this);
    area_->setObjectName(QStringLiteral("PaneArea"));
    setCentralWidget(area_);
    area_->installEventFilter(this);

    treePane_ = makePane(area_, "Picture2", QColor(255, 255, 192));
    tree_ = new QTreeWidget(treePane_);
    tree_->setObjectName(QStringLiteral("TreeView1"));
    tree_->setHeaderHidden(true);
    tree_->setFrameShape(QFrame::NoFrame);
    tree_->setSortingEnabled(false);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree_->setRootIsDecorated(false);
    tree_->setIndentation(toPixelsX(300));
    tree_->move(0, 0);
    auto* root = new QTreeWidgetItem(tree_, QStringList(document_->rootText()));
    root->setIcon(0, ProgramIcon(QStringLiteral("bookopen")));
    connect(document_, &DocumentSet::rootTextChanged, this, [this](const QString& text) {
        if (QTreeWidgetItem* first = tree_->topLevelItem(0))
            first->setText(0, text);
    });

    splitter_ = new QWidget(area_);
    splitter_->setObjectName(QStringLiteral("Image1"));
    splitter_->setCursor(Qt::SizeHorCursor);
    splitter_->installEventFilter(this);

    pagePane_ = makePane(area_, "Picture3", palette().color(QPalette::Base));
    canvas_ = makePane(pagePane_, "Picture4", QColor(252, 252, 252));
    canvas_->move(0, 0);
    canvas_->resize(0, 0);

    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    vBar_ = new QScrollBar(Qt::Vertical, pagePane_);
    vBar_->setObjectName(QStringLiteral("VScroll1"));
    vBar_->resize(extent, 100);
    hBar_ = new QScrollBar(Qt::Horizontal, pagePane_);
    hBar_->setObjectName(QStringLiteral("HScroll1"));
    hBar_->resize(100, extent);
    for (QScrollBar* bar : {vBar_, hBar_}) {
        bar->setRange(0, 0);
        bar->setTracking(false); // a dragged thumb moves the canvas when released
        bar->hide();
    }
    connect(vBar_, &QScrollBar::valueChanged, this, [this](int v) { canvas_->move(canvas_->x(), -v); });
    connect(hBar_, &QScrollBar::valueChanged, this, [this](int v) { canvas_->move(-v, canvas_->y()); });
    corner_ = makePane(pagePane_, "ScrollPanel", palette().color(QPalette::Light));
    corner_->resize(extent, extent);
    corner_->hide();

    dragBar_ = makePane(area_, "Picture1", QColor(64, 64, 64));
    dragBar_->hide();

    splitter_->move(toPixelsX(MainLayout::SplitterStart), 0);
    pagePane_->raise();
    dragBar_->raise();
}

double frmMain::splitterPosition() const
{
    return splitter_->x() * twipsPerPixelX();
}

void frmMain::placeTwips(QWidget* w, const QRectF& r)
{
    const QPoint pos(toPixelsX(r.left()), toPixelsY(r.top()));
    if (r.width() < 0 || r.height() < 0) {
        w->move(pos); // a size that would be negative keeps the previous one
        return;
    }
    w->setGeometry(QRect(pos, QSize(toPixelsX(r.width()), toPixelsY(r.height()))));
}

void frmMain::ArrangePanes(double x)
{
    const double tx = twipsPerPixelX();
    const double ty = twipsPerPixelY();
    MainLayout::PaneInput in;
    in.width = area_->width() * tx;
    in.height = area_->height() * ty;
    in.splitterX = x;
    in.canvasWidth = canvas_->width() * tx;
    in.canvasHeight = canvas_->height() * ty;
    in.vBarWidth = vBar_->width() * tx;
    in.hBarHeight = hBar_->height() * ty;
    in.twipsPerPixelX = tx;
    in.twipsPerPixelY = ty;
    const MainLayout::PaneGeometry g = MainLayout::arrangePanes(in);

    placeTwips(treePane_, g.treePane);
    placeTwips(splitter_, g.splitter);
    placeTwips(pagePane_, g.pagePane);
    placeTwips(tree_, g.treeView);
    placeTwips(hBar_, g.hBar);
    placeTwips(vBar_, g.vBar);
    placeTwips(corner_, g.corner);

    hBar_->setRange(0, g.h.max);
    hBar_->setPageStep(g.h.largeChange);
    hBar_->setSingleStep(g.h.smallChange);
    vBar_->setRange(0, g.v.max);
    vBar_->setPageStep(g.v.largeChange);
    vBar_->setSingleStep(g.v.smallChange);
    vBar_->setVisible(g.vBarVisible);
    hBar_->setVisible(g.hBarVisible);
    corner_->setVisible(g.cornerVisible);
}

void frmMain::setPage(QWidget* page, int innerWidthTwips, int innerHeightTwips)
{
    // No field of the page shown has the focus yet: no help line.
    SetStatusBarText(QString());
    if (page_ != page && page_) {
        QWidget* old = page_;
        old->hide();
        old->setParent(nullptr);
        // Removed (null): whoever placed it keeps it; replaced: it goes.
        if (page)
            old->deleteLater();
    }
    page_ = page;
    // With no page the canvas keeps its size and the scroll bars their place.
    if (!page_)
        return;
    page_->setParent(canvas_);
    page_->move(0, 0);
    page_->show();
    canvas_->resize(toPixelsX(innerWidthTwips), toPixelsY(innerHeightTwips));
    vBar_->setValue(0);
    hBar_->setValue(0);
    canvas_->move(0, 0);
    ArrangePanes(splitterPosition());
}

void frmMain::RebuildDocumentTree()
{
    documentTree_->BuildDocumentTree();
}

void frmMain::ShowRootPage()
{
    documentTree_->ShowRootPage();
}

// Field services ----------------------------------------------------------

void frmMain::SetDirty(const QWidget* sender, const FieldValue& value)
{
    if (sender)
        SetDirtyFromName(sender->objectName(), value);
}

bool frmMain::SetDirtyFromName(const QString& id, const FieldValue& value)
{
    return document_->writeField(id, value);
}

QString frmMain::GetDirtyFromName(const QString& id) const
{
    return document_->readField(id);
}

void frmMain::TrackScroll(QWidget* control)
{
    if (!control || !canvas_->isAncestorOf(control))
        return;
    const QPoint pos = control->mapTo(canvas_, QPoint(0, 0));
    const auto tw = [](double px, double tpp) { return static_cast<int>(std::lround(px * tpp)); };
    TrackScroll(tw(pos.x(), twipsPerPixelX()), tw(pos.y(), twipsPerPixelY()), tw(control->width(), twipsPerPixelX()),
        tw(control->height(), twipsPerPixelY()));
}

void frmMain::TrackScroll(int left, int top, int width, int height)
{
    Q_UNUSED(left);
    Q_UNUSED(width);
    const double ty = twipsPerPixelY();
    const int v = MainLayout::trackScroll(vBar_->value(), vBar_->minimum(), vBar_->maximum(), -canvas_->y() * ty, top,
        height, pagePane_->height() * ty, ty);
    vBar_->setValue(v);
}

void frmMain::DoScroll(int delta)
{
    if (vBar_->isHidden())
        return;
    vBar_->setValue(MainLayout::doScroll(vBar_->value(), delta, vBar_->minimum(), vBar_->maximum()));
}

void frmMain::CompleteFieldEntry()
{
    if (const PageWrappers* wrappers = PageWrappers::of(page_))
        wrappers->completeEntry();
}

void frmMain::SetStatusBarText(const QString& text)
{
    statusText_->setText(text);
}

QString frmMain::statusBarText() const
{
    return statusText_->text();
}

void frmMain::wheelEvent(QWheelEvent* event)
{
    // Wheel turns that no control took scroll the page.
    if (!wheelBusy_) {
        wheelBusy_ = true;
        DoScroll(event->angleDelta().y());
        wheelBusy_ = false;
    }
    event->accept();
}

// Menus, toolbar, status bar ------------------------------------------------

QAction* frmMain::action(const QString& name) const
{
    return findChild<QAction*>(name);
}

QAction* frmMain::addItem(QMenu* menu, const char* name, const QString& caption, bool enabled)
{
    auto* a = new QAction(caption, this);
    a->setObjectName(QString::fromLatin1(name));
    a->setEnabled(enabled);
    menu->addAction(a);
    return a;
}

void frmMain::buildMenus()
{
    QMenuBar* bar = menuBar();

    mnuFile_ = bar->addMenu(QStringLiteral("ファイル(&F)"));
    mnuFile_->setObjectName(QStringLiteral("mnuFile"));
    addItem(mnuFile_, "mnuFileNew", QStringLiteral("新規作成(&N)"))
        ->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
    addItem(mnuFile_, "mnuFileOpen", QStringLiteral("開く(&O)..."))
        ->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    mnuFile_->addSeparator();
    addItem(mnuFile_, "mnuFileSave", QStringLiteral("上書き保存(&S)"))
        ->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    addItem(mnuFile_, "mnuFileAllSave", QStringLiteral("名前をつけて保存(&A)..."));
    mnuFile_->addSeparator();
    addItem(mnuFile_, "mnuFileFD", QStringLiteral("FD申請データの作成(&F)..."))->setVisible(false);
    mnuFile_->addSeparator()->setVisible(false);
    addItem(mnuFile_, "mnuFileSetting", QStringLiteral("書式設定(&V)..."));
    mnuFile_->addSeparator();
    addItem(mnuFile_, "mnuFilePrint", QStringLiteral("印刷(&P)..."));
    mnuFile_->addSeparator();
    connect(
        addItem(mnuFile_, "mnuFileExit", QStringLiteral("終了(&X)"), true), &QAction::triggered, this, &QWidget::close);

    mnuEdit_ = bar->addMenu(QStringLiteral("編集(&E)"));
    mnuEdit_->setObjectName(QStringLiteral("mnuEdit"));
    addItem(mnuEdit_, "mnuEditCut", QStringLiteral("切り取り(&T)"));
    addItem(mnuEdit_, "mnuEditCopy", QStringLiteral("コピー(&C)"));
    addItem(mnuEdit_, "mnuEditPaste", QStringLiteral("貼り付け(&P)"));

    mnuView_ = bar->addMenu(QStringLiteral("表示(&V)"));
    mnuView_->setObjectName(QStringLiteral("mnuView"));
    QAction* viewToolbar = addItem(mnuView_, "mnuViewToolbar", QStringLiteral("ツールバー(&T)"), true);
    QAction* viewStatusbar = addItem(mnuView_, "mnuViewStatusbar", QStringLiteral("ステータスバー(&S)"), true);
    for (QAction* a : {viewToolbar, viewStatusbar}) {
        a->setCheckable(true);
        a->setChecked(true);
    }
    connect(viewToolbar, &QAction::triggered, this, [this, viewToolbar] { toggleBar(toolBar_, viewToolbar); });
    connect(viewStatusbar, &QAction::triggered, this, [this, viewStatusbar] { toggleBar(statusBar(), viewStatusbar); });

    mnuTool_ = bar->addMenu(QStringLiteral("ツール(&T)"));
    mnuTool_->setObjectName(QStringLiteral("mnuTool"));
    QMenu* maint = mnuTool_->addMenu(QStringLiteral("マスターデータの編集(&M)"));
    maint->setObjectName(QStringLiteral("mnuToolMaint"));
    addItem(maint, "mnuMaintOwner", QStringLiteral("建築主・官庁(&O)..."));
    addItem(maint, "mnuMaintStaff", QStringLiteral("設計者・工事監理者・代理者・連絡者(&S)..."));
    addItem(maint, "mnuMaintInquiry", QStringLiteral("建築設備・工事監理に関し意見を聴いた者(&I)..."));
    addItem(maint, "mnuMaintKind", QStringLiteral("工事施工者(&K)..."));
    mnuTool_->addSeparator();
    QMenu* exportMenu = mnuTool_->addMenu(QStringLiteral("エクスポート(&X)"));
    exportMenu->setObjectName(QStringLiteral("mnuToolExport"));
    addItem(exportMenu, "mnuExportMaster", QStringLiteral("マスターテーブル(&M)..."));
    QMenu* importMenu = mnuTool_->addMenu(QStringLiteral("インポート(&I)"));
    importMenu->setObjectName(QStringLiteral("mnuToolImport"));
    addItem(importMenu, "mnuImportMaster", QStringLiteral("マスターテーブル(&M)..."));

    mnuHelp_ = bar->addMenu(QStringLiteral("ヘルプ(&H)"));
    mnuHelp_->setObjectName(QStringLiteral("mnuHelp"));
    QAction* help = addItem(mnuHelp_, "mnuQuendraHelp", QStringLiteral("QUENDRA ヘルプ(&H)..."), true);
    help->setShortcut(QKeySequence(Qt::Key_F1));
    connect(help, &QAction::triggered, this, [this] { ShowHtmlIndex(QStringLiteral("HELP")); });
    connect(addItem(mnuHelp_, "mnuZyobun", QStringLiteral("建築基準法条文集(&K)..."), true), &QAction::triggered, this,
        [this] { ShowHtmlIndex(QStringLiteral("HTML")); });
    connect(addItem(mnuHelp_, "mnuHelpAbout", QStringLiteral("バージョン情報(&A)..."), true), &QAction::triggered, this,
        [this] {
            frmAbout about(this);
            about.exec();
        });

    mnuPopup_ = new QMenu(this);
    mnuPopup_->setObjectName(QStringLiteral("mnuPopup"));
    mnuPopup_->setEnabled(false);
    addItem(mnuPopup_, "mnuPopupPrint", QStringLiteral("印刷(&P)..."));
}

void frmMain::buildToolBar()
{
    toolBar_ = new QToolBar(this);
    toolBar_->setObjectName(QStringLiteral("Toolbar1"));
    toolBar_->setMovable(false);
    toolBar_->setFloatable(false);
    toolBar_->setIconSize(QSize(20, 20));
    toolBar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    toolBar_->setMinimumHeight(toPixelsY(360));
    toolBar_->toggleViewAction()->setVisible(false);
    toolBar_->setContextMenuPolicy(Qt::PreventContextMenu);
    addToolBar(Qt::TopToolBarArea, toolBar_);

    for (const ToolbarEntry& e : ToolbarEntries) {
        if (!e.picture) {
            toolBar_->addSeparator();
            continue;
        }
        const QString key = keyText(e);
        auto* button = new QAction(ProgramIcon(QLatin1String(e.picture)), key, toolBar_);
        button->setObjectName(key);
        button->setData(key);
        QAction* item = action(QString::fromLatin1(e.menuItem));
        button->setEnabled(item && item->isEnabled());
        connect(button, &QAction::triggered, this, [this, key] { runToolbarCommand(key); });
        toolBar_->addAction(button);
    }
}

QAction* frmMain::toolbarButton(const QString& key) const
{
    if (key.isEmpty())
        return nullptr;
    for (QAction* a : toolBar_->actions()) {
        if (!a->isSeparator() && a->data().toString() == key)
            return a;
    }
    return nullptr;
}

void frmMain::runToolbarCommand(const QString& key)
{
    for (const ToolbarEntry& e : ToolbarEntries) {
        if (e.picture && keyText(e) == key) {
            if (QAction* item = action(QString::fromLatin1(e.menuItem)); item && item->isEnabled())
                item->trigger();
            return;
        }
    }
}

void frmMain::enableCommand(QAction* menuItem, bool enabled)
{
    if (!menuItem)
        return;
    menuItem->setEnabled(enabled);
    for (const ToolbarEntry& e : ToolbarEntries) {
        if (e.menuItem && menuItem->objectName() == QLatin1String(e.menuItem)) {
            if (QAction* button = toolbarButton(keyText(e)))
                button->setEnabled(enabled);
        }
    }
}

void frmMain::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(true);
    statusText_ = new QLabel(bar);
    statusText_->setObjectName(QStringLiteral("Panel1"));
    bar->addWidget(statusText_, 1);
    // The Kana, Caps Lock and Num Lock states cannot be read here; their panels stay empty.
    for (const char* name : {"Panel2", "Panel3", "Panel4"}) {
        auto* panel = new QLabel(bar);
        panel->setObjectName(QString::fromLatin1(name));
        panel->setMinimumWidth(48);
        bar->addPermanentWidget(panel);
    }
}

void frmMain::toggleBar(QWidget* bar, QAction* item)
{
    bar->setVisible(bar->isHidden());
    item->setChecked(!bar->isHidden());
    ArrangePanes(splitterPosition());
}

void frmMain::syncViewChecks()
{
    mnuViewToolbar()->setChecked(!toolBar_->isHidden());
    mnuViewStatusbar()->setChecked(!statusBar()->isHidden());
}

// Help ---------------------------------------------------------------------

void frmMain::ShowHtmlIndex(const QString& folder)
{
    ShowHtmlFile(HtmlViewer::indexPath(folder));
}

void frmMain::ShowHtmlFile(const QString& path)
{
    if (QFileInfo(path).isFile()) {
        const bool opened = htmlOpener ? htmlOpener(path) : Shell::openInRegisteredProgram(path);
        if (opened)
            return;
    }
    if (!helpViewer_)
        helpViewer_ = new HtmlViewer(this);
    helpViewer_->open(path);
    helpViewer_->show();
    helpViewer_->raise();
    helpViewer_->activateWindow();
}

// Start-up and shut-down -----------------------------------------------------

void frmMain::Load(const QString& commandLine)
{
    if (!firstLoaded)
        firstLoaded = this;
    loaded_ = true;

    // 1. Option defaults.
    document_->options() = LoadOptionDefaults();
    // 2, 3. Size and place.
    applyPlacement();
    // 4. The remembered folder.
    defaultPath_ = Settings::read(SettingsSection, QStringLiteral("DefaultPath"))
                       .value_or(Enviroment::GetFolderPath(Enviroment::SpecialFolder::Personal));
    if (defaultPath_.isEmpty() || !QFileInfo(defaultPath_).isDir())
        defaultPath_ = Enviroment::GetFolderPath(Enviroment::SpecialFolder::Personal);
    // 5. Master table, then the choice tables.
    runStep(loadMaster);
    runStep(loadChoiceTables);
    // 6. An empty set, no page.
    document_->replace(FieldValueStore(), document_->options(), QString());
    splitterDragging_ = false;
    setPage(nullptr, 0, 0);
    // 7. The wheel: wheelEvent. 8, 9. Toolbar, tree and panes: built with the window.
    // 10. Default values.
    runStep(seedDefaultFieldValues);
    // 11. The work file named on the command line.
    if (!commandLine.isEmpty() && openCommandLineFile)
        runStep([this, commandLine] { openCommandLineFile(commandLine); });
    // 12, 13. Tree and root page.
    runStep(buildDocumentTree);
    runStep(showRootPage);
}

void frmMain::applyPlacement()
{
    const double tx = twipsPerPixelX();
    const double ty = twipsPerPixelY();
    QRectF screenTwips(0, 0, 1024 * tx, 768 * ty);
    QList<QRectF> areas{screenTwips};
    if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
        screenTwips = toTwips(s->geometry(), tx, ty);
        areas = availableTwips(s, tx, ty);
    }
    const auto read = [](const char* key) { return Settings::read(SettingsSection, QString::fromLatin1(key)); };
    const MainLayout::Placement p = MainLayout::mainPlacement(
        read("MainWidth"), read("MainHeight"), read("MainLeft"), read("MainTop"), screenTwips, areas, tx, ty);
    placementCentred_ = p.centred;
    wantedOuterSize_ = QSize(toPixelsX(p.width), toPixelsY(p.height));
    // The stored size is the outer one; the frame is added once it is known (correctOuterSize).
    resize(wantedOuterSize_);
    move(toPixelsX(p.left), toPixelsY(p.top));
}

void frmMain::correctOuterSize()
{
    if (!wantedOuterSize_.isValid())
        return;
    const QSize frame = frameGeometry().size() - geometry().size();
    if (frame.width() > 0 || frame.height() > 0) {
        resize(wantedOuterSize_ - frame);
        if (placementCentred_) {
            if (const QScreen* s = screen()) {
                const QRect g = s->geometry();
                move(g.x() + (g.width() - wantedOuterSize_.width()) / 2,
                    g.y() + (g.height() - wantedOuterSize_.height()) / 2);
            }
        }
    }
    wantedOuterSize_ = QSize();
    // With its frame and its least size now known, the window is kept on the
    // screens once more.
    if (const QScreen* s = screen()) {
        const double tx = twipsPerPixelX();
        const double ty = twipsPerPixelY();
        const QRect outer = frameGeometry();
        const QRectF kept = MainLayout::keepOnScreens(toTwips(outer, tx, ty), availableTwips(s, tx, ty));
        const QRect keptPixels(
            toPixelsX(kept.left()), toPixelsY(kept.top()), toPixelsX(kept.width()), toPixelsY(kept.height()));
        if (keptPixels.size() != outer.size())
            resize(size() + keptPixels.size() - outer.size());
        if (keptPixels.topLeft() != outer.topLeft())
            move(keptPixels.topLeft());
    }
}

void frmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!shownOnce_) {
        shownOnce_ = true;
        ArrangePanes(splitterPosition());
        QTimer::singleShot(0, this, [this] { correctOuterSize(); });
        Q_EMIT firstShown();
    }
}

bool frmMain::QueryUnload()
{
    CompleteFieldEntry();
    if (!document_->Dirty())
        return true;
    MessageBox::Request r;
    r.text = QStringLiteral("入力データが変更されています。\r\n現在の内容を保存しますか？");
    r.buttons = MessageBox::Buttons::YesNoCancel;
    r.icon = MessageBox::Icon::Warning;
    r.defaultAnswer = MessageBox::Answer::Yes;
    switch (MessageBox::show(this, r)) {
    case MessageBox::Answer::Yes:
        // Yes and then not saved (Save As cancelled or failed) keeps the work open.
        return saveHook && saveHook();
    case MessageBox::Answer::No:
        return true;
    default:
        return false;
    }
}

void frmMain::closeEvent(QCloseEvent* event)
{
    if (!QueryUnload()) {
        event->ignore();
        return;
    }
    Unload();
    event->accept();
}

void frmMain::Unload()
{
    // The other windows, the most recently opened first.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        QWidget* w = *it;
        if (w != this && w->isVisible() && !qobject_cast<frmMain*>(w))
            w->close();
    }
    if (!loaded_)
        return;
    storePlacement();
    Settings::write(SettingsSection, QStringLiteral("DefaultPath"), defaultPath_);
    Settings::sync();
}

void frmMain::storePlacement()
{
    if (isMinimized())
        return;
    const QRect r = frameGeometry();
    const double tx = twipsPerPixelX();
    const double ty = twipsPerPixelY();
    Settings::write(SettingsSection, QStringLiteral("MainLeft"), MainLayout::twipsText(r.x() * tx));
    Settings::write(SettingsSection, QStringLiteral("MainTop"), MainLayout::twipsText(r.y() * ty));
    Settings::write(SettingsSection, QStringLiteral("MainWidth"), MainLayout::twipsText(r.width() * tx));
    Settings::write(SettingsSection, QStringLiteral("MainHeight"), MainLayout::twipsText(r.height() * ty));
}

// Events -------------------------------------------------------------------

bool frmMain::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        syncViewChecks();
    return QMainWindow::event(event);
}

bool frmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == area_ && event->type() == QEvent::Resize) {
        ArrangePanes(splitterPosition());
    } else if (watched == splitter_) {
        const double tx = twipsPerPixelX();
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            dragBar_->setGeometry(splitter_->x(), splitter_->y(), splitter_->width() / 2, splitter_->height());
            dragBar_->show();
            dragBar_->raise();
            splitterDragging_ = true;
            return true;
        case QEvent::MouseMove:
            if (splitterDragging_) {
                const double offset = static_cast<QMouseEvent*>(event)->position().x() * tx;
                const double pos = MainLayout::clampSplitter(splitterPosition() + offset, area_->width() * tx);
                dragBar_->move(toPixelsX(pos), dragBar_->y());
            }
            return true;
        case QEvent::MouseButtonRelease:
            if (splitterDragging_) {
                ArrangePanes(dragBar_->x() * tx);
                dragBar_->hide();
                splitterDragging_ = false;
            }
            return true;
        default:
            break;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace q3
