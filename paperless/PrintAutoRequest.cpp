// Appending an automatic print request.
#include "paperless/PrintAutoRequest.h"

#include "core/MyFuncSql.h"
#include "core/modAutoErrHandler.h"
#include "paperless/ServerClock.h"

namespace PrintAutoRequest {

// Reads the request flag first and inserts the row last, so a declaration that does not ask for
// printing costs one query and writes nothing. The path and the time are read between, each in a
// step whose result is not checked: when one fails, its value stays null and the insert still runs
// with it.
void WritePrintAuto(const QString& refno, const QString& status, const QString& cmcode, platform::Connection& conn)
{
    const QString proc = QStringLiteral("(Form) frmSend::Sub WritePrintAuto");
    bool wanted = false;
    if (!Step(proc, 10000, [&] {
            const platform::Recordset rs =
                conn.Query(QStringLiteral("select useautoprint from inv_hdr where refno=?"), {refno});
            // No header row counts as not asking. The test is for nonzero, so -1 asks just as 1
            // does.
            wanted = !rs.IsEOF() && MyFunc::dfNumber(rs.Field(QStringLiteral("useautoprint"))).toDouble() != 0;
        }))
        return;
    if (!wanted)
        return;

    QVariant pathFile;
    Step(proc, 10005, [&] {
        const platform::Recordset rs =
            conn.Query(QStringLiteral("select AUTOPRINTPATH from company where cmcode=?"), {cmcode});
        if (!rs.IsEOF())
            pathFile = MyFunc::dfStr(rs.Field(QStringLiteral("AUTOPRINTPATH")));
    });
    QVariant createTime;
    Step(proc, 10010, [&] { createTime = ServerClock::ServerNow(conn); });
    Step(proc, 10015, [&] {
        conn.Execute(
            QStringLiteral("insert into printauto (refno,cmcode,pathfile,refno_status,print_status,create_time)"
                           " values (?,?,?,?,'W',?)"),
            {refno, cmcode, pathFile, status, createTime});
    });
}

}  // namespace PrintAutoRequest
