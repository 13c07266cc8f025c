#pragma once
// An embedded database of one table, t, and a connection to it: by default
// t (k integer primary key, n integer) holding the row (1, 0), what the tests of two writers on one
// database start from; a fixture may give its own table and rows.
#include "platform/Db.h"
#include "support/TestEnv.h"

#include <QFile>
#include <gtest/gtest.h>

namespace testing_support {

class OneTableDb : public TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        QFile f(path("t.db"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        conn.Open(connectionString());
        conn.Execute(QStringLiteral("create table t ") + QLatin1String(columns()));
        fill();
    }
    // The table's columns, as its "create table" gives them.
    virtual const char* columns() const { return "(k integer primary key, n integer)"; }
    // The rows the table starts with.
    virtual void fill() { conn.Execute("insert into t (k, n) values (1, 0)"); }
    // The connection string of the database file t.db (a fixture may open it as another kind).
    virtual QString connectionString() { return QStringLiteral("Provider=SQLite;Data Source=") + path("t.db"); }
    platform::Connection conn;
};

}  // namespace testing_support
