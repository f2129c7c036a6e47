#include "platform/ui/MessageBox.h"
#include "printing/PrintFontData.h"
#include "printing/TemplateBooks.h"
#include "printing/ui/PrintFonts.h"

#include <QFile>
#include <QPainterPath>
#include <QRawFont>
#include <QTest>

using namespace q3;

class TestPrintFonts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void facesFoundAsConfigured_data();
    void facesFoundAsConfigured();
    void checkedBoxInThePrintFace_data();
    void checkedBoxInThePrintFace();
    void notAFace();
    void facesPreparedAhead();
};

QByteArray faceData(const QString& family)
{
    const PrintFaceLookup lookup = lookUpPrintFace(family);
    QFile file(lookup.file);
    return lookup.file.isEmpty() || !file.open(QIODevice::ReadOnly) ? QByteArray() : file.readAll();
}

void TestPrintFonts::facesFoundAsConfigured_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("fileFamily"); // the family the file found names, empty when none is found
    QTest::newRow("Mincho") << QString::fromUtf16(PrintMinchoFont) << "IPAexMincho";
    QTest::newRow("Gothic") << QString::fromUtf16(PrintGothicFont) << "IPAexGothic";
    QTest::newRow("English name, other case") << "ipaexgothic" << "IPAexGothic";
    QTest::newRow("not installed") << "QUENDRA3 無い書体" << "";
    // The configuration gives some face for any family: one of another family is not it.
    QTest::newRow("generic family") << "serif" << "";
}

// The print faces are the files the font configuration gives for their
// families; a family no installed face has is named in the message.
void TestPrintFonts::facesFoundAsConfigured()
{
    QFETCH(QString, family);
    QFETCH(QString, fileFamily);
    const PrintFaceLookup lookup = lookUpPrintFace(family);
    if (fileFamily.isEmpty()) {
        QCOMPARE(lookup.file, QString());
        QCOMPARE(lookup.missing,
            QStringLiteral("印刷用のフォント「%1」が見つかりません。fonts-ipaexfont をインストールしてください。").arg(family));
        return;
    }
    QVERIFY2(!lookup.file.isEmpty(), qPrintable(lookup.missing));
    QCOMPARE(lookup.missing, QString());
    QCOMPARE(QRawFont(faceData(family), 100).familyName(), fileFamily);
}

void TestPrintFonts::checkedBoxInThePrintFace_data()
{
    QTest::addColumn<QString>("face");
    QTest::newRow("Gothic") << QString::fromUtf16(PrintGothicFont);
    QTest::newRow("Mincho") << QString::fromUtf16(PrintMinchoFont);
}

// The prepared face draws ☑ as its own □ with ✓ inside: the same box, the same
// advance, more ink; and the rest of the face is as it was.
void TestPrintFonts::checkedBoxInThePrintFace()
{
    QFETCH(QString, face);
    const QByteArray original = faceData(face);
    const QRawFont before(original, 100);
    QVERIFY(before.isValid());
    QVERIFY(!before.supportsCharacter(QChar(0x2611)));
    const QByteArray prepared = PrepareFaceForPdf(original, QStringLiteral("Prepared"));
    const QRawFont after(prepared, 100);
    QVERIFY(after.isValid());
    // The outlines are not stored twice: the face grows by its new tables only.
    QVERIFY2(prepared.size() < original.size() + original.size() / 10, qPrintable(QString::number(prepared.size())));
    QCOMPARE(after.familyName(), QStringLiteral("Prepared"));
    QVERIFY(after.supportsCharacter(QChar(0x2611)));

    const auto glyph = [](const QRawFont& f, char16_t c) {
        const QList<quint32> g = f.glyphIndexesForString(QString(QChar(c)));
        return g.isEmpty() ? 0u : g.front();
    };
    const quint32 checked = glyph(after, 0x2611);
    const quint32 square = glyph(after, 0x25A1);
    QVERIFY(checked != 0 && checked != square);
    const QPainterPath box = after.pathForGlyph(square);
    const QPainterPath mark = after.pathForGlyph(checked);
    QVERIFY(!box.isEmpty());
    // The square's outline and bounds, with the check mark inside them.
    QCOMPARE(mark.boundingRect().toRect(), box.boundingRect().toRect());
    QVERIFY(mark.elementCount() > box.elementCount() + 4);
    const QRectF inside = box.boundingRect().adjusted(1, 1, -1, -1);
    const QPainterPath tick = after.pathForGlyph(glyph(after, 0x2713));
    QVERIFY(!tick.isEmpty());
    for (int i = box.elementCount(); i < mark.elementCount(); ++i)
        QVERIFY(inside.contains(QPointF(mark.elementAt(i))));
    const auto advance = [](const QRawFont& f, quint32 g) { return f.advancesForGlyphIndexes(QList<quint32>{g}).front(); };
    QCOMPARE(advance(after, checked), advance(after, square));
    // Other glyphs keep their outlines and advances.
    for (const char16_t c : {u'山', u'□', u'A', u'①'}) {
        QCOMPARE(after.pathForGlyph(glyph(after, c)), before.pathForGlyph(glyph(before, c)));
        QCOMPARE(advance(after, glyph(after, c)), advance(before, glyph(before, c)));
    }
}

void TestPrintFonts::notAFace()
{
    QCOMPARE(PrepareFaceForPdf(QByteArray("not a font at all"), QStringLiteral("x")), QByteArray());
    const QByteArray cut = faceData(QString::fromUtf16(PrintGothicFont)).left(4096); // the directory, no tables
    QVERIFY(!cut.isEmpty());
    QCOMPARE(PrepareFaceForPdf(cut, QStringLiteral("x")), QByteArray());
}

// The faces prepared on workers when a print begins are the ones the print
// draws with: registered under their own families, with their own ☑.
void TestPrintFonts::facesPreparedAhead()
{
    int messages = 0;
    MessageBox::setResponderForTests([&messages](const MessageBox::Request&) {
        ++messages;
        return MessageBox::Answer::Ok;
    });
    preparePrintFaces();
    preparePrintFaces();
    MessageBox::setResponderForTests(nullptr);
    QCOMPARE(messages, 0); // both faces are installed
    const QString mincho = printFamily(QString::fromUtf16(PrintMinchoFont));
    const QString gothic = printFamily(QString::fromUtf16(PrintGothicFont));
    QCOMPARE(mincho, QStringLiteral("QUENDRA3 Print Mincho"));
    QCOMPARE(gothic, QStringLiteral("QUENDRA3 Print Gothic"));
    QCOMPARE(printFamily(QString::fromUtf16(PrintMinchoFont)), mincho);
    for (const QString& family : {mincho, gothic}) {
        QFont font(family);
        font.setPixelSize(100);
        const QRawFont raw = QRawFont::fromFont(font);
        QCOMPARE(raw.familyName(), family);
        QVERIFY(raw.supportsCharacter(QChar(0x2611)));
    }
    QCOMPARE(printFamily(QStringLiteral("Noto Sans CJK JP")), QStringLiteral("Noto Sans CJK JP"));
}

QTEST_MAIN(TestPrintFonts)
#include "tst_printfonts.moc"
