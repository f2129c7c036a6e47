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

private:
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

void TestSampleSheets::documentPrints()
{
    QFETCH(QString, sample);
    QFETCH(QString, node);
    const QString pdf = dir_.filePath(sample + node + QStringLiteral(".pdf"));
    int code = 0;
    const QString out = run(probe_,
        {QStringLiteral("print"), sampleFolder() + QLatin1Char('/') + sample + QStringLiteral(".q3w"), node, pdf},
        &code);
    QVERIFY2(code == 0, qPrintable(out));
    QList<Face> faces;
    int total = 0;
    for (const QString& line : out.split(QLatin1Char('\n'))) {
        const QStringList f = line.split(QLatin1Char('\t'));
        if (f.value(0) == QLatin1String("face") && f.size() == 4)
            faces.append({f.at(1), f.at(2).toInt(), f.at(3).toInt()});
        else if (f.value(0) == QLatin1String("pages"))
            total = f.value(1).toInt();
    }
    QVERIFY2(!faces.isEmpty(), qPrintable(out));
    const QList<Page> pages = readPages(pdf);
    QCOMPARE(pages.size(), total);
    QCOMPARE(faces.back().first + faces.back().pages - 1, total);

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

QTEST_GUILESS_MAIN(TestSampleSheets)
#include "tst_samplesheets.moc"
