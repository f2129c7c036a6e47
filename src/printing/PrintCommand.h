#pragma once

#include "app/DocumentOptions.h"
#include "app/FieldValueStore.h"
#include "printing/CompactPartyGroups.h"
#include "printing/PrintData.h"
#include "printing/PrintSheetDriver.h"

#include <QRect>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QObject;

namespace q3 {

class TemplateBook;

// The node of the document tree that a print job starts from.
struct PrintNode {
    QString key;
    bool isRoot = false;
    bool hasChildren = false;
    QString previousKey; // "" for a first child
    QString nextKey; // "" for a last child
};

// The page shown in the page pane: its plain name and its tag.
struct ShownPage {
    QString name;
    QString tag;
};

// What the print command needs of the main window. The widgets side gives the
// tree, the page picker, the print copies and the preview; tests give fakes.
class PrintCommandHost {
public:
    virtual ~PrintCommandHost() = default;

    virtual const DocumentOptions& options() const = 0;
    virtual const FieldValueStore& store() const = 0;
    // The selected node of the document tree; none when no node is selected.
    virtual std::optional<PrintNode> selectedNode() const = 0;
    // The picker over the selected node's branch: the checked keys depth first,
    // or none when it was cancelled.
    virtual std::optional<QStringList> selectPrintPages() = 0;
    // Every key of the selected node's branch, depth first.
    virtual QStringList allPrintPages() = 0;
    virtual PrintCopySource printCopies() = 0;
    virtual std::optional<ShownPage> currentPage() const = 0;

    // The driver of one job and the window that owns its report.
    virtual std::unique_ptr<PrintSheetDriver> createDriver() = 0;
    virtual QObject* owner() = 0;
    // The main window's place in twips: left, top, width, height.
    virtual QRect placeTwips() const = 0;

    // The busy pointer on and off.
    virtual void setBusy(bool busy) { (void)busy; }
    // done of total steps of collecting and drawing are over; false when the
    // user cancelled the job.
    virtual bool progress(int done, int total)
    {
        (void)done;
        (void)total;
        return true;
    }
    virtual void progressDone() { }
    // "印刷できません": the template book could not be opened.
    virtual void showCannotPrint() = 0;
    // After the preview of a job that left pictures out: each picture named
    // with why it could not be drawn.
    virtual void showPicturesLeftOut(const QStringList& pictures) { (void)pictures; }
    // After every PrintExcel: the id asked for and the sheet the driver drew.
    virtual void sheetHandedOver(const QString& asked, const QString& drawn)
    {
        (void)asked;
        (void)drawn;
    }
};

enum class PrintOutcome {
    NotRun, // no node selected, or the root: the root prints nothing
    Cancelled, // the picker or the progress dialog was cancelled
    NothingToPrint, // no collected page has a sheet in the current style
    CannotPrint, // the template book could not be opened
    Previewed, // the preview was shown
};

// The print command over the selected node: a node with children through the
// page picker, a page node with its neighbours and companions; then the book,
// the owner compaction, the sheets under the sheet rules and the preview.
PrintOutcome RunPrintCommand(PrintCommandHost& host);

// The keys a page node collects: itself, its siblings before and after, then
// the companion pages its options add; each key once.
QStringList PagePathKeys(const DocumentOptions& options, const PrintNode& node);
// Adds the values from the store that the page path of key adds after collecting;
// a value already collected stays.
void AddPagePathValues(
    const DocumentOptions& options, const QString& key, const FieldValueStore& store, PrintValues& values);

// In the Tokyo edition, each fifth face among the collected keys adds the
// building's number under the floor's own number id (FloorNumberId), which
// the sheets of two floors show: a floor the building lacks shows no number.
void AddFloorNumbers(const DocumentOptions& options, const QStringList& keys, PrintValues& values);

// Adds the values of the fields that sheet (as the driver draws it from book
// for the authority word sPref) carries from other faces; a value already
// collected stays.
void AddCarriedValues(const TemplateBook& book, const QString& sheet, const QString& sPref,
    const FieldValueStore& store, PrintValues& values);

// The book id ("Sub002", "Pln006") of a job whose first template is firstName.
QString PrintBookSource(const DocumentOptions& options, const QString& firstName);
// "Tokyo", "Osaka", "Nagoya", "Kobe" for an authority edition, else "Japan".
QString AuthorityWord(const DocumentOptions& options);

// The eight owner blocks of the 委任状 with the fields the edition prints.
PartyGroups AttorneyOwnerGroups(const DocumentOptions& options);
// The eight owner pairs of the 第一面.
PartyGroups FirstFaceOwnerGroups();

// The id printed for sheet t: the 委任状 and 第一面 sheets carry their owner count.
QString OwnerCountedSheet(const QString& t, int attorneyOwners, int firstFaceOwners);

} // namespace q3
