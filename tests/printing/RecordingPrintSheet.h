#pragma once

#include "printing/PrintSheetDriver.h"

#include <QStringList>

#include <vector>

namespace q3 {

// A print sheet driver for tests: records every call and draws nothing.
// StartExcel opens every book unless books are named, then only those.
class RecordingPrintSheet : public PrintSheetDriver {
public:
    struct Call {
        QString name; // "Initialize", "StartExcel", "PrintExcel", "Preview", "Terminate"
        QStringList args; // StartExcel: sID, sPref, the book id; PrintExcel: sTemplate, sPrefecture;
                          // Preview: top, left, width, height
        PrintValues values; // PrintExcel: the values handed over
    };

    // Books StartExcel opens (by PrintBookId); every book when never called.
    void setBooks(const QStringList& books);

    void Initialize(QObject* f) override;
    bool StartExcel(const QString& sID, const QString& sPref) override;
    void PrintExcel(const QString& sTemplate, const QString& sPrefecture, const PrintValues& hashall) override;
    void Preview(int iFormTop, int iFormLeft, int iFormWidth, int iFormHeight) override;
    void Terminate() override;
    QString drawnSheet() const override { return drawn_; }
    // Kept, not logged: the title the job was given.
    void SetWorkTitle(const QString& title) override { workTitle_ = title; }
    const QString& workTitle() const { return workTitle_; }

    const std::vector<Call>& calls() const { return calls_; }
    // The sTemplate of every PrintExcel call, in order.
    QStringList printed() const;
    // One line per call: its name and arguments joined by tabs.
    QStringList log() const;
    QObject* owner() const { return owner_; }

private:
    std::vector<Call> calls_;
    QStringList books_;
    bool allBooks_ = true;
    bool open_ = false;
    QString drawn_;
    QString workTitle_;
    QObject* owner_ = nullptr;
};

} // namespace q3
