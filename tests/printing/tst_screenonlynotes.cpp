// What only the screen shows is a whole label: no printed note of a page
// runs on into a screen-only label below it, so the paper never carries half
// a sentence.

#include "pages/PageLayouts.h"
#include "printing/TemplateBooks.h"

#include <QTest>

using namespace q3;

namespace {

// A note's text that ends its sentence or stands alone (a heading, a caption).
bool endsWhole(const QString& caption)
{
    static const QString kEnds = QStringLiteral("。）)」】様");
    const QString t = caption.trimmed();
    return t.isEmpty() || kEnds.contains(t.back());
}

} // namespace

class TestScreenOnlyNotes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void noNoteRunsOnOffPaper();
    void nagoyaNoteWholeOrAbsent();
};

void TestScreenOnlyNotes::noNoteRunsOnOffPaper()
{
    const PageLayouts& layouts = PageLayouts::instance();
    QStringList split;
    int screenOnly = 0;
    for (const QString& name : layouts.names()) {
        const PageLayout* page = layouts.find(name);
        QVERIFY(page);
        for (const ControlLayout& b : page->controls) {
            if (b.kind != ControlKind::Label || !b.screenOnly)
                continue;
            ++screenOnly;
            // The printed label whose line the screen-only one would carry on:
            // the one just above it (its next line) or just before it on its row.
            for (const ControlLayout& a : page->controls) {
                if (a.kind != ControlKind::Label || !TemplateSheet::printed(a) || endsWhole(a.caption))
                    continue;
                const QRect& ra = a.geometry;
                const QRect& rb = b.geometry;
                const bool nextLine = rb.top() > ra.top() && rb.top() <= ra.bottom() + ra.height()
                    && rb.left() < ra.right() && ra.left() < rb.right();
                const bool sameRow = std::abs(rb.top() - ra.top()) < ra.height() / 2 && rb.left() >= ra.right() - 15
                    && rb.left() - ra.right() < 360;
                if (nextLine || sameRow)
                    split << name + QStringLiteral(": ") + a.caption + QStringLiteral(" / ") + b.caption;
            }
        }
    }
    QVERIFY(screenOnly > 0);
    QVERIFY2(split.isEmpty(), qPrintable(split.join(QLatin1Char('\n'))));
}

// The Nagoya back of the first face carries its second note whole or not at all.
void TestScreenOnlyNotes::nagoyaNoteWholeOrAbsent()
{
    const TemplateBook* book = TemplateLibrary::compiled()->book(QStringLiteral("SUB002N"));
    QVERIFY(book);
    const TemplateSheet* sheet = book->sheet(QStringLiteral("N004"));
    QVERIFY(sheet);
    QString printed;
    for (const SheetSection& s : sheet->sections()) {
        for (const ControlLayout& c : s.page->controls) {
            if (c.kind == ControlKind::Label && TemplateSheet::printed(c))
                printed += c.caption;
        }
    }
    QVERIFY(printed.contains(QStringLiteral("注意事項")));
    QCOMPARE(printed.contains(QStringLiteral("１４欄に許可又は認定の")), printed.contains(QStringLiteral("条項及び番号を記入")));
}

QTEST_GUILESS_MAIN(TestScreenOnlyNotes)
#include "tst_screenonlynotes.moc"
