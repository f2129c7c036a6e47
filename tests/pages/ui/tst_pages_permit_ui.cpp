#include "PageEditor.h"
#include "fields/ui/ButtonActions.h"
#include "fields/ui/CommandButtonEx.h"
#include "fields/ui/FieldWiring.h"
#include "masters/MasterTable.h"
#include "fields/ui/DialogRoutines.h"
#include "masters/ui/frmMaster.h"
#include "pages/ui/SubForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace q3;

namespace {

QString site(int item)
{
    return QStringLiteral("S002006%1").arg(item, 3, 10, QLatin1Char('0'));
}

struct Editor : q3test::PageEditor {
    QString text(const QString& id) const
    {
        QLineEdit* e = edit(id);
        return e ? e->text() : QStringLiteral("(none)");
    }
    QString stored(const QString& id) const { return set.readField(id); }
};

// A party every list offers, each item its own text.
MasterRecord party()
{
    MasterRecord r;
    r.KanaName = QStringLiteral("ケンチクタロウ");
    r.FullName = QStringLiteral("建築太郎");
    r.OfficeName = QStringLiteral("建築設計事務所");
    r.Zip = QStringLiteral("530-0005");
    r.Address = QStringLiteral("大阪市北区中之島1-1");
    r.Phone = QStringLiteral("06-1234-5678");
    r.PersonalType = QStringLiteral("一級");
    r.PersonalKind = QStringLiteral("大臣");
    r.PersonalNo = QStringLiteral("123456");
    r.OfficeType = QStringLiteral("一級");
    r.OfficeKind = QStringLiteral("大阪府知事");
    r.OfficeNo = QStringLiteral("7890");
    for (int i = 0; i < MasterRecord::FlagCount; ++i)
        r.flag(i) = true;
    return r;
}

QString textOf(const QWidget* w)
{
    if (const auto* e = qobject_cast<const QLineEdit*>(w))
        return e->text();
    if (const auto* c = qobject_cast<const QComboBox*>(w))
        return c->currentText();
    return QStringLiteral("(none)");
}

} // namespace

class TestPagesPermitUi : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanupTestCase()
    {
        PickDialogs::setRunnerForTests({});
        MasterTable().clear();
    }

    void siteAreasAreTheApplicationsOwn();
    void siteSheetChain_data();
    void siteSheetChain();
    void useRowTotals_data();
    void useRowTotals();
    void thirdFaceSharesTheFourthFacesWork();
    void pickers_data();
    void pickers();
};

// The site areas typed on the permit's second face are the application's: its
// third face shows them and the total; the construction notice's copy of the
// site area is not written from here.
void TestPagesPermitUi::siteAreasAreTheApplicationsOwn()
{
    Editor editor;
    const QString notice = QStringLiteral("S004002100");
    editor.set.writeField(notice, FieldValue::text(QStringLiteral("55.00")));
    QVERIFY(editor.show(QStringLiteral("Sub010005")));
    QVERIFY(editor.typeAndLeave(site(15), QStringLiteral("100")));
    QVERIFY(editor.typeAndLeave(site(16), QStringLiteral("50.5")));
    QCOMPARE(editor.text(site(35)), QStringLiteral("150.50"));
    QCOMPARE(editor.stored(site(35)), QStringLiteral("150.50"));
    QCOMPARE(editor.stored(notice), QStringLiteral("55.00"));

    QVERIFY(editor.show(QStringLiteral("Sub002006")));
    QCOMPARE(editor.text(site(15)), QStringLiteral("100.00"));
    QCOMPARE(editor.text(site(16)), QStringLiteral("50.50"));
    QCOMPARE(editor.text(site(35)), QStringLiteral("150.50"));
    QCOMPARE(editor.stored(notice), QStringLiteral("55.00"));
}

void TestPagesPermitUi::siteSheetChain_data()
{
    QTest::addColumn<QStringList>("typed"); // item=text, in order
    QTest::addColumn<QStringList>("shown"); // item=text on the page afterwards

    const QStringList floors{"053=1000", "056=300", "065=600", "059=50", "062=300"};
    QTest::newRow("floor area for the ratio: the basement capped at a third of housing, parking at a fifth")
        << floors << QStringList{"055=1000.00", "058=300.00", "067=600.00", "068=550.00", "069="};
    QTest::newRow("floor-area ratio on the site total (1)")
        << floors + QStringList{"015=400"} << QStringList{"035=400.00", "036=", "068=550.00", "069=137.50"};
    QTest::newRow("floor-area ratio on the site total (2) when there is one")
        << floors + QStringList{"015=400", "019=500"} << QStringList{"036=500.00", "069=110.00"};
    QTest::newRow("coverage rounded up") << QStringList{"015=300", "049=100"}
                                         << QStringList{"051=100.00", "052=33.34"};
    QTest::newRow("coverage follows the site total") << QStringList{"049=120", "015=400"}
                                                     << QStringList{"051=120.00", "052=30.00"};
    QTest::newRow("last floor entry cleared: 0.00, not blank")
        << QStringList{"015=400", "053=100", "053="} << QStringList{"055=", "068=0.00", "069=0.00"};
}

// Typed keys on the permit's second face run the site sheet's totals and
// ratios exactly as on the application's third face.
void TestPagesPermitUi::siteSheetChain()
{
    QFETCH(QStringList, typed);
    QFETCH(QStringList, shown);
    Editor editor;
    QVERIFY(editor.show(QStringLiteral("Sub010005")));
    for (const QString& t : typed) {
        const QStringList kv = t.split(QLatin1Char('='));
        QVERIFY2(editor.typeAndLeave(site(kv[0].toInt()), kv[1]), qPrintable(t));
    }
    for (const QString& s : shown) {
        const QStringList kv = s.split(QLatin1Char('='));
        QVERIFY2(editor.text(site(kv[0].toInt())) == kv[1], qPrintable(s + QStringLiteral(" shows ") + editor.text(site(kv[0].toInt()))));
        QCOMPARE(editor.stored(site(kv[0].toInt())), kv[1]);
    }
}

void TestPagesPermitUi::useRowTotals_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<AreaRounding>("roundArea");
    QTest::addColumn<QString>("applied"); // item of the applied area; the other is the next, the total the one after
    QTest::addColumn<QString>("typedApplied");
    QTest::addColumn<QString>("typedOther");
    QTest::addColumn<QString>("shownApplied");
    QTest::addColumn<QString>("total");

    QTest::newRow("third face, first row")
        << "Sub010006" << AreaRounding::Up << "S010006009" << "120" << "" << "120.00" << "120.00";
    QTest::newRow("third face of building 4, last use row")
        << "Sub010017" << AreaRounding::Up << "S010017129" << "10.006" << "" << "10.01" << "10.01";
    QTest::newRow("truncated")
        << "Sub010017" << AreaRounding::Truncate << "S010017129" << "10.006" << "" << "10.00" << "10.00";
    QTest::newRow("floor-area sheet, rounded up")
        << "Sub010007" << AreaRounding::Up << "S010007018" << "12.344" << "1" << "12.35" << "13.35";
    QTest::newRow("floor-area sheet, truncated")
        << "Sub010007" << AreaRounding::Truncate << "S010007018" << "12.344" << "1" << "12.34" << "13.34";
    QTest::newRow("floor-area sheet, half up")
        << "Sub010007" << AreaRounding::HalfUp << "S010007018" << "12.344" << "1" << "12.34" << "13.34";
    QTest::newRow("continuation of building 8, last row")
        << "Sub010026_2" << AreaRounding::Up << "S010026313" << "" << "7" << "" << "7.00";
    QTest::newRow("both blank") << "Sub010026_2" << AreaRounding::Up << "S010026313" << "" << "" << "" << "";
}

// Each use row adds its two areas into its own read-only total, by the area
// rounding option.
void TestPagesPermitUi::useRowTotals()
{
    QFETCH(QString, page);
    QFETCH(AreaRounding, roundArea);
    QFETCH(QString, applied);
    QFETCH(QString, typedApplied);
    QFETCH(QString, typedOther);
    QFETCH(QString, shownApplied);
    QFETCH(QString, total);
    Editor editor;
    editor.set.options().RoundArea = roundArea;
    const QString other = applied.left(7) + QStringLiteral("%1").arg(applied.mid(7).toInt() + 1, 3, 10, QLatin1Char('0'));
    const QString sum = applied.left(7) + QStringLiteral("%1").arg(applied.mid(7).toInt() + 2, 3, 10, QLatin1Char('0'));
    // A stale total, which an entry of the row replaces.
    editor.set.writeField(sum, FieldValue::text(QStringLiteral("99.00")));
    QVERIFY(editor.show(page));
    QVERIFY(!editor.edit(sum)->isEnabled());
    QVERIFY(editor.typeAndLeave(applied, typedApplied));
    QVERIFY(editor.typeAndLeave(other, typedOther));
    QCOMPARE(editor.text(applied), shownApplied);
    QCOMPARE(editor.text(sum), total);
    QCOMPARE(editor.stored(sum), total);
}

// The kind of work, heights and structure entered on a permit third face are
// the building's own: its fourth face shows them, with the exclusive boxes
// following the rule, and the store holds one value each.
void TestPagesPermitUi::thirdFaceSharesTheFourthFacesWork()
{
    Editor editor;
    editor.set.writeField(QStringLiteral("S002015001013"), FieldValue::number(1));
    editor.set.writeField(QStringLiteral("S002015001001"), FieldValue::text(QStringLiteral("4")));
    QVERIFY(editor.show(QStringLiteral("Sub010017")));
    QCOMPARE(editor.text(QStringLiteral("S002015001001")), QStringLiteral("4"));
    auto* newBuilding = qobject_cast<QCheckBox*>(editor.switcher->CurrentPage()->Controls()["S002015001012"]);
    auto* existing = qobject_cast<QCheckBox*>(editor.switcher->CurrentPage()->Controls()["S010017001"]);
    QVERIFY(newBuilding && existing);
    QVERIFY(editor.switcher->CurrentPage()->Controls()["S002015001013"]->property("checked").toBool());
    QTest::mouseClick(existing, Qt::LeftButton);
    QTest::mouseClick(newBuilding, Qt::LeftButton);
    QCOMPARE(editor.stored(QStringLiteral("S002015001012")), QStringLiteral("1"));
    QCOMPARE(editor.stored(QStringLiteral("S002015001013")), QStringLiteral("0"));
    QCOMPARE(editor.stored(QStringLiteral("S010017001")), QStringLiteral("1"));
    editor.set.options().RoundLength = 2;
    QVERIFY(editor.typeAndLeave(QStringLiteral("S002015001026"), QStringLiteral("12.345")));
    QCOMPARE(editor.stored(QStringLiteral("S002015001026")), QStringLiteral("12.34"));
    QVERIFY(editor.typeAndLeave(QStringLiteral("S002015001019"), QStringLiteral("鉄骨造")));

    // The fourth face shows the same kind of work and heights, entered; the
    // completion notice's attachment of the building shows the structure grey.
    QVERIFY(editor.show(QStringLiteral("Sub002015001")));
    const auto checked = [&](const char* id) {
        return editor.switcher->CurrentPage()->Controls()[QLatin1String(id)]->property("checked").toBool();
    };
    QVERIFY(checked("S002015001012"));
    QVERIFY(!checked("S002015001013"));
    QCOMPARE(editor.text(QStringLiteral("S002015001026")), QStringLiteral("12.34"));
    QVERIFY(editor.show(QStringLiteral("Sub009007003")));
    QCOMPARE(editor.text(QStringLiteral("S002015001019")), QStringLiteral("鉄骨造"));
    QVERIFY(!editor.edit(QStringLiteral("S002015001019"))->isEnabled());
}

void TestPagesPermitUi::pickers_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("filled"); // id=record item, in the record's order
    QTest::addColumn<QString>("alsoOn"); // a page that shows the same ids
    QTest::addColumn<QStringList>("untouched");

    QTest::newRow("申請者") << "Sub010001" << "cmdS002002001"
                         << QStringList{"S002002001=KanaName", "S000005=FullName", "S002002003=Zip",
                                "S002002004=Address", "S002002005=Phone"}
                         << "Sub002002" << QStringList{"S010001009", "S010001010"};
    QTest::newRow("申請者氏名") << "Sub010001" << "cmdS010001009"
                           << QStringList{"S010001009=KanaName", "S010001010=FullName"} << ""
                           << QStringList{"S002002001", "S000005", "S002002003"};
    QTest::newRow("設計者") << "Sub010001" << "cmdS002002017"
                         << QStringList{"S000008=FullName", "S000009=OfficeName", "S002002025=Zip",
                                "S002002026=Address", "S002002027=Phone", "S002002017=PersonalType",
                                "S002002018=PersonalKind", "S002002019=PersonalNo", "S002002021=OfficeType",
                                "S002002022=OfficeKind", "S002002023=OfficeNo"}
                         << "Sub002002" << QStringList{"S002002020", "S002002024", "S002002028"};
    QTest::newRow("他の申請者 3") << "Sub010002" << "cmdS002003011"
                             << QStringList{"S002003011=KanaName", "S002003012=FullName", "S002003013=Zip",
                                    "S002003014=Address", "S002003015=Phone"}
                             << "Sub002003" << QStringList{"S002003010", "S002003016"};
    QTest::newRow("他の設計者 of building 3")
        << "Sub010003002" << "cmdS002004002002"
        << QStringList{"S002004002005=FullName", "S002004002009=OfficeName", "S002004002010=Zip",
               "S002004002011=Address", "S002004002012=Phone", "S002004002002=PersonalType",
               "S002004002003=PersonalKind", "S002004002004=PersonalNo", "S002004002006=OfficeType",
               "S002004002007=OfficeKind", "S002004002008=OfficeNo"}
        << "Sub002004002" << QStringList{"S002004002013", "S002009001001"};
}

// Each picker of the permit's first-face sheets writes its party into its
// own fields, which the application's sheets show too, and nothing else.
void TestPagesPermitUi::pickers()
{
    QFETCH(QString, page);
    QFETCH(QString, button);
    QFETCH(QStringList, filled);
    QFETCH(QString, alsoOn);
    QFETCH(QStringList, untouched);
    Editor editor;
    MasterTable() = {party()};
    QStringList dialogs;
    PickDialogs::setRunnerForTests([&](QDialog& d) {
        dialogs << d.objectName();
        auto* master = qobject_cast<frmMaster*>(&d);
        QVERIFY(master);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QTreeWidget* list = master->ListView1();
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            if (list->topLevelItem(i)->data(0, Qt::UserRole).toInt() == 1) {
                QTest::mouseClick(
                    list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(i)).center());
                QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
                return;
            }
        }
        QFAIL("the party is not listed");
    });
    for (const QString& id : untouched)
        editor.set.writeField(id, FieldValue::text(QStringLiteral("そのまま")));
    QVERIFY(editor.show(page));
    auto* picker = qobject_cast<QPushButton*>(editor.switcher->CurrentPage()->Controls()[button]);
    QVERIFY(picker);
    QTest::mouseClick(picker, Qt::LeftButton);
    PickDialogs::setRunnerForTests({});
    QCOMPARE(dialogs, QStringList{QStringLiteral("frmMaster")});

    static const QStringList items{"KanaName", "FullName", "OfficeName", "Zip", "Address", "Phone", "PersonalType",
        "PersonalKind", "PersonalNo", "OfficeType", "OfficeKind", "OfficeNo"};
    const MasterRecord r = party();
    QList<QPair<QString, QString>> expected;
    for (const QString& f : filled) {
        const QStringList kv = f.split(QLatin1Char('='));
        expected.append({kv[0], r.text(int(items.indexOf(kv[1])))});
    }
    for (const auto& [id, value] : expected) {
        QCOMPARE(editor.stored(id), value);
        QCOMPARE(textOf(editor.switcher->CurrentPage()->Controls()[id]), value);
    }
    for (const QString& id : untouched)
        QCOMPARE(editor.stored(id), QStringLiteral("そのまま"));
    if (!alsoOn.isEmpty()) {
        QVERIFY(editor.show(alsoOn));
        for (const auto& [id, value] : expected)
            QCOMPARE(textOf(editor.switcher->CurrentPage()->Controls()[id]), value);
    }
    MasterTable().clear();
}

QTEST_MAIN(TestPagesPermitUi)
#include "tst_pages_permit_ui.moc"
