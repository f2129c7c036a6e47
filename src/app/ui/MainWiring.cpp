#include "app/ui/MainWiring.h"

#include "app/DefaultFieldValues.h"
#include "app/ui/WorkFileMessages.h"
#include "app/ui/frmMain.h"
#include "catalogue/DocumentCatalogue.h"
#include "commands/ui/Commands.h"
#include "commands/ui/FormatSettings.h"
#include "masters/ChoiceTables.h"
#include "masters/MasterTable.h"
#include "pages/LayoutLoader.h"
#include "platform/Codec932.h"
#include "platform/ui/MessageBox.h"
#include "printing/ui/PaintedReport.h"
#include "printing/ui/PrintCommandHost.h"

#include <QAction>

#include <memory>

namespace q3 {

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

std::future<void> PrepareStartUp()
{
    // The root page the load step shows, for the options it will read.
    const QString rootPage = pageNameForKey(rootKey(LoadOptionDefaults()));
    return std::async(std::launch::async, [rootPage] {
        // The code table: the choice tables are read from it early in the load step.
        QString text;
        Cp932::decode(QByteArrayLiteral("\x82\xa0"), &text);
        PageLayouts::instance().find(rootPage);
    });
}

void WireMainWindow(frmMain& main)
{
    // A table that failed to load is named once, when the window is up; it is
    // not written in this run, so the file stays for the user to repair.
    auto failures = std::make_shared<QStringList>();
    main.loadMaster = [failures] {
        QString error;
        if (!LoadMaster(&error))
            failures->append(error);
    };
    main.loadChoiceTables = [failures] { failures->append(LoadChoiceTables()); };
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
    main.seedDefaultFieldValues = [&main] { SeedDefaultFieldValues(main.document().data()); };
    main.openCommandLineFile = [&main](const QString& path) { InitializeDocuments(&main, main.document(), path); };
    main.buildDocumentTree = [&main] { main.RebuildDocumentTree(); };
    main.showRootPage = [&main] { main.ShowRootPage(); };

    QObject::connect(main.mnuFileSetting(), &QAction::triggered, &main, [&main] { RunFormatSettingsCommand(main); });
    main.enableCommand(main.mnuFileSetting(), true);
    InstallCommands(main);
    InstallPrintCommand(main, [] { return createPreviewPrintSheet(); });
}

} // namespace q3
