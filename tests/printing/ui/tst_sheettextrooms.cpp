// Every sheet of every template book (the common form, each authority edition,
// the 計画通知 style) with every field filled to its longest allowed value:
// no two texts drawn on one paper page overlap, and none leaves the page.

#include "fields/NumberFormat.h"
#include "printing/FormFurniture.h"
#include "printing/PrintData.h"
#include "printing/PrintSheet.h"
#include "printing/PrintValues.h"
#include "printing/SheetReport.h"
#include "printing/ui/SheetPainter.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace q3;

namespace {

// A piece of drawn text without spaces, on a paper page, in device units.
struct Ink {
    // Zero-based and matched to InkEngine::page when the piece is recorded; fault messages print
    // it plus one.
    int page = 0;
    QString text;
    QRectF box;
};

// Records where text is drawn; draws nothing.
class InkEngine : public QPaintEngine {
public:
    // Claiming all features makes QPainter hand text over as text items in logical coordinates,
    // with the transform left to the engine. drawTextItem therefore has to map its boxes itself.
    InkEngine()
        : QPaintEngine(QPaintEngine::AllFeatures)
    {
    }
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    // Nothing is kept from state changes: the font comes with each text item and the transform is
    // read from the painter at drawing time.
    void updateState(const QPaintEngineState&) override { }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { }
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override { }
    void drawPath(const QPainterPath&) override { }
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override { }
    void drawLines(const QLineF*, int) override { }
    void drawRects(const QRectF*, int) override { }
    Type type() const override { return QPaintEngine::User; }

    // The only override that records. Borders, pictures and fills end in the empty ones above, so
    // only text can count as an overlap.
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        const QString text = item.text();
        const QFontMetricsF metrics(item.font());
        const double whole = metrics.horizontalAdvance(text);
        // These metrics are not tied to the paper's resolution, so their advances serve only as
        // proportions of the item's real width. If the whole text measures 200 and the item is 600
        // wide, the scale is 3 and a word starting at 50 is placed 150 right of p. A text without
        // advance keeps scale 1, which avoids dividing by zero.
        const double scale = whole > 0 ? item.width() / whole : 1;
        const QTransform t = painter()->combinedTransform();
        // One piece per run of characters between spaces, as a reader sees words.
        qsizetype from = 0;
        // For "ab cd" this records [0,2) and then [3,5). Trailing spaces leave to equal to from,
        // so nothing is recorded and the loop ends.
        while (from < text.size()) {
            while (from < text.size() && (text.at(from).isSpace() || text.at(from) == QChar(0x3000)))
                ++from;
            qsizetype to = from;
            while (to < text.size() && !text.at(to).isSpace() && text.at(to) != QChar(0x3000))
                ++to;
            if (to > from) {
                const double x0 = p.x() + metrics.horizontalAdvance(text.left(from)) * scale;
                const double x1 = p.x() + metrics.horizontalAdvance(text.left(to)) * scale;
                const QRectF box(QPointF(x0, p.y() - item.ascent()), QPointF(x1, p.y() + item.descent()));
                // mapRect gives the upright rectangle around the mapped box, so turned text is
                // also compared by its bounding box.
                inks.push_back({page, text.mid(from, to - from), t.mapRect(box)});
            }
            from = to;
        }
    }

    int page = 0;
    std::vector<Ink> inks;
};

// A PDF writer's paper, drawn on by the ink recorder.
class InkWriter : public QPdfWriter {
public:
    explicit InkWriter(QIODevice* out)
        : QPdfWriter(out)
    {
    }
    // QPainter draws through the engine returned here, while width, height and resolution still
    // come from QPdfWriter. The method is const, hence the mutable engine.
    QPaintEngine* paintEngine() const override { return &engine; }
    bool newPage() override
    {
        // Only counts. True tells the caller that the new page is ready, so painting goes on and
        // later pieces carry the next page number.
        ++engine.page;
        return true;
    }
    mutable InkEngine engine;
};

// The longest value a field takes: its length in full-width characters for a
// text, in nines (with the format's decimals) for a number; a box ticked.
std::optional<QString> longest(const ControlLayout& c)
{
    switch (c.kind) {
    case ControlKind::TextBox:
    case ControlKind::ComboBox: {
        if (c.tag == QLatin1String("PICTURE"))
            return std::nullopt;
        // A field without a length limit is tried with 40 characters.
        const int length = c.maxLength > 0 ? c.maxLength : 40;
        if (IsNumericFormat(c.dataFormat.type)) {
            const qsizetype point = c.dataFormat.text.indexOf(QLatin1Char('.'));
            const int decimals = point < 0 ? 0 : int(c.dataFormat.text.size() - point - 1);
            // The point and the decimals count towards the length. Length 10 with format "0.00"
            // has 2 decimals, leaving 10 - 3 = 7 whole digits: 9999999.99. At least one whole
            // digit stays, so length 2 with the same format gives 9.99, longer than the limit.
            const int whole = std::max(1, length - (decimals > 0 ? decimals + 1 : 0));
            return QString(whole, QLatin1Char('9')) + (decimals > 0 ? QLatin1Char('.') + QString(decimals, QLatin1Char('9')) : QString());
        }
        return QString(length, QChar(u'国'));
    }
    case ControlKind::CheckBox:
    case ControlKind::OptionButton:
        return CheckPrintValue(c.caption, FieldValue::number(1));
    default:
        return std::nullopt;
    }
}

bool overlap(const QRectF& a, const QRectF& b)
{
    // Touching edges and the shared space of two rows' line heights are no overlap.
    const double w = std::min(a.right(), b.right()) - std::max(a.left(), b.left());
    const double h = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top());
    // Both limits scale with the lower of the two boxes, and both must be passed. For boxes 100
    // and 200 high, the shared part must be wider than 2 and higher than 30. Boxes that lie apart
    // give a negative w or h and so never count.
    return w > 0.02 * std::min(a.height(), b.height()) && h > 0.3 * std::min(a.height(), b.height());
}

// The books of the program: every document in both styles, the 確認申請書 in each edition.
QStringList bookNames()
{
    // Several pages can carry the same document number; the set keeps each number once.
    QSet<QString> documents;
    static const QRegularExpression page(QStringLiteral("^(?:Sub|Pln)[A-Z]?([0-9]{3})"));
    for (const TemplatePage& p : TemplateLibrary::compiled()->pages()) {
        // The optional letter after the prefix is skipped, so SubJ002 and Pln002 both yield 002.
        // Pages with an empty tag add no document.
        if (const QRegularExpressionMatch m = page.match(p.name); m.hasMatch() && !p.tag.isEmpty())
            documents.insert(m.captured(1));
    }
    QStringList out;
    for (const QString& d : documents) {
        out << QStringLiteral("PLN") + d;
        if (d == QLatin1String("002")) {
            // 002 gives PLN002 and SUB002J to SUB002K, one for each letter here; another number
            // such as 010 gives just PLN010 and SUB010.
            for (const char* e : {"J", "T", "O", "N", "K"})
                out << QStringLiteral("SUB002") + QLatin1String(e);
        } else {
            out << QStringLiteral("SUB") + d;
        }
    }
    // A QSet has no fixed order; sorting keeps the test rows in the same order on each run.
    out.sort();
    return out;
}

} // namespace

// Qt Test runs noTextOverAnother once per row added by the slot of the same name ending in _data,
// so the two names must change together.
class TestSheetTextRooms : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void noTextOverAnother_data();
    void noTextOverAnother();
};

void TestSheetTextRooms::noTextOverAnother_data()
{
    QTest::addColumn<QString>("book");
    for (const QString& b : bookNames()) {
        // The names are built by rule and need not all exist. Skipping the absent ones here is
        // what lets the test use book(book) without a null check.
        if (TemplateLibrary::compiled()->book(b))
            QTest::newRow(qPrintable(b)) << b;
    }
}

void TestSheetTextRooms::noTextOverAnother()
{
    QFETCH(QString, book);
    const auto library = TemplateLibrary::compiled();
    QStringList sheets = library->book(book)->sheetNames();
    sheets.sort();
    SheetReport* report = nullptr;
    PrintSheet job(
        [&](QObject*) {
            auto r = std::make_unique<SheetReport>();
            // Ownership passes to the caller with the returned pointer; report only observes, and
            // stays null until the factory is called.
            report = r.get();
            return r;
        },
        [&] { return library; });
    job.Initialize(nullptr);
    // The book id and the authority word as the print command gives them.
    const QString id = (book.startsWith(QLatin1String("SUB")) ? QStringLiteral("Sub") : QStringLiteral("Pln")) + book.mid(3, 3);
    static const QHash<QChar, QString> words{{u'J', QStringLiteral("Japan")}, {u'T', QStringLiteral("Tokyo")},
        {u'O', QStringLiteral("Osaka")}, {u'N', QStringLiteral("Nagoya")}, {u'K', QStringLiteral("Kobe")}};
    QVERIFY(job.StartExcel(id, book.size() > 6 ? words.value(book.at(6)) : QStringLiteral("Japan")));
    for (const QString& name : sheets) {
        const TemplateSheet* sheet = library->book(book)->sheet(name);
        QVERIFY2(sheet, qPrintable(name));
        // Fresh for each sheet, so no value from the previous sheet can fill a field of the same
        // name.
        PrintValues values;
        for (const SheetSection& s : sheet->sections()) {
            for (const ControlLayout& c : s.page->controls) {
                if (const std::optional<QString> v = longest(c))
                    values.add(c.name, *v);
            }
        }
        // An edition's own sheet is asked for under the authority word, as the command does.
        QString edition;
        FormTable::familyOf(name, &edition);
        // The chop takes as many characters off the end as the edition word has, so the edition
        // must be the ending of the sheet name. With no edition the name stays whole and Japan is
        // passed.
        job.PrintExcel(name.chopped(edition.size()), edition.isEmpty() ? QStringLiteral("Japan") : edition, values);
        // Shows that family name and authority word led back to the sheet whose fields were just
        // filled, and not to another edition's.
        QCOMPARE(job.drawnSheet(), name);
    }
    QVERIFY(report);
    // A sheet missing from the report would otherwise go unchecked without any failure.
    QCOMPARE(report->sheets().size(), size_t(sheets.size()));

    QStringList faults;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    for (const FilledSheet& filled : report->sheets()) {
        // A new writer for each sheet starts with page 0 and no inks, so texts of different sheets
        // are never compared.
        InkWriter writer(&buffer);
        writer.setResolution(1200);
        // Resolution and paper are set before the painter opens, and the paper rectangle below is
        // read from the same writer, so it shares its units with the recorded boxes.
        SheetPainter::preparePaper(writer, {filled});
        QPainter painter(&writer);
        SheetPainter sheetPainter;
        const int pages = sheetPainter.paint(painter, writer, {filled});
        painter.end();
        const std::vector<Ink>& inks = writer.engine.inks;
        // The first page needs no newPage call: three pages mean two calls and a counter of 2.
        QCOMPARE(writer.engine.page + 1, pages);
        const QRectF paper(0, 0, writer.width(), writer.height());
        for (size_t i = 0; i < inks.size(); ++i) {
            const Ink& a = inks[i];
            // One device unit of slack on each side, 1/1200 inch at this resolution.
            if (!paper.adjusted(-1, -1, 1, 1).contains(a.box))
                faults << QStringLiteral("%1 page %2: %3 off the page").arg(filled.sheet->name()).arg(a.page + 1).arg(a.text);
            // Starting at i + 1 compares each pair once and no piece with itself.
            for (size_t j = i + 1; j < inks.size(); ++j) {
                const Ink& b = inks[j];
                if (a.page == b.page && overlap(a.box, b.box))
                    faults << QStringLiteral("%1 page %2: %3 over %4")
                                  .arg(filled.sheet->name())
                                  .arg(a.page + 1)
                                  .arg(a.text, b.text);
            }
        }
    }
    // Faults are gathered over all sheets of the book before failing, so one run shows them
    // together. The message gives the full count but lists only the first 40.
    QVERIFY2(faults.isEmpty(),
        qPrintable(QStringLiteral("%1 overlaps:\n").arg(faults.size()) + faults.mid(0, 40).join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestSheetTextRooms)
#include "tst_sheettextrooms.moc"
