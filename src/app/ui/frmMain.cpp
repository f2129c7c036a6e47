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
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>
#include <exception>

namespace q3 {
namespace {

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

// A step that fails is logged with its name and passed over; the next one runs.
void runStep(const char* name, const std::function<void()>& step)
{
    if (!step)
        return;
    try {
        step();
    } catch (const std::exception& e) {
        qCritical("frmMain::Load: step %s failed: %s", name, e.what());
    } catch (...) {
        qCritical("frmMain::Load: step %s failed with an exception of no known type", name);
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

// The page pane: Qt's scroll area, scrolled by the window's own rules only. A
// wheel turn goes to wheel (the window's DoScroll); moving the focus does not
// scroll (a field's TrackScroll does); keys the fields leave reach the window
// as they would without the pane.
class PagePane : public QScrollArea {
public:
    PagePane(std::function<void(int delta)> wheel, QWidget* parent)
        : QScrollArea(parent)
        , wheel_(std::move(wheel))
    {
    }

protected:
    void wheelEvent(QWheelEvent* event) override
    {
        wheel_(event->angleDelta().y());
        event->accept();
    }
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }
    void keyPressEvent(QKeyEvent* event) override { QWidget::keyPressEvent(event); }

private:
    std::function<void(int)> wheel_;
};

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
    splitter_ = new QSplitter(Qt::Horizontal, this);
    splitter_->setObjectName(QStringLiteral("PaneArea"));
    splitter_->setChildrenCollapsible(false);
    // The panes follow a dragged handle when it is released.
    splitter_->setOpaqueResize(false);
    splitter_->setHandleWidth(toPixelsX(MainLayout::SplitterGap));
    setCentralWidget(splitter_);

    treePane_ = makePane(nullptr, "Picture2", QColor(255, 255, 192));
    treePane_->setMinimumWidth(toPixelsX(MainLayout::SplitterMargin));
    tree_ = new QTreeWidget(treePane_);
    tree_->setObjectName(QStringLiteral("TreeView1"));
    tree_->setHeaderHidden(true);
    tree_->setFrameShape(QFrame::NoFrame);
    tree_->setSortingEnabled(false);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree_->setRootIsDecorated(false);
    tree_->setIndentation(toPixelsX(300));
    // The view fills its pane but a strip along the right and bottom edges, however narrow the pane.
    tree_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    auto* treeLayout = new QVBoxLayout(treePane_);
    treeLayout->setContentsMargins(0, 0, toPixelsX(MainLayout::PaneInset), toPixelsY(MainLayout::PaneInset));
    treeLayout->addWidget(tree_);
    auto* root = new QTreeWidgetItem(tree_, QStringList(document_->rootText()));
    root->setIcon(0, ProgramIcon(QStringLiteral("bookopen")));
    connect(document_, &DocumentSet::rootTextChanged, this, [this](const QString& text) {
        if (QTreeWidgetItem* first = tree_->topLevelItem(0))
            first->setText(0, text);
    });

    pagePane_ = new PagePane([this](int delta) { DoScroll(delta); }, nullptr);
    pagePane_->setObjectName(QStringLiteral("Picture3"));
    pagePane_->setFrameShape(QFrame::NoFrame);
    pagePane_->setFocusPolicy(Qt::NoFocus); // the focus stays with the fields, a click off them included
    pagePane_->setMinimumWidth(toPixelsX(MainLayout::SplitterMargin - MainLayout::SplitterGap));
    pagePane_->viewport()->setBackgroundRole(QPalette::Base);
    pagePane_->viewport()->setAutoFillBackground(true);
    // The canvas is painted in the viewport's window colour, which it inherits
    // instead of having a palette of its own: a page placed on the canvas then
    // has the very palette of every page placed before it, and the style's
    // drawings of buttons and boxes, which it caches by palette, serve every
    // page instead of being drawn and cached anew for each page shown.
    QPalette paneLook = pagePane_->viewport()->palette();
    paneLook.setColor(QPalette::Window, QColor(252, 252, 252));
    pagePane_->viewport()->setPalette(paneLook);
    canvas_ = new QWidget;
    canvas_->setObjectName(QStringLiteral("Picture4"));
    canvas_->setBackgroundRole(QPalette::Window);
    canvas_->setAutoFillBackground(true);
    canvas_->resize(0, 0);
    pagePane_->setWidget(canvas_);
    pagePane_->verticalScrollBar()->setObjectName(QStringLiteral("VScroll1"));
    pagePane_->horizontalScrollBar()->setObjectName(QStringLiteral("HScroll1"));
    for (QScrollBar* bar : {verticalBar(), horizontalBar()})
        bar->setTracking(false); // a dragged thumb moves the canvas when released

    // The tree pane keeps its width; the page pane takes what the window gains or loses.
    splitter_->addWidget(treePane_);
    splitter_->addWidget(pagePane_);
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    splitter_->setSizes({toPixelsX(MainLayout::SplitterStart), toPixelsX(MainLayout::SplitterStart)});
    QSplitterHandle* handle = splitter_->handle(1);
    handle->setObjectName(QStringLiteral("Image1"));
    handle->installEventFilter(this);
}

QScrollBar* frmMain::verticalBar() const
{
    return pagePane_->verticalScrollBar();
}

QScrollBar* frmMain::horizontalBar() const
{
    return pagePane_->horizontalScrollBar();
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
    verticalBar()->setValue(0);
    horizontalBar()->setValue(0);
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
    QScrollBar* bar = verticalBar();
    const int v = MainLayout::trackScroll(
        bar->value(), bar->minimum(), bar->maximum(), -canvas_->y() * ty, top, height, pagePane_->height() * ty, ty);
    bar->setValue(v);
}

void frmMain::DoScroll(int delta)
{
    // Only while the page is higher than the pane (the vertical bar is shown).
    QScrollBar* bar = verticalBar();
    if (bar->maximum() <= bar->minimum())
        return;
    bar->setValue(MainLayout::doScroll(bar->value(), delta, bar->minimum(), bar->maximum()));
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
    runStep("loadMaster", loadMaster);
    runStep("loadChoiceTables", loadChoiceTables);
    // 6. An empty set, no page.
    document_->replace(FieldValueStore(), document_->options(), QString());
    splitterDragging_ = false;
    setPage(nullptr, 0, 0);
    // 7. The wheel: wheelEvent. 8, 9. Toolbar, tree and panes: built with the window.
    // 10. Default values.
    runStep("seedDefaultFieldValues", seedDefaultFieldValues);
    // 11. The work file named on the command line.
    if (!commandLine.isEmpty() && openCommandLineFile)
        runStep("openCommandLineFile", [this, commandLine] { openCommandLineFile(commandLine); });
    // 12, 13. Tree and root page.
    runStep("buildDocumentTree", buildDocumentTree);
    runStep("showRootPage", showRootPage);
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
    if (!Settings::sync()) {
        if (const QString failure = Settings::failureToTell(); !failure.isEmpty())
            MessageBox::error(this, failure);
    }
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
    // The splitter's handle is dragged from a left press to its release.
    if (watched == splitter_->handle(1)
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        splitterDragging_ = event->type() == QEvent::MouseButtonPress;
    return QMainWindow::eventFilter(watched, event);
}

} // namespace q3
