/*
 * Turns texts into enciphered upper-case hexadecimal and back, and supplies a pass phrase read
 * from the settings file. Text and phrase both become UTF-16 bytes before they reach the cipher,
 * so Encrypt and Decrypt must change together or stored values no longer decipher. Each call
 * builds its own AES object, and the caller passes the phrase in.
 */
#include "core/modAES.h"

#include "core/AES.h"
#include "core/mdINIBas.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"

namespace modAES {
namespace {

// UTF-16 code units, low byte first.
QByteArray Utf16Bytes(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // U+0E01 becomes the bytes 01 0E.
        bytes.append(char(u & 0xFF));
        bytes.append(char(u >> 8));
    }
    return bytes;
}

// The reverse; an odd last byte is no whole code unit and is dropped.
QString FromUtf16Bytes(const QByteArray& bytes)
{
    QString text;
    text.reserve(bytes.size() / 2);
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        text.append(QChar(char16_t(quint8(bytes.at(i)) | (quint8(bytes.at(i + 1)) << 8))));
    return text;
}

int HexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    // Lets Decrypt tell a bad character from the digit 0.
    return -1;
}

}  // namespace

QString Encrypt(const QString& text, const QString& passPhrase)
{
    if (text.isEmpty() || passPhrase.isEmpty())
        return QString();
    AES cipher;
    const QByteArray bytes = cipher.EncryptData(Utf16Bytes(text), Utf16Bytes(passPhrase));
    return QString::fromLatin1(bytes.toHex()).toUpper();
}

QString Decrypt(const QString& hex, const QString& passPhrase)
{
    // The even length keeps hex.at(i + 1) below in range.
    if (hex.isEmpty() || passPhrase.isEmpty() || hex.size() % 2 != 0)
        return QString();
    QByteArray bytes;
    bytes.reserve(hex.size() / 2);
    for (qsizetype i = 0; i < hex.size(); i += 2) {
        const int high = HexDigit(hex.at(i));
        const int low = HexDigit(hex.at(i + 1));
        if (high < 0 || low < 0)
            return QString();
        // "4F" gives 4 * 16 + 15 = 79.
        bytes.append(char(high * 16 + low));
    }

    AES cipher;
    const QString text = FromUtf16Bytes(cipher.DecryptData(bytes, Utf16Bytes(passPhrase)));
    // Encrypt never enciphers an empty text, so an empty result here means deciphering failed.
    if (text.isEmpty()) {
        platform::MsgBox(QStringLiteral("Invalid password"), platform::mb::OKOnly, QStringLiteral("Error"));
        return QString();
    }
    return text;
}

QString CredentialPassPhrase()
{
    const QString defaultPhrase = QStringLiteral("VAD");
    const QString phrase =
        mdINIBas::GetPrivateProfileString(QStringLiteral("DATABASE"), QStringLiteral("CIPHERKEY"), defaultPhrase,
                                          platform::ProgramFolder() + QStringLiteral("/mirkav.ini"));
    // A key present with no value yields an empty string, not the default, and Encrypt and Decrypt
    // return nothing for an empty phrase.
    return phrase.isEmpty() ? defaultPhrase : phrase;
}

}  // namespace modAES
