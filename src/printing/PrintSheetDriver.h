#pragma once

#include "printing/PrintValues.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QObject;

namespace q3 {

// What the print command drives for one print job, in this order: Initialize
// with the main window, StartExcel with the book id and the authority word,
// PrintExcel once for every sheet, Preview with the main window's place, and
// Terminate. None of the calls shows a message of its own.
class PrintSheetDriver {
public:
    virtual ~PrintSheetDriver() = default;

    // Prepares a report owned by f (the main window) and loads the template books.
    virtual void Initialize(QObject* f) = 0;
    // Opens the book PrintBookId(sID, sPref). False when it cannot be opened.
    virtual bool StartExcel(const QString& sID, const QString& sPref) = 0;
    // Adds the sheet for sTemplate (asked first with the authority word
    // sPrefecture appended, unless it is "Japan") filled from hashall; a sheet
    // that the book does not hold adds nothing.
    virtual void PrintExcel(const QString& sTemplate, const QString& sPrefecture, const PrintValues& hashall) = 0;
    // Shows the preview at the given place (twips) and returns when it is closed.
    virtual void Preview(int iFormTop, int iFormLeft, int iFormWidth, int iFormHeight) = 0;
    // Releases the report and the books; harmless when called again or after a failed start.
    virtual void Terminate() = 0;

    // The sheet the last PrintExcel filled ("KS010_01Tokyo"); "" when the book had none.
    virtual QString drawnSheet() const = 0;
    // The pictures this job left out because they could not be drawn, each
    // named with why; asked for after Preview, before Terminate.
    virtual QStringList leftOutPictures() const { return {}; }

    // The work the job prints (the work's title, field S000003; "" for none),
    // named in the printed document's title beside the document.
    virtual void SetWorkTitle(const QString& title) { (void)title; }
};

// Makes the driver of one print job (the real one, or a fake in tests).
using PrintSheetFactory = std::function<std::unique_ptr<PrintSheetDriver>()>;

// The template book of a job: sID ("Sub"/"Pln" + document number) followed by
// the first character of sPref when sID is exactly "Sub002", upper-cased
// (SUB002T, SUB002J, SUB001, PLN002).
QString PrintBookId(const QString& sID, const QString& sPref);

} // namespace q3
