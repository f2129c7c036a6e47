#include "PageEditor.h"
#include "app/DocumentSet.h"
#include "fields/ui/CalcRunner.h"
#include "fields/ui/FieldWiring.h"
#include "pages/LayoutLoader.h"
#include "pages/ui/PageSwitcher.h"
#include "pages/ui/SubForm.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <memory>

using namespace q3;

namespace {

const QString SiteArea = QStringLiteral("S004002100");

QString site(int item)
{
    return QStringLiteral("S002006%1").arg(item, 3, 10, QLatin1Char('0'));
}

QString floor(const QString& building, int sheet, int item)
{
    return QStringLiteral("S002%1%2%3")
        .arg(building)
        .arg(sheet, 3, 10, QLatin1Char('0'))
        .arg(item, 3, 10, QLatin1Char('0'));
}

const QString FourthFace = QStringLiteral("Calc002007001");
const QString Attachment = QStringLiteral("Calc002007002");

// A document set with its field context and a window showing its pages.
struct Editor : q3test::PageEditor {
    QString text(const QString& id) const
    {
        QLineEdit* e = edit(id);
        return e ? e->text() : QStringLiteral("(none)");
    }
    QString stored(const QString& id) const { return set.readField(id); }

    // Enters the box as Tab does (its text selected), types text key by key and
    // leaves it with Tab.
    bool type(const QString& id, const QString& text)
    {
        QLineEdit* e = edit(id);
        if (!e || !e->isEnabled())
            return false;
        e->setFocus(Qt::TabFocusReason);
        if (!QTest::qWaitFor([e] { return e->hasFocus(); }))
            return false;
        if (text.isEmpty())
            QTest::keyClick(e, Qt::Key_Backspace);
        else
            QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key_Tab);
        return !e->hasFocus();
    }
};

} // namespace

class TestCalcRunner : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QStringList errors;
        QVERIFY(PageLayouts::instance().loadFile(QStringLiteral(Q3_TEST_DATA_DIR "/calc/calc.json"), &errors));
        QCOMPARE(errors, QStringList());
    }

    void siteAreaTotal_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("copied");
        QTest::newRow("third face") << "Sub002006"
                                    << "100.00";
        QTest::newRow("third face, Osaka") << "SubO002006"
                                           << "100.00";
        QTest::newRow("permit's site sheet") << "Calc010005"
                                             << "55.00";
    }
    void siteAreaTotal()
    {
        QFETCH(QString, page);
        QFETCH(QString, copied);
        Editor editor;
        editor.set.writeField(SiteArea, FieldValue::text(QStringLiteral("55.00")));
        editor.set.setDirty(false);
        QVERIFY(editor.show(page));
        QVERIFY(editor.type(site(15), QStringLiteral("100")));
        QCOMPARE(editor.text(site(15)), QStringLiteral("100.00"));
        QCOMPARE(editor.text(site(35)), QStringLiteral("100.00"));
        QCOMPARE(editor.stored(site(35)), QStringLiteral("100.00"));
        QCOMPARE(editor.stored(SiteArea), copied);
        QVERIFY(editor.set.Dirty());
    }

    void coverageRatio_data()
    {
        QTest::addColumn<QString>("building");
        QTest::addColumn<QString>("siteArea");
        QTest::addColumn<QString>("coverage");
        QTest::newRow("60/150") << "60"
                                << "150"
                                << "40.00";
        QTest::newRow("100/300 rounded up") << "100"
                                            << "300"
                                            << "33.34";
    }
    void coverageRatio()
    {
        QFETCH(QString, building);
        QFETCH(QString, siteArea);
        QFETCH(QString, coverage);
        Editor editor;
        editor.set.options().RoundArea = AreaRounding::Truncate;
        QVERIFY(editor.show(QStringLiteral("Sub002006")));
        QVERIFY(editor.type(site(49), building));
        QCOMPARE(editor.text(site(52)), QString());
        QVERIFY(editor.type(site(15), siteArea));
        QCOMPARE(editor.text(site(52)), coverage);
        QCOMPARE(editor.stored(site(52)), coverage);
        // Emptying the site area empties the ratio and the copy.
        QVERIFY(editor.type(site(15), QString()));
        QCOMPARE(editor.text(site(35)), QString());
        QCOMPARE(editor.text(site(52)), QString());
        QVERIFY(editor.set.data().contains(SiteArea));
        QCOMPARE(editor.stored(SiteArea), QString());
    }

    // ③ 1000, ⑥ 400 capped at ⑮ 600 ÷ 3, ⑫ 300 capped at ③ ÷ 5.
    void floorAreaForRatioWithItsCaps()
    {
        Editor editor;
        QVERIFY(editor.show(QStringLiteral("Sub002006")));
        QVERIFY(editor.type(site(53), QStringLiteral("1000")));
        QCOMPARE(editor.text(site(68)), QStringLiteral("1000.00"));
        QVERIFY(editor.type(site(56), QStringLiteral("400")));
        QVERIFY(editor.type(site(65), QStringLiteral("600")));
        QVERIFY(editor.type(site(62), QStringLiteral("300")));
        QCOMPARE(editor.text(site(58)), QStringLiteral("400.00"));
        QCOMPARE(editor.text(site(67)), QStringLiteral("600.00"));
        QCOMPARE(editor.text(site(64)), QStringLiteral("300.00"));
        QCOMPARE(editor.text(site(68)), QStringLiteral("600.00"));
        QCOMPARE(editor.stored(site(68)), QStringLiteral("600.00"));
        QCOMPARE(editor.text(site(69)), QString()); // no site area
    }

    void floorAreaRatioFallsBackToSiteArea1()
    {
        Editor editor;
        QVERIFY(editor.show(QStringLiteral("Sub002006")));
        QVERIFY(editor.type(site(53), QStringLiteral("500")));
        QVERIFY(editor.type(site(15), QStringLiteral("250")));
        QCOMPARE(editor.text(site(69)), QStringLiteral("200.00"));
        QVERIFY(editor.type(site(19), QStringLiteral("200")));
        QCOMPARE(editor.text(site(36)), QStringLiteral("200.00"));
        QCOMPARE(editor.text(site(69)), QStringLiteral("250.00"));
        QVERIFY(editor.type(site(19), QString()));
        QCOMPARE(editor.text(site(36)), QString());
        QCOMPARE(editor.text(site(69)), QStringLiteral("200.00"));
        QCOMPARE(editor.stored(site(69)), QStringLiteral("200.00"));
    }

    void rowSumStaysEmptyWhileBothAreEmpty()
    {
        Editor editor;
        QVERIFY(editor.show(QStringLiteral("Sub002006")));
        QVERIFY(editor.type(site(53), QString()));
        QVERIFY(editor.type(site(54), QString()));
        QCOMPARE(editor.text(site(55)), QString());
        QVERIFY(!editor.set.data().contains(site(55)));
        QVERIFY(!editor.set.Dirty());
        QVERIFY(editor.type(site(54), QStringLiteral("5")));
        QCOMPARE(editor.text(site(55)), QStringLiteral("5.00"));
    }

    // Stored totals start the chain while the page is filled; the work stays unchanged.
    void chainRunsWhenThePageIsFilled()
    {
        Editor editor;
        editor.set.writeField(site(51), FieldValue::text(QStringLiteral("60.00")));
        editor.set.writeField(site(35), FieldValue::text(QStringLiteral("150.00")));
        editor.set.setDirty(false);
        QVERIFY(editor.show(QStringLiteral("Sub002006")));
        QCOMPARE(editor.text(site(52)), QStringLiteral("40.00"));
        QVERIFY(!editor.set.Dirty());
    }

    void columnTotalsAreAlwaysWritten()
    {
        Editor editor;
        QVERIFY(editor.show(FourthFace));
        QVERIFY(editor.type(floor(QStringLiteral("007"), 1, 35), QString()));
        QCOMPARE(editor.text(floor(QStringLiteral("007"), 1, 37)), QString());
        QCOMPARE(editor.text(floor(QStringLiteral("007"), 1, 58)), QStringLiteral("0.00"));
        QCOMPARE(editor.text(floor(QStringLiteral("007"), 1, 59)), QString());
        QCOMPARE(editor.text(floor(QStringLiteral("007"), 1, 60)), QStringLiteral("0.00"));
        QCOMPARE(editor.stored(floor(QStringLiteral("007"), 1, 58)), QStringLiteral("0.00"));
        QVERIFY(editor.set.Dirty());
    }

    void roomVolume_data()
    {
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("height");
        QTest::addColumn<QString>("volume");
        QTest::newRow("12.5 × 2.4") << "12.5"
                                    << "2.4"
                                    << "30.00";
        QTest::newRow("no height") << "12.5"
                                   << ""
                                   << "0.00";
        QTest::newRow("neither") << ""
                                 << ""
                                 << "";
    }
    void roomVolume()
    {
        QFETCH(QString, area);
        QFETCH(QString, height);
        QFETCH(QString, volume);
        Editor editor;
        QVERIFY(editor.show(QStringLiteral("CalcO002007002002")));
        QVERIFY(editor.type(QStringLiteral("SO002007002002011"), area));
        QVERIFY(editor.type(QStringLiteral("SO002007002002012"), height));
        QCOMPARE(editor.text(QStringLiteral("SO002007002002013")), volume);
        QCOMPARE(editor.stored(QStringLiteral("SO002007002002013")), volume);
        QCOMPARE(editor.text(QStringLiteral("SO002007002002004")), QString());
    }

    // The attachment's own copy of the other column is behind the fourth face;
    // the grand total is taken from the fourth face's current one.
    void grandTotalIsNeverStale()
    {
        Editor editor;
        QVERIFY(editor.show(FourthFace));
        QVERIFY(editor.type(floor(QStringLiteral("007"), 1, 36), QStringLiteral("50")));
        QCOMPARE(editor.text(floor(QStringLiteral("007"), 1, 60)), QStringLiteral("50.00"));
        QVERIFY(editor.show(Attachment));
        QVERIFY(editor.type(floor(QStringLiteral("007"), 2, 2), QStringLiteral("20")));
        QCOMPARE(editor.text(floor(QStringLiteral("007"), 2, 4)), QStringLiteral("20.00"));
        QCOMPARE(editor.text(floor(QStringLiteral("007"), 2, 57)), QStringLiteral("20.00"));
        QCOMPARE(editor.text(floor(QStringLiteral("007"), 2, 59)), QStringLiteral("70.00"));
        QCOMPARE(editor.stored(floor(QStringLiteral("007"), 1, 60)), QStringLiteral("70.00"));
        QVERIFY(editor.show(FourthFace));
        QCOMPARE(editor.text(floor(QStringLiteral("007"), 1, 58)), QStringLiteral("20.00"));
        QCOMPARE(editor.text(floor(QStringLiteral("007"), 1, 59)), QStringLiteral("50.00"));
        QCOMPARE(editor.text(floor(QStringLiteral("007"), 1, 60)), QStringLiteral("70.00"));
    }

    // Each sheet counts the rows of the other from the store; another building's rows never.
    void totalsAcrossTheSheets()
    {
        Editor editor;
        QVERIFY(editor.show(FourthFace));
        QVERIFY(editor.type(floor(QStringLiteral("007"), 1, 35), QStringLiteral("10")));
        QVERIFY(editor.show(QStringLiteral("Calc002008002")));
        QVERIFY(editor.type(floor(QStringLiteral("008"), 2, 6), QStringLiteral("7")));
        QVERIFY(editor.show(Attachment));
        QVERIFY(editor.type(floor(QStringLiteral("007"), 2, 2), QStringLiteral("20")));
        QCOMPARE(editor.text(floor(QStringLiteral("007"), 2, 57)), QStringLiteral("30.00"));
        QVERIFY(editor.type(floor(QStringLiteral("007"), 2, 7), QStringLiteral("4")));
        QCOMPARE(editor.text(floor(QStringLiteral("007"), 2, 58)), QStringLiteral("4.00"));
        QCOMPARE(editor.text(floor(QStringLiteral("007"), 2, 59)), QStringLiteral("34.00"));
        QVERIFY(editor.show(FourthFace));
        QCOMPARE(editor.text(floor(QStringLiteral("007"), 1, 58)), QStringLiteral("30.00"));
        QCOMPARE(editor.text(floor(QStringLiteral("007"), 1, 59)), QStringLiteral("4.00"));
        QCOMPARE(editor.text(floor(QStringLiteral("007"), 1, 60)), QStringLiteral("34.00"));
        QVERIFY(editor.type(floor(QStringLiteral("007"), 1, 39), QStringLiteral("1.001")));
        QCOMPARE(editor.text(floor(QStringLiteral("007"), 1, 39)), QStringLiteral("1.01"));
        QCOMPARE(editor.text(floor(QStringLiteral("007"), 1, 58)), QStringLiteral("31.01"));
        QCOMPARE(editor.text(floor(QStringLiteral("007"), 1, 60)), QStringLiteral("35.01"));
        QVERIFY(editor.show(QStringLiteral("Calc002008001")));
        QCOMPARE(editor.text(floor(QStringLiteral("008"), 1, 58)), QStringLiteral("7.00"));
        QCOMPARE(editor.text(floor(QStringLiteral("008"), 1, 60)), QStringLiteral("7.00"));
    }

    // Without the main window's services a box left computes nothing.
    void nothingWithoutServices()
    {
        Editor editor;
        QVERIFY(editor.show(QStringLiteral("Sub002006")));
        editor.context->useDocument(nullptr);
        QVERIFY(editor.type(site(15), QStringLiteral("100")));
        QCOMPARE(editor.text(site(15)), QStringLiteral("100"));
        QCOMPARE(editor.text(site(35)), QString());
    }
};

QTEST_MAIN(TestCalcRunner)
#include "tst_calcrunner.moc"
