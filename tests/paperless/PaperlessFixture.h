#pragma once
// Declarations, lines and VAN folders for the paperless tests.
#include "decl/HandOver.h"
#include "platform/Db.h"
#include "schema/DemoData.h"
#include "support/TestDatabases.h"

#include <QDir>
#include <QProcess>
#include <QVariantMap>

namespace paperless_test {

// The Ref. No. of the i-th declaration a test adds.
inline QString refOf(int i) { return QStringLiteral("ABCD%1").arg(i, 9, 10, QLatin1Char('0')); }

class PaperlessEnv : public testing_support::DbEnv {
protected:
    // A short declaration with the given columns (TRANSNO added); STATUS defaults to "O".
    void addDeclaration(const QString& transno, QVariantMap columns = {})
    {
        columns.insert(QStringLiteral("TRANSNO"), transno);
        if (!columns.contains(QStringLiteral("STATUS")))
            columns.insert(QStringLiteral("STATUS"), QStringLiteral("O"));
        insert(QStringLiteral("short_hdr"), columns);
    }
    void addLine(const QString& transno, int decline, QVariantMap columns = {})
    {
        columns.insert(QStringLiteral("TRANSNO"), transno);
        columns.insert(QStringLiteral("DECLINE"), decline);
        insert(QStringLiteral("short_det"), columns);
    }
    void insert(const QString& table, const QVariantMap& columns)
    {
        testing_support::InsertRow(own(), table, columns.keys(), columns.values());
    }
    QVariant hdr(const QString& transno, const QString& column)
    {
        const platform::Recordset rs =
            own().Query(QStringLiteral("select * from short_hdr where transno=?"), {transno});
        return rs.IsEOF() ? QVariant(QStringLiteral("<no row>")) : rs.Field(column);
    }
    QString makeDir(const QString& sub)
    {
        QDir(folder()).mkpath(sub);
        return path(sub);
    }
    // The VAN folders (van/out, in, log, control, sent), the stand-in VAN client `program` installed
    // with its settings over them plus `clientLines` (such as "RESPONSE=none\r\n"), and VAN row 1 of
    // the profile ABCD reading them. The installed client's path.
    QString useStandInVan(const QString& program, const QString& clientLines)
    {
        for (const char* sub : {"van/out", "van/in", "van/log", "van/control", "van/sent"})
            makeDir(QLatin1String(sub));
        const QString client = DemoData::InstallVanClient(folder(), program);
        writeFile(QStringLiteral("van/client/van-client.ini"),
                  (QStringLiteral("OUT_PATH=%1\r\nLOG_PATH=%2\r\nIN_PATH=%3\r\nSENT_PATH=%4\r\n")
                       .arg(path(QStringLiteral("van/out")), path(QStringLiteral("van/log")),
                            path(QStringLiteral("van/in")), path(QStringLiteral("van/sent")))
                   + clientLines)
                      .toUtf8());
        own().Execute(QStringLiteral("update consedi set VANCODE='CQFDZ/PDR'"));
        own().Execute(
            QStringLiteral("update vorna set PROFILE='ABCD', EDI_USERID='EDIUSER', OUT_PATH=?, IN_PATH=?, "
                           "LOG_PATH=?, SEND_RCV=?, FILE_RES='*.xml' where rec_no=1"),
            {path(QStringLiteral("van/out")), path(QStringLiteral("van/in")), path(QStringLiteral("van/log")), client});
        return client;
    }
    QStringList filesIn(const QString& sub, const QString& pattern = QStringLiteral("*"))
    {
        return QDir(path(sub)).entryList({pattern}, QDir::Files, QDir::Name);
    }
    // The send lock of a run of this workstation that stopped without releasing it: its process is gone.
    void leaveDeadRun()
    {
        QProcess ended;
        ended.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("echo $$")});
        ASSERT_TRUE(ended.waitForFinished(30000));
        const qint64 deadPid = QString::fromLatin1(ended.readAllStandardOutput()).trimmed().toLongLong();
        ASSERT_GT(deadPid, 0);
        own().Execute(QStringLiteral("insert into SEND_LOCK (LOCKNAME,WORKSTATION,PID,RUNID) values ('SEND',?,?,'d')"),
                      {shortdecl::HandOver::Workstation(), deadPid});
    }
};

}  // namespace paperless_test
