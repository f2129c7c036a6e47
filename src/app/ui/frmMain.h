#pragma once

#include "app/DocumentSet.h"
#include "commands/ui/CommandHost.h"
#include "fields/ui/FieldContext.h"

#include <QMainWindow>
#include <QPointer>
#include <QScrollArea>
#include <QSplitter>

#include <functional>

class QLabel;
class QMenu;
class QScrollBar;
class QToolBar;
class QTreeWidget;

namespace q3 {

class DocumentTreeView;
class HtmlViewer;

// The main window: tree pane and page pane side by side in a splitter, the
// canvas scrolled in the page pane, toolbar, status bar, menus, the services
// the fields call and the host of the menu commands.
class frmMain : public QMainWindow, public CommandHost {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    DocumentSet& document() override { return *document_; }
    const DocumentSet& document() const { return *document_; }
    // What the fields of its pages reach: the set's store and options, the
    // status line, the page's scrolling and the page rules.
    const FieldContextPtr& fieldContext() const { return fieldContext_; }

    // Steps of the load step whose services live elsewhere. Each runs in its
    // place in Load(); one left empty is passed over, and a step that throws
    // is logged (qCritical, with the step's name and the exception's text) and
    // does not stop the ones after it.
    //   loadMaster, loadChoiceTables: read the master table, then the 18 choice tables
    //                                 (or expect them from a read beside start-up)
    //   seedDefaultFieldValues:       put the 17 default values into document().data()
    //   openCommandLineFile:          read the work file named on the command line
    //   buildDocumentTree:            fill tree() from the catalogue
    //   showRootPage:                 show the page of the tree's first node
    std::function<void()> loadMaster;
    std::function<void()> loadChoiceTables;
    std::function<void()> seedDefaultFieldValues;
    std::function<void(const QString& path)> openCommandLineFile;
    std::function<void()> buildDocumentTree;
    std::function<void()> showRootPage;

    // The save run by Yes to the close question; true when the work was saved.
    // While it is empty, Yes counts as not saved and the window stays open.
    std::function<bool()> saveHook;

    // Opens a page in the desktop's registered program; false when it could not
    // (the in-program viewer is shown then). Replaceable for tests.
    std::function<bool(const QString& path)> htmlOpener;

    // The load step: options, placement, remembered folder, tables, an empty
    // set, toolbar, default values, the command-line file, tree and root page.
    void Load(const QString& commandLine = QString());
    bool isLoaded() const { return loaded_; }

    QString DefaultPath() const override { return defaultPath_; }
    void setDefaultPath(const QString& path) override { defaultPath_ = path; }

    // Field services.
    void SetDirty(const QWidget* sender, const FieldValue& value);
    bool SetDirtyFromName(const QString& id, const FieldValue& value);
    QString GetDirtyFromName(const QString& id) const;
    void TrackScroll(QWidget* control);
    void TrackScroll(int left, int top, int width, int height); // page twips
    void DoScroll(int delta) override;
    void SetStatusBarText(const QString& text);
    // Finishes the entry of the shown page's focused field as leaving it
    // would, so that the store holds what the page shows: every command that
    // reads the store (save, save as, print, close, a page switch) runs it first.
    void CompleteFieldEntry() override;
    QString statusBarText() const;

    // The document tree and the page it shows.
    DocumentTreeView& documentTree() { return *documentTree_; }
    // Rebuilds the tree for the current options (after start-up, New, Open and the format settings).
    void RebuildDocumentTree() override;
    // Shows the root page, as the program's own click on the root node.
    void ShowRootPage() override;

    // Panes.
    QTreeWidget* tree() const { return tree_; }
    // Puts page on the canvas, sized to the page's inner size and scrolled to
    // its top left corner (a page it replaces is deleted); null takes the page
    // shown off the canvas and leaves it to whoever placed it.
    void setPage(QWidget* page, int innerWidthTwips, int innerHeightTwips);
    QWidget* currentPage() const override { return page_; }
    QWidget* dialogOwner() override { return this; }
    QWidget* canvas() const { return canvas_; }
    // The page pane scrolls the canvas: a wheel turn by DoScroll, a focused
    // field by TrackScroll, the bars once a dragged thumb is released; a focus
    // change and the keys do not scroll it otherwise. It takes no focus.
    QScrollArea* pagePane() const { return pagePane_; }
    QWidget* treePane() const { return treePane_; }
    // The tree pane keeps its width when the window is resized; the user
    // drags the splitter's handle to share the width (the panes follow when
    // the handle is released), the tree pane at least 120 twips wide and the
    // page pane 60.
    QSplitter* splitter() const { return splitter_; }
    QScrollBar* verticalBar() const;
    QScrollBar* horizontalBar() const;
    bool SplitterDragging() const { return splitterDragging_; }

    double twipsPerPixelX() const;
    double twipsPerPixelY() const;

    // The toolbar and its buttons by key ("新規作成", "開く", …, "貼り付け").
    QToolBar* toolBar() const { return toolBar_; }
    QAction* toolbarButton(const QString& key) const;
    // Runs the command of a toolbar key; a key not in the table runs nothing.
    void runToolbarCommand(const QString& key);
    // Enables or disables a menu item together with its toolbar button.
    void enableCommand(QAction* menuItem, bool enabled);

    // Opens index.html of an installed folder ("HELP", "HTML").
    void ShowHtmlIndex(const QString& folder);
    void ShowHtmlFile(const QString& path);

    // Menus. The items of commands built elsewhere start disabled; whoever
    // connects one enables it (with enableCommand for those on the toolbar).
    QMenu* mnuFile() const { return mnuFile_; }
    QMenu* mnuEdit() const { return mnuEdit_; }
    QMenu* mnuView() const { return mnuView_; }
    QMenu* mnuTool() const { return mnuTool_; }
    QMenu* mnuHelp() const { return mnuHelp_; }
    QMenu* mnuPopup() const { return mnuPopup_; }
    QAction* mnuFileNew() const { return action(QStringLiteral("mnuFileNew")); }
    QAction* mnuFileOpen() const { return action(QStringLiteral("mnuFileOpen")); }
    QAction* mnuFileSave() const { return action(QStringLiteral("mnuFileSave")); }
    QAction* mnuFileAllSave() const { return action(QStringLiteral("mnuFileAllSave")); }
    QAction* mnuFileSetting() const { return action(QStringLiteral("mnuFileSetting")); }
    QAction* mnuFilePrint() const { return action(QStringLiteral("mnuFilePrint")); }
    QAction* mnuFileExit() const { return action(QStringLiteral("mnuFileExit")); }
    QAction* mnuEditCut() const { return action(QStringLiteral("mnuEditCut")); }
    QAction* mnuEditCopy() const { return action(QStringLiteral("mnuEditCopy")); }
    QAction* mnuEditPaste() const { return action(QStringLiteral("mnuEditPaste")); }
    QAction* mnuViewToolbar() const { return action(QStringLiteral("mnuViewToolbar")); }
    QAction* mnuViewStatusbar() const { return action(QStringLiteral("mnuViewStatusbar")); }
    QAction* mnuMaintOwner() const { return action(QStringLiteral("mnuMaintOwner")); }
    QAction* mnuMaintStaff() const { return action(QStringLiteral("mnuMaintStaff")); }
    QAction* mnuMaintInquiry() const { return action(QStringLiteral("mnuMaintInquiry")); }
    QAction* mnuMaintKind() const { return action(QStringLiteral("mnuMaintKind")); }
    QAction* mnuExportMaster() const { return action(QStringLiteral("mnuExportMaster")); }
    QAction* mnuImportMaster() const { return action(QStringLiteral("mnuImportMaster")); }
    QAction* mnuQuendraHelp() const { return action(QStringLiteral("mnuQuendraHelp")); }
    QAction* mnuZyobun() const { return action(QStringLiteral("mnuZyobun")); }
    QAction* mnuHelpAbout() const { return action(QStringLiteral("mnuHelpAbout")); }
    QAction* mnuPopupPrint() const { return action(QStringLiteral("mnuPopupPrint")); }
    QAction* action(const QString& name) const;

Q_SIGNALS:
    // Emitted once, when the window is first shown.
    void firstShown();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void buildPanes();
    void buildMenus();
    void buildToolBar();
    void buildStatusBar();
    QAction* addItem(QMenu* menu, const char* name, const QString& caption, bool enabled = false);
    bool QueryUnload();
    void Unload();
    void applyPlacement();
    void storePlacement();
    void correctOuterSize();
    void toggleBar(QWidget* bar, QAction* item);
    void syncViewChecks();
    int toPixelsX(double twips) const;
    int toPixelsY(double twips) const;

    DocumentSet* document_;
    FieldContextPtr fieldContext_;
    DocumentTreeView* documentTree_ = nullptr;
    QString defaultPath_;
    bool loaded_ = false;
    bool shownOnce_ = false;
    bool splitterDragging_ = false;
    bool wheelBusy_ = false;
    bool placementCentred_ = false;
    QSize wantedOuterSize_;

    QSplitter* splitter_ = nullptr; // the central widget; its handle is Image1
    QWidget* treePane_ = nullptr; // Picture2
    QTreeWidget* tree_ = nullptr; // TreeView1
    QScrollArea* pagePane_ = nullptr; // Picture3, its bars VScroll1 and HScroll1
    QWidget* canvas_ = nullptr; // Picture4
    QWidget* page_ = nullptr;
    QToolBar* toolBar_ = nullptr; // Toolbar1 in CoolBar1
    QLabel* statusText_ = nullptr;
    QMenu* mnuFile_ = nullptr;
    QMenu* mnuEdit_ = nullptr;
    QMenu* mnuView_ = nullptr;
    QMenu* mnuTool_ = nullptr;
    QMenu* mnuHelp_ = nullptr;
    QMenu* mnuPopup_ = nullptr;
    QPointer<HtmlViewer> helpViewer_; // the one in-program help window
};

} // namespace q3
