#include "core/mdINIBas.h"
#include "platform/Codec874.h"
#include "platform/ExitHook.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFileInfo>

namespace {

using namespace mdINIBas;

// "ภาษาไทย" in code page 874.
#define THAI_874 "\xC0\xD2\xC9\xD2\xE4\xB7\xC2"

// A settings file as people leave it: comments, entries before the first header, irregular empty
// lines, a lower-case header with a comment, duplicate keys and sections, blanks in odd places.
const QByteArray kMessy = "; settings of the program\r\n"
                          "FORMAT=OUTSIDE\r\n"
                          "\r\n"
                          "[database] ; own database\r\n"
                          "FORMAT=SQLITE\r\n"
                          "format=DUPLICATE\r\n"
                          "SERVERNAME =NOPE\r\n"
                          "   USERID=LEADING\r\n"
                          "FORMATX=LONGER\r\n"
                          "PASSWORD=a=b=c  \r\n"
                          "COMMENT= spaced\r\n"
                          "EMPTY=\r\n"
                          "TABBED=x\t\r\n"
                          "\r\n"
                          "\r\n"
                          "[EXPORT]\r\n"
                          "FONTNAME1=" THAI_874 "\r\n"
                          "[DATABASE]\r\n"
                          "FORMAT=SECOND\r\n"
                          "DATABASEWEXIL=SECOND\r\n"
                          "[ E_CON ]\r\n"
                          "SCGPROJ=Y\r\n";

// kMessy after one rewrite that set [DATABASE] FORMAT to "MS SQL".
const QByteArray kMessyRewritten = "; settings of the program\r\n"
                                   "FORMAT=OUTSIDE\r\n"
                                   "\r\n"
                                   "[database] ; own database\r\n"
                                   "FORMAT=MS SQL\r\n"
                                   "format=DUPLICATE\r\n"
                                   "SERVERNAME =NOPE\r\n"
                                   "USERID=LEADING\r\n"
                                   "FORMATX=LONGER\r\n"
                                   "PASSWORD=a=b=c\r\n"
                                   "COMMENT= spaced\r\n"
                                   "EMPTY=\r\n"
                                   "TABBED=x\t\r\n"
                                   "\r\n"
                                   "[EXPORT]\r\n"
                                   "FONTNAME1=" THAI_874 "\r\n"
                                   "\r\n"
                                   "[DATABASE]\r\n"
                                   "FORMAT=SECOND\r\n"
                                   "DATABASEWEXIL=SECOND\r\n"
                                   "\r\n"
                                   "[ E_CON ]\r\n"
                                   "SCGPROJ=Y\r\n";

const QByteArray kSmall = "\r\n[A]\r\nK1=1\r\n\r\n[B]\r\nK2=2\r\n";

class IniFileTest : public testing_support::TestEnv {
protected:
    QString ini() const { return path(QStringLiteral("mirkav.ini")); }
    QString get(const char* section, const char* key, const QString& def = QStringLiteral("<default>")) const
    {
        return GetPrivateProfileString(QString::fromLatin1(section), QString::fromLatin1(key), def, ini());
    }
};

TEST_F(IniFileTest, ReadsFirstMatchOfSectionAndKeyWithoutCase)
{
    writeFile(QStringLiteral("mirkav.ini"), kMessy);
    struct Case {
        const char* section;
        const char* key;
        QString value;
    } cases[] = {
        {"DATABASE", "FORMAT", QStringLiteral("SQLITE")},  // lower-case header with comment, first key line
        {"Database", "format", QStringLiteral("SQLITE")},
        {"DATABASE", "SERVERNAME", QStringLiteral("<default>")},  // blank before "="
        {"DATABASE", "USERID", QStringLiteral("<default>")},      // leading blanks
        {"DATABASE", "FORMATX", QStringLiteral("LONGER")},
        {"DATABASE", "PASSWORD", QStringLiteral("a=b=c  ")},  // after the first "=", blanks kept
        {"DATABASE", "COMMENT", QStringLiteral(" spaced")},
        {"DATABASE", "EMPTY", QString()},                            // empty, not the default
        {"DATABASE", "DATABASEWEXIL", QStringLiteral("<default>")},  // only in the second [DATABASE]
        {"EXPORT", "FONTNAME1", QStringLiteral("ภาษาไทย")},
        {"EXPORT", "FORMAT", QStringLiteral("<default>")},  // only in other sections
        {"E_CON", "SCGPROJ", QStringLiteral("<default>")},  // header with blanks
        {"MISSING", "FORMAT", QStringLiteral("<default>")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(get(c.section, c.key), c.value);
    }
}

TEST_F(IniFileTest, RewriteKeepsEveryOtherLineByteForByte)
{
    writeFile(QStringLiteral("mirkav.ini"), kMessy);
    WritePrivateProfileString(QStringLiteral("DATABASE"), QStringLiteral("FORMAT"), QStringLiteral("MS SQL"), ini());
    EXPECT_EQ(readFile(QStringLiteral("mirkav.ini")), kMessyRewritten);
    // After the rewrite the formerly indented key is found and trailing blanks are gone.
    EXPECT_EQ(get("DATABASE", "USERID"), QStringLiteral("LEADING"));
    EXPECT_EQ(get("DATABASE", "PASSWORD"), QStringLiteral("a=b=c"));

    // A written file comes back unchanged from a rewrite with the same value.
    WritePrivateProfileString(QStringLiteral("EXPORT"), QStringLiteral("FONTNAME1"), QStringLiteral("ภาษาไทย"), ini());
    EXPECT_EQ(readFile(QStringLiteral("mirkav.ini")), kMessyRewritten);
}

TEST_F(IniFileTest, WritesAndRemovesInPlace)
{
    struct Case {
        const char* what;
        bool remove;
        const char* section;
        const char* key;
        const char* value;
        QByteArray expected;
    } cases[] = {
        {"new key goes under its header", false, "A", "NEW", "x", "\r\n[A]\r\nNEW=x\r\nK1=1\r\n\r\n[B]\r\nK2=2\r\n"},
        {"new key in the last section", false, "B", "NEW", "x", "\r\n[A]\r\nK1=1\r\n\r\n[B]\r\nNEW=x\r\nK2=2\r\n\r\n"},
        {"new section after two empty lines", false, "C", "NEW", "x",
         "\r\n[A]\r\nK1=1\r\n\r\n[B]\r\nK2=2\r\n\r\n\r\n[C]\r\nNEW=x\r\n"},
        {"existing key replaced where it stands", false, "b", "k2", "  v  ",
         "\r\n[A]\r\nK1=1\r\n\r\n[B]\r\nk2=  v\r\n"},
        {"Thai value in code page 874", false, "A", "K1", "ภาษาไทย",
         "\r\n[A]\r\nK1=" THAI_874 "\r\n\r\n[B]\r\nK2=2\r\n"},
        {"key removed", true, "A", "K1", "", "\r\n[A]\r\n\r\n[B]\r\nK2=2\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(QStringLiteral("mirkav.ini"), kSmall);
        if (c.remove)
            RemovePrivateProfileString(QString::fromUtf8(c.section), QString::fromUtf8(c.key), ini());
        else
            WritePrivateProfileString(QString::fromUtf8(c.section), QString::fromUtf8(c.key),
                                      QString::fromUtf8(c.value), ini());
        EXPECT_EQ(readFile(QStringLiteral("mirkav.ini")), c.expected);
    }
    writeFile(QStringLiteral("mirkav.ini"), kSmall);
    WritePrivateProfileString(QStringLiteral("A"), QStringLiteral("K1"), QStringLiteral("ภาษาไทย"), ini());
    EXPECT_EQ(get("A", "K1"), QStringLiteral("ภาษาไทย"));
}

TEST_F(IniFileTest, RemoveDeletesOnlyTheFirstLineAndLeavesAMissingKeyAlone)
{
    writeFile(QStringLiteral("mirkav.ini"), kMessy);
    RemovePrivateProfileString(QStringLiteral("DATABASE"), QStringLiteral("NOSUCHKEY"), ini());
    RemovePrivateProfileString(QStringLiteral("NOSUCHSECTION"), QStringLiteral("FORMAT"), ini());
    EXPECT_EQ(readFile(QStringLiteral("mirkav.ini")), kMessy);  // not rewritten

    RemovePrivateProfileString(QStringLiteral("DATABASE"), QStringLiteral("FORMAT"), ini());
    EXPECT_EQ(get("DATABASE", "FORMAT"), QStringLiteral("DUPLICATE"));
    const QByteArray after = readFile(QStringLiteral("mirkav.ini"));
    EXPECT_FALSE(after.contains("FORMAT=SQLITE"));
    EXPECT_TRUE(after.contains("FORMAT=SECOND"));
    EXPECT_TRUE(after.contains("FORMAT=OUTSIDE"));
}

TEST_F(IniFileTest, MissingOrEmptyFileGivesDefaultsAndIsNeverCreated)
{
    WritePrivateProfileString(QStringLiteral("DATABASE"), QStringLiteral("FORMAT"), QStringLiteral("SQLITE"), ini());
    RemovePrivateProfileString(QStringLiteral("DATABASE"), QStringLiteral("FORMAT"), ini());
    EXPECT_FALSE(QFileInfo::exists(ini()));
    EXPECT_EQ(get("DATABASE", "FORMAT"), QStringLiteral("<default>"));

    writeFile(QStringLiteral("mirkav.ini"), "\r\n\r\n");
    WritePrivateProfileString(QStringLiteral("DATABASE"), QStringLiteral("FORMAT"), QStringLiteral("SQLITE"), ini());
    EXPECT_EQ(readFile(QStringLiteral("mirkav.ini")), QByteArray("\r\n\r\n"));
    EXPECT_TRUE(prompter->prompts.isEmpty());
}

TEST_F(IniFileTest, NamesWithBracketsOrEqualsAndLineBreaksChangeNothing)
{
    writeFile(QStringLiteral("mirkav.ini"), kSmall);
    EXPECT_EQ(get("A]", "K1"), QStringLiteral("<default>"));
    EXPECT_EQ(get("A", "K1=1"), QStringLiteral("<default>"));
    WritePrivateProfileString(QStringLiteral("A"), QStringLiteral("K=1"), QStringLiteral("x"), ini());
    WritePrivateProfileString(QStringLiteral("[B"), QStringLiteral("K"), QStringLiteral("x"), ini());
    WritePrivateProfileString(QStringLiteral("A"), QStringLiteral("K1"), QStringLiteral("x\r\n[B]\r\nK2=evil"), ini());
    RemovePrivateProfileString(QStringLiteral("A"), QStringLiteral("K1="), ini());
    EXPECT_EQ(readFile(QStringLiteral("mirkav.ini")), kSmall);
}

TEST_F(IniFileTest, FailedRewriteIsReportedAndKeepsTheOldFile)
{
    // A name so long that no temporary file can be made beside it.
    const QString name = QString(250, QLatin1Char('n')) + QStringLiteral(".ini");
    writeFile(name, kSmall);
    prompter->answer(platform::mb::OK);
    WritePrivateProfileString(QStringLiteral("A"), QStringLiteral("K1"), QStringLiteral("changed"), path(name));
    EXPECT_EQ(readFile(name), kSmall);
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_TRUE(prompter->lastText().contains(QStringLiteral(" in (Module) mdINIBas::Sub SaveINIFile (Line #: ")));
    EXPECT_EQ(prompter->prompts.first().title, QStringLiteral("Error"));
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files).size(), 1);  // no temporary file left

    // Cancel ends the program.
    prompter->answer(platform::mb::Cancel);
    EXPECT_THROW(WritePrivateProfileString(QStringLiteral("A"), QStringLiteral("K1"), QStringLiteral("x"), path(name)),
                 platform::ProgramExit);
    EXPECT_EQ(readFile(name), kSmall);
}

TEST(IniRewriteTemporary, OnlyTheRewritesOwnNamesAreTakenForItsTemporaries)
{
    const QString ini = QStringLiteral("mirkav.ini");
    const struct {
        const char* name;
        bool temporary;
    } cases[] = {
        {"mirkav.ini.wexil-rewrite-0123456789ab.tmp", true},
        {"mirkav.ini.wexil-rewrite-ffffffffffff.tmp", true},
        // Copies a user keeps beside the file, some of them named as another program's temporaries.
        {"mirkav.ini.261213", false},
        {"mirkav.ini.BACKUP", false},
        {"mirkav.ini.Copy01", false},
        {"mirkav.ini.k1LLed", false},
        {"mirkav.ini.backup", false},
        {"mirkav.ini.bak", false},
        // Near misses of the rewrite's own names.
        {"mirkav.ini.wexil-rewrite-0123456789AB.tmp", false},
        {"mirkav.ini.wexil-rewrite-0123456789a.tmp", false},
        {"mirkav.ini.wexil-rewrite-0123456789abc.tmp", false},
        {"mirkav.ini.wexil-rewrite-0123456789ag.tmp", false},
        {"mirkav.ini.wexil-rewrite-0123456789ab.tmp.keep", false},
        {"mirkav.ini.wexil-rewrite-0123456789ab", false},
        {"copy of mirkav.ini.wexil-rewrite-0123456789ab.tmp", false},
        {"download.ini.wexil-rewrite-0123456789ab.tmp", false},
        {"mirkav.ini", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsRewriteTemporary(ini, QString::fromLatin1(c.name)), c.temporary) << c.name;
}

TEST_F(IniFileTest, TheUsersFilesBesideTheFileSurviveEveryRewrite)
{
    writeFile(QStringLiteral("mirkav.ini"), kSmall);
    const QStringList users = {
        QStringLiteral("mirkav.ini.261213"), QStringLiteral("mirkav.ini.BACKUP"),
        QStringLiteral("mirkav.ini.Copy01"), QStringLiteral("mirkav.ini.k1LLed"),
        QStringLiteral("mirkav.ini.backup"), QStringLiteral("mirkav.ini.wexil-rewrite-0123456789ab.tmp.keep")};
    for (const QString& name : users)
        writeFile(name, "the user's own " + name.toUtf8());
    // What a rewrite stopped before its rename left.
    writeFile(QStringLiteral("mirkav.ini.wexil-rewrite-0123456789ab.tmp"), "\r\n[A]\r\nK1=");
    QStringList expected = users;
    expected << QStringLiteral("mirkav.ini");
    expected.sort();
    for (int n = 0; n < 30; ++n) {
        SCOPED_TRACE(n);
        if (n % 3 == 1)
            RemovePrivateProfileString(QStringLiteral("A"), QStringLiteral("K1"), ini());
        else
            WritePrivateProfileString(QStringLiteral("A"), QStringLiteral("K1"), QString::number(n), ini());
        QStringList now = QDir(folder()).entryList(QDir::Files | QDir::Hidden);
        now.sort();
        ASSERT_EQ(now, expected);
    }
    for (const QString& name : users)
        EXPECT_EQ(readFile(name), "the user's own " + name.toUtf8()) << name.toStdString();
    EXPECT_EQ(get("A", "K1"), QStringLiteral("29"));
    EXPECT_TRUE(prompter->prompts.isEmpty());
}

#ifdef Q_OS_UNIX
TEST_F(IniFileTest, ASettingsFileThatIsALinkIsWrittenWhereTheLinkLeads)
{
    QDir(folder()).mkdir(QStringLiteral("shared"));
    writeFile(QStringLiteral("shared/mirkav.ini"), kSmall);
    ASSERT_TRUE(QFile::link(path(QStringLiteral("shared/mirkav.ini")), ini()));
    WritePrivateProfileString(QStringLiteral("A"), QStringLiteral("K1"), QStringLiteral("linked"), ini());
    EXPECT_TRUE(QFileInfo(ini()).isSymLink());
    EXPECT_EQ(get("A", "K1"), QStringLiteral("linked"));
    EXPECT_EQ(QDir(path(QStringLiteral("shared"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("mirkav.ini")});
    EXPECT_TRUE(prompter->prompts.isEmpty());
}
#endif

TEST_F(IniFileTest, RelativeNamesResolveInTheProgramFolderAndTheCurrentFolderStays)
{
    writeFile(QStringLiteral("download.ini"), kSmall);
    const QString before = QDir::currentPath();
    EXPECT_EQ(
        GetPrivateProfileString(QStringLiteral("B"), QStringLiteral("K2"), QString(), QStringLiteral("download.ini")),
        QStringLiteral("2"));
    WritePrivateProfileString(QStringLiteral("B"), QStringLiteral("K2"), QStringLiteral("3"),
                              QStringLiteral("download.ini"));
    EXPECT_EQ(readFile(QStringLiteral("download.ini")), QByteArray("\r\n[A]\r\nK1=1\r\n\r\n[B]\r\nK2=3\r\n"));
    EXPECT_EQ(QDir::currentPath(), before);
}

TEST_F(IniFileTest, LinesEndingInLfOrCrAloneAreRead)
{
    writeFile(QStringLiteral("mirkav.ini"), "[A]\nK1=1\n[B]\rK2=2");
    EXPECT_EQ(get("A", "K1"), QStringLiteral("1"));
    EXPECT_EQ(get("B", "K2"), QStringLiteral("2"));
}

TEST_F(IniFileTest, FilesBeyond32767LinesAreNotRead)
{
    // Header (plus its empty slot) and 32,765 key lines fill the table exactly.
    QByteArray bytes = "[S]\r\n";
    for (int i = 1; i <= kMaxLines - 2; ++i)
        bytes += "K" + QByteArray::number(i) + "=v\r\n";
    writeFile(QStringLiteral("mirkav.ini"), bytes);
    EXPECT_EQ(get("S", "K32765"), QStringLiteral("v"));
    writeFile(QStringLiteral("mirkav.ini"), bytes + "K32766=v\r\n");
    EXPECT_EQ(get("S", "K1"), QStringLiteral("<default>"));
    WritePrivateProfileString(QStringLiteral("S"), QStringLiteral("K1"), QStringLiteral("x"), ini());
    EXPECT_EQ(readFile(QStringLiteral("mirkav.ini")), bytes + "K32766=v\r\n");
}

}  // namespace

namespace {

TEST_F(IniFileTest, ReplacingKeysInOneRewriteEqualsTheSingleCalls)
{
    const QString file = path(QStringLiteral("mirkav.ini"));
    const QStringList keys = {QStringLiteral("SERVERNAME"), QStringLiteral("FORMAT"), QStringLiteral("USERID"),
                              QStringLiteral("PASSWORD")};
    const QList<QList<QPair<QString, QString>>> writes = {
        {{QStringLiteral("SERVERNAME"), QStringLiteral("SRV")},
         {QStringLiteral("FORMAT"), QStringLiteral("MS SQL")},
         {QStringLiteral("USERID"), QStringLiteral("00AB")},
         {QStringLiteral("PASSWORD"), QStringLiteral("00CD")}},
        {{QStringLiteral("SERVERNAME"), QString()}},
    };
    const QList<QByteArray> files = {kMessy, "[DATABASE]\r\nSERVERNAME=A\r\n", "[OTHER]\r\nX=1\r\n",
                                     "[DATABASE]\r\nDATABASEWEXIL=W\r\nFORMAT=MS ACCESS\r\n[WEXIL]\r\nCHECKLOG=Y\r\n"};
    for (const QByteArray& start : files) {
        for (const auto& entries : writes) {
            SCOPED_TRACE(start.constData());
            writeFile(QStringLiteral("mirkav.ini"), start);
            for (const QString& key : keys)
                RemovePrivateProfileString(QStringLiteral("DATABASE"), key, file);
            for (const auto& [key, value] : entries)
                WritePrivateProfileString(QStringLiteral("DATABASE"), key, value, file);
            const QByteArray oneByOne = readFile(QStringLiteral("mirkav.ini"));
            writeFile(QStringLiteral("mirkav.ini"), start);
            EXPECT_TRUE(ReplacePrivateProfileKeys(QStringLiteral("DATABASE"), keys, entries, file));
            EXPECT_EQ(readFile(QStringLiteral("mirkav.ini")), oneByOne);
        }
    }
}

TEST_F(IniFileTest, ReplacingKeysRefusesALineBreakAndChangesNothing)
{
    const QString file = path(QStringLiteral("mirkav.ini"));
    writeFile(QStringLiteral("mirkav.ini"), kMessy);
    for (const QString& bad : {QStringLiteral("A\nFORMAT=X"), QStringLiteral("A\r"), QStringLiteral("\r\n")}) {
        EXPECT_FALSE(ReplacePrivateProfileKeys(QStringLiteral("DATABASE"), {QStringLiteral("SERVERNAME")},
                                               {{QStringLiteral("SERVERNAME"), bad}}, file));
        EXPECT_EQ(readFile(QStringLiteral("mirkav.ini")), kMessy);
    }
    EXPECT_FALSE(ReplacePrivateProfileKeys(QStringLiteral("DATABASE"), {QStringLiteral("A=B")}, {}, file));
    EXPECT_FALSE(ReplacePrivateProfileKeys(QStringLiteral("DATABASE"), {}, {}, path(QStringLiteral("missing.ini"))));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("missing.ini"))));
    EXPECT_EQ(readFile(QStringLiteral("mirkav.ini")), kMessy);
}

}  // namespace
