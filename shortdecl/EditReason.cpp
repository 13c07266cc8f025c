/*
 * Checks the logged-in user's password and keeps a numbered history of edit reasons per transno in
 * log1. RecordReason runs the write path: TakeMoment supplies date and time, NextItem the number,
 * and one insert stores the row that ReadReasons later lists. The password test stands apart;
 * RecordReason does not call it, so a caller that wants the check has to ask PasswordMatches
 * first. All statements go through the program's own connection.
 */
#include "shortdecl/EditReason.h"

#include "core/MyFuncSql.h"
#include "core/NewerStructure.h"
#include "core/ProgramState.h"
#include "core/modAutoErrHandler.h"
#include "platform/Clock.h"
#include "platform/Db.h"

namespace shortdecl::EditReason {
namespace {

// The handler gets one of these with the caller's proc text, so failures at different steps under
// the same proc can be told apart.
constexpr int kLinePassword = 10000;
constexpr int kLineMoment = 10005;
constexpr int kLineInsert = 10010;

platform::Connection& own() { return core::OwnConn(); }

QString timeText(const QTime& t) { return t.toString(QStringLiteral("HH:mm:ss")); }

}  // namespace

QString DescrPrefix() { return QStringLiteral(u"สาเหตุที่แก้ไขข้อมูล :  "); }

// Works on a copy with code arithmetic: c (0x63) - 0x61 + 0x41 gives C (0x43). Unlike
// QString::toUpper it leaves accented letters alone and keeps the length.
QString UpperAscii(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return out;
}

bool PasswordMatches(const QString& typed, const QString& proc)
{
    try {
        const platform::Recordset rs = own().Query(QStringLiteral("select * from username where uname=")
                                                   + MyFunc::MakeStr(core::state().mUserName));
        if (rs.IsEOF())
            return false;
        return MyFunc::dfStr(rs.Field(QStringLiteral("Password"))) == typed;
    } catch (const platform::Error& e) {
        modAutoErrHandler::ProjectErrorHandler(proc, e, kLinePassword);
        return false;
    }
}

QVector<ReasonRow> ReadReasons(const QString& transno)
{
    platform::Recordset rs = own().Query(QStringLiteral("select * from log1 where transno=") + MyFunc::MakeStr(transno)
                                         + QStringLiteral(" order by item desc"));
    QVector<ReasonRow> rows;
    for (; !rs.IsEOF(); rs.MoveNext())
        rows.append({MyFunc::dfStr(rs.Field(QStringLiteral("DESCR"))), rs.Field(QStringLiteral("UPDDATE")),
                     MyFunc::dfStr(rs.Field(QStringLiteral("UPDTIME"))),
                     MyFunc::dfStr(rs.Field(QStringLiteral("USERNAME")))});
    return rows;
}

Moment TakeMoment()
{
    const platform::Dialect dialect = core::dialect();
    if (dialect.ServerClock()) {
        const platform::Recordset rs = own().Query(dialect.ServerNowSql());
        const QDateTime server = rs.Field(QStringLiteral("sysdate")).toDateTime();
        return {server, timeText(server.time())};
    }
    // One reading serves both parts; two readings around midnight could pair 23:59:59 with the
    // next day's date.
    const QDateTime now = platform::Clock::now();
    return {now.date(), timeText(now.time())};
}

int NextItem(const QString& transno)
{
    const platform::Recordset rs = own().Query(QStringLiteral("select * from log1 where transno=")
                                               + MyFunc::MakeStr(transno) + QStringLiteral(" order by item desc"));
    if (rs.IsEOF())
        return 1;
    // The descending order puts the highest ITEM in the first row, so items 1, 2 and 5 give 6 and
    // gaps are not refilled.
    return MyFunc::dfNumber(rs.Field(QStringLiteral("ITEM"))).toInt() + 1;
}

bool RecordReason(const QString& transno, const QString& reason, const QString& proc)
{
    if (core::RefuseNewerStructure())
        return false;
    Moment moment;
    try {
        moment = TakeMoment();
    } catch (const platform::Error& e) {
        modAutoErrHandler::ProjectErrorHandler(proc, e, kLineMoment);
        return false;
    }
    // A failing NextItem is reported under kLineInsert too, since both statements share this try.
    try {
        const int item = NextItem(transno);
        own().Execute(
            QStringLiteral("insert into LOG1 (TRANSNO,ITEM,DESCR,USERNAME,UPDDATE,UPDTIME) values (?,?,?,?,?,?)"),
            {transno, item, DescrPrefix() + reason.trimmed(), core::state().mUserName, moment.upddate, moment.updtime});
        return true;
    } catch (const platform::Error& e) {
        modAutoErrHandler::ProjectErrorHandler(proc, e, kLineInsert);
        return false;
    }
}

}  // namespace shortdecl::EditReason
