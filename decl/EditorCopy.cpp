/*
 * Copies a stored short declaration under a freshly allocated number and supplies the texts shown
 * to the user around it. CopyRecord drives the work: it checks the database structure, opens a
 * transaction, takes a number, copies the rows and commits. SQL Server copies header and lines
 * through temporary tables, other kinds row by row with CopyTable, which carries SHORT_UNREAD on
 * both routes. Database errors inside CopyRecord end up in the returned outcome instead of
 * reaching the caller.
 */
#include "decl/EditorCopy.h"
#include "decl/RefNoAllocator.h"

#include "core/MyFuncSql.h"
#include "core/NewerStructure.h"
#include "core/ProgramState.h"
#include "decl/VanSettings.h"
#include "decl/ShortRecord.h"

#include <QStringList>
#include <optional>

using MyFunc::MakeStr;

namespace EditorCopy {

// The statements must run in this order on one connection, since a # table is visible only to the
// session that made it. The key is changed in the temporary tables, so the final inserts do not
// collide with the source rows.
QStringList SqlServerCopyStatements(const QString& source, const QString& target)
{
    return {
        QStringLiteral("select * into #short_hdr from short_hdr where transno=") + MakeStr(source),
        QStringLiteral("select * into #short_det from short_det where transno=") + MakeStr(source),
        QStringLiteral("update #short_hdr set transno=") + MakeStr(target)
            + QStringLiteral(",senddate=null,sendtime=null,status=") + shortdecl::SqlLetter(shortdecl::Status::NotSent)
            + QStringLiteral(",rcvdate=null,rcvtime=null"),
        QStringLiteral("update #short_det set transno=") + MakeStr(target),
        QStringLiteral("insert into short_hdr select * from #short_hdr"),
        QStringLiteral("insert into short_det select * from #short_det"),
    };
}

int CopyTable(platform::Connection& own, const QString& table, const QString& source, const QString& target)
{
    platform::Recordset rs =
        own.Query(QStringLiteral("select * from ") + table + QStringLiteral(" where transno=") + MakeStr(source));
    // No rows is a normal result, so a declaration without lines or unread figures still copies.
    if (rs.IsEOF())
        return 0;
    QStringList columns;
    QStringList marks;
    // The column list comes from the result itself, so a column added to the table is copied
    // without a change here.
    for (int i = 0; i < rs.FieldCount(); ++i) {
        columns << rs.FieldName(i);
        marks << QStringLiteral("?");
    }
    const QString insert = QStringLiteral("insert into ") + table + QStringLiteral(" (")
                           + columns.join(QLatin1Char(',')) + QStringLiteral(") values (")
                           + marks.join(QLatin1Char(',')) + QStringLiteral(")");
    int copied = 0;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        QVariantList values;
        for (int i = 0; i < rs.FieldCount(); ++i) {
            // Case is ignored because database kinds report column names differently, Oracle in
            // capitals by default.
            const bool key = rs.FieldName(i).compare(QLatin1String("TRANSNO"), Qt::CaseInsensitive) == 0;
            values << (key ? QVariant(target) : rs.Field(i));
        }
        own.Execute(insert, values);
        ++copied;
    }
    return copied;
}

CopyOutcome CopyRecord(platform::Connection& own, const QString& source)
{
    CopyOutcome out;
    const bool sqlServer = core::dialect().is(platform::DbKind::MsSql);
    // Declared outside the try so that the catch block can end the transaction itself.
    std::optional<platform::Transaction> tx;
    try {
        core::ThrowIfNewerStructure();
        tx.emplace(own);
        int recNo = VanSettings::VanRecNo(VanSettings::CurrentVan(own));
        if (recNo == 0)
            recNo = 1;
        // Allocated inside the transaction, so a later failure also gives the number back.
        const shortdecl::RefNoAllocator::Allocation number = shortdecl::RefNoAllocator::Allocate(own, recNo);
        if (number.missingProfile) {
            out.kind = CopyOutcome::NoProfile;
            return out;  // the transaction rolls back: nothing was written
        }
        const QString candidate = number.transno;
        if (sqlServer) {
            for (const QString& sql : SqlServerCopyStatements(source, candidate))
                own.Execute(sql);
        } else {
            // CopyTable changes only the key, so the new header still carries the source's status
            // and dates until the update that follows.
            CopyTable(own, QStringLiteral("short_hdr"), source, candidate);
            own.Execute(QStringLiteral("update short_hdr set senddate=null,sendtime=null,status=")
                        + shortdecl::SqlLetter(shortdecl::Status::NotSent)
                        + QStringLiteral(",rcvdate=null,rcvtime=null where transno=") + MakeStr(candidate));
            CopyTable(own, QStringLiteral("short_det"), source, candidate);
        }
        // The figures of the lines that an import could not read wait in the copy too.
        CopyTable(own, QStringLiteral("SHORT_UNREAD"), source, candidate);
        tx->Commit();
        // The transaction is finished before the drops, so a failed drop cannot undo or fail a
        // copy already committed.
        tx.reset();
        if (sqlServer) {
            // Dropping the tables lets the next copy on this connection create them again with
            // select into.
            for (const char* drop : {"drop table #short_hdr", "drop table #short_det"}) {
                try {
                    own.Execute(QLatin1String(drop));
                } catch (const platform::Error&) {
                    // the temporary tables go with the session anyway
                }
            }
        }
        out.kind = CopyOutcome::Copied;
        out.newTransno = candidate;
    } catch (const platform::Error& e) {
        // The error details are stored first, then the reset rolls back whatever was written, the
        // number included.
        out.errors = e.providerErrors();
        out.failure = e;
        out.kind = CopyOutcome::Failed;
        tx.reset();
    }
    return out;
}

QString CopiedText(const QString& transno)
{
    return QStringLiteral(u"Copy Ref.no. ไปเป็น ") + transno + QStringLiteral(u" เรียบร้อยแล้ว");
}

QString ConfirmCopyText() { return QStringLiteral(u"ต้องการคัดลอกไปเป็นรายการใหม่?"); }
QString NoProfileText() { return QStringLiteral(u"ต้องใส่รหัสนำหน้า Ref. no. ใน PAPERLESS SETUP ก่อน"); }

}  // namespace EditorCopy
