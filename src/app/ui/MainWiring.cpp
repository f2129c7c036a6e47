#include "app/ui/MainWiring.h"

#include "app/ui/PrintCommandHost.h"
#include "app/ui/Startup.h"
#include "app/ui/frmMain.h"
#include "catalogue/DocumentCatalogue.h"
#include "commands/ui/Commands.h"
#include "commands/ui/FormatSettings.h"
#include "commands/ui/WorkFileMessages.h"
#include "masters/ChoiceTables.h"
#include "masters/MasterTable.h"
#include "masters/ui/TablesHandOver.h"
#include "pages/LayoutLoader.h"
#include "platform/Codec932.h"
#include "platform/ui/MessageBox.h"
#include "printing/ui/PaintedReport.h"

#include <QAction>
#include <QMenu>
#include <QTimer>

#include <exception>
#include <memory>
#include <utility>

namespace q3 {
namespace {

// The layouts read beside the start, made the program's registry; a read that
// failed leaves the registry to be made on first use.
void installLayouts(std::future<std::unique_ptr<PageLayouts>>& read)
{
    if (!read.valid())
        return;
    try {
        // A registry the GUI thread already uses stays; the read one then goes.
        if (std::unique_ptr<PageLayouts> layouts = read.get())
            PageLayouts::install(std::move(layouts));
    } catch (const std::exception& e) {
        qWarning("start-up: reading the layouts beside the window failed (%s); they are read on first use", e.what());
    }
}

} // namespace

void RunFormatSettingsCommand(frmMain& main)
{
    DocumentOptions options = main.document().options();
    if (!RunFormatSettings(&main, options))
        return;
    const bool changed = !(options == main.document().options());
    main.document().options() = options;
    if (changed)
        main.document().setDirty(true);
    main.RebuildDocumentTree();
    main.ShowRootPage();
}

void InstallCommands(frmMain& main)
{
    const auto install = [&main](QAction* item, auto command) {
        if (!item)
            return;
        QObject::connect(item, &QAction::triggered, &main, [&main, command] { command(main); });
        main.enableCommand(item, true);
    };
    install(main.mnuFileNew(), mnuFileNew_Click);
    install(main.mnuFileOpen(), mnuFileOpen_Click);
    install(main.mnuFileSave(), mnuFileSave_Click);
    install(main.mnuFileAllSave(), mnuFileAllSave_Click);
    install(main.mnuEditCut(), mnuEditCut_Click);
    install(main.mnuEditCopy(), mnuEditCopy_Click);
    install(main.mnuEditPaste(), mnuEditPaste_Click);
    install(main.mnuMaintOwner(), [](frmMain& m) { mnuMaint_Click(m, PartyListKind::Owner); });
    install(main.mnuMaintStaff(), [](frmMain& m) { mnuMaint_Click(m, PartyListKind::Staff); });
    install(main.mnuMaintInquiry(), [](frmMain& m) { mnuMaint_Click(m, PartyListKind::Inquiry); });
    install(main.mnuMaintKind(), [](frmMain& m) { mnuMaint_Click(m, PartyListKind::Contractor); });
    install(main.mnuExportMaster(), mnuExportMaster_Click);
    install(main.mnuImportMaster(), mnuImportMaster_Click);

    // The Edit menu offers Paste only while the clipboard holds text; the item
    // is available again once the menu has closed, so the toolbar's paste
    // button, which runs the item, stays available.
    if (QMenu* edit = main.mnuEdit()) {
        QAction* paste = main.mnuEditPaste();
        QObject::connect(edit, &QMenu::aboutToShow, paste, [paste] { paste->setEnabled(clipboardHasText()); });
        QObject::connect(edit, &QMenu::aboutToHide, paste,
            [paste] { QTimer::singleShot(0, paste, [paste] { paste->setEnabled(true); }); });
    }

    main.saveHook = [&main] { return mnuFileSave_Click(main); };
}

StartUpRead PrepareStartUp()
{
    // The root page the load step shows, for the options it will read.
    const QString rootPage = pageNameForKey(rootKey(LoadOptionDefaults()));
    StartUpRead read;
    read.layouts = std::async(std::launch::async, [rootPage] {
        auto layouts = std::make_unique<PageLayouts>();
        layouts->find(rootPage);
        return layouts;
    });
    read.tables = std::async(std::launch::async, [] {
        // The code tables, each made once behind its own initialization: the
        // tables are read through the one, the fields check what they are
        // given through the other.
        QString text;
        Cp932::decode(QByteArrayLiteral("\x82\xa0"), &text);
        QByteArray bytes;
        Cp932::encode(text, &bytes);
        return ReadTables();
    });
    return read;
}

std::function<void(frmMain&)> StartWiring()
{
    auto prepared = std::make_shared<StartUpRead>(PrepareStartUp());
    return [prepared](frmMain& main) { WireMainWindow(main, std::move(*prepared)); };
}

void WireMainWindow(frmMain& main, StartUpRead read)
{
    // A table that failed to load is named once, when the window has been
    // painted and the tables are in; it is not written in this run, so the
    // file stays for the user to repair.
    auto failures = std::make_shared<QStringList>();
    auto prepared = std::make_shared<StartUpRead>(std::move(read));
    auto tablesLater = std::make_shared<bool>(false);
    main.loadMaster = [failures, prepared, tablesLater] {
        installLayouts(prepared->layouts);
        *tablesLater = prepared->tables.valid();
        if (*tablesLater) {
            ExpectTablesFrom(
                std::move(prepared->tables), [failures](const QStringList& failed) { failures->append(failed); });
            return;
        }
        QString message;
        InstallMaster(ReadMasterFile(), &message);
        if (!message.isEmpty())
            failures->append(message);
    };
    main.loadChoiceTables = [failures, tablesLater] {
        if (!*tablesLater) // else they come with the master
            failures->append(InstallChoiceTables(ReadChoiceTables()));
    };
    // A read still expected when the window goes is taken then, so that its
    // worker ends while the program is whole.
    QObject::connect(&main, &QObject::destroyed, [] { AwaitTables(); });
    AfterFirstFullPaint(&main, [failures, &main] {
        AwaitTables();
        if (failures->isEmpty())
            return;
        const QString text = failures->join(QStringLiteral("\n\n"));
        failures->clear();
        MessageBox::error(&main, text);
    });
    main.seedDefaultFieldValues = [&main] { main.document().seedDefaultFieldValues(); };
    main.openCommandLineFile = [&main](const QString& path) { InitializeDocuments(&main, main.document(), path); };
    main.buildDocumentTree = [&main] { main.RebuildDocumentTree(); };
    main.showRootPage = [&main] { main.ShowRootPage(); };

    QObject::connect(main.mnuFileSetting(), &QAction::triggered, &main, [&main] { RunFormatSettingsCommand(main); });
    main.enableCommand(main.mnuFileSetting(), true);
    InstallCommands(main);
    InstallPrintCommand(main, [] { return createPreviewPrintSheet(); });
}

} // namespace q3
