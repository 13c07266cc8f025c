// The code page 874 conversion: text read from bytes is what the ICU decoder makes of them,
// byte for byte, for every byte and for a long mixed run.
#include "platform/Codec874.h"

#include <QRandomGenerator>
#include <QStringDecoder>
#include <gtest/gtest.h>

namespace {

QString icu(const QByteArray& bytes)
{
    QStringDecoder dec("windows-874");
    if (!dec.isValid())
        dec = QStringDecoder("TIS-620");
    return dec.decode(bytes);
}

TEST(Codec874, EveryByteReadsAsTheDecoderReadsIt)
{
    for (int b = 0; b < 256; ++b) {
        const QByteArray one(1, char(b));
        EXPECT_EQ(platform::FromAnsi(one), icu(one)) << "byte " << b;
    }
}

TEST(Codec874, RunsOfBytesReadAsTheDecoderReadsThem)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    QRandomGenerator gen(874);
    QByteArray mixed;
    for (int i = 0; i < 20000; ++i)
        mixed += char(gen.bounded(256));
    const QByteArray thai = platform::ToAnsi(QString::fromUtf8("กิโลกรัม ชิ้น\r\nKGM 0101255631122599"));
    for (const QByteArray& bytes : {QByteArray(), all, mixed, thai}) {
        const QString text = platform::FromAnsi(bytes);
        EXPECT_EQ(text.size(), icu(bytes).size());
        EXPECT_EQ(text, icu(bytes));
    }
    EXPECT_EQ(platform::FromAnsi(thai), QString::fromUtf8("กิโลกรัม ชิ้น\r\nKGM 0101255631122599"));
}

}  // namespace
