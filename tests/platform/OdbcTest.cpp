// The ODBC texts the server kinds open with, and the drivers named in the settings.
#include "platform/Db.h"

#include <gtest/gtest.h>

namespace {

using platform::OdbcDrivers;

// Filled by position: SQL Server, Access, Oracle. The three names differ, so a text built with
// another kind's driver fails the compare.
const OdbcDrivers kDrivers{QStringLiteral("FreeTDS"), QStringLiteral("MDBTools"), QStringLiteral("Oracle 19")};

TEST(OdbcTest, ConnectionTextsNameTheDriverOfTheSettings)
{
    struct Case {
        const char* ado;
        const char* odbc;
    };
    // Integrated Security=SSPI becomes Trusted_Connection=yes, with no UID or PWD. The Access path
    // without an extension gains .MDB, while GOODSCTL.mdb stays as written. Oracle's Data Source
    // goes into DBQ, not SERVER. A SQLite text yields an empty result.
    const Case cases[] = {
        {"Provider=SQLOLEDB;Data Source=srv\\SQL1;Initial Catalog=WEXIL;User ID=sa;Password=p;",
         "DRIVER={FreeTDS};SERVER=srv\\SQL1;DATABASE=WEXIL;UID=sa;PWD=p;"},
        {"Provider=SQLOLEDB;Data Source=srv;Initial Catalog=WEXIL;Integrated Security=SSPI;",
         "DRIVER={FreeTDS};SERVER=srv;DATABASE=WEXIL;Trusted_Connection=yes;"},
        {"Provider=MSDASQL.1;Persist Security Info=False;DSN=MS Access Database;DBQ=C:\\db\\WEXIL;DriverId=25;",
         "DRIVER={MDBTools};DBQ=C:\\db\\WEXIL.MDB;"},
        {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=C:\\db\\GOODSCTL.mdb;Persist Security Info=False",
         "DRIVER={MDBTools};DBQ=C:\\db\\GOODSCTL.mdb;"},
        {"Provider=ORAOLEDB.ORACLE;Persist Security Info=False;Data Source=ORCL;User ID=wexil;Password=x;",
         "DRIVER={Oracle 19};DBQ=ORCL;UID=wexil;PWD=x;"},
        {"Provider=SQLite;Data Source=/x/WEXIL.db", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ado);
        EXPECT_EQ(platform::OdbcConnectionText(QString::fromLatin1(c.ado), kDrivers), QString::fromLatin1(c.odbc));
    }
}

TEST(OdbcTest, DefaultsFollowTheOperatingSystemAndEmptySettingsKeepThem)
{
    // Read before anything is set, as the values the later compares fall back to.
    const OdbcDrivers d = platform::DefaultOdbcDrivers();
#ifdef Q_OS_WIN
    EXPECT_EQ(d.sqlServer, QStringLiteral("ODBC Driver 17 for SQL Server"));
#else
    EXPECT_EQ(d.sqlServer, QStringLiteral("FreeTDS"));
#endif
    EXPECT_EQ(d.access, QStringLiteral("Microsoft Access Driver (*.mdb)"));
    EXPECT_EQ(d.oracle, QStringLiteral("Oracle"));

    // Blanks around a name are trimmed. An empty name and one of blanks alone both leave the
    // default in force.
    platform::SetOdbcDrivers({QStringLiteral(" ODBC Driver 18 for SQL Server "), QString(), QStringLiteral("  ")});
    EXPECT_EQ(platform::CurrentOdbcDrivers().sqlServer, QStringLiteral("ODBC Driver 18 for SQL Server"));
    EXPECT_EQ(platform::CurrentOdbcDrivers().access, d.access);
    EXPECT_EQ(platform::CurrentOdbcDrivers().oracle, d.oracle);
    // The drivers set outlive this test, so the defaults are put back for whatever runs next, and
    // the line after proves it.
    platform::SetOdbcDrivers({});
    EXPECT_EQ(platform::CurrentOdbcDrivers().sqlServer, d.sqlServer);
}

}  // namespace
