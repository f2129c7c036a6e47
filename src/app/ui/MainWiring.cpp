#include "app/ui/MainWiring.h"

#include "app/ui/PrintCommandHost.h"
#include "app/ui/frmMain.h"
#include "catalogue/DocumentCatalogue.h"
#include "commands/ui/Commands.h"
#include "commands/ui/FormatSettings.h"
#include "commands/ui/WorkFileMessages.h"
#include "masters/ChoiceTables.h"
#include "masters/MasterTable.h"
#include "pages/LayoutLoader.h"
#include "platform/Codec932.h"
#include "platform/ui/MessageBox.h"
#include "printing/ui/PaintedReport.h"

#include <QAction>
#include <QMenu>
#include <QTimer>

#include <exception>
#include <memory>
#include <optional>
#include <utility>

namespace q3 {
namespace {

// Start-up's read as the load step takes it: waited for by the first table
// step, each part installed once (the layouts at once, the tables by their
// steps); a part that is not there (no read, or a load after the first) is
// read again on the spot.
class PreparedRead {
public:
    explicit PreparedRead(std::future<StartUpRead> read)
        : future_(std::move(read))
    {
    }

    std::optional<MasterFileRead> master()
    {
        arrive();
        return std::exchange(master_, std::nullopt);
    }
    std::optional<ChoiceTablesRead> choices()
    {
        arrive();
        return std::exchange(choices_, std::nullopt);
    }

private:
    void arrive()
    {
        if (!future_.valid())
            return;
        StartUpRead read;
        try {
            read = future_.get();
        } catch (const std::exception& e) {
            qWarning("start-up: reading beside the window failed (%s); the load step reads again", e.what());
            return;
        }
        master_ = std::move(read.master);
        choices_ = std::move(read.choices);
        // A registry the GUI thread already uses stays; the read one then goes.
        if (read.layouts)
            PageLayouts::install(std::move(read.layouts));
    }

    std::future<StartUpRead> future_;
    std::optional<MasterFileRead> master_;
    std::optional<ChoiceTablesRead> choices_;
};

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

std::future<StartUpRead> PrepareStartUp()
{
    // The root page the load step shows, for the options it will read.
    const QString rootPage = pageNameForKey(rootKey(LoadOptionDefaults()));
    return std::async(std::launch::async, [rootPage] {
        // The code tables, each made once behind its own initialization: the
        // tables are read through the one, the fields check what they are
        // given through the other.
        QString text;
        Cp932::decode(QByteArrayLiteral("\x82\xa0"), &text);
        QByteArray bytes;
        Cp932::encode(text, &bytes);
        // Everything else is the worker's own until the load step takes it.
        StartUpRead read;
        read.master = ReadMasterFile();
        read.choices = ReadChoiceTables();
        read.layouts = std::make_unique<PageLayouts>();
        read.layouts->find(rootPage);
        return read;
    });
}

std::function<void(frmMain&)> StartWiring()
{
    auto prepared = std::make_shared<std::future<StartUpRead>>(PrepareStartUp());
    return [prepared](frmMain& main) { WireMainWindow(main, std::move(*prepared)); };
}

void WireMainWindow(frmMain& main, std::future<StartUpRead> prepared)
{
    // A table that failed to load is named once, when the window is up; it is
    // not written in this run, so the file stays for the user to repair.
    auto failures = std::make_shared<QStringList>();
    auto read = std::make_shared<PreparedRead>(std::move(prepared));
    main.loadMaster = [failures, read] {
        std::optional<MasterFileRead> master = read->master();
        QString error;
        if (!InstallMaster(master ? std::move(*master) : ReadMasterFile(), &error))
            failures->append(error);
    };
    main.loadChoiceTables = [failures, read] {
        std::optional<ChoiceTablesRead> choices = read->choices();
        failures->append(InstallChoiceTables(choices ? std::move(*choices) : ReadChoiceTables()));
    };
    QObject::connect(
        &main, &frmMain::firstShown, &main,
        [failures, &main] {
            if (failures->isEmpty())
                return;
            const QString text = failures->join(QStringLiteral("\n\n"));
            failures->clear();
            MessageBox::error(&main, text);
        },
        Qt::QueuedConnection);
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
