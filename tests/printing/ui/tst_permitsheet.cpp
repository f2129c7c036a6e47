// The 許可申請書 as `q3probe print` writes it from a sample work file: its
// declaration a whole sentence, the work's start and completion dates on one
// page of the 第二面.

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Standard error is not returned. A program that fails to start or runs past two minutes gives
// code -1, so it can't pass for a clean exit 0.
QString run(const QString& program, const QStringList& args, int* code = nullptr)
{
    QProcess p;
    p.start(program, args);
    const bool done = p.waitForFinished(120000);
    if (code)
        *code = done ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class TestPermitSheet : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsAsTheForm();
};

void TestPermitSheet::readsAsTheForm()
{
    // Deleted with the PDF when the test returns, so every page must be read before then.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Found from the test's own directory, so the working directory doesn't matter.
    const QString probe = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../bin/q3probe"));
    const QString pdf = dir.filePath(QStringLiteral("permit.pdf"));
    int code = 0;
    const QString out = run(probe,
        {QStringLiteral("print"), QStringLiteral(Q3_TEST_DATA_DIR "/printing/common.q3w"), QStringLiteral("K010"), pdf},
        &code);
    QCOMPARE(code, 0);
    // The 第二面 and its pages.
    int first = 0;
    int pages = 0;
    for (const QString& line : out.split(QLatin1Char('\n'))) {
        const QStringList f = line.split(QLatin1Char('\t'));
        // Fields are tab-separated: "face", "KS053", 3, 2 gives first = 3 and pages = 2, and the
        // loop below reads pages 3 and 4.
        if (f.size() == 4 && f.at(0) == QLatin1String("face") && f.at(1) == QLatin1String("KS053")) {
            first = f.at(2).toInt();
            pages = f.at(3).toInt();
        }
    }
    QVERIFY2(first > 0, qPrintable(out));
    // Spaces and newlines are dropped so that a phrase still matches when the layout spaces or
    // wraps it.
    const auto pageText = [&](int page) {
        return run(QStringLiteral("pdftotext"),
            {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page), pdf,
                QStringLiteral("-")})
            .remove(QLatin1Char(' '))
            .remove(QLatin1Char('\n'));
    };
    QVERIFY2(pageText(1).contains(QStringLiteral("の規定による許可を申請します。")), qPrintable(pageText(1)));
    int start = 0;
    int completion = 0;
    for (int p = first; p < first + pages; ++p) {
        const QString text = pageText(p);
        if (text.contains(QStringLiteral("【12.工事着手予定年月日】")))
            start = p;
        if (text.contains(QStringLiteral("【13.工事完了予定年月日】")))
            completion = p;
    }
    // Needed before the comparison: with both labels missing, 0 would equal 0 and pass.
    QVERIFY(start > 0);
    QCOMPARE(completion, start);
}

QTEST_GUILESS_MAIN(TestPermitSheet)
#include "tst_permitsheet.moc"
