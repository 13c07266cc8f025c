// Registry values: key texts, numbers and texts, errors, deletion (a settings file off Windows).
#include "core/ModReg.h"

#include "support/TestEnv.h"

namespace {

// Full key text: the root name in capitals, then the subkeys. deleteKey2 takes the same path
// without the root.
const QString kKey = QStringLiteral("HKEY_CURRENT_USER\\Software\\Maker\\Program");
const QString kError = QStringLiteral("Error");

class ModRegTest : public testing_support::TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        // The store is switched once the base is set up, because path() belongs to it.
        ModReg::SetRegistryFile(path(QStringLiteral("registry.ini")));
    }
    void TearDown() override
    {
        // The file name is static state that outlives the fixture, so an empty name puts the
        // default back before the next test.
        ModReg::SetRegistryFile(QString());
        TestEnv::TearDown();
    }
};

TEST_F(ModRegTest, TheStoreIsTheTestsFile)
{
    ModReg::SetDWORDValue(kKey, QStringLiteral("ShowDlg"), 2);
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("registry.ini"))));
    ModReg::SetRegistryFile(QString());
    EXPECT_TRUE(ModReg::RegistryFile().startsWith(folder())) << "the default lies under the test's HOME";
}

TEST_F(ModRegTest, NumbersAndTextsRoundTrip)
{
    ModReg::SetDWORDValue(kKey, QStringLiteral("ShowDlg"), 2);
    ModReg::SetDWORDValue(kKey, QStringLiteral("Zero"), 0);
    // The two blanks on each side do not survive the round trip: the text reads back as
    // C:\PDF\A.PDF.
    ModReg::SetStringValue(kKey, QStringLiteral("OutputFile"), QStringLiteral("  C:\\PDF\\A.PDF  "));
    ModReg::SetStringValue(kKey, QStringLiteral("Empty"), QString());
    // Text length has a limit: 254 characters read back whole, while 300 read as "Error" instead
    // of a shortened text.
    ModReg::SetStringValue(kKey, QStringLiteral("Long"), QString(300, QLatin1Char('x')));
    ModReg::SetStringValue(kKey, QStringLiteral("Longest"), QString(254, QLatin1Char('x')));
    EXPECT_EQ(ModReg::GetDWORDValue(kKey, QStringLiteral("ShowDlg")).toUInt(), 2u);
    EXPECT_EQ(ModReg::GetDWORDValue(kKey, QStringLiteral("Zero")).toString().toInt(), 0);
    EXPECT_EQ(ModReg::GetStringValue(kKey, QStringLiteral("OutputFile")).toString(), QStringLiteral("C:\\PDF\\A.PDF"));
    EXPECT_EQ(ModReg::GetStringValue(kKey, QStringLiteral("Empty")).toString(), QString());
    EXPECT_EQ(ModReg::GetStringValue(kKey, QStringLiteral("Long")).toString(), kError);
    EXPECT_EQ(ModReg::GetStringValue(kKey, QStringLiteral("Longest")).toString().size(), 254);
    // Missing value, missing key: "Error"; as a number "Error" reads 0.
    EXPECT_EQ(ModReg::GetDWORDValue(kKey, QStringLiteral("Nothing")).toString(), kError);
    // ShowDlg exists in the parent key, so this shows that a lookup does not fall back from a
    // subkey to its parent.
    EXPECT_EQ(ModReg::GetDWORDValue(kKey + QStringLiteral("\\Sub"), QStringLiteral("ShowDlg")).toString(), kError);
    EXPECT_EQ(ModReg::GetStringValue(kKey, QStringLiteral("Nothing")).toString(), kError);
    // A caller that converts straight to a number cannot tell a missing value from a stored 0; it
    // must compare the text first.
    EXPECT_EQ(ModReg::GetDWORDValue(kKey, QStringLiteral("Nothing")).toString().toInt(), 0);
}

TEST_F(ModRegTest, DeleteKey2RemovesOneValueBelowTheCurrentUser)
{
    ModReg::SetStringValue(kKey, QStringLiteral("OutputFilePerm"), QStringLiteral("x"));
    ModReg::SetStringValue(kKey, QStringLiteral("Other"), QStringLiteral("y"));
    // The sibling value Other must survive, since the call removes one value and not the key.
    ModReg::deleteKey2(QStringLiteral("Software\\Maker\\Program"), QStringLiteral("OutputFilePerm"));
    EXPECT_EQ(ModReg::GetStringValue(kKey, QStringLiteral("OutputFilePerm")).toString(), kError);
    EXPECT_EQ(ModReg::GetStringValue(kKey, QStringLiteral("Other")).toString(), QStringLiteral("y"));
    ModReg::deleteKey2(QStringLiteral("Software\\Missing"), QStringLiteral("Other"));  // ignored
}

TEST_F(ModRegTest, KeyTextsOfTheWrongForm)
{
    struct Case {
        QString key;
        bool message;
    } cases[] = {
        {QStringLiteral("HKEY_Current_User\\Software"), false},  // begins right, unknown root: silent
        {QStringLiteral("hkey_current_user\\Software"), true},
        {QStringLiteral("Software\\FinePrint Software"), true},
        {QStringLiteral("HKEY_CURRENT_USER\\Software\\"), true},
    };
    for (const Case& c : cases) {
        prompter->clear();
        ModReg::SetDWORDValue(c.key, QStringLiteral("V"), 1);
        // A malformed key gives an invalid QVariant, unlike the "Error" text that a well-formed
        // key gives for a missing value.
        EXPECT_FALSE(ModReg::GetDWORDValue(c.key, QStringLiteral("V")).isValid()) << c.key.toStdString();
        if (c.message) {
            // The write and the read each report the bad key once, hence two texts; clearing the
            // prompter per case keeps the count exact. ASSERT stops before first() could run on an
            // empty list.
            ASSERT_EQ(prompter->texts().size(), 2);
            EXPECT_EQ(prompter->texts().first(), QStringLiteral("Incorrect Format:\n\n") + c.key);
        } else {
            EXPECT_TRUE(prompter->texts().isEmpty());
        }
    }
    // The root alone is the root itself.
    ModReg::SetDWORDValue(QStringLiteral("HKEY_CURRENT_USER"), QStringLiteral("Top"), 7);
    EXPECT_EQ(ModReg::GetDWORDValue(QStringLiteral("HKEY_CURRENT_USER"), QStringLiteral("Top")).toUInt(), 7u);
    QString key = QStringLiteral("HKEY_LOCAL_MACHINE\\A\\B");
    ModReg::Root root = ModReg::NoRoot;
    // ParseKey changes both arguments: it cuts the root name and its backslash off key and stores
    // the matching root. Starting from NoRoot proves that LocalMachine comes from the call.
    ModReg::ParseKey(key, root);
    EXPECT_EQ(root, ModReg::LocalMachine);
    EXPECT_EQ(key, QStringLiteral("A\\B"));
}

TEST(ModRegErrorMsg, TextsByCode)
{
    EXPECT_EQ(ModReg::ErrorMsg(1015), QStringLiteral("The Registry Database is corrupt!"));
    EXPECT_EQ(ModReg::ErrorMsg(2), QStringLiteral("Bad Key Name"));
    EXPECT_EQ(ModReg::ErrorMsg(234), QStringLiteral("There is more data than the buffer has been allocated to hold."));
    // The number is right-aligned: "   6" and "  -3" both fill four characters after the colon.
    EXPECT_EQ(ModReg::ErrorMsg(6), QStringLiteral("Undefined Error Code:   6"));
    EXPECT_EQ(ModReg::ErrorMsg(-3), QStringLiteral("Undefined Error Code:  -3"));
}

}  // namespace
