/*
 * Picks the time source by the program-wide dialect, not by conn, which goes unused on the
 * program-clock path.
 */
#include "paperless/ServerClock.h"

#include "core/ProgramState.h"
#include "platform/Clock.h"

namespace ServerClock {

QDateTime ServerNow(platform::Connection& conn)
{
    const platform::Dialect dialect = core::dialect();
    if (!dialect.ServerClock())
        return platform::Clock::now();
    const platform::Recordset rs = conn.Query(dialect.ServerNowSql());
    if (rs.IsEOF())
        throw platform::Error(platform::err::DbGenericError, QStringLiteral("No server time"));
    // Fetched by name, so the dialect's ServerNowSql must call its column sysdate.
    return rs.Field(QStringLiteral("sysdate")).toDateTime();
}

}  // namespace ServerClock
