#include "paperless/ServerClock.h"

#include "core/ProgramState.h"
#include "platform/Clock.h"

namespace ServerClock {

QString ServerNowSql(const QString& dbFormat)
{
    if (dbFormat == QLatin1String("MS SQL"))
        return QStringLiteral("select getdate() as sysdate");
    return QString();
}

QDateTime ServerNow(platform::Connection& conn)
{
    const QString sql = ServerNowSql(core::state().mDBFormat);
    if (sql.isEmpty())
        return platform::Clock::now();
    const platform::Recordset rs = conn.Query(sql);
    if (rs.IsEOF())
        throw platform::Error(platform::err::DbGenericError, QStringLiteral("No server time"));
    return rs.Field(QStringLiteral("sysdate")).toDateTime();
}

}  // namespace ServerClock
