#include "printing/PrintCommand.h"

#include "catalogue/DocumentCatalogue.h"
#include "printing/PrintSheet.h"
#include "printing/SheetRules.h"
#include "printing/TemplateBooks.h"

#include <algorithm>

namespace q3 {
namespace {

QString fieldId(const char* prefix, int number)
{
    return QLatin1String(prefix) + QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0'));
}

void addFromStore(PrintValues& values, const FieldValueStore& store, const QString& id)
{
    if (!values.contains(id))
        values.add(id, store.value(id).toText());
}

// A Nagoya or Kobe building sheet of the 建築工事届 printed alone takes the
// fourth face (S004006) with it, the last building's as every other's.
bool takesFourthFace(const DocumentOptions& options, const PrintNode& node)
{
    const QString head8 = node.key.left(8);
    return options.ConfirmFirst && (options.ConfirmPref == Authority::Nagoya || options.ConfirmPref == Authority::Kobe)
        && (head8 == QLatin1String("SB004003") || head8 == QLatin1String("SN004003"));
}

} // namespace

QStringList PagePathKeys(const DocumentOptions& options, const PrintNode& node)
{
    QStringList keys;
    const auto add = [&keys](const QString& key) {
        if (!key.isEmpty() && !keys.contains(key))
            keys << key;
    };
    const QString& k = node.key;
    const QString head7 = k.left(7);
    const QString head8 = k.left(8);
    add(k);
    add(node.previousKey);
    add(node.nextKey);
    if (!options.ConfirmFirst)
        return keys;
    const Authority pref = options.ConfirmPref;
    if (head7 == QLatin1String("S002001"))
        add(QStringLiteral("S002006"));
    if (pref == Authority::Osaka) {
        if (head8 == QLatin1String("SO002001") || head8 == QLatin1String("SO006001"))
            add(QStringLiteral("SO002006"));
        else if (k == QLatin1String("S003001") || head8 == QLatin1String("SO003001"))
            add(QStringLiteral("SO003005"));
        else if (head8 == QLatin1String("SO003005"))
            add(QStringLiteral("SO003001_2"));
    }
    if (takesFourthFace(options, node))
        add(QStringLiteral("S004006"));
    return keys;
}

void AddPagePathValues(
    const DocumentOptions& options, const QString& key, const FieldValueStore& store, PrintValues& values)
{
    const QString head7 = key.left(7);
    const QString head8 = key.left(8);
    if (options.ConfirmFirst && head7 == QLatin1String("S002001"))
        addFromStore(values, store, QStringLiteral("S000003"));
    if (options.ConfirmFirst && options.ConfirmPref == Authority::Osaka
        && (head8 == QLatin1String("SO002001") || head8 == QLatin1String("SO006001")))
        addFromStore(values, store, QStringLiteral("S000003"));
    if (options.PaperStyle == DocumentStyle::PlanNotice
        && (head7 == QLatin1String("S007001") || head7 == QLatin1String("S008001")
            || head7 == QLatin1String("S009001")))
        addFromStore(values, store, QStringLiteral("T002001001"));
}

QString PrintBookSource(const DocumentOptions& options, const QString& firstName)
{
    const QString prefix
        = options.PaperStyle == DocumentStyle::PlanNotice ? QStringLiteral("Pln") : QStringLiteral("Sub");
    const QChar fourth = firstName.size() > 3 ? firstName.at(3) : QChar();
    const bool digit = fourth >= QLatin1Char('0') && fourth <= QLatin1Char('9');
    return prefix + firstName.mid(digit ? 3 : 4, 3);
}

QString AuthorityWord(const DocumentOptions& options)
{
    if (options.PaperStyle == DocumentStyle::Confirmation && options.ConfirmLimit) {
        switch (options.ConfirmPref) {
        case Authority::Tokyo:
            return QStringLiteral("Tokyo");
        case Authority::Osaka:
            return QStringLiteral("Osaka");
        case Authority::Nagoya:
            return QStringLiteral("Nagoya");
        case Authority::Kobe:
            return QStringLiteral("Kobe");
        default:
            break;
        }
    }
    return QStringLiteral("Japan");
}

PartyGroups AttorneyOwnerGroups(const DocumentOptions& options)
{
    const bool edition = options.PaperStyle == DocumentStyle::Confirmation && options.ConfirmLimit;
    PartyGroups groups;
    for (int k = 0; k < 8; ++k) {
        const int first = 38 + 5 * k; // kana name, name, postal code, address, telephone
        QStringList group;
        if (edition && (options.ConfirmPref == Authority::Osaka || options.ConfirmPref == Authority::Nagoya)) {
            group << fieldId("S001", first + 1) << fieldId("S001", first + 3);
        } else {
            for (int i = (edition && options.ConfirmPref == Authority::Tokyo) ? 1 : 0; i < 5; ++i)
                group << fieldId("S001", first + i);
        }
        groups.push_back(group);
    }
    return groups;
}

PartyGroups FirstFaceOwnerGroups()
{
    PartyGroups groups;
    for (const int first : {5, 7, 9, 11, 13, 15, 19, 21})
        groups.push_back({fieldId("S002001", first), fieldId("S002001", first + 1)});
    return groups;
}

void AddFloorNumbers(const DocumentOptions& options, const QStringList& keys, PrintValues& values)
{
    if (!(options.PaperStyle == DocumentStyle::Confirmation && options.ConfirmLimit
            && options.ConfirmPref == Authority::Tokyo))
        return;
    for (const QString& key : keys) {
        const QString own = FloorNumberId(pageNameForKey(key));
        // The building's number, which every fifth face of the building shows.
        const QString number = key.left(7) + QStringLiteral("001001");
        if (!own.isEmpty() && values.contains(number) && !values.contains(own))
            values.add(own, values.text(number));
    }
}

void AddCarriedValues(const TemplateBook& book, const QString& sheet, const QString& sPref,
    const FieldValueStore& store, PrintValues& values)
{
    const QString name = PrintSheet::SheetName(sheet);
    const QString drawn = sPref != QLatin1String("Japan") && book.hasSheet(name + sPref) ? name + sPref : name;
    AddPrintData(book.carriedFields(drawn), store, values);
}

QString OwnerCountedSheet(const QString& t, int attorneyOwners, int firstFaceOwners)
{
    const auto counted = [&t](int n) { return t + QStringLiteral("_0") + QString::number(std::clamp(n, 1, 8)); };
    if (t == QLatin1String("KS001"))
        return counted(attorneyOwners);
    if (t == QLatin1String("KS003") || t == QLatin1String("KS005"))
        return counted(firstFaceOwners);
    return t;
}

PrintOutcome RunPrintCommand(PrintCommandHost& host)
{
    const std::optional<PrintNode> node = host.selectedNode();
    // The root's branch holds every document, which no one book prints.
    if (!node || node->isRoot)
        return PrintOutcome::NotRun;

    const DocumentOptions& options = host.options();
    const FieldValueStore& store = host.store();
    const PrintCopySource copies = host.printCopies();
    PrintValues values;
    PrintTemplates templates;
    int done = 0;
    int total = 0;
    const auto step = [&] { return host.progress(++done, total); };
    const auto stop = [&host](PrintOutcome outcome) {
        host.setBusy(false);
        host.progressDone();
        return outcome;
    };

    if (node->hasChildren) {
        const std::optional<QStringList> checked = host.selectPrintPages();
        if (!checked)
            return PrintOutcome::Cancelled;
        const QStringList all = host.allPrintPages();
        total = int(checked->size() + all.size());
        host.setBusy(true);
        // The sheets come from the checked pages, the values from every page.
        if (!CollectPrintData(*checked, copies, store, options, values, &templates, step))
            return stop(PrintOutcome::Cancelled);
        values.clear();
        if (!CollectPrintData(all, copies, store, options, values, nullptr, step))
            return stop(PrintOutcome::Cancelled);
        host.setBusy(false);
        addFromStore(values, store, QStringLiteral("T002001001"));
        AddFloorNumbers(options, all, values);
    } else {
        const QStringList keys = PagePathKeys(options, *node);
        total = int(keys.size());
        host.setBusy(true);
        if (!CollectPrintData(keys, copies, store, options, values, nullptr, step))
            return stop(PrintOutcome::Cancelled);
        host.setBusy(false);
        AddPagePathValues(options, node->key, store, values);
        AddFloorNumbers(options, keys, values);
        const std::optional<ShownPage> shown = host.currentPage();
        if (!shown || shown->tag.isEmpty())
            return stop(PrintOutcome::NothingToPrint);
        templates.push_back({shown->name, PrintSheetOfTag(shown->tag, options)});
        // The fourth face collected with it prints on its own sheet after it.
        if (takesFourthFace(options, *node))
            templates.push_back({QStringLiteral("Sub004006"), PrintSheetOfTag(QStringLiteral("KS021/KS021"), options)});
    }
    if (templates.empty())
        return stop(PrintOutcome::NothingToPrint);

    const QString sID = PrintBookSource(options, templates.front().name);
    const QString sPref = AuthorityWord(options);
    const int attorneyOwners = CompactPartyGroups(values, AttorneyOwnerGroups(options));
    const int firstFaceOwners = CompactPartyGroups(values, FirstFaceOwnerGroups());
    // The rows a sheet carries from other faces show their own values,
    // whichever pages the job collected.
    const std::shared_ptr<const TemplateLibrary> library = TemplateLibrary::compiled();
    if (const TemplateBook* book = library ? library->book(PrintBookId(sID, sPref)) : nullptr) {
        for (const PrintTemplate& t : templates)
            AddCarriedValues(*book, OwnerCountedSheet(t.sheet, attorneyOwners, firstFaceOwners), sPref, store, values);
    }

    total += int(templates.size());
    host.setBusy(true);
    std::unique_ptr<PrintSheetDriver> driver = host.createDriver();
    if (driver) {
        driver->Initialize(host.owner());
        driver->SetWorkTitle(store.value(QStringLiteral("S000003")).toText().trimmed());
    }
    if (!driver || !driver->StartExcel(sID, sPref)) {
        stop(PrintOutcome::CannotPrint);
        host.showCannotPrint();
        if (driver)
            driver->Terminate();
        return PrintOutcome::CannotPrint;
    }
    SheetRuleState state;
    for (const PrintTemplate& t : templates) {
        const QString s = OwnerCountedSheet(t.sheet, attorneyOwners, firstFaceOwners);
        if (TakeSheet(options, s, state)) {
            driver->PrintExcel(s, sPref, values);
            host.sheetHandedOver(s, driver->drawnSheet());
        }
        if (!step()) {
            driver->Terminate();
            return stop(PrintOutcome::Cancelled);
        }
    }
    stop(PrintOutcome::Previewed);
    const QRect place = host.placeTwips();
    driver->Preview(place.top(), place.left(), place.width(), place.height());
    const QStringList leftOut = driver->leftOutPictures();
    driver->Terminate();
    if (!leftOut.isEmpty())
        host.showPicturesLeftOut(leftOut);
    return PrintOutcome::Previewed;
}

} // namespace q3
