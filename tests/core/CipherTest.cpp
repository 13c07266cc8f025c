/*
 * Checks the bare block cipher and the text encryption built on top of it. The cipher runs against
 * fixed vectors, while the stored form is judged by its hex length, its framing and its round
 * trips. A local helper deciphers stored hex with the bare cipher, so the frame is verified
 * without going through modAES::Decrypt. The prompter inherited from the test environment records
 * messages, which lets the tests tell silent rejections from reported ones.
 */
#include "core/AES.h"
#include "core/modAES.h"
#include "support/TestEnv.h"

#include <QRegularExpression>
#include <QtEndian>

namespace {

using testing_support::Prompt;

QByteArray Hex(const char* text) { return QByteArray::fromHex(text); }

// Writes each UTF-16 unit low byte first, without a byte order mark: 's' becomes 73 00.
QByteArray Utf16(const QString& text)
{
    QByteArray b;
    for (const QChar c : text) {
        b.append(char(c.unicode() & 0xFF));
        b.append(char(c.unicode() >> 8));
    }
    return b;
}

class CipherTest : public testing_support::TestEnv {
protected:
    // Deciphers a stored form block by block with the bare block cipher.
    static QByteArray Unframe(const QString& hex, const QString& passPhrase)
    {
        // Two bytes per character make 16 characters fill the key. Cutting to 32 first keeps the
        // padding count below from going negative; "VAD" gives 6 bytes and 26 zeros.
        QByteArray key = Utf16(passPhrase).left(32);
        key.append(QByteArray(32 - key.size(), '\0'));
        AES aes;
        // Rijndael's key expansion already needs the S-box, so the tables come before the key, and
        // the key before any data.
        aes.gentables();
        aes.gkey(8, 8, key);
        QByteArray data = QByteArray::fromHex(hex.toLatin1());
        QByteArray plain;
        // Expects whole blocks, as mid() would return a shorter last piece. Decrypt works in
        // place, on a copy of the slice.
        for (qsizetype i = 0; i < data.size(); i += 32) {
            QByteArray block = data.mid(i, 32);
            aes.Decrypt(block);
            plain += block;
        }
        return plain;
    }
};

// Published known-answer values: Rijndael with 256-bit block at 128- and 256-bit keys, and the
// 128-bit block with a 256-bit key (the AES-256 example vector).
TEST_F(CipherTest, BlockCipherMatchesPublishedVectors)
{
    struct Case {
        // Block and key length in 32-bit words: {8, 4} pairs a 32-byte block with a 16-byte key.
        int nb, nk;
        const char* key;
        const char* plain;
        const char* cipher;
    } cases[] = {
        {8, 8, "2b7e151628aed2a6abf7158809cf4f3c762e7160f38b4da56a784d9045190cfe",
         "3243f6a8885a308d313198a2e03707344a4093822299f31d0082efa98ec4e6c8",
         "a49406115dfb30a40418aafa4869b7c6a886ff31602a7dd19c889dc64f7e4e7a"},
        {8, 4, "2b7e151628aed2a6abf7158809cf4f3c", "3243f6a8885a308d313198a2e03707344a4093822299f31d0082efa98ec4e6c8",
         "7d15479076b69a46ffb3b3beae97ad8313f622f67fedb487de9f06b9ed9c8f19"},
        {4, 8, "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f", "00112233445566778899aabbccddeeff",
         "8ea2b7ca516745bfeafc49904b496089"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cipher);
        // A new object per case keeps the key and block size of one case out of the next.
        AES aes;
        aes.gentables();
        aes.gkey(c.nb, c.nk, Hex(c.key));
        QByteArray block = Hex(c.plain);
        aes.Encrypt(block);
        // toHex() writes lower case, so the vectors must be in lower case too.
        EXPECT_EQ(block.toHex(), QByteArray(c.cipher));
        // The block now holds the cipher text, so this must lead back to the plain text under the
        // same key.
        aes.Decrypt(block);
        EXPECT_EQ(block.toHex(), QByteArray(c.plain));
    }
    EXPECT_TRUE(prompter->prompts.isEmpty());
}

TEST_F(CipherTest, StoredFormIsFramedLengthAndTextInBlocksOf32Bytes)
{
    // "sa" under "VAD": length 4, then the UTF-16 bytes, zero padding, one block.
    const QString stored = modAES::Encrypt(QStringLiteral("sa"), QStringLiteral("VAD"));
    ASSERT_EQ(stored.size(), 64);
    EXPECT_EQ(stored, stored.toUpper());
    // Length 4 in little-endian order, then 73 00 for 's' and 61 for 'a'. The high byte of 'a' is
    // the first of the 25 zeros added next.
    QByteArray expected = Hex("04000000730061");
    expected.append(QByteArray(32 - expected.size(), '\0'));
    EXPECT_EQ(Unframe(stored, QStringLiteral("VAD")), expected);
    // Each block is enciphered alone: texts whose second blocks are equal give equal second cipher
    // blocks though their first blocks differ.
    const QString tail = QStringLiteral("0123456789ABCDEF");
    // The 4 length bytes and 14 characters fill block one exactly (4 + 28 = 32), so the
    // 16-character tail is block two. Both texts have 30 characters, hence equal lengths in the
    // frame.
    const QString a = modAES::Encrypt(QString(14, QLatin1Char('a')) + tail, QStringLiteral("VAD"));
    const QString b = modAES::Encrypt(QString(14, QLatin1Char('b')) + tail, QStringLiteral("VAD"));
    ASSERT_EQ(a.size(), 128);
    EXPECT_NE(a.left(64), b.left(64));
    EXPECT_EQ(a.mid(64), b.mid(64));
}

TEST_F(CipherTest, RoundTripsAndLengthsOfTheStoredForm)
{
    struct Case {
        QString text;
        // Two digits per byte of 4 + 2 * characters, rounded up to 32. 14 characters need 32 bytes
        // and 64 digits; 15 need 34 bytes, so two blocks and 128 digits.
        int hexDigits;
    } cases[] = {
        {QStringLiteral("a"), 64},
        {QString(14, QLatin1Char('x')), 64},
        {QString(15, QLatin1Char('x')), 128},
        {QString(30, QLatin1Char('x')), 128},
        {QString(31, QLatin1Char('x')), 192},
        {QStringLiteral("sa"), 64},
        {QStringLiteral("ผู้ใช้ระบบ"), 64},
        {QStringLiteral("รหัสผ่าน=กขค 123 ภาษาไทย"), 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const QString stored = modAES::Encrypt(c.text, QStringLiteral("VAD"));
        EXPECT_EQ(stored.size(), c.hexDigits);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]+$")).match(stored).hasMatch());
        EXPECT_EQ(modAES::Decrypt(stored, QStringLiteral("VAD")), c.text);
        EXPECT_EQ(modAES::Decrypt(stored.toLower(), QStringLiteral("VAD")), c.text);
        // The first four framed bytes hold twice the number of characters.
        const QByteArray framed = Unframe(stored, QStringLiteral("VAD"));
        EXPECT_EQ(qFromLittleEndian<qint32>(framed.constData()), 2 * c.text.size());
    }
    EXPECT_TRUE(prompter->prompts.isEmpty());
}

TEST_F(CipherTest, EmptyAndMalformedInputGiveEmptyTextWithoutMessage)
{
    const QString stored = modAES::Encrypt(QStringLiteral("sa"), QStringLiteral("VAD"));
    EXPECT_EQ(modAES::Encrypt(QString(), QStringLiteral("VAD")), QString());
    EXPECT_EQ(modAES::Encrypt(QStringLiteral("sa"), QString()), QString());
    EXPECT_EQ(modAES::Decrypt(QString(), QStringLiteral("VAD")), QString());
    EXPECT_EQ(modAES::Decrypt(stored, QString()), QString());
    EXPECT_EQ(modAES::Decrypt(stored.left(63), QStringLiteral("VAD")), QString());                      // odd length
    // The replaced digit keeps the length at 64, so only the character itself is at fault.
    EXPECT_EQ(modAES::Decrypt(QStringLiteral("G") + stored.mid(1), QStringLiteral("VAD")), QString());  // no hex pair
    EXPECT_TRUE(prompter->prompts.isEmpty());
}

TEST_F(CipherTest, NoWholeBlockOrWrongStoredLengthSaysInvalidPassword)
{
    const QString stored = modAES::Encrypt(QStringLiteral("sa"), QStringLiteral("VAD"));
    // These are valid hex of even length, so they get past the silent checks and fail later, with
    // a message.
    const QString cases[] = {
        stored.left(62),                                               // 31 bytes, no whole block
        stored + stored.left(62),                                      // 63 bytes
        modAES::Encrypt(QStringLiteral("sa"), QStringLiteral("XYZ")),  // another key: length out of range
    };
    for (const QString& hex : cases) {
        SCOPED_TRACE(hex.toStdString());
        // Without this the count below would include messages of earlier cases.
        prompter->clear();
        EXPECT_EQ(modAES::Decrypt(hex, QStringLiteral("VAD")), QString());
        ASSERT_EQ(prompter->prompts.size(), 1);
        const Prompt& p = prompter->prompts.first();
        EXPECT_EQ(p.text, QStringLiteral("Invalid password"));
        EXPECT_EQ(p.title, QStringLiteral("Error"));
        EXPECT_EQ(p.style, platform::mb::OKOnly);
    }
}

TEST_F(CipherTest, OnlyTheFirst16CharactersOfThePassPhraseCount)
{
    const QString phrase16 = QStringLiteral("0123456789ABCDEF");
    const QString stored = modAES::Encrypt(QStringLiteral("secret"), phrase16 + QStringLiteral("tail"));
    EXPECT_EQ(stored, modAES::Encrypt(QStringLiteral("secret"), phrase16));
    EXPECT_EQ(modAES::Decrypt(stored, phrase16), QStringLiteral("secret"));
    // With 15 characters the last two key bytes are zero instead of 46 00 for 'F'.
    EXPECT_NE(stored, modAES::Encrypt(QStringLiteral("secret"), phrase16.left(15)));
}

TEST_F(CipherTest, PassPhraseComesFromTheSettingsFileWithVadAsDefault)
{
    EXPECT_EQ(modAES::CredentialPassPhrase(), QStringLiteral("VAD"));  // no file
    writeFile(QStringLiteral("mirkav.ini"), "[DATABASE]\r\nFORMAT=SQLITE\r\n");
    EXPECT_EQ(modAES::CredentialPassPhrase(), QStringLiteral("VAD"));  // no key
    writeFile(QStringLiteral("mirkav.ini"), "[DATABASE]\r\nCIPHERKEY=\r\n");
    EXPECT_EQ(modAES::CredentialPassPhrase(), QStringLiteral("VAD"));  // empty value
    // Section and key are found regardless of case, and the space inside the value is kept.
    writeFile(QStringLiteral("mirkav.ini"), "[database]\r\ncipherkey=Other Key\r\n");
    EXPECT_EQ(modAES::CredentialPassPhrase(), QStringLiteral("Other Key"));
}

}  // namespace
