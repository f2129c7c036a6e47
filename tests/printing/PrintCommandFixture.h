#pragma once

#include "printing/RecordingPrintSheet.h"

#include <memory>
#include <vector>

namespace q3 {

// Print sheet drivers for the command under test: each job's driver records
// into a RecordingPrintSheet that outlives the job.
class RecordedJobs {
public:
    // The factory to hand to the command; books as RecordingPrintSheet::setBooks,
    // every book while none is set.
    PrintSheetFactory factory()
    {
        return [this] { return std::make_unique<Forward>(add()); };
    }
    void setBooks(const QStringList& books)
    {
        books_ = books;
        booksSet_ = true;
    }
    bool empty() const { return jobs_.empty(); }
    size_t size() const { return jobs_.size(); }
    // The last job's recording.
    RecordingPrintSheet& last() const { return *jobs_.back(); }

private:
    class Forward : public PrintSheetDriver {
    public:
        explicit Forward(RecordingPrintSheet& to)
            : to_(to)
        {
        }
        void Initialize(QObject* f) override { to_.Initialize(f); }
        bool StartExcel(const QString& sID, const QString& sPref) override { return to_.StartExcel(sID, sPref); }
        void PrintExcel(const QString& t, const QString& p, const PrintValues& v) override { to_.PrintExcel(t, p, v); }
        void Preview(int top, int left, int width, int height) override { to_.Preview(top, left, width, height); }
        void Terminate() override { to_.Terminate(); }
        QString drawnSheet() const override { return to_.drawnSheet(); }
        void SetWorkTitle(const QString& title) override { to_.SetWorkTitle(title); }

    private:
        RecordingPrintSheet& to_;
    };

    RecordingPrintSheet& add()
    {
        jobs_.push_back(std::make_unique<RecordingPrintSheet>());
        if (booksSet_)
            jobs_.back()->setBooks(books_);
        return *jobs_.back();
    }

    std::vector<std::unique_ptr<RecordingPrintSheet>> jobs_;
    QStringList books_;
    bool booksSet_ = false;
};

} // namespace q3
