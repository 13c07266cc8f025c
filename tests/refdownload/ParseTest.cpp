// Listing parse routines and the names and addresses of the download.
#include "refdownload/RefFiles.h"
#include "refdownload/modHTML.h"
#include "support/TestEnv.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace modHTML;
using namespace refdownload;

namespace {

// Pins down how a listing page becomes file names: the text is split at a tag, the marks in front
// of a piece are taken off, and the piece is cut at its first closing mark. Further cases derive
// save names, base addresses and folders from addresses, refuse a name that is more than a bare
// file name, and read replacement base names from download.ini. The string cases need no set-up,
// while DefFnTest works on real files in its test folder.
const QString kFront = QStringLiteral("\",=,/");
// A piece ends at the earliest of these marks. The question mark is among them so that a sort link
// such as ?N=A shrinks to an empty piece instead of passing for a file.
const QString kBack = QStringLiteral(">,=,?,\"");

TEST(ParseStr, PiecesAfterEachTag)
{
    struct Case {
        QString text, tags;
        bool keepCase;
        QStringList expected;
    };
    // In the first HREF case the second piece starts as ="RFUNT.TXT">; the = and the quote come
    // off the front, and the cut at the next quote leaves RFUNT.TXT. The text before the first tag
    // comes out empty, so even a page without links gives one empty entry. The tag is found in
    // either letter case, and keepCase off lowers the result.
    const QList<Case> cases{
        {QString(), QStringLiteral("href"), true, {QString()}},
        {QStringLiteral("<p>no links</p>"), QStringLiteral("href"), true, {QString()}},
        {QStringLiteral("<a HREF=\"RFUNT.TXT\">RFUNT.TXT</a>"),
         QStringLiteral("href"),
         true,
         {QString(), QStringLiteral("RFUNT.TXT")}},
        {QStringLiteral("<a HREF=\"RFUNT.TXT\">x</a>"),
         QStringLiteral("href"),
         false,
         {QString(), QStringLiteral("rfunt.txt")}},
        {QStringLiteral("<a href=\"?N=A\">Name</a><a href=\"/Download/\">Up</a><a href=\"RFUNT.ZIP\">z</a>"),
         QStringLiteral("href"),
         true,
         {QString(), QString(), QStringLiteral("Download/"), QStringLiteral("RFUNT.ZIP")}},
        // A further tag: its emptied first piece takes the place of the last piece before it.
        {QStringLiteral("a href=\"X\" src=\"Y\""),
         QStringLiteral("href,src"),
         true,
         {QString(), QString(), QStringLiteral("Y")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Parse_Str(c.text, c.tags, kFront, kBack, c.keepCase), c.expected) << c.text.toStdString();
}

TEST(ParseStr, TrimmingRoutines)
{
    // A mark comes off once, so the second = stays.
    EXPECT_EQ(Str_RmvFront(QStringLiteral("==a"), QStringLiteral("="), true), QStringLiteral("=a"));
    // The text has = before the quote while kFront lists the quote first: the order in the list
    // does not matter.
    EXPECT_EQ(Str_RmvFront(QStringLiteral("=\"/x"), kFront, true), QStringLiteral("x"));
    EXPECT_EQ(Str_RmvFront(QStringLiteral("/\"=x"), kFront, true), QStringLiteral("x"));
    EXPECT_EQ(Str_RmvFront(QStringLiteral("x=\""), kFront, true), QStringLiteral("x=\""));
    EXPECT_EQ(Str_RmvFront(QStringLiteral("AbC"), QStringLiteral("A"), false), QStringLiteral("bc"));
    // The earliest mark in the text wins, not the first one listed; the next line swaps the two to
    // show it.
    EXPECT_EQ(Str_RmvBack(QStringLiteral("ab\"cd>e"), QStringLiteral(">,\""), true), QStringLiteral("ab"));
    EXPECT_EQ(Str_RmvBack(QStringLiteral("ab>cd\"e"), QStringLiteral(">,\""), true), QStringLiteral("ab"));
    // Without a closing mark nothing is kept, which is what empties the piece before the first
    // tag.
    EXPECT_EQ(Str_RmvBack(QStringLiteral("abcd"), QStringLiteral(">,\""), true), QString());
    EXPECT_EQ(Str_RmvBack(QStringLiteral("ABX"), QStringLiteral("x"), false), QStringLiteral("ab"));
    QStringList a{QStringLiteral("a"), QStringLiteral("b")};
    // The last entry of a is overwritten by the first one added: a,b plus c,d gives a,c,d.
    EXPECT_EQ(Arr_AddToArray(a, {QStringLiteral("c"), QStringLiteral("d")}),
              (QStringList{QStringLiteral("a"), QStringLiteral("c"), QStringLiteral("d")}));
    // The array passed in is itself changed, from two entries to three.
    EXPECT_EQ(a.size(), 3);
}

TEST(RefNames, SaveNameAndBaseAddress)
{
    // An address that ends in a slash, has only a query after it, or has no slash at all names no
    // file and is saved as INDEX.HTM.
    const QList<QPair<QString, QString>> saveNames{
        {QStringLiteral("http://h/Download/File/?M=D"), QStringLiteral("INDEX.HTM")},
        {QStringLiteral("http://h/Download/File/"), QStringLiteral("INDEX.HTM")},
        {QStringLiteral("nothing"), QStringLiteral("INDEX.HTM")},
        {QStringLiteral("http://h/Download/File/RFUNT.TXT"), QStringLiteral("RFUNT.TXT")},
        {QStringLiteral("http://h/list.html"), QStringLiteral("list.html")},
    };
    for (const auto& [address, name] : saveNames)
        EXPECT_EQ(SaveNameOfAddress(address), name) << address.toStdString();
    EXPECT_EQ(BaseAddressOf(QStringLiteral("http://h/a/list.html")), QStringLiteral("http://h/a/"));
    EXPECT_EQ(BaseAddressOf(QStringLiteral("http://h/a/")), QStringLiteral("http://h/a/"));
    // Without a slash there is nothing to cut, and the address comes back whole.
    EXPECT_EQ(BaseAddressOf(QStringLiteral("nothing")), QStringLiteral("nothing"));
    EXPECT_TRUE(IsAbsoluteAddress(QStringLiteral("HTTPS://h/x")));
    EXPECT_FALSE(IsAbsoluteAddress(QStringLiteral("RFUNT.TXT")));
    EXPECT_TRUE(SameHost(QStringLiteral("http://Site/x"), QStringLiteral("http://site/Download/")));
    EXPECT_FALSE(SameHost(QStringLiteral("http://other/x"), QStringLiteral("http://site/Download/")));
    EXPECT_EQ(RefDirOf(QStringLiteral("  C:\\RF\\ ")), QStringLiteral("C:\\RF"));
    EXPECT_EQ(RefDirOf(QStringLiteral("   ")), QString());
}

TEST(RefNames, NamesFromOutsideAreBareBaseNames)
{
    for (const QString& good : {QStringLiteral("RFUNT.TXT"), QStringLiteral("rfunt2"), QStringLiteral("INDEX.HTM")})
        EXPECT_EQ(CleanRemoteName(good), good);
    // Refused are empty names, dot names, separators of either kind, a drive colon, control
    // characters, a query and a trailing dot.
    for (const QString& bad :
         {QString(), QStringLiteral(".."), QStringLiteral("../x.txt"), QStringLiteral("a/b.txt"),
          QStringLiteral("a\\b.txt"), QStringLiteral("C:x.txt"), QStringLiteral("a\nb"), QStringLiteral("x.txt?M=D"),
          QStringLiteral("x."), QStringLiteral("."), QStringLiteral("a\x01")})
        EXPECT_FALSE(CleanRemoteName(bad).has_value()) << bad.toStdString();
}

class DefFnTest : public testing_support::TestEnv {};

TEST_F(DefFnTest, BaseNameFromDownloadIni)
{
    EXPECT_EQ(GetDefFn(10, QStringLiteral("rfunt")), QStringLiteral("rfunt"));  // no file
    writeFile(QStringLiteral("download.ini"),
              "[WEBSITE]\r\nDOWNLOAD=x\r\n\r\n[FILE]\r\nFILE10= rfunt2 \r\nFILE3=../etc/passwd\r\n");
    EXPECT_EQ(GetDefFn(10, QStringLiteral("rfunt")), QStringLiteral("rfunt2"));
    EXPECT_EQ(GetDefFn(30, QStringLiteral("refpkg")), QStringLiteral("refpkg"));
    // A name that is present but unusable gives no value at all; it does not fall back to the
    // default as an absent key does.
    EXPECT_FALSE(GetDefFn(3, QStringLiteral("rftrs")).has_value());
}

TEST_F(DefFnTest, FilesFoundWithoutRegardToCase)
{
    writeFile(QStringLiteral("RFUNT.TXT"), "x");
    // The path returned carries the spelling found on disk, not the one asked for.
    EXPECT_EQ(FindFileNoCase(folder(), QStringLiteral("rfunt.txt")), path(QStringLiteral("RFUNT.TXT")));
    EXPECT_TRUE(FindFileNoCase(folder(), QStringLiteral("rfunt.zip")).isEmpty());
    EXPECT_TRUE(RemoveFileNoCase(folder(), QStringLiteral("Rfunt.Txt")));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("RFUNT.TXT"))));
}

}  // namespace
