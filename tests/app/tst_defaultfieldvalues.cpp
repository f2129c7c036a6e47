#include "app/DefaultFieldValues.h"
#include "app/FieldValueStore.h"

#include <QTest>

using namespace q3;

class TestDefaultFieldValues : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void seedsSeventeenInOrder()
    {
        FieldValueStore data;
        SeedDefaultFieldValues(data);
        QCOMPARE(data.size(), 17);
        const auto& e = data.entries();
        QCOMPARE(e[0].id, QStringLiteral("S000032"));
        QCOMPARE(e[0].value.toText(), QStringLiteral("未定"));
        QCOMPARE(e[1].id, QStringLiteral("S002007001028"));
        QCOMPARE(e[8].id, QStringLiteral("S002019001028"));
        QCOMPARE(e[9].id, QStringLiteral("SO002007001007"));
        QCOMPARE(e[16].id, QStringLiteral("SO002019001007"));
        for (int i = 1; i < 17; ++i)
            QCOMPARE(e[static_cast<size_t>(i)].value.toText(), QStringLiteral("給排水・衛生設備、電気設備、換気設備"));
        QVERIFY(e[0].value.kind() == FieldValue::Kind::Text);
    }

    void keepsValuesAlreadyHeld()
    {
        FieldValueStore data;
        data.set(QStringLiteral("S000032"), FieldValue::text(QStringLiteral("確定")));
        SeedDefaultFieldValues(data);
        QCOMPARE(data.size(), 17);
        QCOMPARE(data.value(QStringLiteral("S000032")).toText(), QStringLiteral("確定"));
    }
};

QTEST_GUILESS_MAIN(TestDefaultFieldValues)
#include "tst_defaultfieldvalues.moc"
