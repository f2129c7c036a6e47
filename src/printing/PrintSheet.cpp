#include "printing/PrintSheet.h"

#include "catalogue/DocumentCatalogue.h"

#include <cmath>

namespace q3 {

namespace {

const QString kPageRange = QStringLiteral("1-99999");
const QString kJapan = QStringLiteral("Japan");

// Rounds halves to even.
double roundEven(double x)
{
    return std::nearbyint(x);
}

bool inBuildingRange(QStringView head)
{
    if (head.startsWith(u"S002"))
        return head.compare(QLatin1String("S002007001")) >= 0 && head.compare(QLatin1String("S002999999")) <= 0;
    if (head.startsWith(u"SO002"))
        return head.compare(QLatin1String("SO002007001")) >= 0 && head.compare(QLatin1String("SO002999999")) <= 0;
    return false;
}

} // namespace

// What a sheet does with the keys of the print values.
struct PrintSheet::VariableRule {
    bool unchanged = true; // every key is its own variable
    QString plain; // the sheet's building: "S002" + code, "" for none
    QString osaka; // "SO002" + code

    VariableRule(const QString& bookName, const QString& sTemplate, int buildingIndex)
    {
        const QString book = bookName.left(6);
        const QString family = sTemplate.left(5);
        unchanged = (book != QLatin1String("SUB002") && book != QLatin1String("PLN002"))
            || family == QLatin1String("KS008") || family == QLatin1String("KT030");
        const QString code = buildingIndex >= 0 && buildingIndex <= 7 ? buildingCode(buildingIndex + 1) : QString();
        if (!code.isEmpty()) {
            plain = QStringLiteral("S002") + code;
            osaka = QStringLiteral("SO002") + code;
        }
    }

    // The rules of one job that map keys alike.
    QString key() const { return unchanged ? QStringLiteral("=") : QLatin1Char('B') + plain; }

    QString variableOf(const QString& key) const
    {
        if (unchanged || key.size() >= 17)
            return key;
        const QStringView head = QStringView(key).left(std::max<qsizetype>(0, key.size() - 3));
        if (!inBuildingRange(head))
            return key;
        if (plain.isEmpty())
            return QString();
        if (head.startsWith(osaka))
            return QStringLiteral("SO002007") + key.right(6);
        if (head.startsWith(plain))
            return QStringLiteral("S002007") + key.right(6);
        return QString();
    }
};

PrintSheet::PrintSheet(ReportFactory createReport, LibraryLoader loadLibrary)
    : createReport_(std::move(createReport))
    , loadLibrary_(std::move(loadLibrary))
{
}

PrintSheet::~PrintSheet()
{
    if (report_)
        Terminate();
}

void PrintSheet::Initialize(QObject* f)
{
    report_ = createReport_ ? createReport_(f) : nullptr;
    library_ = loadLibrary_ ? loadLibrary_() : nullptr;
}

bool PrintSheet::StartExcel(const QString& sID, const QString& sPref)
{
    bookName_ = PrintBookId(sID, sPref);
    if (!report_ || !report_->StartEmbed(library_.get(), bookName_))
        return false;
    // Without a printer the book stays open: the preview still shows.
    const std::optional<int> mode = report_->DefaultPrinterColorMode();
    return !mode || report_->PrinterPutColorMode(*mode);
}

QString PrintSheet::SheetName(const QString& sTemplate)
{
    const QString family = sTemplate.left(5);
    if (family == QLatin1String("KS010") || family == QLatin1String("KS011") || family == QLatin1String("KT004")
        || family == QLatin1String("KT005"))
        return family + QStringLiteral("_01");
    if (family == QLatin1String("KS012") || family == QLatin1String("KT006"))
        return family + QStringLiteral("_01_") + sTemplate.right(2);
    return sTemplate;
}

int PrintSheet::BuildingIndex(const QString& bookName, const QString& sTemplate)
{
    static const QStringList plan{QStringLiteral("KT004_"), QStringLiteral("KT005_"), QStringLiteral("KT006_")};
    static const QStringList confirm{QStringLiteral("KS010_"), QStringLiteral("KS011_"), QStringLiteral("KS012_")};
    const QStringList& prefixes = bookName.left(6) == QLatin1String("PLN002") ? plan : confirm;
    for (const QString& prefix : prefixes) {
        if (!sTemplate.startsWith(prefix))
            continue;
        if (sTemplate.size() < prefix.size() + 2)
            return -1;
        bool ok = false;
        const int n = sTemplate.mid(prefix.size(), 2).toInt(&ok);
        return ok ? n - 1 : -1;
    }
    return -1;
}

QString PrintSheet::VariableId(const QString& bookName, const QString& sTemplate, int buildingIndex, const QString& key)
{
    return VariableRule(bookName, sTemplate, buildingIndex).variableOf(key);
}

void PrintSheet::PrintExcel(const QString& sTemplate, const QString& sPrefecture, const PrintValues& hashall)
{
    drawn_.clear();
    if (!report_)
        return;
    const QString sheet = SheetName(sTemplate);
    QString begun = sPrefecture != kJapan ? sheet + sPrefecture : sheet;
    if (!report_->PageBegin(begun, kPageRange)) {
        report_->PageEnd();
        begun = sheet;
        if (!report_->PageBegin(sheet, kPageRange)) {
            report_->PageEnd();
            return;
        }
    }
    drawn_ = begun;
    const VariableRule rule(bookName_, sTemplate, BuildingIndex(bookName_, sTemplate));
    QString variable = QStringLiteral("**");
    variable.reserve(32);
    for (const auto& [index, v] : variablesOf(hashall, rule)) {
        const PrintValues::Entry& entry = hashall.entries()[size_t(index)];
        variable.resize(2);
        variable.append(v);
        if (!report_->VarCheck(variable))
            continue;
        if (v.startsWith(QLatin1String("P0"))) {
            // The picture's path is the field of the same number.
            const QString path = hashall.text(QLatin1Char('S') + v.mid(1));
            const std::optional<ReportPicture> picture = path.isEmpty() ? std::nullopt : report_->LoadPicture(path);
            // A picture that failed to load or has no size leaves its cell empty.
            if (!picture || !(picture->width > 0) || !(picture->height > 0))
                continue;
            report_->Cell(variable, 0, 0);
            FitPicture(*picture);
            continue;
        }
        report_->Cell(variable, 0, 0);
        const QString value = entry.value.value_or(QString());
        if (value.size() == 1 && value.front() == CheckOnMark) {
            report_->AttrPutFontName(QString::fromUtf16(PrintGothicFont));
            report_->PutValueString(QString(QChar(0x2611)));
        } else if (value.size() == 1 && value.front() == CheckOffMark) {
            report_->PutValueString(QStringLiteral("□"));
        } else {
            report_->PutValueString(value);
        }
    }
    report_->PageEnd();
}

const std::vector<std::pair<qsizetype, QString>>& PrintSheet::variablesOf(
    const PrintValues& values, const VariableRule& rule)
{
    // Every sheet of a job is given the same values: they are mapped once for
    // each rule of the job's sheets, until other values come.
    if (values.revision() != mappedRevision_ || values.size() != mappedSize_) {
        mapped_.clear();
        mappedRevision_ = values.revision();
        mappedSize_ = values.size();
    }
    auto it = mapped_.find(rule.key());
    if (it == mapped_.end()) {
        std::vector<std::pair<qsizetype, QString>> shown;
        const std::vector<PrintValues::Entry>& entries = values.entries();
        for (size_t i = 0; i < entries.size(); ++i) {
            QString v = rule.variableOf(entries[i].key);
            if (!v.isEmpty())
                shown.emplace_back(qsizetype(i), std::move(v));
        }
        it = mapped_.insert(rule.key(), std::move(shown));
    }
    return *it;
}

void PrintSheet::FitPicture(const ReportPicture& picture)
{
    const double w = picture.width / 100.0;
    const double h = picture.height / 100.0;
    // The cell in whole millimetres, halves to even.
    const QSizeF cell = report_->CellSizeMm();
    const double cw = roundEven(cell.width());
    const double rh = roundEven(cell.height());
    const double sx = cw / w;
    const double sy = rh / h;
    if (w < cw && h < rh)
        report_->CanvasDraw(picture, w, h);
    else if (sx >= sy)
        report_->CanvasDraw(picture, w * sy, -1.0);
    else
        report_->CanvasDraw(picture, -1.0, h * sx);
}

void PrintSheet::Preview(int iFormTop, int iFormLeft, int iFormWidth, int iFormHeight)
{
    if (!report_)
        return;
    const double tx = report_->TwipsPerPixelX();
    const double ty = report_->TwipsPerPixelY();
    int left = int(roundEven(iFormLeft / tx));
    int top = int(roundEven(iFormTop / ty));
    const int width = int(roundEven(iFormWidth / tx));
    const int height = int(roundEven(iFormHeight / ty));
    if (left == -1)
        left = 0;
    if (top == -1)
        top = 0;
    PreviewOptions options;
    options.saveButtonHide = false;
    options.zoom = -1;
    options.page = 1;
    options.overFit = -1;
    options.caption = QStringLiteral("印刷プレビュー");
    options.saveName = QStringLiteral(" ");
    options.workTitle = workTitle_;
    report_->PutPreviewOptions(options);
    report_->OutPreView(left, top, width, height);
}

void PrintSheet::Terminate()
{
    report_.reset();
    library_.reset();
    mapped_.clear();
    mappedSize_ = -1;
}

} // namespace q3
