#include "platform/Codec932.h"

#include <QTest>

#include <iconv.h>

namespace {

// The system converter, one call per text: false when it fails or is lossy.
bool systemConvert(const char* to, const char* from, const QByteArray& in, QByteArray* out)
{
    iconv_t cd = iconv_open(to, from);
    char buf[64];
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = static_cast<size_t>(in.size());
    char* dst = buf;
    size_t dstLeft = sizeof buf;
    const size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    iconv_close(cd);
    if (rc != 0)
        return false;
    *out = QByteArray(buf, static_cast<qsizetype>(dst - buf));
    return true;
}

} // namespace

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

    void everyCharacterAsTheSystemConverterWritesIt()
    {
        // A character is held exactly when the system converter writes it in a
        // form that reads back as itself, and it is written in that form.
        int held = 0;
        for (char32_t u = 0x80; u < 0x10000; ++u) {
            if (u >= 0xD800 && u < 0xE000)
                continue;
            const QString one(QChar(static_cast<char16_t>(u)));
            const QByteArray utf8 = one.toUtf8();
            QByteArray written;
            QByteArray back;
            const bool expected = systemConvert("CP932", "UTF-8", utf8, &written)
                && systemConvert("UTF-8", "CP932", written, &back) && back == utf8;
            QByteArray ours;
            const bool actual = Cp932::encode(one, &ours);
            QVERIFY2(actual == expected, qPrintable(QString::number(u, 16)));
            if (expected) {
                QCOMPARE(ours, written);
                ++held;
            }
        }
        QVERIFY(held > 9000);
    }

    void everyCodeReadsAsTheSystemConverterReadsIt()
    {
        // Every byte and every pair after a lead byte, alone and within a text:
        // read exactly when the system converter reads it, as the same character.
        int read = 0;
        for (int first = 0; first < 0x100; ++first) {
            for (int second = -1; second < 0x100; ++second) {
                QByteArray code(1, static_cast<char>(first));
                if (second >= 0)
                    code.append(static_cast<char>(second));
                const QByteArray within = "a" + code + "\x01";
                QByteArray utf8;
                const bool expected = systemConvert("UTF-8", "CP932", within, &utf8);
                QString text;
                const bool actual = Cp932::decode(within, &text);
                QVERIFY2(actual == expected, code.toHex().constData());
                if (expected) {
                    QCOMPARE(text, QString::fromUtf8(utf8));
                    ++read;
                }
                if (first < 0x80 && second >= 0)
                    break; // the pairs after a single byte are its and the next byte's codes
            }
        }
        QVERIFY(read > 9000);
    }

    void unencodableIsRefused()
    {
        QByteArray bytes;
        QString bad;
        QVERIFY(!Cp932::encode(QStringLiteral("a😀b"), &bytes, &bad));
        QCOMPARE(bad, QStringLiteral("😀"));
        // One-way mappings of the converter do not pass: they would not read back.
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
