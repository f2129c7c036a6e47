#include "printing/PrintValues.h"
#include "printing/RecordingPrintSheet.h"

#include <QTest>

using namespace q3;

class TestPrintValues : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstAddWins();
    void absentIsNotEmpty();
    void bookIds_data();
    void bookIds();
    void recordingDriver();
};

void TestPrintValues::firstAddWins()
{
    PrintValues v;
    QVERIFY(v.add(QStringLiteral("S002001005"), QStringLiteral("山田")));
    QVERIFY(v.add(QStringLiteral("S002001006"), QString()));
    QVERIFY(!v.add(QStringLiteral("S002001005"), QStringLiteral("鈴木")));
    QCOMPARE(v.text(QStringLiteral("S002001005")), QStringLiteral("山田"));
    QCOMPARE(v.entries().front().key, QStringLiteral("S002001005"));
    v.set(QStringLiteral("S002001005"), QStringLiteral("佐藤"));
    QCOMPARE(v.entries().front().value, std::optional<QString>(QStringLiteral("佐藤")));
    QCOMPARE(v.size(), 2);
}

void TestPrintValues::absentIsNotEmpty()
{
    PrintValues v;
    v.add(QStringLiteral("S001039"), QString());
    v.set(QStringLiteral("S001044"), std::nullopt);
    QVERIFY(v.value(QStringLiteral("S001039")).has_value());
    QVERIFY(!v.value(QStringLiteral("S001044")).has_value());
    QVERIFY(v.contains(QStringLiteral("S001044")));
    QCOMPARE(v.text(QStringLiteral("S001044")), QString());
    QCOMPARE(v.text(QStringLiteral("S009999")), QString());
}

void TestPrintValues::bookIds_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("pref");
    QTest::addColumn<QString>("book");
    QTest::newRow("tokyo") << "Sub002" << "Tokyo" << "SUB002T";
    QTest::newRow("japan") << "Sub002" << "Japan" << "SUB002J";
    QTest::newRow("other document") << "Sub001" << "Osaka" << "SUB001";
    QTest::newRow("case differs") << "sub002" << "Kobe" << "SUB002";
    QTest::newRow("plan style") << "Pln002" << "Japan" << "PLN002";
}

void TestPrintValues::bookIds()
{
    QFETCH(QString, id);
    QFETCH(QString, pref);
    QFETCH(QString, book);
    QCOMPARE(PrintBookId(id, pref), book);
}

void TestPrintValues::recordingDriver()
{
    RecordingPrintSheet job;
    job.setBooks({QStringLiteral("SUB002T")});
    QObject owner;
    job.Initialize(&owner);
    QVERIFY(job.StartExcel(QStringLiteral("Sub002"), QStringLiteral("Tokyo")));
    PrintValues v;
    v.add(QStringLiteral("S002001005"), QStringLiteral("x"));
    job.PrintExcel(QStringLiteral("KS012_01_01"), QStringLiteral("Tokyo"), v);
    QCOMPARE(job.drawnSheet(), QStringLiteral("KS012_01_01"));
    job.Preview(1, 2, 3, 4);
    job.Terminate();
    job.Terminate();
    QCOMPARE(job.owner(), &owner);
    QCOMPARE(job.printed(), QStringList{QStringLiteral("KS012_01_01")});
    QCOMPARE(job.calls().at(2).values, v);
    QCOMPARE(job.log().at(1), QStringLiteral("StartExcel\tSub002\tTokyo\tSUB002T"));
    QCOMPARE(job.log().at(3), QStringLiteral("Preview\t1\t2\t3\t4"));
    RecordingPrintSheet closed;
    closed.setBooks({});
    QVERIFY(!closed.StartExcel(QStringLiteral("Sub001"), QStringLiteral("Japan")));
}

QTEST_GUILESS_MAIN(TestPrintValues)
#include "tst_printvalues.moc"
