#include "catalogue/DocumentCatalogue.h"
#include "pages/PageLayouts.h"
#include "pages/ui/SubForm.h"
#include "printing/PrintCommandCatalogue.h"
#include "printing/PrintData.h"

#include <QTest>

#include <memory>

using namespace q3;

namespace {

// What a page's widget copy shows collecting: its tag and its controls.
struct WidgetCopy {
    QString tag;
    std::vector<ControlLayout> controls;
};

// Records the sheets a job hands over and the values they are given (every
// sheet of a job is given the same values).
class SheetsAndValues : public PrintSheetDriver {
public:
    SheetsAndValues(QStringList* sheets, PrintValues* values)
        : sheets_(sheets)
        , values_(values)
    {
    }
    void Initialize(QObject*) override { }
    bool StartExcel(const QString& sID, const QString& sPref) override
    {
        *sheets_ << sID + QLatin1Char('/') + sPref;
        return true;
    }
    void PrintExcel(const QString& sTemplate, const QString& sPrefecture, const PrintValues& hashall) override
    {
        *sheets_ << sTemplate + QLatin1Char('/') + sPrefecture;
        if (values_->isEmpty())
            *values_ = hashall;
        else if (!(*values_ == hashall))
            *sheets_ << QStringLiteral("values differ");
    }
    void Preview(int, int, int, int) override { }
    void Terminate() override { }
    QString drawnSheet() const override { return sheets_->isEmpty() ? QString() : sheets_->back(); }

private:
    QStringList* sheets_;
    PrintValues* values_;
};

} // namespace

// Collecting the print data from the page layouts gives what the hidden widget
// copies of the pages gave: every page's tag and controls, and so every job's
// sheets and values for every node of the tree of every style and edition.
class TestPrintCopies : public QObject {
    Q_OBJECT
private:
    QHash<QString, WidgetCopy> widgetCopies_;
    FieldValueStore store_;

    // The print copies as the main window made them: the page created again
    // by the page factory, never shown and never filled, its controls read.
    PrintCopySource widgetSource() const
    {
        return [this](const QString& pageName, const std::function<void(const PrintCopy&)>& use) {
            const auto it = widgetCopies_.constFind(pageName);
            if (it == widgetCopies_.cend())
                return false;
            PrintCopy copy;
            copy.tag = it->tag;
            for (const ControlLayout& c : it->controls)
                copy.controls.push_back(&c);
            use(copy);
            return true;
        };
    }

    // The sheets and values of the print command on key.
    QStringList printed(const DocumentOptions& options, const QString& key, const PrintCopySource& copies) const
    {
        QStringList sheets;
        PrintValues values;
        CataloguePrintHost host(options, store_, [&] { return std::make_unique<SheetsAndValues>(&sheets, &values); });
        host.setPrintCopies(copies);
        if (!host.select(key))
            return {QStringLiteral("no node")};
        sheets << QString::number(int(RunPrintCommand(host)));
        for (const PrintValues::Entry& e : values.entries())
            sheets << e.key + QLatin1Char('=') + e.value.value_or(QStringLiteral("(absent)"));
        return sheets;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QWidget main;
        int n = 0;
        // Stored values of every form: texts, numbers, ticks, the empty text,
        // a text that is no number, and none at all.
        const FieldValue forms[] = {FieldValue::text(QStringLiteral("１２番地")), FieldValue::number(0),
            FieldValue::number(1), FieldValue::text(QStringLiteral("2")), FieldValue::text(QString()),
            FieldValue::text(QStringLiteral("有")), FieldValue::boolean(true)};
        for (const QString& name : PageLayouts::instance().names()) {
            std::unique_ptr<SubForm> page(PageFactory::create(name, {}, &main));
            QVERIFY2(page, qPrintable(name));
            WidgetCopy copy;
            copy.tag = page->InnerTag();
            for (const PageControl& c : page->Controls()) {
                copy.controls.push_back(*c.layout);
                if (isField(c.layout->kind) && !store_.contains(c.layout->name) && ++n % 8 != 0)
                    store_.add(c.layout->name, forms[size_t(n) % std::size(forms)]);
            }
            widgetCopies_.insert(name, std::move(copy));
        }
        QVERIFY(widgetCopies_.size() > 400);
    }

    void everyPage()
    {
        const PrintCopySource layouts = LayoutPrintCopies();
        for (auto it = widgetCopies_.cbegin(); it != widgetCopies_.cend(); ++it) {
            WidgetCopy read;
            QVERIFY(layouts(it.key(), [&read](const PrintCopy& copy) {
                read.tag = copy.tag;
                for (const ControlLayout* c : copy.controls)
                    read.controls.push_back(*c);
            }));
            QCOMPARE(read.tag, it->tag);
            QVERIFY2(read.controls == it->controls, qPrintable(it.key()));
        }
        bool used = false;
        QVERIFY(!layouts(QStringLiteral("Sub002"), [&used](const PrintCopy&) { used = true; }));
        QVERIFY(!used);
    }

    void everyNode_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("limit");
        QTest::addColumn<int>("authority");
        QTest::addColumn<bool>("first");
        QTest::addColumn<int>("owners");
        QTest::newRow("common") << 1 << false << 1 << false << 1;
        QTest::newRow("common with the outline, 3 owners") << 1 << false << 1 << true << 3;
        QTest::newRow("Tokyo, 8 owners") << 1 << true << 1 << false << 8;
        QTest::newRow("Osaka with the outline") << 1 << true << 2 << true << 2;
        QTest::newRow("Nagoya with the outline") << 1 << true << 3 << true << 7;
        QTest::newRow("Kobe with the outline") << 1 << true << 4 << true << 1;
        QTest::newRow("plan notice") << 2 << false << 1 << true << 1;
    }

    void everyNode()
    {
        QFETCH(int, style);
        QFETCH(bool, limit);
        QFETCH(int, authority);
        QFETCH(bool, first);
        QFETCH(int, owners);
        DocumentOptions options;
        options.PaperStyle = DocumentStyle(style);
        options.ConfirmLimit = limit;
        options.ConfirmPref = Authority(authority);
        options.ConfirmFirst = first;
        options.OwnerCount = owners;
        options.BuildCount = 8;
        for (int b = 1; b <= 8; ++b) {
            options.setBuildFloor(b, 20);
            options.setAttachPerson(b, true);
        }
        options.BeforeProcess = options.AfterProcess = options.ChangeOutline = true;
        options.AttachConfirm = options.AttachOutline = true;
        const PrintCopySource widgets = widgetSource();
        const PrintCopySource layouts = LayoutPrintCopies();
        int jobs = 0;
        for (const CatalogueNode& node : BuildDocumentTree(options)) {
            if (node.kind == CatalogueNode::Root)
                continue;
            const QStringList expected = printed(options, node.key, widgets);
            QCOMPARE(printed(options, node.key, layouts), expected);
            jobs += expected.size() > 1 ? 1 : 0;
        }
        QVERIFY(jobs > 40);
    }
};

QTEST_MAIN(TestPrintCopies)
#include "tst_printcopies.moc"
