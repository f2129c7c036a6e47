#include "app/DocumentSet.h"
#include "app/WorkFile.h"
#include "catalogue/DocumentCatalogue.h"
#include "pages/PageLayouts.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace q3;

// The example work file that the README opens: it reads through the real
// reader, holds the house it describes, and is the file the writer writes.
class TestExample : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsBack();
    void valuesOfTheHouse_data();
    void valuesOfTheHouse();
    void everyValueOnAPageOfItsTree();
    void writtenAsTheWriterWrites();

private:
    const QString path_ = QStringLiteral(Q3_SOURCE_DIR "/examples/house.Q3W");
};

void TestExample::readsBack()
{
    DocumentSet set;
    const WorkFileResult r = InitializeDocuments(set, path_);
    QVERIFY2(r.ok, qPrintable(r.message + QLatin1Char(' ') + r.detail));
    QCOMPARE(set.options().PaperStyle, DocumentStyle::Confirmation);
    QVERIFY(!set.options().ConfirmLimit);
    QCOMPARE(set.options().OwnerCount, 1);
    QCOMPARE(set.options().BuildCount, 1);
    QCOMPARE(set.options().buildFloor(1), 2);
    QVERIFY(!set.Dirty());
}

void TestExample::valuesOfTheHouse_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("value");
    QTest::newRow("work") << "S000003" << "見本邸新築工事";
    QTest::newRow("site") << "S000004" << "見本県見本市さくら町一丁目２番３";
    QTest::newRow("owner") << "S000005" << "見本　太郎";
    QTest::newRow("designer") << "S000008" << "見本　一郎";
    QTest::newRow("power of attorney: new building") << "S001014" << "1";
    QTest::newRow("first face: submitted on day") << "S002001004" << "16";
    QTest::newRow("third face: site area") << "S002006015" << "165.28";
    QTest::newRow("third face: floor area") << "S002006068" << "115.92";
    QTest::newRow("fourth face: upper floor") << "S002007001034" << "2";
    QTest::newRow("fourth face: floors' total") << "S002007001058" << "115.92";
}

void TestExample::valuesOfTheHouse()
{
    QFETCH(QString, id);
    QFETCH(QString, value);
    DocumentSet set;
    QVERIFY(InitializeDocuments(set, path_).ok);
    QCOMPARE(set.data().value(id).toText(), value);
}

// A value whose field no page of the set shows (a field renamed in the page
// data) would stay in the file out of sight.
void TestExample::everyValueOnAPageOfItsTree()
{
    DocumentSet set;
    QVERIFY(InitializeDocuments(set, path_).ok);
    QSet<QString> shown;
    for (const CatalogueNode& node : BuildDocumentTree(set.options())) {
        if (const PageLayout* page = PageLayouts::instance().find(pageNameForKey(node.key))) {
            for (const ControlLayout& c : page->controls)
                shown.insert(c.name);
        }
    }
    QVERIFY(set.data().size() > 100);
    for (const auto& e : set.data().entries())
        QVERIFY2(shown.contains(e.id), qPrintable(e.id));
}

void TestExample::writtenAsTheWriterWrites()
{
    DocumentSet set;
    QVERIFY(InitializeDocuments(set, path_).ok);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString copy = dir.filePath(QStringLiteral("house.Q3W"));
    QVERIFY(SerializeDocuments(set, copy).ok);
    QFile original(path_);
    QFile written(copy);
    QVERIFY(original.open(QIODevice::ReadOnly) && written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), original.readAll());
}

QTEST_MAIN(TestExample)
#include "tst_example.moc"
