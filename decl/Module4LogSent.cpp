// The send log tblLogSent: rows of paperless sends found in the VAN's daily log, and the row of a
// declaration filed by hand.
#include "decl/Module4.h"
#include "decl/VanSettings.h"

#include "core/MyFuncSql.h"
#include "core/ProgramState.h"
#include "core/modAutoErrHandler.h"
#include "platform/Clock.h"
#include "platform/Codec874.h"

#include <QFile>
#include <QFileInfo>

namespace Module4 {
namespace {

const QString kProcLogSent = QStringLiteral("(Module) Module4::Sub CheckLogSent");
const QString kProcLogSent2 = QStringLiteral("(Module) Module4::Sub CheckLogSent2");

constexpr int kLineVanRow = 10000;
constexpr int kLineLogDate = 10005;
constexpr int kLineReadLog = 10010;
constexpr int kLineLogRow = 10015;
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


void AddSendLogRow(const QString& transno, const QVariant& fileName, const QString& remark,
                   const QDateTime& sendDate, bool onlyFirst)
{
    platform::Connection& conn = core::OwnConn();
    const platform::Recordset hdr =
        conn.Query(QStringLiteral("select * from short_hdr where transno=?"), {transno});
    if (hdr.IsEOF())
        return;
    const platform::Recordset log =
        conn.Query(QStringLiteral("select * from tblLogSent where transno=? order by item desc"), {transno});
    if (onlyFirst && !log.IsEOF())
        return;
    const qint64 item = log.IsEOF() ? 1 : MyFunc::dfNumber(log.Field(QStringLiteral("ITEM"))).toLongLong() + 1;
    conn.Execute(QStringLiteral("insert into tblLogSent (TRANSNO, ITEM, FILENAME, SENDDATE, USERNAME, DECNO, "
                                "CMCODE, REMARK) values (?, ?, ?, ?, ?, ?, ?, ?)"),
                 {transno, item, fileName, sendDate, core::state().mUserName, hdr.Field(QStringLiteral("DECNO")),
                  hdr.Field(QStringLiteral("CMCODE")), remark});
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

QString VanLogPath(const QString& logFolder, const QDate& day)
{
    QString folder = logFolder;
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return folder + QLatin1Char('/') + day.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".log");
}

QString RefNoOfDocument(const QString& fileName) { return fileName.mid(15, 13); }

void CheckLogSent(const QString& fileName)
{
    core::ProgramState& s = core::state();
    bool haveRow = false;
    QString logFolder;
    if (!Step(kProcLogSent, kLineVanRow, [&] {
            if (!VanSettings::ReloadVanName())
                return;
            int recNo = VanSettings::VanRecNo(s.mVanName);
            if (recNo == 0)
                recNo = 1;
            const platform::Recordset rs =
                core::OwnConn().Query(QStringLiteral("select * from vorna where rec_no=%1").arg(recNo));
            if (rs.IsEOF())
                return;
            haveRow = true;
            logFolder = MyFunc::dfStr(rs.Field(QStringLiteral("log_path")));
            const QVariant profile = rs.Field(QStringLiteral("Profile"));
            if (!platform::IsNull(profile))
                s.mVanProfile = MyFunc::dfStr(profile);
        }))
        return;
    if (!haveRow || logFolder.isEmpty())
        return;
    const QString path = VanLogPath(logFolder, platform::Clock::today());
    if (!QFileInfo(path).isFile())
        return;

    QDateTime sendDate;
    if (!Step(kProcLogSent, kLineLogDate, [&] { sendDate = SendLogDate(); }))
        return;
    QStringList lines;
    if (!Step(kProcLogSent, kLineReadLog, [&] { lines = ReadLogLines(path); }))
        return;

    const QString transno = RefNoOfDocument(fileName);
    const QString remark = PaperlessRemark(s.mDBFormat);
    for (const QString& line : lines) {
        if (!line.contains(QLatin1String("SendFile"), Qt::CaseInsensitive)
            || !line.contains(fileName, Qt::CaseInsensitive))
            continue;
        Step(kProcLogSent, kLineLogRow, [&] { AddSendLogRow(transno, fileName, remark, sendDate, false); });
    }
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
