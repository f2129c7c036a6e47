#pragma once

#include "printing/PrintSheetDriver.h"
#include "printing/Report.h"
#include "printing/TemplateBooks.h"

#include <QHash>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace q3 {

// The print sheet driver: one print job on a report over the template books.
// It maps each sheet id to the sheet it asks for (buildings 2 to 8 print on
// building 1's sheet, first with the authority word appended), maps the print
// values to the sheet's variables "**" + id and puts them into their cells:
// check marks as ☑ (Gothic) and □, pictures fitted into their cell.
class PrintSheet final : public PrintSheetDriver {
public:
    // Creates the report of a job for its owner window.
    using ReportFactory = std::function<std::unique_ptr<Report>(QObject* owner)>;
    // Loads the template books; null when they cannot be loaded.
    using LibraryLoader = std::function<std::shared_ptr<const TemplateLibrary>()>;

    PrintSheet(ReportFactory createReport, LibraryLoader loadLibrary);
    ~PrintSheet() override;

    void Initialize(QObject* f) override;
    bool StartExcel(const QString& sID, const QString& sPref) override;
    void PrintExcel(const QString& sTemplate, const QString& sPrefecture, const PrintValues& hashall) override;
    void Preview(int iFormTop, int iFormLeft, int iFormWidth, int iFormHeight) override;
    void Terminate() override;
    QString drawnSheet() const override { return drawn_; }
    QStringList leftOutPictures() const override { return report_ ? report_->leftOutPictures() : QStringList(); }
    void SetWorkTitle(const QString& title) override { workTitle_ = title; }

    const QString& BookName() const { return bookName_; }
    Report* ReportHandle() const { return report_.get(); }

    // The sheet a sheet id prints on: KS010_03 → KS010_01, KS012_03_05 → KS012_01_05.
    static QString SheetName(const QString& sTemplate);
    // The building index (0 to 7) of a building sheet in the book, else −1.
    static int BuildingIndex(const QString& bookName, const QString& sTemplate);
    // The field id whose variable shows the value of key on the sheet; "" when
    // the value is not printed there.
    static QString VariableId(const QString& bookName, const QString& sTemplate, int buildingIndex, const QString& key);

private:
    struct VariableRule;
    // The entries of values that a sheet under rule shows, in their order,
    // each with the id of its variable.
    const std::vector<std::pair<qsizetype, QString>>& variablesOf(const PrintValues& values, const VariableRule& rule);
    void FitPicture(const ReportPicture& picture);

    ReportFactory createReport_;
    LibraryLoader loadLibrary_;
    std::unique_ptr<Report> report_;
    QString bookName_;
    std::shared_ptr<const TemplateLibrary> library_;
    QString drawn_;
    QString workTitle_;
    // The stamp and size of the values last mapped, and their entries by the key of each rule.
    quint64 mappedRevision_ = 0;
    qsizetype mappedSize_ = -1;
    QHash<QString, std::vector<std::pair<qsizetype, QString>>> mapped_;
};

} // namespace q3
