#pragma once
// Per-test databases: in the TestEnv program folder, "mirkav.ini" with FORMAT=SQLITE and the four
// embedded databases created from schema/ (seed rows only), opened into core::state() by the
// session opener (shell::OpenSession) as after a login and the main window's load; so:
//   mDBFormat "SQLITE", mServerName = the folder, mDatabaseOwn "WEXIL", mDatabaseExport "ZIZEDUVIV",
//   mDatabaseContainer "GOODSCTL", mUserName "ADMIN", mAppPath = the folder with a trailing "/",
//   mConnOwn, mConnExport, mConnRef ("CUST_REF"), mConnGoods open.
// Tests add the rows they need through own(), exportDb(), ref() and goods().
#include "platform/Db.h"
#include "support/TestEnv.h"

#include <functional>
#include <initializer_list>
#include <utility>

namespace testing_support {

// Writes mirkav.ini and creates the four databases in folder (the database files are copied from
// a set created once per test run).
void CreateTestDatabases(const QString& folder);
// Opens a session on folder for "ADMIN" (shell::OpenSession), main-window switches off unless set.
void OpenTestDatabases(const QString& folder);
// Releases the connections (core::ResetState()).
void CloseTestDatabases();

// Adds one row: Insert(own(), "short_hdr", {{"TRANSNO", ref}, {"STATUS", "W"}}) (values bound).
using Columns = std::initializer_list<std::pair<const char*, QVariant>>;
void Insert(platform::Connection& conn, const char* table, Columns columns);
// The same with the column names and values as lists (values bound, in order).
void InsertRow(platform::Connection& conn, const QString& table, const QStringList& names, const QVariantList& values);

// Stores `van` as the VAN in use: VANCODE of the own database's consedi row (a Null QVariant
// stores Null).
void SetStoredVan(const QVariant& van);

// Makes an export declaration long: `invoices` more invoice lines (LF-2612/M0000 …, in USD) and
// the invoice memo `memo`, one line each, in one transaction.
void LengthenDeclaration(platform::Connection& db, const QString& refno, int invoices, const QStringList& memo);

class DbEnv : public TestEnv {
protected:
    void SetUp() override;
    void TearDown() override;

    platform::Connection& own();
    platform::Connection& exportDb();
    platform::Connection& ref();
    platform::Connection& goods();
};

// The demo folder `folder` with the stand-in VAN client `vanClient` logging under the tests'
// frozen day (2026-12-12), opened into core::state() with the send-log check on, and the demo
// declaration queued in the Outbox. `beforeOpening` (when given) gets the folder once it is made,
// before anything opens it. Returns the folder.
QString OpenQueuedDemo(const QString& folder, const QString& vanClient,
                       const std::function<void(const QString&)>& beforeOpening = {});

// A fresh demo folder ("demo" in the program folder, as the program creates it) with its
// databases open in core::state().
class DemoEnv : public TestEnv {
protected:
    void SetUp() override;
    void TearDown() override;
};

// The demo as the program prints its declarations into PDF files: the Thai face of the settings
// ("Cordia New"), a PDF program named and the print's own connection.
class DemoPrintEnv : public DemoEnv {
protected:
    void SetUp() override;
};

}  // namespace testing_support
