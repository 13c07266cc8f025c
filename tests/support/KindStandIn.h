#pragma once
// A server database kind stood in by an embedded database file: while a KindStandIn lives, the Qt
// drivers the server kinds open through (QODBC for MS SQL and MS ACCESS, QOCI for ORACLE) are this
// program's own, which run each statement on the file the connection string names. A connection
// opened with KindConnectionString is of the server kind in every way the code can tell (its Kind,
// its Dialect, the Qt driver road of platform::Connection), so the code builds and sends the
// statements of that kind; the stand-in puts each into the embedded kind's words only to run it
// (SqliteFormOf), and the statement hook (platform::SetStatementHooks) sees the kind's own text.
#include "platform/Db.h"

#include <QString>

namespace testing_support {

class KindStandIn {
public:
    KindStandIn();
    ~KindStandIn();
    KindStandIn(const KindStandIn&) = delete;
    KindStandIn& operator=(const KindStandIn&) = delete;
};

// The connection string of a server kind (MS SQL, ORACLE, MS ACCESS) that opens the embedded
// database file `file` through the stand-in.
QString KindConnectionString(platform::DbKind kind, const QString& file);

// A server kind's statement in the words the embedded kind runs: the first rows (top, rownum), the
// server clock, date literals, the tables' read hints and row locks, savepoints and the functions
// of the other kinds. What the embedded kind runs as it is stays as it is.
QString SqliteFormOf(platform::DbKind kind, const QString& sql);

// The program's connections opened again as a server kind on the same files (a KindStandIn living
// meanwhile runs each statement there): the own, export, reference and goods databases, which a
// site opens all of the one kind its settings name, and to which the program sends that kind's
// statements.
void ReopenAsKind(platform::DbKind kind);

}  // namespace testing_support
