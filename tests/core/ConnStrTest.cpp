/*
 * Checks the connection strings that the MyFunc builders make from the shared program state, for
 * each database kind and with or without a server name. The fixture fills that state with known
 * names, a test sets kind and server through use(), then calls a builder or OpenDataBase. The
 * prompter records warnings, so message counts separate a silent fallback from a reported one. For
 * OpenDataBase the tests also look at the connection left in the state and at the exception that
 * stands for the end of the program.
 */
#include "core/MyFuncConn.h"
#include "core/ProgramState.h"
#include "platform/Db.h"
#include "platform/ExitHook.h"
#include "platform/UserSettings.h"
#include "support/TestEnv.h"

#include <QFile>
#include <functional>

namespace {

// Thai for "Server Name must be set under Set up first".
const QString kServerMissing = QStringLiteral("ต้องกำหนด Server Name ในข้อ Set up ก่อน");
// Starts with a semicolon because it follows the DefaultDir value, and ends with one so that
// "Password=;" can be joined directly.
const QString kAccessEnding = QStringLiteral(";DriverId=25;FIL=MS Access;MaxBufferSize=2048;PageTimeout=5;UID=admin;");

class ConnStrTest : public testing_support::TestEnv {
protected:
    // The base environment comes first, then a reset, so that no value from an earlier test
    // remains. The three database names differ, which makes a builder that reads the wrong field
    // fail. Kind and server are left to use().
    void SetUp() override
    {
        TestEnv::SetUp();
        core::ResetState();
        core::ProgramState& s = core::state();
        s.mDatabaseOwn = QStringLiteral("WEXIL");
        s.mDatabaseExport = QStringLiteral("ZIZEDUVIV");
        s.mDatabaseContainer = QStringLiteral("GOODS");
        s.mDBUserID = QStringLiteral("sa");
        s.mDBPassword = QStringLiteral("pw");
        s.mOracleProvider = QStringLiteral("ORAOLEDB.ORACLE");
    }
    // The state outlives the fixture, so it is reset here as well, before the base environment is
    // taken down.
    void TearDown() override
    {
        core::ResetState();
        TestEnv::TearDown();
    }
    // Changes these two fields only; anything else a test has set, such as bWindowsAuth, stays in
    // force across calls.
    static void use(const QString& kind, const QString& server)
    {
        core::state().mDBFormat = kind;
        core::state().mServerName = server;
    }
    int messageCount() const { return int(prompter->prompts.size()); }
};

// Pairs a builder with its name so that a failure inside a loop can say which builder was running.
struct Fn {
    const char* name;
    std::function<QString()> call;
};
const Fn kOwn{"GetConnStr", MyFunc::GetConnStr};
const Fn kExport{"GetConnStr2", MyFunc::GetConnStr2};
const Fn kRef{"GetConnStr3", MyFunc::GetConnStr3};
// Kept out of the loops over the other five, because it writes a SQL Server string whatever the
// kind is.
const Fn kRu2000{"GetConnStr4", MyFunc::GetConnStr4};
const Fn kGoods{"GetConnStr5", MyFunc::GetConnStr5};
const Fn kWexil{"GetConnStrWexil", MyFunc::GetConnStrWexil};

TEST_F(ConnStrTest, EachKindWritesItsForm)
{
    struct Case {
        QString kind, server;
        Fn fn;
        QString expected;
    };
    // Access joins server and database name with a backslash, added only when the server lacks
    // one: "D:\\Data" and "D:\\Data\\" give the same DBQ. DefaultDir keeps the server text as
    // given. GetConnStr alone appends an empty password.
    const QString access = QStringLiteral("Provider=MSDASQL.1;Persist Security Info=False;DSN=MS Access Database;DBQ=");
    // On SQL Server the database name goes into Initial Catalog beside the user "sa". On Oracle it
    // takes the place of the user, so mDBUserID does not appear, and only GetConnStrWexil writes
    // the provider with ".1". CUST_REF, WSUSXITPN and RAR_AD are not among the names set in SetUp.
    const QList<Case> cases = {
        {"MS SQL", "SRV", kOwn, "Provider=SQLOLEDB;Data Source=SRV;Initial Catalog=WEXIL;User ID=sa;Password=pw;"},
        {"MS SQL", "SRV", kExport,
         "Provider=SQLOLEDB;Data Source=SRV;Initial Catalog=ZIZEDUVIV;User ID=sa;Password=pw;"},
        {"MS SQL", "SRV", kRef, "Provider=SQLOLEDB;Data Source=SRV;Initial Catalog=CUST_REF;User ID=sa;Password=pw;"},
        {"MS SQL", "SRV", kGoods, "Provider=SQLOLEDB;Data Source=SRV;Initial Catalog=GOODS;User ID=sa;Password=pw;"},
        {"MS SQL", "SRV", kWexil, "Provider=SQLOLEDB;Data Source=SRV;Initial Catalog=WEXIL;User ID=sa;Password=pw;"},
        {"MS SQL", "SRV", kRu2000, "Provider=SQLOLEDB;Data Source=SRV;Initial Catalog=RAR_AD;User ID=sa;Password=pw;"},
        {"ORACLE", "ORCL", kOwn,
         "Provider=ORAOLEDB.ORACLE;Persist Security Info=False;Data Source=ORCL;User ID=WEXIL;Password=pw;"},
        {"ORACLE", "ORCL", kExport,
         "Provider=ORAOLEDB.ORACLE;Persist Security Info=False;Data Source=ORCL;User ID=ZIZEDUVIV;Password=pw;"},
        {"ORACLE", "ORCL", kRef,
         "Provider=ORAOLEDB.ORACLE;Persist Security Info=False;Data Source=ORCL;User ID=WSUSXITPN;Password=pw;"},
        {"ORACLE", "ORCL", kGoods,
         "Provider=ORAOLEDB.ORACLE;Persist Security Info=False;Data Source=ORCL;User ID=GOODS;Password=pw;"},
        {"ORACLE", "ORCL", kWexil,
         "Provider=ORAOLEDB.ORACLE.1;Persist Security Info=False;Data Source=ORCL;User ID=WEXIL;Password=pw;"},
        {"ORACLE", "ORCL", kRu2000,
         "Provider=SQLOLEDB;Data Source=ORCL;Initial Catalog=RAR_AD;User ID=sa;Password=pw;"},
        {"MS ACCESS", "D:\\Data", kOwn, access + "D:\\Data\\WEXIL;DefaultDir=D:\\Data" + kAccessEnding + "Password=;"},
        {"MS ACCESS", "D:\\Data\\", kOwn,
         access + "D:\\Data\\WEXIL;DefaultDir=D:\\Data\\" + kAccessEnding + "Password=;"},
        {"MS ACCESS", "D:\\Data", kExport, access + "D:\\Data\\ZIZEDUVIV;DefaultDir=D:\\Data" + kAccessEnding},
        {"MS ACCESS", "D:\\Data", kRef, access + "D:\\Data\\CUST_REF;DefaultDir=D:\\Data" + kAccessEnding},
        {"MS ACCESS", "D:\\Data", kGoods, access + "D:\\Data\\GOODS;DefaultDir=D:\\Data" + kAccessEnding},
        {"MS ACCESS", "D:\\Data", kWexil, access + "D:\\Data\\WEXIL;DefaultDir=D:\\Data" + kAccessEnding},
        {"SQLITE", "/srv/wexil", kOwn, "Provider=SQLite;Data Source=/srv/wexil/WEXIL.db"},
        {"SQLITE", "/srv/wexil/", kExport, "Provider=SQLite;Data Source=/srv/wexil/ZIZEDUVIV.db"},
        {"SQLITE", "/srv/wexil", kRef, "Provider=SQLite;Data Source=/srv/wexil/CUST_REF.db"},
        {"SQLITE", "/srv/wexil", kGoods, "Provider=SQLite;Data Source=/srv/wexil/GOODS.db"},
        {"SQLITE", "/srv/wexil", kWexil, "Provider=SQLite;Data Source=/srv/wexil/WEXIL.db"},
        {"SQLITE", "/srv/wexil", kRu2000,
         "Provider=SQLOLEDB;Data Source=/srv/wexil;Initial Catalog=RAR_AD;User ID=sa;Password=pw;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.kind + " " + c.server + " " + QLatin1String(c.fn.name)));
        use(c.kind, c.server);
        EXPECT_EQ(c.fn.call(), c.expected);
    }
    EXPECT_EQ(messageCount(), 0);
}

TEST_F(ConnStrTest, WindowsAuthenticationOnlyInTheWexilFormOnMsSql)
{
    use("MS SQL", "SRV");
    // The flag replaces user and password by integrated security in GetConnStrWexil, while
    // GetConnStr keeps writing both.
    core::state().bWindowsAuth = true;
    EXPECT_EQ(MyFunc::GetConnStrWexil(),
              "Provider=SQLOLEDB;Data Source=SRV;Initial Catalog=WEXIL;Integrated Security=SSPI;");
    EXPECT_EQ(MyFunc::GetConnStr(), "Provider=SQLOLEDB;Data Source=SRV;Initial Catalog=WEXIL;User ID=sa;Password=pw;");
}

TEST_F(ConnStrTest, ServerFallsBackToThePerUserSetting)
{
    use("MS SQL", "");
    platform::SaveSetting("DIZOZADEZ", "DATABASE", "SERVER_NAME", "FALLBACK");
    EXPECT_EQ(MyFunc::GetServerName(), "FALLBACK");
    EXPECT_EQ(MyFunc::GetConnStr2(),
              "Provider=SQLOLEDB;Data Source=FALLBACK;Initial Catalog=ZIZEDUVIV;User ID=sa;Password=pw;");
    // The per-user setting is still stored, so "OWN" proves that the state wins and the setting
    // counts only when the state is empty.
    core::state().mServerName = "OWN";
    EXPECT_EQ(MyFunc::GetServerName(), "OWN");
    EXPECT_EQ(messageCount(), 0);
}

TEST_F(ConnStrTest, MsSqlWithoutServerWarnsOncePerCallAndBuildsNothing)
{
    use("MS SQL", "");
    for (const Fn& fn : {kOwn, kExport, kRef, kGoods, kWexil}) {
        SCOPED_TRACE(fn.name);
        // Messages add up over the loop, so each call is measured against the count just before
        // it.
        const int before = messageCount();
        // QString compares null and empty as equal, so this accepts either.
        EXPECT_EQ(fn.call(), QString());
        ASSERT_EQ(messageCount(), before + 1);
        EXPECT_EQ(prompter->lastText(), kServerMissing);
        EXPECT_EQ(prompter->prompts.last().buttons(), platform::mb::OKOnly);
    }
    // The second export system is always SQL Server and is built with an empty data source.
    EXPECT_EQ(MyFunc::GetConnStr4(), "Provider=SQLOLEDB;Data Source=;Initial Catalog=RAR_AD;User ID=sa;Password=pw;");
    // Five from the loop and one from GetConnStr4, which warns as well but still returns a string.
    EXPECT_EQ(messageCount(), 6);
}

TEST_F(ConnStrTest, OracleWithoutServerWarnsAndLeavesTheDataSourceEmpty)
{
    use("ORACLE", "");
    // Unlike on SQL Server, the warning does not stop the build.
    EXPECT_EQ(MyFunc::GetConnStr(),
              "Provider=ORAOLEDB.ORACLE;Persist Security Info=False;Data Source=;User ID=WEXIL;Password=pw;");
    EXPECT_EQ(prompter->texts(), QStringList{kServerMissing});
}

TEST_F(ConnStrTest, FileKindsWithoutServerUseTheProgramFolderSilently)
{
    use("MS ACCESS", "");
    // The name itself stays empty; the folder is put in by the builders, for Access in both DBQ
    // and DefaultDir.
    EXPECT_EQ(MyFunc::GetServerName(), QString());
    EXPECT_EQ(MyFunc::GetConnStr3(),
              QStringLiteral("Provider=MSDASQL.1;Persist Security Info=False;DSN=MS Access Database;DBQ=") + folder()
                  + "\\CUST_REF;DefaultDir=" + folder() + kAccessEnding);
    use("SQLITE", "");
    EXPECT_EQ(MyFunc::GetConnStr(), "Provider=SQLite;Data Source=" + folder() + "/WEXIL.db");
    EXPECT_EQ(messageCount(), 0);
}

TEST_F(ConnStrTest, AnotherKindBuildsNothingButTheSecondExportSystem)
{
    use("DB2", "SRV");
    for (const Fn& fn : {kOwn, kExport, kRef, kGoods, kWexil}) {
        SCOPED_TRACE(fn.name);
        EXPECT_EQ(fn.call(), QString());
    }
    EXPECT_EQ(MyFunc::GetConnStr4(),
              "Provider=SQLOLEDB;Data Source=SRV;Initial Catalog=RAR_AD;User ID=sa;Password=pw;");
}

TEST_F(ConnStrTest, SecondExportSystemReadsItsDatabaseFromTheSettingsFileAtEveryCall)
{
    use("MS SQL", "SRV");
    // Tests that write no settings file get RAR_AD. A present but empty value, as in the second
    // file, gives no string at all instead of that default, unlike CIPHERKEY, where empty falls
    // back to "VAD".
    writeFile("mirkav.ini", "[E_CON]\r\nRU2000DATABASENAME=EXPSYS\r\n");
    EXPECT_EQ(MyFunc::GetConnStr4(),
              "Provider=SQLOLEDB;Data Source=SRV;Initial Catalog=EXPSYS;User ID=sa;Password=pw;");
    writeFile("mirkav.ini", "[E_CON]\r\nRU2000DATABASENAME=\r\n");
    EXPECT_EQ(MyFunc::GetConnStr4(), QString());
}

TEST_F(ConnStrTest, OpenDataBaseOpensTheGoodsFileOnSqlite)
{
    use("SQLITE", folder());
    // SQLite takes a zero-length file as an empty database, so creating it is enough. It has to
    // exist, since the next test expects a missing file to fail.
    QFile f(path("GOODS.db"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    MyFunc::OpenDataBase();
    ASSERT_TRUE(core::state().mConnGoodsJet);
    EXPECT_TRUE(core::state().mConnGoodsJet->IsOpen());
    EXPECT_EQ(core::state().mConnGoodsJet->ConnectionString(), "Provider=SQLite;Data Source=" + path("GOODS.db"));
    EXPECT_EQ(messageCount(), 0);
}

TEST_F(ConnStrTest, OpenDataBaseFailureShowsTheErrorAndEndsTheProgram)
{
    use("SQLITE", folder());  // no GOODS.db there
    // The exception takes the place of a real exit, so the test can go on and inspect the message.
    EXPECT_THROW(MyFunc::OpenDataBase(), platform::ProgramExit);
    ASSERT_EQ(messageCount(), 1);
    // Only the start is compared; the rest of the text is left open.
    EXPECT_TRUE(prompter->lastText().startsWith("Error : -2147467259 ")) << qPrintable(prompter->lastText());
    EXPECT_EQ(prompter->prompts.last().buttons(), platform::mb::OKOnly);
}

TEST_F(ConnStrTest, OpenDataBaseOnTheOtherKindsNamesTheJetFile)
{
    use("MS ACCESS", "D:\\Data");
    EXPECT_THROW(MyFunc::OpenDataBase(), platform::ProgramExit);
    // The connection is already in the state when opening fails, so its string can be read after
    // the exception.
    ASSERT_TRUE(core::state().mConnGoodsJet);
    EXPECT_EQ(core::state().mConnGoodsJet->ConnectionString(),
              "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=D:\\Data\\GOODS.MDB;Persist Security Info=False");

    // Drops the message of the Access run, so the two counted below belong to the SQL Server run:
    // first the missing server, then the failed open.
    prompter->clear();
    use("MS SQL", "");
    EXPECT_THROW(MyFunc::OpenDataBase(), platform::ProgramExit);
    ASSERT_EQ(messageCount(), 2);
    EXPECT_EQ(prompter->prompts.first().text, kServerMissing);
    EXPECT_TRUE(prompter->lastText().startsWith("Error : "));
    // The separator is added even to an empty server, which leaves a path starting with a
    // backslash. The SQL Server kind gets the Jet provider here too.
    EXPECT_EQ(core::state().mConnGoodsJet->ConnectionString(),
              "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=\\GOODS.MDB;Persist Security Info=False");
}

}  // namespace
