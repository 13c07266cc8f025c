// The XML line writer: lines, indentation, escapes and the UTF-8 of element values.
#include "paperless/ModXml.h"
#include "support/TestEnv.h"

#include <QBuffer>

namespace {

using testing_support::TestEnv;

// Checks the XML writer at two levels: the conversion of single values to escaped UTF-8, compared
// byte for byte, and whole lines written into memory. The writer is reached through static calls,
// so its output, depth and failure flag outlive a single call and are shared by the tests. The
// fixture therefore points the output at its own buffer before each test and detaches it
// afterwards. The tests of whole documents call StartXml first, which writes the declaration and
// puts the depth back to 0.
TEST(ConvThaiUTF8, EscapesDropsAndEncodes)
{
    struct Case {
        QVariant value;
        QByteArray bytes;
    };
    // The Thai rows sit on the edges of the encoding: U+0E3F ends in B8 BF, and the next code,
    // U+0E40, rolls over to B9 80. A no-break space comes out as a plain space, while CR, LF and
    // tab vanish without one. The emoji's literal is split before "b" because b is a hex digit and
    // would be read as part of the \x80 escape.
    const Case cases[] = {
        {QStringLiteral("AT&T"), "AT&amp;T"},
        {QStringLiteral("<5>"), "&lt;5&gt;"},
        {QStringLiteral("\"it's\""), "&quot;it&apos;s&quot;"},
        {QStringLiteral("line\r\nbreak\tand tab"), "linebreakand tab"},
        {QString(QChar(0xA0)) + QStringLiteral("x"), " x"},
        {QStringLiteral(u"ก"), "\xE0\xB8\x81"},
        {QStringLiteral(u"฿"), "\xE0\xB8\xBF"},
        {QStringLiteral(u"เ"), "\xE0\xB9\x80"},
        {QStringLiteral(u"๛"), "\xE0\xB9\x9B"},
        {QStringLiteral(u"A ไทย 1"), "A \xE0\xB9\x84\xE0\xB8\x97\xE0\xB8\xA2 1"},
        // The code page's 0x80-0x9F characters are written as the characters, in UTF-8.
        {QStringLiteral(u"€…‘’“”•–—"), QStringLiteral(u"€…‘’“”•–—").toUtf8()},
        // Two- and four-byte characters.
        {QStringLiteral(u"café"), "caf\xC3\xA9"},
        {QStringLiteral(u"a\U0001F600b"), "a\xF0\x9F\x98\x80"
                                          "b"},
        {QVariant(), ""},
        {QString(), ""},
        {12.5, "12.5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ModXml::ConvThaiUTF8(c.value), c.bytes) << c.value.toString().toStdString();
    EXPECT_EQ(ModXml::ConvThaiUTF8Char(U'&'), QByteArray("&amp;"));
    EXPECT_EQ(ModXml::ConvThaiUTF8Char(U'\x1F'), QByteArray());
    EXPECT_EQ(ModXml::ConvThaiUTF8Char(U'ก'), QByteArray("\xE0\xB8\x81"));
}

class ModXmlTest : public TestEnv {
protected:
    QBuffer buffer;
    void SetUp() override
    {
        TestEnv::SetUp();
        buffer.open(QIODevice::WriteOnly);
        ModXml::SetOutput(&buffer);
    }
    void TearDown() override
    {
        // The writer was given a pointer to a member of this fixture, which is destroyed after the
        // test.
        ModXml::SetOutput(nullptr);
        TestEnv::TearDown();
    }
};

TEST_F(ModXmlTest, FourLinesWithIndentation)
{
    ModXml::StartXml();
    ModXml::OpenTag(QStringLiteral("A"));
    ModXml::WriteTag(QStringLiteral("B"), QStringLiteral("x"));
    ModXml::CloseTag(QStringLiteral("A"));
    // A is written at depth 0, B at depth 1 with one tab, and the closing A steps back to 0 before
    // its line is indented.
    EXPECT_EQ(buffer.data(), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<A>\r\n\t<B>x</B>\r\n</A>\r\n"));
    EXPECT_EQ(ModXml::Depth(), 0);
    EXPECT_FALSE(ModXml::WriteFailed());
}

TEST_F(ModXmlTest, EmptyValueCloseBelowZeroAndReset)
{
    ModXml::StartXml();
    // The attribute travels inside the tag text and its quotes are written unescaped; the matching
    // CloseTag gets the bare name.
    ModXml::OpenTag(QStringLiteral("R a=\"1\""));
    ModXml::OpenTag(QStringLiteral("S"));
    ModXml::WriteTag(QStringLiteral("E"), QVariant());
    ModXml::CloseTag(QStringLiteral("S"));
    ModXml::CloseTag(QStringLiteral("R"));
    // One close too many still writes its line, but the depth stays at 0 instead of going
    // negative.
    ModXml::CloseTag(QStringLiteral("Z"));
    EXPECT_EQ(buffer.data(), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<R a=\"1\">\r\n\t<S>\r\n"
                                        "\t\t<E></E>\r\n\t</S>\r\n</R>\r\n</Z>\r\n"));
    EXPECT_EQ(ModXml::Depth(), 0);
    // Leaves a tag open so that the depth is not already 0 when StartXml has to reset it.
    ModXml::OpenTag(QStringLiteral("X"));
    ModXml::StartXml();
    EXPECT_EQ(ModXml::Depth(), 0);
}

TEST_F(ModXmlTest, ByteArrayOutputAndLatinTagsWriteTheSameLines)
{
    // The same lines with text tags through a device, and with Latin-1 tags through a device and
    // into a byte array (a tag beyond ASCII is encoded as UTF-8 either way).
    const QString value = QStringLiteral(u"a&b <ไทย>\t\"x\"") + QChar(0xA0) + QStringLiteral(u"€\U0001F600'z'");
    ModXml::StartXml();
    ModXml::OpenTag(QStringLiteral("Root"));
    ModXml::WriteTag(QStringLiteral("V"), value);
    ModXml::WriteTag(QStringLiteral("Plain"), QStringLiteral("12345.678"));
    ModXml::WriteTag(QStringLiteral("E"), QString());
    ModXml::WriteTag(QStringLiteral(u"\u00E9t\u00E9"), QStringLiteral("x"));
    ModXml::CloseTag(QStringLiteral("Root"));
    const auto latin = [&] {
        ModXml::StartXml();
        ModXml::OpenTag(QLatin1String("Root"));
        ModXml::WriteTag(QLatin1String("V"), value);
        ModXml::WriteTag(QLatin1String("Plain"), u"12345.678");
        ModXml::WriteTag(QLatin1String("E"), QStringView());
        ModXml::WriteTag(QLatin1String("\xE9t\xE9"), u"x");
        ModXml::CloseTag(QLatin1String("Root"));
    };
    // A second device, so that the fixture's buffer keeps the first output for comparison.
    QBuffer device;
    device.open(QIODevice::WriteOnly);
    ModXml::SetOutput(&device);
    latin();
    EXPECT_FALSE(ModXml::WriteFailed());
    EXPECT_EQ(device.data(), buffer.data());
    // The prefix shows that the writer appends to the array rather than replacing its content.
    QByteArray bytes("kept:");
    ModXml::SetOutputBuffer(&bytes);
    latin();
    EXPECT_FALSE(ModXml::WriteFailed());
    EXPECT_EQ(bytes, QByteArray("kept:") + buffer.data());
    // The comparisons above only prove that the outputs agree; this pins the actual bytes, with
    // the tab dropped between &gt; and &quot;.
    EXPECT_TRUE(buffer.data().contains("\t<V>a&amp;b &lt;\xE0\xB9\x84\xE0\xB8\x97\xE0\xB8\xA2&gt;&quot;x&quot; "
                                       "\xE2\x82\xAC\xF0\x9F\x98\x80&apos;z&apos;</V>\r\n"))
        << buffer.data().toStdString();
    EXPECT_TRUE(buffer.data().contains("\t<\xC3\xA9t\xC3\xA9>x</\xC3\xA9t\xC3\xA9>\r\n"));
}

TEST_F(ModXmlTest, WritingWithoutOutputIsReportedAndRemembered)
{
    ModXml::SetOutput(nullptr);
    ModXml::OpenTag(QStringLiteral("A"));
    EXPECT_TRUE(ModXml::WriteFailed());
    EXPECT_EQ(ModXml::Depth(), 1);  // the depth still follows the call
    ASSERT_FALSE(prompter->prompts.isEmpty());
    EXPECT_TRUE(prompter->lastText().contains(QStringLiteral("(Module) ModXml::Sub OpenTag")));
}

}  // namespace
