#include "platform/Codec932.h"

#include <QTest>

using namespace q3;

class TestCodec932 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void roundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ascii") << QStringLiteral("abc=\"1\"") << QByteArray("abc=\"1\"");
        QTest::newRow("full-width minus") << QStringLiteral("－") << QByteArray("\x81\x7c");
        QTest::newRow("wave dash") << QStringLiteral("～") << QByteArray("\x81\x60");
        QTest::newRow("circled one") << QStringLiteral("①") << QByteArray("\x87\x40");
        QTest::newRow("square metre") << QStringLiteral("㎡") << QByteArray("\x87\x75");
        QTest::newRow("half-width kana") << QStringLiteral("ｱ") << QByteArray("\xb1");
        QTest::newRow("kanji") << QStringLiteral("建築") << QByteArray("\x8c\x9a\x92\x7a");
        QTest::newRow("empty") << QString() << QByteArray();
    }
    void roundTrip()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QByteArray encoded;
        QVERIFY(Cp932::encode(text, &encoded));
        QCOMPARE(encoded, bytes);
        QString decoded;
        QVERIFY(Cp932::decode(bytes, &decoded));
        QCOMPARE(decoded, text);
    }

    void invalidBytesFail_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("truncated lead byte") << QByteArray("ab\x82");
        QTest::newRow("bad trail byte") << QByteArray("\x82\x0a");
        QTest::newRow("undefined lead") << QByteArray("\xa0");
    }
    void invalidBytesFail()
    {
        QFETCH(QByteArray, bytes);
        QString text;
        QVERIFY(!Cp932::decode(bytes, &text));
    }

    // Rows of Microsoft's code page 932 table, written out by hand.
    void codesReadAsTheTableGives_data()
    {
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<int>("character"); // -1: the code does not read
        QTest::newRow("yen sign byte is backslash") << QByteArray("\x5c") << 0x5C;
        QTest::newRow("tilde byte") << QByteArray("\x7e") << 0x7E;
        QTest::newRow("half-width full stop") << QByteArray("\xa1") << 0xFF61;
        QTest::newRow("half-width a") << QByteArray("\xb1") << 0xFF71;
        QTest::newRow("half-width semi-voiced mark") << QByteArray("\xdf") << 0xFF9F;
        QTest::newRow("ideographic space") << QByteArray("\x81\x40") << 0x3000;
        QTest::newRow("full-width backslash") << QByteArray("\x81\x5f") << 0xFF3C;
        QTest::newRow("full-width tilde") << QByteArray("\x81\x60") << 0xFF5E;
        QTest::newRow("parallel") << QByteArray("\x81\x61") << 0x2225;
        QTest::newRow("full-width minus") << QByteArray("\x81\x7c") << 0xFF0D;
        QTest::newRow("full-width cent") << QByteArray("\x81\x91") << 0xFFE0;
        QTest::newRow("full-width pound") << QByteArray("\x81\x92") << 0xFFE1;
        QTest::newRow("full-width not") << QByteArray("\x81\xca") << 0xFFE2;
        QTest::newRow("hiragana a") << QByteArray("\x82\xa0") << 0x3042;
        QTest::newRow("first kanji") << QByteArray("\x88\x9f") << 0x4E9C;
        QTest::newRow("circled one, NEC row 13") << QByteArray("\x87\x40") << 0x2460;
        QTest::newRow("numero, NEC row 13") << QByteArray("\x87\x82") << 0x2116;
        QTest::newRow("NEC-selected IBM extension") << QByteArray("\xed\x40") << 0x7E8A;
        QTest::newRow("IBM extension") << QByteArray("\xfa\x40") << 0x2170;
        QTest::newRow("last IBM extension") << QByteArray("\xfc\x4b") << 0x9ED1;
        QTest::newRow("user-defined area") << QByteArray("\xf0\x40") << 0xE000;
        QTest::newRow("byte 0x80") << QByteArray("\x80") << -1;
        QTest::newRow("byte 0xa0") << QByteArray("\xa0") << -1;
        QTest::newRow("byte 0xfd") << QByteArray("\xfd") << -1;
        QTest::newRow("byte 0xff") << QByteArray("\xff") << -1;
        QTest::newRow("trail byte 0x7f") << QByteArray("\x81\x7f") << -1;
        QTest::newRow("unassigned row 0x85") << QByteArray("\x85\x40") << -1;
        QTest::newRow("unassigned lead 0xeb") << QByteArray("\xeb\x40") << -1;
        QTest::newRow("past the IBM extensions") << QByteArray("\xfc\x4c") << -1;
        QTest::newRow("lead byte at the end") << QByteArray("\x82") << -1;
    }
    void codesReadAsTheTableGives()
    {
        QFETCH(QByteArray, code);
        QFETCH(int, character);
        QString text;
        const bool read = Cp932::decode("a" + code, &text);
        QCOMPARE(read, character >= 0);
        if (read)
            QCOMPARE(text, QStringLiteral("a") + QChar(char16_t(character)));
        else
            QVERIFY(text.isEmpty());
    }

    // Characters that several codes read as are written as Microsoft's table
    // writes them: JIS rows first, then the NEC row 13, then the IBM
    // extensions, the NEC-selected IBM extensions last.
    void charactersOfSeveralCodesAreWrittenOneWay_data()
    {
        QTest::addColumn<int>("character");
        QTest::addColumn<QByteArray>("code");
        QTest::newRow("not sign: JIS row") << 0xFFE2 << QByteArray("\x81\xca");
        QTest::newRow("because: JIS row") << 0x2235 << QByteArray("\x81\xe6");
        QTest::newRow("approximately equal: JIS row") << 0x2252 << QByteArray("\x81\xe0");
        QTest::newRow("roman one: NEC row 13") << 0x2160 << QByteArray("\x87\x54");
        QTest::newRow("numero: NEC row 13") << 0x2116 << QByteArray("\x87\x82");
        QTest::newRow("small roman one: IBM extension") << 0x2170 << QByteArray("\xfa\x40");
        QTest::newRow("kanji of both extensions") << 0x7E8A << QByteArray("\xfa\x5c");
        QTest::newRow("last kanji of both extensions") << 0x9ED1 << QByteArray("\xfc\x4b");
    }
    void charactersOfSeveralCodesAreWrittenOneWay()
    {
        QFETCH(int, character);
        QFETCH(QByteArray, code);
        QByteArray bytes;
        QVERIFY(Cp932::encode(QString(QChar(char16_t(character))), &bytes));
        QCOMPARE(bytes.toHex(), code.toHex());
    }

    void everyCodeThatReadsIsWrittenBackAsACodeOfTheSameCharacter()
    {
        int read = 0;
        for (int lead = 0x80; lead < 0x100; ++lead) {
            for (int trail = -1; trail < 0x100; ++trail) {
                QByteArray code(1, char(lead));
                if (trail >= 0)
                    code.append(char(trail));
                QString text;
                if (!Cp932::decode(code, &text) || text.size() != 1)
                    continue;
                ++read;
                QByteArray written;
                QVERIFY2(Cp932::encode(text, &written), code.toHex().constData());
                QString back;
                QVERIFY(Cp932::decode(written, &back));
                QCOMPARE(back, text);
            }
        }
        // 63 half-width kana, 1,880 user-defined codes and the double-byte characters.
        QVERIFY(read > 9000);
    }

    void unencodableIsRefused()
    {
        QByteArray bytes;
        QString bad;
        QVERIFY(!Cp932::encode(QStringLiteral("a😀b"), &bytes, &bad));
        QCOMPARE(bad, QStringLiteral("😀"));
        // Characters no code reads as are refused, look-alikes included.
        QVERIFY(!Cp932::canHold(QStringLiteral("〜")));
        QVERIFY(!Cp932::canHold(QStringLiteral("é")));
        // The check names the character as the encoder does, a pair of halves whole.
        QVERIFY(!Cp932::canHold(QStringLiteral("東京a😀b"), &bad));
        QCOMPARE(bad, QStringLiteral("😀"));
        QVERIFY(Cp932::canHold(QStringLiteral("12.50 東京都～"), &bad));
    }

    void entryNormalisation_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("lookalikes") << QStringLiteral("〜−—‖¢£¬") << QStringLiteral("～－―∥￠￡￢");
        QTest::newRow("line breaks") << QStringLiteral("a\r\nb\rc\nd") << QStringLiteral("a b c d");
        QTest::newRow("plain") << QStringLiteral("東京都") << QStringLiteral("東京都");
        QTest::newRow("number") << QStringLiteral("12.50") << QStringLiteral("12.50");
        QTest::newRow("lookalike among ASCII") << QStringLiteral("1−2 a\nb") << QStringLiteral("1－2 a b");
    }
    void entryNormalisation()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QString result;
        QVERIFY(Cp932::normalizeEntry(in, &result));
        QCOMPARE(result, out);
    }

    void entryRefusesUnencodable()
    {
        QString result = QStringLiteral("unchanged");
        QString bad;
        QVERIFY(!Cp932::normalizeEntry(QStringLiteral("x\u20ACy"), &result, &bad));
        QCOMPARE(bad, QStringLiteral("\u20AC"));
        QCOMPARE(result, QStringLiteral("unchanged"));
    }
};

QTEST_GUILESS_MAIN(TestCodec932)
#include "tst_codec932.moc"
