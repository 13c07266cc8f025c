#pragma once
// Connection strings of the system's databases, built anew at every call from the program-wide
// state (core::state()) in the form of the database kind mDBFormat:
//   "MS SQL"     Provider=SQLOLEDB;Data Source=<server>;Initial Catalog=<db>;User ID=..;Password=..;
//   "MS ACCESS"  Provider=MSDASQL.1;...;DBQ=<folder>\<db>;DefaultDir=<folder>;DriverId=25;...
//   "ORACLE"     Provider=<mOracleProvider>;Persist Security Info=False;Data Source=<server>;...
//   "SQLITE"     Provider=SQLite;Data Source=<folder>/<db>.db
// <folder> is the server name, or the program folder when that is empty. An empty text means
// that no string could be built. The strings carry the password: show them to the user only
// through platform::MaskPassword.
#include <QString>

namespace MyFunc {

// mServerName, else the per-user setting DIZOZADEZ/DATABASE/SERVER_NAME. Empty on "MS SQL" or
// "ORACLE": shows "ต้องกำหนด Server Name ในข้อ Set up ก่อน" and returns "".
QString GetServerName();

QString GetConnStr();   // own database (mDatabaseOwn)
QString GetConnStr2();  // export database (mDatabaseExport)
QString GetConnStr3();  // customs reference database "CUST_REF"
// Export database of the second export system: always the SQL Server form, database
// [E_CON] RU2000DATABASENAME of mirkav.ini (default "RAR_AD"); "" when that key is empty.
QString GetConnStr4();
QString GetConnStr5();  // goods-control-list database (mDatabaseContainer)
// Own database; on "MS SQL" with bWindowsAuth it uses Windows authentication (no credentials).
QString GetConnStrWexil();

// Opens mConnGoodsJet directly on the goods-control-list database file (<folder>\<name>.MDB
// through Jet; <folder>/<name>.db on "SQLITE"). A failure shows "Error : <number> <description>"
// and ends the program through platform::EndProgram.
void OpenDataBase();

}  // namespace MyFunc
