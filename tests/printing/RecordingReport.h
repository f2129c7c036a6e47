#pragma once

#include "printing/Report.h"

#include <QHash>
#include <QSet>
#include <QStringList>

namespace q3 {

// A report that records the driver's calls as lines ("PageBegin\tKS010_01Tokyo",
// "Cell\t**S002007001005", "Put\t値", "Font\t…", "Draw\t…") and holds the books,
// sheets, variables, cell size and pictures a test names.
class RecordingReport : public Report {
public:
    QSet<QString> books{QStringLiteral("SUB002T")};
    QSet<QString> sheets; // every sheet when empty
    QSet<QString> variables; // every variable when empty
    QHash<QString, ReportPicture> pictures; // by path
    double cellWidthMm = 50;
    double cellHeightMm = 30;
    std::optional<int> colorMode = 2;
    QStringList log;

    bool StartEmbed(const TemplateLibrary*, const QString& book) override
    {
        log << QStringLiteral("StartEmbed\t") + book;
        return books.contains(book);
    }
    bool PrinterPutColorMode(int mode) override
    {
        log << QStringLiteral("ColorMode\t%1").arg(mode);
        return true;
    }
    bool PageBegin(const QString& sheet, const QString& range) override
    {
        log << QStringLiteral("PageBegin\t") + sheet + QLatin1Char('\t') + range;
        return sheets.isEmpty() || sheets.contains(sheet);
    }
    void PageEnd() override { log << QStringLiteral("PageEnd"); }
    bool VarCheck(const QString& name) override { return variables.isEmpty() || variables.contains(name); }
    void Cell(const QString& name, int row, int column) override
    {
        log << QStringLiteral("Cell\t%1\t%2\t%3").arg(name).arg(row).arg(column);
    }
    bool PutValueString(const QString& text) override
    {
        log << QStringLiteral("Put\t") + text;
        return true;
    }
    void AttrPutFontName(const QString& font) override { log << QStringLiteral("Font\t") + font; }
    QSizeF CellSizeMm() override { return QSizeF(cellWidthMm, cellHeightMm); }
    void CanvasDraw(const ReportPicture& picture, double width, double height) override
    {
        log << QStringLiteral("Draw\t%1\t%2\t%3").arg(picture.handle).arg(width).arg(height);
    }
    void PutPreviewOptions(const PreviewOptions& o) override
    {
        log << QStringLiteral("Options\t%1\t%2\t%3\t%4\t%5\t[%6]")
                   .arg(int(o.saveButtonHide))
                   .arg(o.zoom)
                   .arg(o.page)
                   .arg(o.overFit)
                   .arg(o.caption, o.saveName);
    }
    void OutPreView(int left, int top, int width, int height) override
    {
        log << QStringLiteral("Preview\t%1\t%2\t%3\t%4").arg(left).arg(top).arg(width).arg(height);
    }
    std::optional<int> DefaultPrinterColorMode() override { return colorMode; }
    double TwipsPerPixelX() override { return 15; }
    double TwipsPerPixelY() override { return 15; }
    std::optional<ReportPicture> LoadPicture(const QString& path) override
    {
        log << QStringLiteral("Load\t") + path;
        const auto it = pictures.constFind(path);
        if (it == pictures.cend())
            return std::nullopt;
        return *it;
    }
};

} // namespace q3
