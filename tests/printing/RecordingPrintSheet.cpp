#include "printing/RecordingPrintSheet.h"

namespace q3 {

void RecordingPrintSheet::setBooks(const QStringList& books)
{
    books_ = books;
    allBooks_ = false;
}

void RecordingPrintSheet::Initialize(QObject* f)
{
    owner_ = f;
    calls_.push_back({QStringLiteral("Initialize"), {}, {}});
}

bool RecordingPrintSheet::StartExcel(const QString& sID, const QString& sPref)
{
    const QString book = PrintBookId(sID, sPref);
    calls_.push_back({QStringLiteral("StartExcel"), {sID, sPref, book}, {}});
    open_ = allBooks_ || books_.contains(book);
    return open_;
}

void RecordingPrintSheet::PrintExcel(const QString& sTemplate, const QString& sPrefecture, const PrintValues& hashall)
{
    calls_.push_back({QStringLiteral("PrintExcel"), {sTemplate, sPrefecture}, hashall});
    drawn_ = open_ && !sTemplate.isEmpty() ? sTemplate : QString();
}

void RecordingPrintSheet::Preview(int iFormTop, int iFormLeft, int iFormWidth, int iFormHeight)
{
    calls_.push_back({QStringLiteral("Preview"),
        {QString::number(iFormTop), QString::number(iFormLeft), QString::number(iFormWidth),
            QString::number(iFormHeight)},
        {}});
}

void RecordingPrintSheet::Terminate()
{
    open_ = false;
    calls_.push_back({QStringLiteral("Terminate"), {}, {}});
}

QStringList RecordingPrintSheet::printed() const
{
    QStringList out;
    for (const Call& c : calls_) {
        if (c.name == QLatin1String("PrintExcel"))
            out << c.args.value(0);
    }
    return out;
}

QStringList RecordingPrintSheet::log() const
{
    QStringList out;
    for (const Call& c : calls_)
        out << (QStringList{c.name} + c.args).join(QLatin1Char('\t'));
    return out;
}

} // namespace q3
