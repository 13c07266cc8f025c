// What a send run reads and checks before it writes a document: the VAN settings row of the VAN
// in use (its folders, program and profile; the 3PL control folder), the Ref. Nos. whose profile is
// not the VAN's, and the run's send stamp.
#include "paperless/SendChecks.h"

#include "core/MyFuncSql.h"
#include "core/NewerStructure.h"
#include "core/modAutoErrHandler.h"
#include "paperless/SendRunner.h"
#include "paperless/ShortDocument.h"
#include "decl/ShortStatus.h"
#include "decl/VanSettings.h"
#include "platform/Clock.h"

namespace SendRun {

QStringList ForeignRefNos(const QStringList& outbox, const QString& profile)
{
    QStringList foreign;
    for (const QString& ref : outbox)
        if (ref.left(4) != profile)
            foreign << ref;
    return foreign;
}

QVector<EmptyFigures> EmptyFigureLines(platform::Connection& own, const QStringList& refNos)
{
    return UnreadFigures::StillEmpty(own, refNos, shortdecl::SqlLetter(shortdecl::Status::Outbox));
}

QString EmptyFiguresText(const QVector<EmptyFigures>& held)
{
    if (held.isEmpty())
        return QString();
    QStringList text{QStringLiteral(u"ไม่ได้ส่ง %1 รายการในรอบนี้ เพราะตัวเลขของรายการต่อไปนี้อ่านจาก Excel file ไม่ได้ตอนรับข้อมูล "
                                    u"และยังว่างอยู่ รายการยังอยู่ใน Outbox :")
                         .arg(held.size())};
    constexpr int kMostLines = 20;  // of one declaration: the rest is counted
    for (const EmptyFigures& h : held) {
        QStringList lines;
        for (const UnreadFigures::WaitingLine& l : h.lines) {
            if (lines.size() == kMostLines)
                break;
            QStringList names;
            for (const QString& f : l.figures)
                names << UnreadFigures::FigureName(f);
            lines
                << QStringLiteral(u"รายการที่ %1 (%2)").arg(QString::number(l.decline), names.join(QStringLiteral(", ")));
        }
        if (h.lines.size() > kMostLines)
            lines << QStringLiteral(u"และอีก %1 รายการ").arg(h.lines.size() - kMostLines);
        text << h.refNo + QLatin1Char(' ') + lines.join(QStringLiteral(", "));
    }
    text << QStringLiteral(u"วิธีแก้ไข: ในหน้าจอ รับ/ส่ง ข้อมูล กด \"click ไม่ส่ง\" ที่ใบขนนั้นในรายการ Outbox "
                           u"แล้วเปิดใบขนนั้นในหน้าจอ Short Declaration ใส่ตัวเลขในช่องที่ระบุแล้วบันทึก "
                           u"กด ส่งไป Outbox แล้วกด ส่ง/รับ ข้อมูลอีกครั้ง");
    return text.join(QStringLiteral("\r\n"));
}

SendStamp ReadSendStamp()
{
    SendStamp stamp;
    const platform::Dialect& dialect = core::dialect();
    if (dialect.ServerClock()) {
        const platform::Recordset rs = core::OwnConn().Query(dialect.ServerNowSql());
        stamp.date = rs.Field(QStringLiteral("sysdate")).toDateTime();
        stamp.time = stamp.date.time().toString(QStringLiteral("hh:mm:ss"));
    } else {
        const QDateTime now = platform::Clock::now();
        stamp.date = QDateTime(now.date(), QTime(0, 0));
        stamp.time = now.time().toString(QStringLiteral("hh:mm:ss"));
    }
    return stamp;
}

namespace detail {
namespace {

// The statement and refusal of a VAN name's settings row.
struct VanChoice {
    QString sql;
    QString missing;
    bool named;
};
VanChoice ChoiceOf(const QString& vanName)
{
    const int recNo = VanSettings::VanRecNo(vanName);
    if (recNo == 0)
        return {QStringLiteral("select * from vorna"), QStringLiteral(u"ไม่มีข้อมูลใน Table : VORNA"), false};
    return {QStringLiteral("select * from vorna where rec_no=%1").arg(recNo),
            QStringLiteral(u"ไม่มีข้อมูล VAN %1 ใน Table : VORNA").arg(vanName), true};
}

}  // namespace

bool Runner::check()
{
    m3pl = core::state().bSendControl;  // as the session opener read it
    // Nothing is sent or read on a database a later program updated: the user is told so.
    if (core::RefuseNewerStructure())
        return false;

    bool stop = false;
    QString vanName;  // the VAN in use
    const bool read = Step(kProc, kLineConsedi, [&] {
        const Recordset rs = core::OwnConn().Query(QStringLiteral("select * from consedi"));
        if (rs.IsEOF()) {
            platform::MsgBox(QStringLiteral(u"ไม่มีข้อมูลใน Table : CONSEDI"), kStop);
            stop = true;
            return;
        }
        vanName = VanSettings::CurrentVanOf(rs);
    });
    if (stop || (!read && busy()))
        return false;

    if (m3pl) {
        bool ok = true;
        if (!Step(kProc, kLineControlPath, [&] {
                const Recordset rs =
                    core::OwnConn().Query(QStringLiteral("select CONTROLPATH from vorna where rec_no=1"));
                if (rs.IsEOF())
                    return;
                mControlFolder = MyFunc::dfStr(rs.Field(QStringLiteral("CONTROLPATH"))).trimmed();
                if (mControlFolder.isEmpty()) {
                    platform::MsgBox(QStringLiteral(u"ยังไม่ได้กำหนด Path ที่เก็บข้อมูล Control Outbound"));
                    ok = false;
                } else if (!ShortDocument::FolderExists(mControlFolder)) {
                    platform::MsgBox(QStringLiteral(u"Path ที่เก็บข้อมูล Control Outbound ไม่ถูกต้อง : ") + mControlFolder);
                    ok = false;
                }
            }))
            return false;
        if (!ok)
            return false;
    }

    bool haveRow = false;
    const VanChoice choice = ChoiceOf(vanName);
    if (!Step(kProc, kLineVanRow,
              [&] {
                  const Recordset rs = core::OwnConn().Query(choice.sql);
                  if (rs.IsEOF()) {
                      platform::MsgBox(choice.missing, kStop);
                      return;
                  }
                  haveRow = true;
                  mVan.profile = rs.Field(QStringLiteral("Profile"));
                  mVan.inPath = MyFunc::dfStr(rs.Field(QStringLiteral("in_path")));
                  mVan.outPath = MyFunc::dfStr(rs.Field(QStringLiteral("out_path")));
                  mVan.logPath = MyFunc::dfStr(rs.Field(QStringLiteral("log_path")));
                  mVan.sendRcv = MyFunc::dfStr(rs.Field(QStringLiteral("send_rcv")));
                  mVan.ediUserId = rs.Field(QStringLiteral("edi_userid"));
              })
        || !haveRow)
        return false;
    // The profile of the VAN in use, read for this run; a named VAN's own row gives it when set.
    mProfile = choice.named && !platform::IsNull(mVan.profile) ? MyFunc::dfStr(mVan.profile) : Module4::GetVanProfile();
    if (mProfile.isEmpty()) {
        platform::MsgBox(QStringLiteral(u"ไม่สามารถตรวจสอบ VAN ได้ กรุณาตรวจสอบ Paperless Setup?"));
        return false;
    }

    struct FolderCheck {
        const QString& folder;
        QString text;
        bool asked;
    };
    const FolderCheck folders[] = {
        {mVan.inPath, QStringLiteral(u"Path ที่เก็บข้อมูล Paperless Inbound ไม่ถูกต้อง : "), true},
        {mVan.outPath, QStringLiteral(u"Path ที่เก็บข้อมูล Paperless Outbound ไม่ถูกต้อง : "), true},
        {mVan.logPath, QStringLiteral(u"Path ที่เก็บ Log ไม่ถูกต้อง : "), core::state().mCheckLog == QLatin1String("Y")},
    };
    for (const FolderCheck& f : folders) {
        if (!f.asked || ShortDocument::FolderExists(f.folder.trimmed()))
            continue;
        platform::MsgBox(f.text + f.folder + kCrLf + QStringLiteral(u"ให้ไปกำหนดใน Paperless Setup ให้ถูกต้อง"), kStop);
        return false;
    }
    return true;
}

void Runner::screenProfiles()
{
    const QStringList foreign = ForeignRefNos(mOutbox, mProfile);
    if (foreign.isEmpty())
        return;
    QString text = QStringLiteral(u"มี Ref.no. อยู่ใน Outbox ที่จะส่งไม่ได้ เพราะไม่ตรงกับรหัส Profile:") + mProfile;
    for (const QString& ref : foreign)
        text += kCrLf + ref;
    platform::MsgBox(text, kStop);
}

void Runner::screenEmptyFigures()
{
    QStringList writes;
    for (const QString& refNo : std::as_const(mOutbox))
        if (refNo.left(4) == mProfile && !mCarried.contains(refNo) && !mSettled.contains(refNo)
            && !mFreed.contains(refNo))
            writes << refNo;
    if (writes.isEmpty())
        return;
    QVector<EmptyFigures> held;
    if (!Step(kProc, kLineFigures, [&] { held = EmptyFigureLines(core::OwnConn(), writes); })) {
        // Nothing goes unchecked: the declarations wait for the next run.
        for (const QString& refNo : std::as_const(writes))
            if (mOutbox.removeAll(refNo) > 0)
                note(mUnchecked, refNo);
        return;
    }
    for (const EmptyFigures& h : std::as_const(held))
        if (mOutbox.removeAll(h.refNo) > 0)
            mEmptyFigures.append(h);
}

}  // namespace detail
}  // namespace SendRun
