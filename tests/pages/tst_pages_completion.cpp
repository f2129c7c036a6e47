#include "LayoutChecks.h"
#include "pages/LayoutLoader.h"

#include <QSet>
#include <QTest>

using namespace q3;
using namespace q3test;

namespace {

const PageLayout& layout(const QString& name)
{
    const PageLayout* p = PageLayouts::instance().find(name);
    if (!p)
        qFatal("no layout %s", qPrintable(name));
    return *p;
}

QSet<QString> readOnlyFields(const PageLayout& p)
{
    QSet<QString> out;
    for (const ControlLayout& c : p.controls) {
        if (c.readOnlyLook && !c.enabled)
            out.insert(c.name);
    }
    return out;
}

// The eleven fourth-face ids of a building's outline.
QSet<QString> outline(const QString& code)
{
    QSet<QString> ids;
    for (const char* item : {"001", "003", "005", "007", "009", "011", "019", "020", "022", "023", "060"})
        ids.insert(QStringLiteral("S002") + code + QStringLiteral("001") + QLatin1String(item));
    return ids;
}

} // namespace

class TestPagesCompletion : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstFaceTakesTheDateBackwards();
    void thirdFace();
    void attachments();
};

// The addressee, then the 日付 button, then day, month and year; the two
// copies of the first face's name hold the next positions and take no focus.
void TestPagesCompletion::firstFaceTakesTheDateBackwards()
{
    const PageLayout& p = layout(QStringLiteral("Sub009001"));
    QCOMPARE(focusOrder(p), (QStringList{"S009001001", "cmdS009001002", "S009001004", "S009001003", "S009001002",
                                "S002001005", "S002001006"}));
    QCOMPARE(readOnlyFields(p), (QSet<QString>{"S002001005", "S002001006"}));
    QCOMPARE(p.control(QStringLiteral("cmdS009001002"))->caption, QStringLiteral("日付"));
    QCOMPARE(p.control(QStringLiteral("lblTitle"))->foreColor, 255);
    QVERIFY(!p.control(QStringLiteral("lblName")));
    for (const char* id : {"S009001002", "S009001003", "S009001004"}) {
        const ControlLayout* c = p.control(QLatin1String(id));
        QCOMPARE(c->dataFormat.text, QStringLiteral("0"));
        QCOMPARE(c->maxLength, 2);
        QCOMPARE(c->toolTipText, QStringLiteral("工事完了届の提出日を算用数字で記入"));
    }
    QCOMPARE(p.control(QStringLiteral("S002001006"))->toolTipText, QStringLiteral("確認申請書第一面で入力する"));
}

// Reading order throughout; building 1's outline and the site are the only
// copies; the certificate number is free text of 24.
void TestPagesCompletion::thirdFace()
{
    const PageLayout& p = layout(QStringLiteral("Sub009006"));
    int count = 0;
    QCOMPARE(runOfTabs(p, &count), QString());
    QCOMPARE(count, 33);
    QSet<QString> copies = outline(QStringLiteral("007"));
    copies << QStringLiteral("S000004") << QStringLiteral("S002006001");
    QCOMPARE(readOnlyFields(p), copies);

    const ControlLayout* number = p.control(QStringLiteral("S007006004"));
    QCOMPARE(number->maxLength, 24);
    QCOMPARE(number->dataFormat.type, 0);
    QCOMPARE(number->alignment, 1);
    const ControlLayout* zoning = p.control(QStringLiteral("S009006001"));
    QCOMPARE(zoning->dataMember, QStringLiteral("TBL_YOUTO"));
    QCOMPARE(zoning->toolTipText, QStringLiteral("[選択]ボタンをクリックしてメニューより選択"));
    QCOMPARE(p.control(QStringLiteral("cmdS009006001"))->caption, QStringLiteral("選択"));
    for (const char* date : {"cmdS007006005", "cmdS007006009", "cmdS007006012"}) {
        QCOMPARE(p.control(QLatin1String(date))->caption, QStringLiteral("日付"));
        QCOMPARE(p.control(QLatin1String(date))->tag, QString());
    }
    QCOMPARE(p.control(QStringLiteral("S007006008"))->toolTipText,
        QStringLiteral("直前の確認(計画変更を受けている場合は直前の計画変更の確認)について記入"));
    QCOMPARE(p.control(QStringLiteral("S002007001060"))->dataFormat.text, QStringLiteral("0.000"));
}

// Seven members, each the read-only outline of its building and nothing to
// enter; they differ by the building code and the digit of the title only.
void TestPagesCompletion::attachments()
{
    const QStringList codes{"008", "009", "015", "016", "017", "018", "019"};
    QStringList first;
    for (int n = 1; n <= 7; ++n) {
        const QString page = QStringLiteral("Sub009007%1").arg(n, 3, 10, QLatin1Char('0'));
        const PageLayout& p = layout(page);
        QCOMPARE(readOnlyFields(p), outline(codes[n - 1]));
        for (const ControlLayout& c : p.controls)
            QVERIFY2(!takesFocus(c.kind) || !c.enabled, qPrintable(page + QLatin1Char(' ') + c.name));
        QCOMPARE(p.count(ControlKind::CommandButton), 0);
        const QStringList members = signatures(p, {{"S002" + codes[n - 1], "<c>"}, {QString(QChar(0xFF10 + n)), "<m>"}});
        if (n == 1)
            first = members;
        else
            QCOMPARE(members, first);
    }
}

QTEST_GUILESS_MAIN(TestPagesCompletion)
#include "tst_pages_completion.moc"
