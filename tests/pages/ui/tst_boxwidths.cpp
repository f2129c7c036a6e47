#include "pages/LayoutLoader.h"
#include "pages/ui/SubForm.h"

#include <QApplication>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>

#include <memory>

using namespace q3;

namespace {

// The width a line edit gives its text: its contents less the text margins
// and the two pixels QLineEdit keeps on each side.
int textRoom(QLineEdit* edit)
{
    QStyleOptionFrame opt;
    opt.initFrom(edit);
    opt.rect = edit->rect();
    opt.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, edit);
    opt.state |= QStyle::State_Sunken;
    const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &opt, edit);
    const QMargins margins = edit->textMargins();
    return contents.width() - margins.left() - margins.right() - 2 * 2;
}

} // namespace

// Every number box and every short box (codes, postal codes, telephone
// numbers) placed in rows shows a value of its full length whole, in the page
// font, on the widgets the page factory builds.
class TestBoxWidths : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fullLengthValuesShowWhole();
};

void TestBoxWidths::fullLengthValuesShowWhole()
{
    const PageLayouts& all = PageLayouts::instance();
    QCOMPARE(all.errors(), QStringList());
    QStringList cut;
    int checked = 0;
    for (const QString& name : all.names()) {
        std::unique_ptr<SubForm> page(PageFactory::create(name));
        QVERIFY2(page, qPrintable(name));
        for (const PageControl& pc : page->Controls()) {
            const ControlLayout& c = *pc.layout;
            const bool shortBox = c.maxLength > 0 && (c.dataFormat.type >= 0 || c.maxLength <= 16);
            if (c.kind != ControlKind::TextBox || !shortBox || !c.rowPlaced || !c.visible)
                continue;
            auto* edit = qobject_cast<QLineEdit*>(pc.widget);
            QVERIFY(edit);
            // Digits are the widest characters these boxes hold; the caret takes one more pixel.
            const QString value(c.maxLength, QLatin1Char('0'));
            const int needed = edit->fontMetrics().horizontalAdvance(value) + 1;
            ++checked;
            if (needed > textRoom(edit))
                cut << QStringLiteral("%1 %2 (len %3): %4 > %5 px")
                           .arg(name, c.name)
                           .arg(c.maxLength)
                           .arg(needed)
                           .arg(textRoom(edit));
        }
    }
    QVERIFY(checked > 1000);
    QVERIFY2(cut.isEmpty(), qPrintable(QStringLiteral("%1 boxes cut, e.g.\n").arg(cut.size()) + cut.mid(0, 40).join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestBoxWidths)
#include "tst_boxwidths.moc"
