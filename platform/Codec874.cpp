#include "platform/Codec874.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <array>

namespace platform {

namespace {

// Qt's ICU backend knows "windows-874"; TIS-620 is the same table without the few
// Windows additions, used when the ICU name is missing.
QStringDecoder ansiDecoder()
{
    QStringDecoder dec("windows-874");
    if (!dec.isValid())
        dec = QStringDecoder("TIS-620");
    return dec;
}

// The code page has one byte a character: each byte's character, read once from the decoder, so
// that a file of many lines is turned into text by looking its bytes up. Empty when a byte does
// not give exactly one UTF-16 unit, or when there is no decoder; the decoder then reads it all.
struct ByteTable {
    std::array<char16_t, 256> unit{};
    bool usable = false;
};

const ByteTable& byteTable()
{
    static const ByteTable table = [] {
        ByteTable t;
        if (!ansiDecoder().isValid())
            return t;
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            QStringDecoder one = ansiDecoder();
            const QString c = one.decode(QByteArrayView(&byte, 1));
            if (c.size() != 1)
                return t;
            t.unit[b] = c.at(0).unicode();
        }
        t.usable = true;
        return t;
    }();
    return table;
}

}  // namespace

QString FromAnsi(const QByteArray& bytes)
{
    const ByteTable& table = byteTable();
    if (table.usable) {
        // A copy of the table on the stack: the text written cannot overlap it, so the loop
        // keeps it at hand instead of reading it again after every character.
        const std::array<char16_t, 256> unit = table.unit;
        QString text(bytes.size(), Qt::Uninitialized);
        char16_t* out = reinterpret_cast<char16_t*>(text.data());
        const auto* in = reinterpret_cast<const unsigned char*>(bytes.constData());
        for (qsizetype i = 0, n = bytes.size(); i < n; ++i)
            out[i] = unit[in[i]];
        return text;
    }
    QStringDecoder dec = ansiDecoder();
    if (!dec.isValid())
        return QString::fromLatin1(bytes);
    return dec.decode(bytes);
}

QByteArray ToAnsi(const QString& text)
{
    QStringEncoder enc("windows-874");
    if (!enc.isValid())
        enc = QStringEncoder("TIS-620");
    if (!enc.isValid())
        return text.toLatin1();
    return enc.encode(text);
}

}  // namespace platform
