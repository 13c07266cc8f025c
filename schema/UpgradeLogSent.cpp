/*
 * Returns the DDL of one table in the dialect of the given database kind, as a list to be run in
 * order; nothing here touches a database.
 */
#include "schema/UpgradeLogSent.h"

namespace UpgradeLogSent {

QStringList CreateStatements(UpgradeSteps::Kind kind)
{
    using UpgradeSteps::Kind;
    switch (kind) {
    // The key is a statement of its own and needs the table from the first one. TRANSNO and ITEM
    // are NOT NULL because a primary key takes no nulls; ITEM has four digits, so it ends at 9999.
    case Kind::MsSql:
        return {QStringLiteral("CREATE TABLE [dbo].[tblLogSent] ")
                    + "( [TRANSNO] [nvarchar](13)  COLLATE Thai_CI_AS  NOT NULL ," + "[ITEM] [numeric](4, 0) NOT NULL ,"
                    + "[FILENAME] [nvarchar](255)  COLLATE Thai_CI_AS NULL  ," + "[SENDDATE] [datetime] NULL ,"
                    + "[USERNAME] [nvarchar](10)  COLLATE Thai_CI_AS NULL ,"
                    + "[DECNO] [nvarchar](14)  COLLATE Thai_CI_AS NULL ,"
                    + "[CMCODE] [nvarchar](17)  COLLATE Thai_CI_AS NULL ,"
                    + "[REMARK] [nvarchar](10)  COLLATE Thai_CI_AS NULL " + ") ON [PRIMARY] ",
                QStringLiteral("ALTER TABLE [dbo].[tblLogSent] ADD CONSTRAINT [PK_tblLogSent] PRIMARY KEY "
                               "NONCLUSTERED([TRANSNO],[ITEM]) ON [PRIMARY]")};
    // The text widths (13, 255, 10, 14, 17, 10) are the same as for MS SQL and ORACLE; change one
    // in all three.
    case Kind::Access:
        return {QStringLiteral("CREATE TABLE tblLogSent(") + "TRANSNO text(13) NOT NULL ," + "ITEM INTEGER NOT NULL ,"
                    + "FILENAME text(255) NULL ," + "SENDDATE datetime NULL ," + "USERNAME text(10) NULL ,"
                    + "DECNO text(14) NULL ," + "CMCODE text(17) NULL ," + "REMARK text(10) NULL" + ")",
                QStringLiteral("ALTER TABLE tblLogSent ADD PRIMARY KEY(TRANSNO,ITEM)")};
    case Kind::Oracle:
        return {QStringLiteral("CREATE TABLE TBLLOGSENT(") + "TRANSNO VARCHAR2(13) NOT NULL ,"
                + "ITEM NUMBER(4) NOT NULL," + "FILENAME VARCHAR2(255) NULL," + "SENDDATE DATE NULL,"
                + "USERNAME VARCHAR2(10) NULL," + "DECNO VARCHAR2(14) NULL," + "CMCODE VARCHAR2(17) NULL,"
                + "REMARK VARCHAR2(10) NULL," + "PRIMARY KEY(TRANSNO,ITEM))"};
    // The columns are not listed here: the text comes from UpgradeSteps.
    case Kind::Sqlite: return {UpgradeSteps::EmbeddedCreateTableSql(false, QStringLiteral("tblLogSent"))};
    case Kind::Unknown: break;
    }
    // An unknown kind gives an empty list, so a caller that loops over it runs nothing.
    return {};
}

}  // namespace UpgradeLogSent
