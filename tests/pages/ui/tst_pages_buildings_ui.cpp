#include "OptionLists.h"
#include "PageEditor.h"
#include "app/DefaultFieldValues.h"
#include "app/ui/frmMain.h"
#include "catalogue/DocumentCatalogue.h"
#include "fields/ui/DialogRoutines.h"
#include "masters/ChoiceTables.h"
#include "masters/TestFolders.h"
#include "masters/ui/frmChoice.h"
#include "masters/ui/frmListBox.h"
#include "fields/ui/FieldWiring.h"
#include "pages/LayoutLoader.h"
#include "platform/Settings.h"
#include "platform/SettingsFolder.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QTest>

using namespace q3;

namespace {

const QStringList Codes{"007", "008", "009", "015", "016", "017", "018", "019"};

QString three(int n)
{
    return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

// Item n of sheet s of building code c: "S002" + c + s + n.
QString id(const QString& c, const char* sheet, int n)
{
    return QStringLiteral("S002") + c + QLatin1String(sheet) + three(n);
}

bool isBuildingPage(const QString& page)
{
    static const QRegularExpression re(QStringLiteral("^SubO?002(007|008|009|015|016|017|018|019)\\d{3}(\\d{3})?$"));
    return re.match(page).hasMatch();
}

struct Editor : q3test::PageEditor {
    QString text(const QString& id) const
    {
        QLineEdit* e = edit(id);
        return e ? e->text() : QStringLiteral("(none)");
    }
    QString stored(const QString& id) const { return set.readField(id); }
    void put(const QString& id, const QString& text) { set.writeField(id, FieldValue::text(text)); }
};

} // namespace

class TestPagesBuildingsUi : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void floorTotalsAcrossTheTwoSheets();
    void attachmentWritesTheFourthFacesTotals();
    void serialNumberOnTheFifthFaces();
    void airVolume_data();
    void airVolume();
    void storedConflictsResolveByFillOrder_data();
    void storedConflictsResolveByFillOrder();
    void equipmentSeeded();
    void titlesInThePlanNotice();
    void buttons_data();
    void buttons();
    void everyBuildingNodeShowsItsPage();
    void ventilationSheetScrollsSideways();
};

// Row 7 on the attachment, then rows 1 on the fourth face: the totals count
// all 20 rows. Whichever sheet is edited last, the grand total is the sum of
// the two current column totals, never of a stale hidden copy.
void TestPagesBuildingsUi::floorTotalsAcrossTheTwoSheets()
{
    Editor editor;
    const QString c = QStringLiteral("007");
    const auto face = [&](int n) { return id(c, "001", n); };
    const auto attachment = [&](int n) { return id(c, "002", n); };
    const auto agree = [&]() {
        return editor.stored(face(60)).toDouble() == editor.stored(face(58)).toDouble() + editor.stored(face(59)).toDouble();
    };

    QVERIFY(editor.show(QStringLiteral("Sub002007002")));
    QVERIFY(editor.typeAndLeave(attachment(2), QStringLiteral("20")));
    QCOMPARE(editor.text(attachment(4)), QStringLiteral("20.00"));

    QVERIFY(editor.show(QStringLiteral("Sub002007001")));
    QCOMPARE(editor.text(face(58)), QStringLiteral("20.00"));
    QVERIFY(editor.typeAndLeave(face(35), QStringLiteral("100")));
    QVERIFY(editor.typeAndLeave(face(36), QStringLiteral("50")));
    QCOMPARE(editor.text(face(35)), QStringLiteral("100.00"));
    QCOMPARE(editor.text(face(36)), QStringLiteral("50.00"));
    QCOMPARE(editor.text(face(37)), QStringLiteral("150.00"));
    QCOMPARE(editor.text(face(58)), QStringLiteral("120.00"));
    QCOMPARE(editor.text(face(59)), QStringLiteral("50.00"));
    QCOMPARE(editor.text(face(60)), QStringLiteral("170.00"));
    QVERIFY(agree());

    // The attachment last: its own hidden other-part total is still empty, yet
    // the grand total it writes counts the fourth face's 50.
    QVERIFY(editor.show(QStringLiteral("Sub002007002")));
    QVERIFY(editor.typeAndLeave(attachment(6), QStringLiteral("10")));
    QCOMPARE(editor.stored(face(58)), QStringLiteral("130.00"));
    QCOMPARE(editor.stored(face(59)), QStringLiteral("50.00"));
    QCOMPARE(editor.stored(face(60)), QStringLiteral("180.00"));
    QCOMPARE(editor.text(attachment(59)), QStringLiteral("180.00"));
    QVERIFY(agree());

    // The fourth face last, then the attachment's applied column again.
    QVERIFY(editor.show(QStringLiteral("Sub002007001")));
    QCOMPARE(editor.text(face(60)), QStringLiteral("180.00"));
    QVERIFY(editor.typeAndLeave(face(40), QStringLiteral("5")));
    QCOMPARE(editor.text(face(59)), QStringLiteral("55.00"));
    QCOMPARE(editor.text(face(60)), QStringLiteral("185.00"));
    QVERIFY(editor.show(QStringLiteral("Sub002007002")));
    QVERIFY(editor.typeAndLeave(attachment(2), QStringLiteral("20")));
    QCOMPARE(editor.stored(face(60)), QStringLiteral("185.00"));
    QVERIFY(agree());

    // Only building 1's ids were written.
    for (const QString& other : Codes.mid(1))
        QCOMPARE(editor.stored(id(other, "001", 60)), QString());
}

// Six rows of 10 on the fourth face and 5 in the attachment's first row.
void TestPagesBuildingsUi::attachmentWritesTheFourthFacesTotals()
{
    Editor editor;
    const QString c = QStringLiteral("018");
    QVERIFY(editor.show(QStringLiteral("Sub002018001")));
    for (int r = 0; r < 6; ++r)
        QVERIFY(editor.typeAndLeave(id(c, "001", 35 + 4 * r), QStringLiteral("10")));
    QCOMPARE(editor.text(id(c, "001", 58)), QStringLiteral("60.00"));
    QVERIFY(editor.show(QStringLiteral("Sub002018002")));
    QVERIFY(editor.typeAndLeave(id(c, "002", 2), QStringLiteral("5")));
    QCOMPARE(editor.text(id(c, "002", 4)), QStringLiteral("5.00"));
    QCOMPARE(editor.text(id(c, "002", 57)), QStringLiteral("65.00"));
    QVERIFY(editor.show(QStringLiteral("Sub002018001")));
    QCOMPARE(editor.text(id(c, "001", 58)), QStringLiteral("65.00"));
    QCOMPARE(editor.text(id(c, "001", 60)), QStringLiteral("65.00"));
    // The Osaka fourth face shows the same totals.
    QVERIFY(editor.show(QStringLiteral("SubO002018001")));
    QCOMPARE(editor.text(id(c, "001", 58)), QStringLiteral("65.00"));
}

// Typed on building 6's fourth face, the number shows read-only on its 20
// fifth faces; no fifth face of another building shows it.
void TestPagesBuildingsUi::serialNumberOnTheFifthFaces()
{
    Editor editor;
    const QString number = QStringLiteral("S002017001001");
    QVERIFY(editor.show(QStringLiteral("Sub002017001")));
    QVERIFY(editor.typeAndLeave(number, QStringLiteral("6")));
    for (int j = 1; j <= 20; ++j) {
        const QString page = QStringLiteral("Sub002017") + three(j + 2);
        QVERIFY2(editor.show(page), qPrintable(page));
        QLineEdit* copy = editor.edit(number);
        QVERIFY(copy);
        QCOMPARE(copy->text(), QStringLiteral("6"));
        QVERIFY(!copy->isEnabled());
        QVERIFY(!editor.typeText(number, QStringLiteral("7")));
    }
    for (const QString& c : {QStringLiteral("016"), QStringLiteral("018")}) {
        QVERIFY(editor.show("Sub002" + c + "003"));
        QVERIFY(!editor.edit(number));
        QCOMPARE(editor.text(id(c, "001", 1)), QString());
    }
    // Among the building sheets only building 6's hold the id; typed on its two
    // fourth faces, read-only everywhere else.
    QStringList holders;
    for (const PageLayout& p : PageLayouts::instance().layouts()) {
        if (const ControlLayout* c = p.control(number)) {
            const bool entered = p.name == QLatin1String("Sub002017001") || p.name == QLatin1String("SubO002017001");
            QVERIFY2(c->enabled == entered && c->readOnlyLook == !entered, qPrintable(p.name));
            if (isBuildingPage(p.name))
                holders << p.name;
        }
    }
    QCOMPARE(holders.size(), 22);
    for (const QString& page : holders)
        QVERIFY2(page.contains(QLatin1String("002017")), qPrintable(page));
}

void TestPagesBuildingsUi::airVolume_data()
{
    QTest::addColumn<AreaRounding>("roundArea");
    QTest::addColumn<int>("roundLength");
    QTest::addColumn<QString>("area");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QStringList>("shown"); // area, height, volume

    QTest::newRow("rounded up") << AreaRounding::Up << 3 << "12.345" << "2.4" << QStringList{"12.35", "2.400", "29.64"};
    QTest::newRow("truncated")
        << AreaRounding::Truncate << 3 << "12.345" << "2.4" << QStringList{"12.34", "2.400", "29.61"};
    QTest::newRow("two decimals of length")
        << AreaRounding::Up << 2 << "10.333" << "2.456" << QStringList{"10.34", "2.45", "25.34"};
    QTest::newRow("no height") << AreaRounding::Up << 3 << "12.5" << "" << QStringList{"12.50", "", "0.00"};
    QTest::newRow("neither") << AreaRounding::Up << 3 << "" << "" << QStringList{"", "", ""};
}

// A room row of the Osaka ventilation sheet: each operand rounded as its own
// format says, then the volume from the two as shown.
void TestPagesBuildingsUi::airVolume()
{
    QFETCH(AreaRounding, roundArea);
    QFETCH(int, roundLength);
    QFETCH(QString, area);
    QFETCH(QString, height);
    QFETCH(QStringList, shown);
    Editor editor;
    editor.set.options().RoundArea = roundArea;
    editor.set.options().RoundLength = roundLength;
    const QString row = QStringLiteral("SO002015002002");
    // A stale volume of an earlier entry, which the row replaces.
    editor.put(row + "013", QStringLiteral("1.00"));
    QVERIFY(editor.show(QStringLiteral("SubO002015002002")));
    QVERIFY(editor.typeAndLeave(row + "011", area));
    QVERIFY(editor.typeAndLeave(row + "012", height));
    QCOMPARE(QStringList({editor.text(row + "011"), editor.text(row + "012"), editor.text(row + "013")}), shown);
    QCOMPARE(editor.stored(row + "013"), shown[2]);
    QVERIFY(!editor.edit(row + "013")->isEnabled());
}

void TestPagesBuildingsUi::storedConflictsResolveByFillOrder_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("after"); // 新築, 増築, 有, 無
    QTest::newRow("plain: the work kinds and 無 win") << "Sub002019001" << QStringList{"0", "1", "0", "1"};
    QTest::newRow("Osaka: 新築 and 有 win") << "SubO002019001" << QStringList{"1", "0", "1", "0"};
}

// A store that ticks both sides of a rule (an earlier version's file): the
// page's fill order decides, and the store takes the result.
void TestPagesBuildingsUi::storedConflictsResolveByFillOrder()
{
    QFETCH(QString, page);
    QFETCH(QStringList, after);
    Editor editor;
    const QString c = QStringLiteral("019");
    const QList<int> items{12, 13, 29, 30};
    for (int n : items)
        editor.set.writeField(id(c, "001", n), FieldValue::number(1));
    editor.set.setDirty(false);
    QVERIFY(editor.show(page));
    QStringList got;
    QStringList shown;
    for (int n : items) {
        got << editor.stored(id(c, "001", n));
        shown << (editor.switcher->CurrentPage()->Controls()[id(c, "001", n)]->property("checked").toBool()
                         ? QStringLiteral("1")
                         : QStringLiteral("0"));
    }
    QCOMPARE(got, after);
    QCOMPARE(shown, after);
}

// A new document set shows the equipment text on both fourth faces of every
// building; the help line reads otherwise.
void TestPagesBuildingsUi::equipmentSeeded()
{
    Editor editor;
    editor.set.seedDefaultFieldValues();
    const QString seeded = QStringLiteral("給排水・衛生設備、電気設備、換気設備");
    for (const QString& c : {QStringLiteral("007"), QStringLiteral("019")}) {
        QVERIFY(editor.show("Sub002" + c + "001"));
        QCOMPARE(editor.text(id(c, "001", 28)), seeded);
        QCOMPARE(editor.edit(id(c, "001", 28))->property("ToolTipText").toString(),
            QStringLiteral("給排水、衛生設備、電気設備、換気設備"));
        QVERIFY(editor.show("SubO002" + c + "001"));
        QCOMPARE(editor.text(QStringLiteral("SO002") + c + QStringLiteral("001007")), seeded);
        QCOMPARE(editor.text(QStringLiteral("SO002") + c + QStringLiteral("001008")), QString());
    }
}

// In the 計画通知 style the attachment's title names the planning notice.
void TestPagesBuildingsUi::titlesInThePlanNotice()
{
    Editor editor;
    editor.set.options().PaperStyle = DocumentStyle::PlanNotice;
    QVERIFY(editor.show(QStringLiteral("Sub002019002")));
    auto* title = qobject_cast<QLabel*>(editor.switcher->CurrentPage()->Controls()["lblTitle"]);
    QVERIFY(title);
    QCOMPARE(title->text(), QStringLiteral("（計画通知書：第四面別紙）"));
    editor.set.options().PaperStyle = DocumentStyle::Confirmation;
    QVERIFY(editor.show(QStringLiteral("Sub002019002")));
    title = qobject_cast<QLabel*>(editor.switcher->CurrentPage()->Controls()["lblTitle"]);
    QCOMPARE(title->text(), QStringLiteral("（確認申請書：第四面別紙）"));
}

void TestPagesBuildingsUi::buttons_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("written"); // id=text after OK
    QTest::addColumn<QString>("untouched");

    QTest::newRow("fourth face, fifth use row") << "Sub002016001" << "cmdS002016001010" << "TBL_KUBUN"
                                                << QStringList{"S002016001010=08030", "S002016001011=共同住宅"}
                                                << "S002016001012";
    QTest::newRow("fifth face, row ﾛ") << "Sub002016004" << "cmdS002016004011" << "TBL_KUBUN"
                                      << QStringList{"S002016004011=08030", "S002016004012=共同住宅"} << "S002016004013";
    QTest::newRow("fire resistance") << "Sub002009001" << "cmdS002009001021" << "TBL_TAIKA"
                                     << QStringList{"S002009001021=耐火建築物"} << "S002009001022";
    QTest::newRow("Osaka part structure") << "SubO002009001" << "cmdS002009001020" << "TBL_KOUZOU"
                                          << QStringList{"S002009001020=鉄骨造"} << "S002009001019";
}

// The 区分 buttons write the picked code and name into their two boxes, the
// 選択 buttons the picked entry into their field, each from its own table.
void TestPagesBuildingsUi::buttons()
{
    QFETCH(QString, page);
    QFETCH(QString, button);
    QFETCH(QString, table);
    QFETCH(QStringList, written);
    QFETCH(QString, untouched);
    test::TempFolders folders;
    const QList<QPair<QString, QString>> tables{{"TBL_KUBUN", "08030,\"共同住宅\""}, {"TBL_TAIKA", "1,\"耐火建築物\""},
        {"TBL_KOUZOU", "1,\"鉄骨造\""}};
    for (const auto& [name, line] : tables)
        QVERIFY(test::writeCp932(folders.userCsv() + QLatin1Char('/') + name + QStringLiteral(".csv"), line + QStringLiteral("\r\n")));
    LoadChoiceTables();
    Editor editor;
    editor.put(untouched, QStringLiteral("そのまま"));
    QStringList opened;
    PickDialogs::setRunnerForTests([&](QDialog& d) {
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QListWidget* list = nullptr;
        if (auto* codes = qobject_cast<frmListBox*>(&d)) {
            opened << codes->Table();
            list = codes->List1();
        } else if (auto* choice = qobject_cast<frmChoice*>(&d)) {
            opened << choice->Table();
            list = choice->List1();
        }
        QVERIFY(list && list->count() == 1);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    });
    QVERIFY(editor.show(page));
    auto* b = qobject_cast<QPushButton*>(editor.switcher->CurrentPage()->Controls()[button]);
    QVERIFY(b);
    QTest::mouseClick(b, Qt::LeftButton);
    PickDialogs::setRunnerForTests({});
    QCOMPARE(opened, QStringList{table});
    for (const QString& w : written) {
        const QStringList kv = w.split(QLatin1Char('='));
        QCOMPARE(editor.text(kv[0]), kv[1]);
        QCOMPARE(editor.stored(kv[0]), kv[1]);
    }
    QCOMPARE(editor.stored(untouched), QStringLiteral("そのまま"));
}

// Every building node of every option set (1 to 8 buildings of 1 to 20
// floors, both styles, every edition) names one of the 192 building pages,
// each named by some node, and each shows as itself.
void TestPagesBuildingsUi::everyBuildingNodeShowsItsPage()
{
    QSet<QString> named;
    for (const DocumentStyle style : q3test::kStyles) {
        for (const std::optional<Authority> edition : q3test::kEditions) {
            for (int buildings = 1; buildings <= 8; ++buildings) {
                for (int floors = 1; floors <= 20; ++floors) {
                    DocumentOptions o;
                    o.PaperStyle = style;
                    q3test::setEdition(o, edition);
                    o.BuildCount = buildings;
                    for (int b = 1; b <= 8; ++b)
                        o.setBuildFloor(b, b == buildings ? floors : 21 - floors);
                    for (const CatalogueNode& n : BuildDocumentTree(o)) {
                        if (n.kind != CatalogueNode::Page || !n.parentKey.startsWith(QLatin1String("K002"))
                            || n.parentKey.size() != 7)
                            continue;
                        const QString page = pageNameForKey(n.key);
                        QVERIFY2(isBuildingPage(page), qPrintable(n.key));
                        QVERIFY2(PageLayouts::instance().find(page), qPrintable(page));
                        named.insert(page);
                    }
                }
            }
        }
    }
    QSet<QString> layouts;
    for (const PageLayout& p : PageLayouts::instance().layouts()) {
        if (isBuildingPage(p.name))
            layouts.insert(p.name);
    }
    QCOMPARE(layouts.size(), 192);
    QCOMPARE(named, layouts);
    Editor editor;
    for (const QString& page : std::as_const(layouts))
        QVERIFY2(editor.show(page), qPrintable(page));
}

// The ventilation sheet in the main window: twice the usual width, reached
// with the horizontal scroll bar; its far right column comes into view whole.
void TestPagesBuildingsUi::ventilationSheetScrollsSideways()
{
    const test::SettingsFolder dir;
    QVERIFY(dir.isValid());
    frmMain main;
    main.Load();
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    main.resize(740, 460);
    QTest::qWait(0);
    auto switcher = std::make_unique<PageSwitcher>(
        main.document(), [&main](QWidget* page, int w, int h) { main.setPage(page, w, h); },
        CreatePageContext(&main.document()));
    switcher->ChangeSubForm(QStringLiteral("SubO002017002002"));
    QWidget* page = main.currentPage();
    QVERIFY(page && page->objectName() == QLatin1String("SubO002017002002"));
    QCOMPARE(main.canvas()->width(), qRound(24000 / main.twipsPerPixelX()));
    QScrollBar* bar = main.horizontalBar();
    QTRY_VERIFY(bar->isVisible());
    QVERIFY(bar->maximum() > main.canvas()->width() / 2);
    QWidget* far = page->findChild<QWidget*>(QStringLiteral("SO002017002002117"));
    QVERIFY(far);
    // Across: the column's left and right edges within the pane, left of its vertical bar.
    const int paneRight = main.pagePane()->width() - main.verticalBar()->width();
    const auto inView = [&]() {
        const int left = far->mapTo(main.pagePane(), QPoint(0, 0)).x();
        return left >= 0 && left + far->width() <= paneRight;
    };
    QVERIFY(!inView());
    bar->setValue(bar->maximum());
    QVERIFY(inView());
    QVERIFY(far->geometry().right() < page->width());
    switcher.reset();
}

QTEST_MAIN(TestPagesBuildingsUi)
#include "tst_pages_buildings_ui.moc"
