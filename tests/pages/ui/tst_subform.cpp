#include "pages/LayoutLoader.h"
#include "pages/ui/SubForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace q3;

class TestSubForm : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void createsByName_data();
    void createsByName();
    void fallsBackToSubNone();
    void controlsFollowTheLayout();
    void widgetsCarryTheirProperties();
    void propertiesTakeValuesSetByCode();
    void enterMovesAlongTabOrder();
    void tabKeyFollowsTabOrder();
    void fallbackHasNoKeyPreview();
    void activeControl();
    void rootPageUsesThePartsGeometry();
    void labelsGrowToTheirText_data();
    void labelsGrowToTheirText();
    void pagesShareThePaletteOfTheirPlace();
};

void TestSubForm::initTestCase()
{
    QStringList errors;
    QVERIFY(PageLayouts::instance().loadFile(QStringLiteral(Q3_TEST_DATA_DIR "/pages/widgets.json"), &errors));
    QCOMPARE(errors, QStringList());
}

void TestSubForm::createsByName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("created");
    QTest::newRow("root") << "Sub000" << true;
    QTest::newRow("owners") << "Sub000_2" << true;
    QTest::newRow("fallback") << "SubNone" << true;
    QTest::newRow("unknown") << "Sub123456" << false;
    QTest::newRow("case") << "sub000" << false;
    QTest::newRow("empty") << "" << false;
}

void TestSubForm::createsByName()
{
    QFETCH(QString, name);
    QFETCH(bool, created);
    std::unique_ptr<SubForm> page(PageFactory::create(name));
    QCOMPARE(page != nullptr, created);
    if (page) {
        QCOMPARE(page->objectName(), name);
        QCOMPARE(page->pageName(), name);
    }
}

void TestSubForm::fallsBackToSubNone()
{
    bool fellBack = false;
    std::unique_ptr<SubForm> page(PageFactory::createOrFallback(QStringLiteral("Sub123456"), {}, nullptr, &fellBack));
    QVERIFY(page);
    QVERIFY(fellBack);
    QCOMPARE(page->objectName(), QStringLiteral("SubNone"));
    QCOMPARE(page->InnerWidth(), 3795.0f);
    QCOMPARE(page->InnerHeight(), 645.0f);
    QCOMPARE(page->InnerTag(), QString());

    std::unique_ptr<SubForm> root(PageFactory::createOrFallback(QStringLiteral("Sub000"), {}, nullptr, &fellBack));
    QVERIFY(!fellBack);
    QCOMPARE(root->objectName(), QStringLiteral("Sub000"));
}

void TestSubForm::controlsFollowTheLayout()
{
    std::unique_ptr<SubForm> page(PageFactory::create(QStringLiteral("Sub999001")));
    QVERIFY(page);
    const PageLayout& layout = page->layout();
    QCOMPARE(page->Controls().size(), qsizetype(layout.controls.size()));
    qsizetype i = 0;
    for (const PageControl& c : page->Controls()) {
        QCOMPARE(c.layout->name, layout.controls[size_t(i++)].name);
        QCOMPARE(c.widget->objectName(), c.layout->name);
        QCOMPARE(c.widget->parentWidget(), page.get());
    }
    QCOMPARE(page->Controls()[QStringLiteral("S999001003")]->objectName(), QStringLiteral("S999001003"));
    QVERIFY(!page->Controls()[QStringLiteral("S999009009")]);
    QCOMPARE(page->InnerTag(), QStringLiteral("KS999/KT999"));
    QCOMPARE(page->InnerWidth(), 12060.0f);
}

void TestSubForm::widgetsCarryTheirProperties()
{
    std::unique_ptr<SubForm> page(PageFactory::create(QStringLiteral("Sub999001")));
    const PageControls& c = page->Controls();

    auto* edit = qobject_cast<QLineEdit*>(c[QStringLiteral("S999001001")]);
    QVERIFY(edit);
    QCOMPARE(edit->property("tabIndex").toInt(), 0);
    QCOMPARE(edit->property("Tag").toString(), QStringLiteral("calc01"));
    QCOMPARE(edit->property("DataFormatType").toInt(), 1);
    QCOMPARE(edit->property("DataFormat").toString(), QStringLiteral("0.00"));
    QCOMPARE(edit->property("MaxLength").toInt(), 4);
    QCOMPARE(edit->property("ToolTipText").toString(), QStringLiteral("名前を記入"));
    QCOMPARE(edit->toolTip(), QStringLiteral("名前を記入"));
    QVERIFY(edit->alignment() & Qt::AlignRight);
    // MaxLength limits typing only: the edit itself takes any length.
    QCOMPARE(edit->maxLength(), QLineEdit().maxLength());

    auto* combo = qobject_cast<QComboBox*>(c[QStringLiteral("S999001002")]);
    QVERIFY(combo && combo->isEditable());
    QCOMPARE(combo->insertPolicy(), QComboBox::NoInsert);
    QCOMPARE(combo->property("DataMember").toString(), QStringLiteral("TBL_SHIKAKU"));
    QCOMPARE(combo->lineEdit()->maxLength(), QLineEdit().maxLength());

    auto* check = qobject_cast<QCheckBox*>(c[QStringLiteral("S999001004")]);
    QVERIFY(check);
    QCOMPARE(check->text(), QStringLiteral("無"));
    QCOMPARE(check->property("tabIndex").toInt(), 4);
    auto* button = qobject_cast<QPushButton*>(c[QStringLiteral("cmdS999001001")]);
    QVERIFY(button && !button->autoDefault());
    QCOMPARE(button->text(), QStringLiteral("選　択"));

    // A dependent field is disabled on the usual background; a read-only copy
    // is disabled on the 3D-light one.
    QWidget* dependent = c[QStringLiteral("S999001005")];
    QWidget* copy = c[QStringLiteral("S999001006")];
    QVERIFY(!dependent->isEnabled() && !copy->isEnabled());
    QCOMPARE(copy->palette().color(QPalette::Disabled, QPalette::Base), QColor(0xE3, 0xE3, 0xE3));
    QVERIFY(dependent->palette().color(QPalette::Disabled, QPalette::Base) != QColor(0xE3, 0xE3, 0xE3));
    QVERIFY(c[QStringLiteral("S999001007")]->isHidden());

    auto* label = qobject_cast<QLabel*>(c[QStringLiteral("Label1")]);
    QVERIFY(label);
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::red));
    QCOMPARE(label->focusPolicy(), Qt::NoFocus);
    QVERIFY(label->property("tabIndex").isValid());
    QCOMPARE(c[QStringLiteral("Line1")]->property("tabIndex").toInt(), -1);
    QCOMPARE(check->property("DataFormatType").toInt(), -1);
    QCOMPARE(check->property("MaxLength").toInt(), 0);
    QCOMPARE(button->property("Tag").toString(), QStringLiteral("choice01"));
}

// Enter moves on as Tab does, in tab order (not layout order), past disabled
// and hidden fields, and the field never receives the Enter.
// As on a plain widget, a value set by code is the value read back.
void TestSubForm::propertiesTakeValuesSetByCode()
{
    std::unique_ptr<SubForm> page(PageFactory::create(QStringLiteral("Sub999001")));
    for (const char* id : {"S999001001", "S999001002", "S999001004", "cmdS999001001"}) {
        QWidget* w = page->Controls()[QLatin1String(id)];
        for (const char* name : {"Tag", "DataMember", "DataFormat", "ToolTipText"}) {
            w->setProperty(name, QStringLiteral("x"));
            QCOMPARE(w->property(name).toString(), QStringLiteral("x"));
        }
        for (const char* name : {"tabIndex", "DataFormatType", "MaxLength"}) {
            w->setProperty(name, 77);
            QCOMPARE(w->property(name).toInt(), 77);
        }
    }
    QWidget* label = page->Controls()[QStringLiteral("lblName")];
    label->setProperty("tabIndex", 9);
    QCOMPARE(label->property("tabIndex").toInt(), 9);
}

void TestSubForm::enterMovesAlongTabOrder()
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    // Created alone and placed afterwards, as the switcher does.
    SubForm* page = PageFactory::create(QStringLiteral("Sub999001"));
    layout->addWidget(page);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    auto* first = qobject_cast<QLineEdit*>(page->Controls()[QStringLiteral("S999001001")]);
    auto* combo = qobject_cast<QComboBox*>(page->Controls()[QStringLiteral("S999001002")]);
    QSignalSpy returns(first, &QLineEdit::returnPressed);
    QSignalSpy comboReturns(combo->lineEdit(), &QLineEdit::returnPressed);
    first->setFocus();
    QStringList visited;
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(QApplication::focusWidget(), i % 2 ? Qt::Key_Enter : Qt::Key_Return);
        visited << page->ActiveControl()->objectName();
    }
    QCOMPARE(visited, QStringList({"S999001002", "S999001003", "S999001004", "cmdS999001001", "S999001001"}));
    QCOMPARE(returns.count(), 0);
    QCOMPARE(comboReturns.count(), 0);
    QCOMPARE(first->text(), QString());
}

void TestSubForm::tabKeyFollowsTabOrder()
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    SubForm* page = PageFactory::create(QStringLiteral("Sub000"), {}, &window);
    layout->addWidget(page);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    page->Controls()[QStringLiteral("S000002")]->setFocus();
    QStringList visited;
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), i < 3 ? Qt::Key_Tab : Qt::Key_Return);
        visited << page->ActiveControl()->objectName();
    }
    // The read-only rows take no focus: from a button to the next button.
    QCOMPARE(visited, QStringList({"S000003", "S000004", "cmdS000005", "cmdS000006", "cmdS000008", "cmdS000010"}));
}

void TestSubForm::fallbackHasNoKeyPreview()
{
    std::unique_ptr<SubForm> page(PageFactory::createOrFallback(QStringLiteral("Sub123456")));
    QVERIFY(!page->keyPreview());
    QCOMPARE(page->Controls().size(), 1);
    const PageControl& label = page->Controls().at(0);
    QCOMPARE(label.layout->kind, ControlKind::Label);
    QCOMPARE(qobject_cast<QLabel*>(label.widget)->text(), QStringLiteral("β版ではこの機能は搭載されておりません。"));
    QCOMPARE(label.widget->palette().color(QPalette::WindowText), QColor(Qt::red));
    // Shown whole, although the screen font is taller than the stated 195 twips.
    QVERIFY(label.widget->height() >= label.widget->fontMetrics().height());
    QVERIFY(label.widget->width()
        >= label.widget->fontMetrics().horizontalAdvance(QStringLiteral("β版ではこの機能は搭載されておりません。")));
}

void TestSubForm::activeControl()
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* outside = new QLineEdit(&window);
    layout->addWidget(outside);
    SubForm* page = PageFactory::create(QStringLiteral("Sub999001"), {}, &window);
    layout->addWidget(page);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    outside->setFocus();
    QVERIFY(!page->ActiveControl());
    QWidget* combo = page->Controls()[QStringLiteral("S999001002")];
    combo->setFocus();
    QCOMPARE(page->ActiveControl(), combo);
}

// Sizes and places in pixels of the screen: 15 twips a pixel at 96 dpi.
void TestSubForm::rootPageUsesThePartsGeometry()
{
    std::unique_ptr<SubForm> page(PageFactory::create(QStringLiteral("Sub000")));
    QCOMPARE(page->size(), QSize(page->toPixels(10080), page->toPixels(10665)));
    // No control overlaps another, none is cut off by the page.
    const PageControls& c = page->Controls();
    for (qsizetype i = 0; i < c.size(); ++i) {
        const QRect a = c.at(i).widget->geometry();
        QVERIFY(page->rect().contains(a));
        for (qsizetype j = i + 1; j < c.size(); ++j)
            QVERIFY2(!a.intersects(c.at(j).widget->geometry()),
                qPrintable(c.at(i).layout->name + QStringLiteral(" overlaps ") + c.at(j).layout->name));
    }
    for (const PageControl& pc : c) {
        if (auto* label = qobject_cast<QLabel*>(pc.widget))
            QVERIFY2(
                label->width() >= label->fontMetrics().horizontalAdvance(label->text()), qPrintable(label->text()));
    }
}

void TestSubForm::labelsGrowToTheirText_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("width"); // twips
    QTest::addColumn<bool>("grows");
    QTest::newRow("kana, narrow") << "建築主の住所・氏名" << 300 << true;
    QTest::newRow("kana, roomy") << "氏名" << 3000 << false;
    QTest::newRow("kerned pairs, narrow") << "AVAWAYToTa LTA" << 450 << true;
    QTest::newRow("kerned pairs, roomy") << "AVAWAYToTa" << 4000 << false;
    QTest::newRow("tab") << "a\tb" << 600 << true;
    QTest::newRow("pair of halves") << "𠮟𠮟" << 150 << true;
    QTest::newRow("one char, just wide enough") << "㎡" << -1 << false;
}

// A label of one line narrower than its caption grows to show it whole; one
// with room keeps its stated width.
void TestSubForm::labelsGrowToTheirText()
{
    QFETCH(QString, caption);
    QFETCH(int, width);
    QFETCH(bool, grows);
    const std::unique_ptr<SubForm> none(PageFactory::create(QStringLiteral("SubNone")));
    const int exact = none->fontMetrics().horizontalAdvance(caption);
    // Just wide enough: the text and its margin of 2 pixels.
    if (width < 0)
        width = (exact + 2) * 15;
    const QByteArray json
        = R"({"pages": [{"page": "Sub999777", "size": [12060, 1000], "tag": "", "expect": {"label": 1},
        "controls": [{"label": ")"
        + QJsonDocument(QJsonArray{caption}).toJson(QJsonDocument::Compact).mid(2).chopped(2)
        + R"(", "name": "Label1", "at": [150, 150, )" + QByteArray::number(width) + R"(, 195]}]}]})";
    QStringList errors;
    QVERIFY(PageLayouts::instance().loadData(json, QStringLiteral("labels.json"), &errors));
    std::unique_ptr<SubForm> page(PageFactory::create(QStringLiteral("Sub999777")));
    QVERIFY(page);
    auto* label = qobject_cast<QLabel*>(page->Controls()[QStringLiteral("Label1")]);
    QVERIFY(label);
    QCOMPARE(label->font(), none->font());
    QCOMPARE(label->text(), caption);
    QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(caption));
    QCOMPARE(label->width() > page->toPixels(width), grows);
}

// A page is painted in the base colour, and its controls, but those with a look
// of their own, take the palette of the place the page is put: pages built one
// after another on one place share one palette (the style caches its drawings
// by palette).
void TestSubForm::pagesShareThePaletteOfTheirPlace()
{
    QWidget place;
    for (int i = 0; i < 2; ++i) {
        SubForm* page = PageFactory::create(QStringLiteral("Sub999001"));
        QVERIFY(page);
        page->setParent(&place);
        int shared = 0;
        for (QWidget* w : page->findChildren<QWidget*>()) {
            bool ownLook = false;
            for (QWidget* up = w; up != page && !ownLook; up = up->parentWidget())
                ownLook = up->testAttribute(Qt::WA_SetPalette);
            if (ownLook)
                continue;
            QCOMPARE(w->palette().cacheKey(), place.palette().cacheKey());
            ++shared;
        }
        QVERIFY(shared >= 5);
        QPoint open;
        for (int y = 0; y < page->height() && open.isNull(); y += 5) {
            for (int x = 0; x < page->width() && open.isNull(); x += 5) {
                if (!page->childAt(x, y) && x > 0 && y > 0)
                    open = QPoint(x, y);
            }
        }
        QVERIFY(!open.isNull());
        QCOMPARE(page->grab().toImage().pixelColor(open), place.palette().color(QPalette::Base));
    }
}

QTEST_MAIN(TestSubForm)
#include "tst_subform.moc"
