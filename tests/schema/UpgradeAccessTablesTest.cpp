// Tables created in Access files through the catalog stand-in: the DDL text, the file and
// connection string, and the messages of failing steps in their order.
#include "schema/AccessTables.h"
#include "UpgradeTestEnv.h"
#include "platform/ProgramFolder.h"

using namespace upgrade_test;
namespace mb = platform::mb;
using AccessTables::AccessCatalog;

namespace {

// Checks the code that builds Access tables at three levels: the SQL text made from a table
// description, the path and connection string of the file, and the running of the statements.
// AccessCatalog is given either a function that receives each statement, so that failures can be
// staged, or an open connection that really executes them. Failures in the upgrade entry points
// end as prompts, which the tests read back from the prompter; the catalog on its own throws
// instead.
class UpgradeAccessTablesTest : public UpgradeTest {};

TEST_F(UpgradeAccessTablesTest, TableAndKeyAsJetDdl)
{
    const auto& log1 = AccessTables::Log1Table();
    // Length appears only on TEXT columns, and a nullable column carries no keyword at all. The
    // two NOT NULL columns are the ones the primary key below is built on.
    EXPECT_EQ(AccessCatalog::CreateTableSql(log1),
              "CREATE TABLE [LOG1] ([TRANSNO] TEXT(13) NOT NULL, [ITEM] INTEGER NOT NULL, [DESCR] TEXT(255), "
              "[USERNAME] TEXT(10), [UPDDATE] DATETIME, [UPDTIME] TEXT(10))");
    EXPECT_EQ(AccessCatalog::CreateIndexSql(log1.name, log1.key),
              "CREATE UNIQUE INDEX [PrimaryKey] ON [LOG1] ([TRANSNO], [ITEM]) WITH PRIMARY");

    const auto& ar = AccessTables::ActivityResponseTable();
    // The text checks below cover only the start, the end and one column between, so the count is
    // what catches a column dropped elsewhere.
    ASSERT_EQ(ar.columns.size(), 24);
    const QString sql = AccessCatalog::CreateTableSql(ar);
    EXPECT_TRUE(sql.startsWith("CREATE TABLE [tblActivityResponse] ([Id] COUNTER NOT NULL, "
                               "[ReferenceNo] TEXT(50) NOT NULL, [Status] TEXT(50) NOT NULL, "
                               "[EntryNo] TEXT(18) NOT NULL, [Qty] DOUBLE, [QtyUnit] TEXT(3) NOT NULL, "
                               "[Weight] DOUBLE, [WeightUnit] TEXT(3), "));
    EXPECT_TRUE(sql.endsWith("[DepartureTime] TEXT(8), [StatDatetime] DATETIME, [CSVDatetime] DATETIME)"));
    EXPECT_TRUE(sql.contains("[CanceledDate] TEXT(50), "));
    EXPECT_EQ(AccessCatalog::CreateIndexSql(ar.name, ar.key),
              "CREATE UNIQUE INDEX [PrimaryKey] ON [tblActivityResponse] ([Id]) WITH PRIMARY");
}

TEST_F(UpgradeAccessTablesTest, FileAndConnectionString)
{
    struct Case {
        const char* folder;
        const char* file;
    };
    const Case cases[] = {{"C:\\Data", "C:\\Data\\WEXIL.mdb"},
                          {"C:\\Data\\", "C:\\Data\\WEXIL.mdb"},
                          {"C:\\Data\\\\", "C:\\Data\\\\WEXIL.mdb"},
                          {"C:\\", "C:\\WEXIL.mdb"},
                          {"", "\\WEXIL.mdb"}};
    for (const Case& c : cases)
        EXPECT_EQ(AccessTables::DatabaseFile(QLatin1String(c.folder), "WEXIL"), QLatin1String(c.file)) << c.folder;
    EXPECT_EQ(AccessTables::JetConnectionString("D:\\Db\\", "ZIZEDUVIV"),
              "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=D:\\Db\\ZIZEDUVIV.mdb;Jet OLEDB:Database Password=;"
              "Jet OLEDB:Engine Type=5;");
}

TEST_F(UpgradeAccessTablesTest, EachStepShowsItsOwnFailureAndTheNextStillRuns)
{
    struct Case {
        bool tableFails;
        bool keyFails;
        QStringList titles;
    };
    const Case cases[] = {{false, false, {}},
                          {true, true, {"Error In CreateTables", "Error In CreateIndexes"}},
                          {true, false, {"Error In CreateTables"}},
                          {false, true, {"Error In CreateIndexes"}}};
    for (const Case& c : cases) {
        prompter->clear();
        QStringList ran;
        // The statement is recorded before the throw, so a failing one is still in the list. That
        // lets all four cases expect the same full list of statements.
        AccessCatalog catalog([&](const QString& sql) {
            ran << sql;
            const bool isTable = sql.startsWith("CREATE TABLE");
            if (isTable && c.tableFails)
                throw platform::Error(-2147217900, "Table 'LOG1' already exists.");
            if (!isTable && c.keyFails)
                throw platform::Error(-2147217900, "Table 'LOG1' already has a primary key.");
        });
        AccessTables::CreateTableAndKey(catalog, AccessTables::Log1Table());
        EXPECT_EQ(ran, AccessTables::CatalogStatements(AccessTables::Log1Table()));
        QStringList titles;
        for (const auto& p : prompter->prompts) {
            titles << p.title;
            EXPECT_EQ(p.style, mb::OKOnly);
            // Both staged messages share this beginning; the number comes first, then the error's
            // description. The titles tell the two steps apart.
            EXPECT_TRUE(p.text.startsWith("-2147217900 / Table 'LOG1' already ")) << p.text.toStdString();
        }
        EXPECT_EQ(titles, c.titles);
    }
}

TEST_F(UpgradeAccessTablesTest, MissingFileShowsOneMessageAndCreatesNothing)
{
    core::state().mDatabaseOwn = "WEXIL";
    Createdb4012::CreateMDB4012("/nowhere/db\\");
    // With no file to open, neither step gets to report: a single prompt appears, under the
    // program's title rather than a step's.
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_EQ(prompter->lastText(), "-2147467259 / Could not find file '/nowhere/db\\WEXIL.mdb'.");
    EXPECT_EQ(prompter->prompts[0].title, platform::ProgramTitle());
    EXPECT_EQ(prompter->prompts[0].style, mb::OKOnly);
    EXPECT_FALSE(QFile::exists("/nowhere/db\\WEXIL.mdb"));

    // Without clearing, the text read below could be the one left by the first call.
    prompter->clear();
    core::state().mDatabaseExport = "ZIZEDUVIV";
    CreateDB_3062::CreateDB_tblActivityResponse(folder());
    // The folder is passed without a trailing backslash here, and one is put in before the file
    // name.
    EXPECT_EQ(prompter->lastText(), "-2147467259 / Could not find file '" + folder() + "\\ZIZEDUVIV.mdb'.");
}

TEST_F(UpgradeAccessTablesTest, CatalogRunsItsStatementsOnTheConnection)
{
    useOldDatabases();
    AccessCatalog catalog(own());
    catalog.AppendTable(AccessTables::Log1Table());
    EXPECT_EQ(own().Columns("LOG1"), QStringList({"TRANSNO", "ITEM", "DESCR", "USERNAME", "UPDDATE", "UPDTIME"}));
    // Creating the same table twice reaches the caller as an exception; turning it into a prompt
    // is left to CreateTableAndKey.
    EXPECT_THROW(catalog.AppendTable(AccessTables::Log1Table()), platform::Error);
}

}  // namespace
