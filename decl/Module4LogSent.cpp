// The send log tblLogSent: the reading of the VAN's daily log and the rows the send run writes from
// it, and the row of a declaration filed by hand.
#include "decl/Module4.h"

#include "core/MyFuncSql.h"
#include "core/ProgramState.h"
#include "core/modAutoErrHandler.h"
#include "platform/Clock.h"
#include "platform/Codec874.h"

#include <QFile>

namespace Module4 {
namespace {

const QString kProcLogSent2 = QStringLiteral("(Module) Module4::Sub CheckLogSent2");

constexpr int kLineManualDate = 10020;
constexpr int kLineManualRow = 10025;

QVariant NullText() { return QVariant(QMetaType(QMetaType::QString)); }

}  // namespace

QStringList ReadLogLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw platform::Error(platform::err::PermissionDenied, file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw platform::Error(platform::err::PermissionDenied, file.errorString());
    QStringList lines;
    for (const QString& line : platform::FromAnsi(bytes).split(QLatin1Char('\n')))
        lines << line.trimmed();
    return lines;
}

void AddSendLogRow(const QString& transno, const QVariant& fileName, const QString& remark, const QDateTime& sendDate,
                   bool onlyFirst)
{
    platform::Connection& conn = core::OwnConn();
    const platform::Recordset hdr = conn.Query(QStringLiteral("select * from short_hdr where transno=?"), {transno});
    if (hdr.IsEOF())
        return;
    if (onlyFirst && !conn.Query(QStringLiteral("select * from tblLogSent where transno=?"), {transno}).IsEOF())
        return;
    AddSendLogRow(conn, transno, fileName, remark, sendDate, hdr.Field(QStringLiteral("DECNO")),
                  hdr.Field(QStringLiteral("CMCODE")));
}

void AddSendLogRow(platform::Connection& conn, const QString& transno, const QVariant& fileName, const QString& remark,
                   const QDateTime& sendDate, const QVariant& decNo, const QVariant& cmCode)
{
    // The row's item number follows the highest of the Ref. No.'s rows (1 for its first). The
    // embedded kind works it out among the insert's values; the server kinds take no query among
    // the values (and an insert's select that read its own table would cost the embedded kind a
    // copy of what it read), so for them it is read first.
    if (conn.Kind() == platform::DbKind::Sqlite) {
        conn.Execute(QStringLiteral("insert into tblLogSent (TRANSNO, ITEM, FILENAME, SENDDATE, USERNAME, DECNO, "
                                    "CMCODE, REMARK) values (?, (select coalesce(max(ITEM), 0) + 1 from tblLogSent "
                                    "where transno=?), ?, ?, ?, ?, ?, ?)"),
                     {transno, transno, fileName, sendDate, core::state().mUserName, decNo, cmCode, remark});
        return;
    }
    const platform::Recordset log =
        conn.Query(QStringLiteral("select ITEM from tblLogSent where transno=? order by item desc"), {transno});
    const qint64 item = log.IsEOF() ? 1 : MyFunc::dfNumber(log.Field(QStringLiteral("ITEM"))).toLongLong() + 1;
    conn.Execute(QStringLiteral("insert into tblLogSent (TRANSNO, ITEM, FILENAME, SENDDATE, USERNAME, DECNO, "
                                "CMCODE, REMARK) values (?, ?, ?, ?, ?, ?, ?, ?)"),
                 {transno, item, fileName, sendDate, core::state().mUserName, decNo, cmCode, remark});
}

QDateTime SendLogDateOf(const QString& dbFormat, const QDateTime& serverNow, const QDate& today)
{
    if (platform::Dialect(dbFormat).ServerClock())
        return QDateTime(serverNow.date(), QTime(12, 12, 12));
    return QDateTime(today, QTime(0, 0));
}

QDateTime SendLogDate()
{
    const QString& format = core::state().mDBFormat;
    QDateTime serverNow;
    const platform::Dialect dialect(format);
    if (dialect.ServerClock()) {
        const platform::Recordset rs = core::OwnConn().Query(dialect.ServerNowSql());
        serverNow = rs.Field(QStringLiteral("sysdate")).toDateTime();
    }
    return SendLogDateOf(format, serverNow, platform::Clock::today());
}

QString PaperlessRemark(const QString& dbFormat)
{
    // The empty text, not Null: the send report picks paperless rows by remark = '' on these kinds.
    return platform::Dialect(dbFormat).is(platform::DbKind::Access) ? QStringLiteral("Paperless") : QStringLiteral("");
}

void CheckLogSent2(const QString& transno)
{
    QDateTime sendDate;
    if (!Step(kProcLogSent2, kLineManualDate, [&] { sendDate = SendLogDate(); }))
        return;
    Step(kProcLogSent2, kLineManualRow,
         [&] { AddSendLogRow(transno, NullText(), QStringLiteral("Manual"), sendDate, true); });
}

}  // namespace Module4
