#include "fields/FieldNames.h"

#include <QTest>

using namespace q3;

class TestFieldNames : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void relativeFieldName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("expected");
        QTest::newRow("next") << "S002006051" << 1 << "S002006052";
        QTest::newRow("previous") << "S002006052" << -1 << "S002006051";
        QTest::newRow("same") << "S002006052" << 0 << "S002006052";
        QTest::newRow("padded") << "S000001" << 6 << "S000007";
        QTest::newRow("negative") << "S002006001" << -2 << "S002006-001";
        QTest::newRow("four digits") << "S002006998" << 5 << "S0020061003";
        QTest::newRow("three digits only") << "123" << 1 << "124";
        QTest::newRow("edition letter") << "SO002007001001" << 4 << "SO002007001005";
    }
    void relativeFieldName()
    {
        QFETCH(QString, name);
        QFETCH(int, offset);
        QFETCH(QString, expected);
        bool ok = false;
        QCOMPARE(RelativeFieldName(name, offset, &ok), expected);
        QVERIFY(ok);
    }

    void relativeFieldNameFails_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("too short") << "S1";
        QTest::newRow("empty") << "";
        QTest::newRow("no digits") << "cmdS00200600A";
        QTest::newRow("full-width digits") << "S002006０５１";
    }
    void relativeFieldNameFails()
    {
        QFETCH(QString, name);
        bool ok = true;
        QCOMPARE(RelativeFieldName(name, 1, &ok), QString());
        QVERIFY(!ok);
    }

    void indexOfText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<int>("expected");
        QTest::newRow("empty list") << "a" << QStringList() << -1;
        QTest::newRow("first") << "新築" << QStringList({"新築", "増築"}) << 0;
        QTest::newRow("lower of two") << "b" << QStringList({"a", "b", "b"}) << 1;
        QTest::newRow("case-sensitive") << "abc" << QStringList({"ABC"}) << -1;
    }
    void indexOfText()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, list);
        QFETCH(int, expected);
        QCOMPARE(IndexOfText(text, list), expected);
    }

    void upperExtension_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::newRow("windows path") << "C:\\Data\\plan.q3w"
                                      << "Q3W";
        QTest::newRow("period in a folder") << "C:\\Data.old\\plan"
                                            << "";
        QTest::newRow("period in a unix folder") << "/home/u/data.old/plan"
                                                 << "";
        QTest::newRow("last period") << "plan.tar.csv"
                                     << "CSV";
        QTest::newRow("ends in a period") << "plan."
                                          << "";
        QTest::newRow("earlier version") << "/w/old.Qdw"
                                         << "QDW";
        QTest::newRow("none") << ""
                              << "";
    }
    void upperExtension()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(GetUpperExtension(path), expected);
    }
};

QTEST_GUILESS_MAIN(TestFieldNames)
#include "tst_fieldnames.moc"
