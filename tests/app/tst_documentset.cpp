#include "app/DocumentSet.h"
#include "app/StoredValues.h"

#include <QSignalSpy>
#include <QTest>

#include <type_traits>

using namespace q3;

Q_DECLARE_METATYPE(q3::FieldValue)

namespace {

FieldValue text(const char* t)
{
    return FieldValue::text(QString::fromUtf8(t));
}

} // namespace

class TestDocumentSet : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void equality_data()
    {
        QTest::addColumn<FieldValue>("a");
        QTest::addColumn<FieldValue>("b");
        QTest::addColumn<bool>("equal");
        QTest::newRow("same text") << text("abc") << text("abc") << true;
        QTest::newRow("case differs") << text("abc") << text("ABC") << false;
        QTest::newRow("width differs") << text("1") << text("１") << false;
        QTest::newRow("number 1, text 1") << FieldValue::number(1) << text("1") << false;
        QTest::newRow("number 0, text 0") << FieldValue::number(0) << text("0") << false;
        QTest::newRow("numbers") << FieldValue::number(1) << FieldValue::number(1) << true;
        QTest::newRow("numbers differ") << FieldValue::number(0) << FieldValue::number(1) << false;
        QTest::newRow("True and -1") << FieldValue::boolean(true) << FieldValue::number(-1) << true;
        QTest::newRow("True and 1") << FieldValue::boolean(true) << FieldValue::number(1) << false;
        QTest::newRow("Boolean, text") << FieldValue::boolean(true) << text("True") << false;
        QTest::newRow("empty, empty text") << FieldValue() << text("") << true;
        QTest::newRow("empty, 0") << FieldValue() << FieldValue::number(0) << true;
        QTest::newRow("empty, text 0") << FieldValue() << text("0") << false;
        QTest::newRow("empty, 1") << FieldValue() << FieldValue::number(1) << false;
    }
    void equality()
    {
        QFETCH(FieldValue, a);
        QFETCH(FieldValue, b);
        QFETCH(bool, equal);
        QCOMPARE(a == b, equal);
        QCOMPARE(b == a, equal);
    }

    void toText_data()
    {
        QTest::addColumn<FieldValue>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << FieldValue() << QString();
        QTest::newRow("text") << text(" a ") << QStringLiteral(" a ");
        QTest::newRow("number") << FieldValue::number(1) << QStringLiteral("1");
        QTest::newRow("negative") << FieldValue::number(-12) << QStringLiteral("-12");
        QTest::newRow("True") << FieldValue::boolean(true) << QStringLiteral("True");
        QTest::newRow("False") << FieldValue::boolean(false) << QStringLiteral("False");
    }
    void toText()
    {
        QFETCH(FieldValue, value);
        QFETCH(QString, expected);
        QCOMPARE(value.toText(), expected);
    }

    void storeKeepsInsertionOrderAndCase()
    {
        FieldValueStore s;
        QVERIFY(s.set(QStringLiteral("S000005"), text("a")));
        QVERIFY(s.set(QStringLiteral("S000003"), text("b")));
        QVERIFY(s.set(QStringLiteral("s000005"), text("c")));
        QVERIFY(s.set(QStringLiteral("S000005"), text("d"))); // keeps its place
        QVERIFY(!s.set(QStringLiteral("S000003"), text("b")));
        QVERIFY(!s.add(QStringLiteral("S000003"), text("x")));
        QStringList ids;
        for (const auto& e : s.entries())
            ids << e.id + QLatin1Char('=') + e.value.toText();
        QCOMPARE(ids, QStringList({"S000005=d", "S000003=b", "s000005=c"}));
    }

    // The id index grows with the store and survives copies and clearing.
    void storeFindsEveryIdAsItGrows()
    {
        FieldValueStore s;
        for (int i = 0; i < 5000; ++i)
            QVERIFY(s.add(QStringLiteral("S%1").arg(i), text(qPrintable(QString::number(i)))));
        const FieldValueStore copy = s;
        QVERIFY(s.set(QStringLiteral("S17"), text("changed")));
        for (int i = 0; i < 5000; i += 7) {
            const QString id = QStringLiteral("S%1").arg(i);
            QVERIFY(s.contains(id));
            QVERIFY(!s.add(id, text("again")));
            QCOMPARE(copy.value(id).toText(), QString::number(i));
        }
        QCOMPARE(s.value(QStringLiteral("S17")).toText(), QStringLiteral("changed"));
        QVERIFY(!s.contains(QStringLiteral("S5000")));
        QVERIFY(s.value(QStringLiteral("s1")).isEmpty());
        QCOMPARE(s.size(), 5000);
        s.clear();
        QVERIFY(!s.contains(QStringLiteral("S1")));
        QVERIFY(s.add(QStringLiteral("S1"), text("new")));
        QCOMPARE(s.entries().size(), size_t(1));
        QVERIFY(FieldValueStore().value(QStringLiteral("S1")).isEmpty());
    }

    void unchangedValueKeepsSetClean()
    {
        DocumentSet set;
        test::storeAsRead(set, {{QStringLiteral("S000005"), text("abc")}});
        QSignalSpy roots(&set, &DocumentSet::rootTextChanged);
        set.writeField(QStringLiteral("S000005"), text("abc"));
        QVERIFY(!set.Dirty());
        QCOMPARE(set.rootText(), QStringLiteral("(無題)"));
        QCOMPARE(roots.count(), 0);
        set.writeField(QStringLiteral("S000005"), text("ABC"));
        QVERIFY(set.Dirty());
        QCOMPARE(set.rootText(), QStringLiteral("(無題)*"));
        QCOMPARE(roots.count(), 1);
        set.writeField(QStringLiteral("S000005"), text("x"));
        QCOMPARE(roots.count(), 1); // the root text is set only when it changes
    }

    void checkBoxNumberReplacesTextRead()
    {
        DocumentSet set;
        test::storeAsRead(set, {{QStringLiteral("S002006011"), text("1")}});
        set.writeField(QStringLiteral("S002006011"), FieldValue::number(1));
        QVERIFY(set.Dirty());
        QCOMPARE(set.data().value(QStringLiteral("S002006011")).kind(), FieldValue::Kind::Number);
        QCOMPARE(set.readField(QStringLiteral("S002006011")), QStringLiteral("1"));
    }

    void rootTextFollowsTitle()
    {
        DocumentSet set;
        QCOMPARE(set.rootText(), QStringLiteral("(無題)"));
        set.writeField(QStringLiteral("S000003"), text("新築工事"));
        QCOMPARE(set.rootText(), QStringLiteral("新築工事*"));
        set.setDirty(false);
        QCOMPARE(set.rootText(), QStringLiteral("新築工事"));
        set.writeField(QStringLiteral("S000003"), text(""));
        QCOMPARE(set.rootText(), QStringLiteral("(無題)*"));
    }

    // The store is handed out for reading only: it changes through the set's calls.
    void storeIsReadOnlyOutside()
    {
        DocumentSet set;
        static_assert(std::is_const_v<std::remove_reference_t<decltype(set.data())>>);
    }

    // The values a new set starts with are added without marking it changed;
    // a value the set holds stays.
    void defaultsAreSeededWithoutAChange()
    {
        DocumentSet set;
        set.writeField(QStringLiteral("S000032"), text("決定"));
        set.setDirty(false);
        set.seedDefaultFieldValues();
        QVERIFY(!set.Dirty());
        QCOMPARE(set.rootText(), QStringLiteral("(無題)"));
        QCOMPARE(set.readField(QStringLiteral("S000032")), QStringLiteral("決定"));
        QVERIFY(set.data().size() > 1);
    }

    void unknownIdReadsEmpty()
    {
        DocumentSet set;
        QCOMPARE(set.readField(QStringLiteral("S999999")), QString());
        QVERIFY(!set.writeField(QString(), text("x")));
        QVERIFY(set.data().isEmpty());
        QVERIFY(!set.Dirty());
    }

    void entryIsNormalized_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("CR LF") << QStringLiteral("a\r\nb") << QStringLiteral("a b");
        QTest::newRow("lone LF, lone CR") << QStringLiteral("a\nb\rc") << QStringLiteral("a b c");
        QTest::newRow("wave dash") << QStringLiteral("1〜2") << QStringLiteral("1～2");
        QTest::newRow("minus sign") << QStringLiteral("−5") << QStringLiteral("－5");
        QTest::newRow("kept") << QStringLiteral("①㎡ｱｲ\"") << QStringLiteral("①㎡ｱｲ\"");
    }
    void entryIsNormalized()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        DocumentSet set;
        QVERIFY(set.writeField(QStringLiteral("S000005"), FieldValue::text(typed)));
        QCOMPARE(set.readField(QStringLiteral("S000005")), stored);
    }

    void unencodableTextIsRefused()
    {
        DocumentSet set;
        test::storeAsRead(set, {{QStringLiteral("S000005"), text("old")}});
        QVERIFY(!set.writeField(QStringLiteral("S000005"), FieldValue::text(QStringLiteral("a😀"))));
        QVERIFY(!set.writeField(QStringLiteral("S000006"), FieldValue::text(QStringLiteral("é"))));
        QCOMPARE(set.readField(QStringLiteral("S000005")), QStringLiteral("old"));
        QVERIFY(!set.data().contains(QStringLiteral("S000006")));
        QVERIFY(!set.Dirty());
    }

    void caption_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("caption");
        QTest::newRow("no file") << QString() << QStringLiteral("QUENDRA V3");
        QTest::newRow("file") << QStringLiteral("C:\\W\\a.Q3W") << QStringLiteral("QUENDRA V3 [C:\\W\\a.Q3W] ");
    }
    void caption()
    {
        QFETCH(QString, path);
        QFETCH(QString, caption);
        DocumentSet set;
        set.setFilePath(path);
        QCOMPARE(set.caption(), caption);
    }
};

QTEST_GUILESS_MAIN(TestDocumentSet)
#include "tst_documentset.moc"
