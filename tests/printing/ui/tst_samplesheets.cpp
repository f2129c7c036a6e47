// The print of every document of the sample work files, as `q3probe print`
// writes it, read back from the PDF: no blank page, no stub page, each face
// headed on its first page, no screen instruction, no text below 6.5 points,
// no value run into the number beside it; the estate's 確認申請書 within 30
// pages. The sanitizer build prints one document of each sample.

#include "app/DocumentSet.h"
#include "app/WorkFile.h"
#include "catalogue/DocumentCatalogue.h"
#include "printing/FormFurniture.h"

#include <QCoreApplication>
#include <QImage>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace q3;

namespace {

struct Word {
    QString text;
    double x0 = 0;
    double y0 = 0;
    double x1 = 0;
    double y1 = 0;
};

struct Page {
    double width = 0;
    double height = 0;
    QList<Word> words;

    QString text() const
    {
        QString out;
        for (const Word& w : words)
            out += w.text;
        return out;
    }
    // The rows of text: words whose tops lie within two points of each other.
    int rows() const
    {
        QList<double> tops;
        for (const Word& w : words) {
            if (std::none_of(tops.begin(), tops.end(), [&](double t) { return std::abs(t - w.y0) < 2; }))
                tops << w.y0;
        }
        return int(tops.size());
    }
};

struct Face {
    QString sheet;
    int first = 0;
    int pages = 0;
};

QString run(const QString& program, const QStringList& args, int* code = nullptr)
{
    QProcess p;
    p.start(program, args);
    const bool done = p.waitForFinished(300000);
    if (code)
        *code = done ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString unescaped(QString s)
{
    return s.replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&quot;"), QLatin1String("\""))
        .replace(QLatin1String("&apos;"), QLatin1String("'"))
        .replace(QLatin1String("&amp;"), QLatin1String("&"));
}

QList<Page> readPages(const QString& pdf)
{
    static const QRegularExpression pageRe(QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\">"));
    static const QRegularExpression wordRe(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    QList<Page> pages;
    for (const QString& line : run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")})
                                   .split(QLatin1Char('\n'))) {
        if (const QRegularExpressionMatch m = pageRe.match(line); m.hasMatch()) {
            pages.append(Page{m.captured(1).toDouble(), m.captured(2).toDouble(), {}});
        } else if (const QRegularExpressionMatch w = wordRe.match(line); w.hasMatch() && !pages.isEmpty()) {
            pages.back().words.append({unescaped(w.captured(5)), w.captured(1).toDouble(), w.captured(2).toDouble(),
                w.captured(3).toDouble(), w.captured(4).toDouble()});
        }
    }
    return pages;
}

QString compact(QString s)
{
    return s.remove(QLatin1Char(' ')).remove(QChar(0x3000));
}

QString sampleFolder()
{
    return QStringLiteral(Q3_TEST_DATA_DIR "/printing");
}

} // namespace

class TestSampleSheets : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void documentPrints_data();
    void documentPrints();
    void firstFaceDeclarationAndBoxes();
    void tokyoFloorPairOnOnePage();
    void planNoticeInspectionNotice();
    void firstFaceWithTheOutline();
    void ownersAsCounted();

private:
    // Prints node of sample with the probe: the faces drawn and the pages read back.
    QList<Page> print(const QString& sample, const QString& node, QList<Face>* faces, QString* pdf = nullptr);

    QTemporaryDir dir_;
    QString probe_;
};

void TestSampleSheets::initTestCase()
{
    QVERIFY(dir_.isValid());
    probe_ = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../bin/q3probe"));
    QVERIFY2(QFileInfo(probe_).isExecutable(), qPrintable(probe_));
}

void TestSampleSheets::documentPrints_data()
{
    QTest::addColumn<QString>("sample");
    QTest::addColumn<QString>("node");
    const QStringList samples{"estate", "plannotice", "osaka", "common"};
    for (const QString& sample : samples) {
        DocumentSet set;
        const QString file = sampleFolder() + QLatin1Char('/') + sample + QStringLiteral(".q3w");
        if (!InitializeDocuments(set, file))
            qFatal("cannot read %s", qPrintable(file));
        for (const CatalogueNode& n : BuildDocumentTree(set.options())) {
            if (n.depth != 1)
                continue;
#ifdef Q3_SAMPLE_FEW
            const QString few = sample == QLatin1String("plannotice") ? QStringLiteral("K007") : QStringLiteral("K002");
            if (n.key != few)
                continue;
#endif
            QTest::addRow("%s %s", qPrintable(sample), qPrintable(n.key)) << sample << n.key;
        }
    }
}

QList<Page> TestSampleSheets::print(const QString& sample, const QString& node, QList<Face>* faces, QString* pdfPath)
{
    const QString pdf = dir_.filePath(sample + node + QStringLiteral(".pdf"));
    if (pdfPath)
        *pdfPath = pdf;
    int code = 0;
    const QString out = run(probe_,
        {QStringLiteral("print"), sampleFolder() + QLatin1Char('/') + sample + QStringLiteral(".q3w"), node, pdf},
        &code);
    if (code != 0) {
        qWarning("%s", qPrintable(out));
        return {};
    }
    int total = 0;
    for (const QString& line : out.split(QLatin1Char('\n'))) {
        const QStringList f = line.split(QLatin1Char('\t'));
        if (f.value(0) == QLatin1String("face") && f.size() == 4)
            faces->append({f.at(1), f.at(2).toInt(), f.at(3).toInt()});
        else if (f.value(0) == QLatin1String("pages"))
            total = f.value(1).toInt();
    }
    const QList<Page> pages = readPages(pdf);
    if (pages.size() != total || faces->isEmpty() || faces->back().first + faces->back().pages - 1 != total) {
        qWarning("%s: %d pages read of %d", qPrintable(out), int(pages.size()), total);
        return {};
    }
    return pages;
}

void TestSampleSheets::documentPrints()
{
    QFETCH(QString, sample);
    QFETCH(QString, node);
    QList<Face> faces;
    const QList<Page> pages = print(sample, node, &faces);
    QVERIFY(!pages.isEmpty());
    const int total = int(pages.size());

    static const QRegularExpression runInto(QStringLiteral("[0-9][\\x{2460}-\\x{2473}]"));
    for (const Face& face : faces) {
        const QString where = QStringLiteral("%1 %2 %3, page %4").arg(sample, node, face.sheet).arg(face.first);
        QVERIFY2(face.pages >= 1, qPrintable(where));
        const Page& head = pages.at(face.first - 1);
        // Headed: the form's title and face, or the attachment's own heading.
        const FormFurniture* form = FormTable::compiled().find(face.sheet);
        if (form) {
            QVERIFY2(head.text().contains(compact(form->title)), qPrintable(where + QStringLiteral(": no title")));
            QVERIFY2(head.text().contains(compact(form->face)), qPrintable(where + QStringLiteral(": no face")));
        } else {
            QVERIFY2(head.text().contains(QStringLiteral("別紙")), qPrintable(where + QStringLiteral(": no heading")));
        }
        for (int p = face.first; p < face.first + face.pages; ++p) {
            const Page& page = pages.at(p - 1);
            const QString at = QStringLiteral("%1 %2 %3, page %4").arg(sample, node, face.sheet).arg(p);
            QVERIFY2(!page.words.isEmpty(), qPrintable(at + QStringLiteral(": blank")));
            if (p > face.first)
                QVERIFY2(page.rows() >= 2, qPrintable(at + QStringLiteral(": a stub: ") + page.text()));
            if (face.sheet.startsWith(QLatin1String("O008")))
                QVERIFY2(page.width > page.height, qPrintable(at + QStringLiteral(": not landscape")));
            for (const Word& w : page.words) {
                QVERIFY2(!w.text.contains(QChar(u'◎')) && !w.text.contains(QStringLiteral("入力してください"))
                        && !w.text.contains(QStringLiteral("選択してください")),
                    qPrintable(at + QStringLiteral(": screen text ") + w.text));
                QVERIFY2(w.y1 - w.y0 >= 6.45,
                    qPrintable(at + QStringLiteral(": %1 at %2 pt").arg(w.text).arg(w.y1 - w.y0)));
                QVERIFY2(!w.text.contains(runInto), qPrintable(at + QStringLiteral(": run together ") + w.text));
            }
        }
    }
    if (sample == QLatin1String("estate") && node == QLatin1String("K002"))
        QVERIFY2(total <= 30, qPrintable(QString::number(total)));
}

// The 第一面: its declaration under the title and the authority's ruled boxes.
void TestSampleSheets::firstFaceDeclarationAndBoxes()
{
    QList<Face> faces;
    QString pdf;
    const QList<Page> pages = print(QStringLiteral("estate"), QStringLiteral("K002"), &faces, &pdf);
    QVERIFY(!pages.isEmpty());
    QCOMPARE(faces.front().sheet, QStringLiteral("KS003_02"));
    const FormFurniture* form = FormTable::compiled().find(faces.front().sheet);
    QVERIFY(form && !form->declaration.isEmpty() && !form->boxes.empty());
    const QString text = pages.front().text();
    for (const QString& paragraph : form->declaration)
        QVERIFY2(text.contains(compact(paragraph)), qPrintable(paragraph));
    const auto hasWord = [&](const QString& word) {
        return std::any_of(pages.front().words.begin(), pages.front().words.end(),
            [&](const Word& w) { return w.text == word; });
    };
    for (const std::vector<FormBox>& row : form->boxes) {
        for (const FormBox& box : row) {
            QVERIFY2(hasWord(box.caption), qPrintable(box.caption));
            // A line's words, as the PDF gives them back.
            for (const QString& line : box.lines) {
                for (const QString& word : QString(line).replace(QChar(0x3000), QLatin1Char(' ')).split(
                         QLatin1Char(' '), Qt::SkipEmptyParts))
                    QVERIFY2(hasWord(word), qPrintable(word));
            }
        }
    }
    // The title above the declaration, the boxes at the foot below the applicants.
    const auto topOf = [&](const QString& word) {
        for (const Word& w : pages.front().words) {
            if (w.text.contains(word))
                return w.y0;
        }
        return -1.0;
    };
    QVERIFY(topOf(QStringLiteral("確認申請書")) < topOf(QStringLiteral("規定による確認を申請します")));
    QVERIFY(topOf(QStringLiteral("申請者氏名")) < topOf(QStringLiteral("※受付欄")));
    // The boxes are ruled: a dark frame around the caption of the fee box.
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-gray"), QStringLiteral("-r"), QStringLiteral("72"),
                                        QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                        QStringLiteral("1"), QStringLiteral("-singlefile"), pdf, dir_.filePath(QStringLiteral("first"))});
    const QImage image(dir_.filePath(QStringLiteral("first.pgm")));
    QVERIFY(!image.isNull());
    const double y = topOf(QStringLiteral("※手数料欄"));
    int dark = 0;
    for (int x = 20; x < image.width() - 20; ++x) {
        for (int dy = 1; dy <= 8; ++dy)
            dark += qGray(image.pixel(x, std::max(0, int(y) - dy))) < 128 ? 1 : 0;
    }
    QVERIFY2(dark > image.width() / 2, qPrintable(QString::number(dark)));
}

// A Tokyo 第五面 sheet holds two floors of a building on one page.
void TestSampleSheets::tokyoFloorPairOnOnePage()
{
    QList<Face> faces;
    const QList<Page> pages = print(QStringLiteral("estate"), QStringLiteral("K002"), &faces);
    QVERIFY(!pages.isEmpty());
    int pairs = 0;
    for (const Face& f : faces) {
        if (!f.sheet.startsWith(QLatin1String("KS012_01_")) || !f.sheet.endsWith(QLatin1String("Tokyo")))
            continue;
        ++pairs;
        QCOMPARE(f.pages, 1);
        const QString text = pages.at(f.first - 1).text();
        QCOMPARE(text.count(QStringLiteral("【9.備考】")), 2);
        QVERIFY(text.contains(QStringLiteral("（第五面）")));
    }
    QCOMPARE(pairs, 3 + 4 + 6); // floors 5, 8 and 12 in pairs
}

// The 特定工程工事終了通知書 carries the 計画通知 captions and the 計画通知 number.
void TestSampleSheets::planNoticeInspectionNotice()
{
    QList<Face> faces;
    const QList<Page> pages = print(QStringLiteral("plannotice"), QStringLiteral("K007"), &faces);
    QVERIFY(!pages.isEmpty());
    QCOMPARE(faces.front().sheet, QStringLiteral("KT008"));
    const QString text = pages.front().text();
    QVERIFY(text.contains(QStringLiteral("特定工程工事終了通知書")));
    QVERIFY(text.contains(QStringLiteral("通知者官職")));
    QVERIFY(!text.contains(QStringLiteral("申請者氏名")));
    DocumentSet set;
    QVERIFY(InitializeDocuments(set, sampleFolder() + QStringLiteral("/plannotice.q3w")));
    const QString number = set.data().value(QStringLiteral("T002001001")).toText();
    QVERIFY(!number.isEmpty());
    QVERIFY(text.contains(QStringLiteral("確認受付番号第") + compact(number) + QStringLiteral("号")));
    for (const Page& p : pages) {
        QVERIFY(!p.text().contains(QStringLiteral("確認申請書")));
        QVERIFY(!p.text().contains(QStringLiteral("中間検査申請書")));
    }
}

// KS005: the 第一面 with the work's name and the third face's summary; the
// third face itself prints once.
void TestSampleSheets::firstFaceWithTheOutline()
{
    QList<Face> faces;
    const QList<Page> pages = print(QStringLiteral("common"), QStringLiteral("K002"), &faces);
    QVERIFY(!pages.isEmpty());
    QCOMPARE(faces.front().sheet, QStringLiteral("KS005_03"));
    QCOMPARE(faces.front().pages, 1);
    DocumentSet set;
    QVERIFY(InitializeDocuments(set, sampleFolder() + QStringLiteral("/common.q3w")));
    const QString work = compact(set.data().value(QStringLiteral("S000003")).toText());
    const QString first = pages.front().text();
    QVERIFY(first.contains(QStringLiteral("【建築物概要】")));
    QVERIFY(first.contains(QStringLiteral("【工事名称】")));
    // The work's name wraps in its room: all of it is there.
    QVERIFY2(first.contains(work), qPrintable(first));
    QVERIFY(first.contains(QStringLiteral("【ﾍ.延べ面積】")));
    QVERIFY(!first.contains(QStringLiteral("【6.道路】")));
    int thirdFaces = 0;
    int roads = 0;
    for (const Page& p : pages) {
        thirdFaces += p.text().count(QStringLiteral("（第三面）"));
        roads += p.text().count(QStringLiteral("【6.道路】"));
    }
    QCOMPARE(thirdFaces, 1);
    QCOMPARE(roads, 1);
}

// KS001_02: a power of attorney of two owners prints two owner blocks on one page.
void TestSampleSheets::ownersAsCounted()
{
    QList<Face> faces;
    DocumentSet set;
    QVERIFY(InitializeDocuments(set, sampleFolder() + QStringLiteral("/estate.q3w")));
    QString attorney;
    for (const CatalogueNode& n : BuildDocumentTree(set.options())) {
        if (n.depth == 1 && n.caption == QStringLiteral("委任状"))
            attorney = n.key;
    }
    const QList<Page> pages = print(QStringLiteral("estate"), attorney, &faces);
    QVERIFY(!pages.isEmpty());
    QCOMPARE(faces.size(), 1);
    QVERIFY(faces.front().sheet.startsWith(QLatin1String("KS001_02")));
    QCOMPARE(pages.size(), 1);
    QCOMPARE(pages.front().text().count(QStringLiteral("【委任者】")), 2);
}

QTEST_GUILESS_MAIN(TestSampleSheets)
#include "tst_samplesheets.moc"
