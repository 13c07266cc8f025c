#include "core/BusyDatabase.h"

#include "core/ProgramState.h"
#include "core/RunningProcess.h"
#include "platform/BusyWait.h"
#include "platform/Prompter.h"

#include <atomic>

namespace core {

QString WritingStation(platform::Connection& own)
{
    QString holder;
    try {
        if (own.IsOpen()) {
            const platform::NoBusyWait quick(own);
            const platform::Recordset rs = own.Query(QStringLiteral("select WORKSTATION from ")
                                                         + own.dialect().UnlockedRead(QStringLiteral("SEND_LOCK"))
                                                         + QStringLiteral(" where LOCKNAME=?"),
                                                     {QStringLiteral("SEND")});
            if (!rs.IsEOF())
                holder = rs.Field(0).toString().trimmed();
        }
    } catch (const platform::Error&) {
        // Busy for reading as well: the writer stays unnamed.
    }
    if (holder.isEmpty() || holder.compare(ThisWorkstation(), Qt::CaseInsensitive) == 0)
        return QStringLiteral(u"เครื่องอื่น");
    return QStringLiteral(u"เครื่อง %1").arg(holder);
}

QString BusyText(const QString& station)
{
    const qint64 waited = (platform::BusyWaitLimit().count() + 999) / 1000;
    return QStringLiteral(u"%1กำลังบันทึกข้อมูลลงฐานข้อมูลอยู่ จึงยังทำรายการนี้ไม่ได้ (รอแล้ว %2 วินาที)").arg(station).arg(waited)
           + QStringLiteral("\r\n") + QStringLiteral(u"กรุณารอสักครู่ แล้วกดอีกครั้ง");
}

namespace {
std::atomic<int> told{0};
}  // namespace

int BusyTold() { return told.load(); }

void TellBusy()
{
    ++told;
    const platform::ConnectionPtr own = state().mConnOwn;
    const QString station = own ? WritingStation(*own) : QStringLiteral(u"เครื่องอื่น");
    platform::MsgBox(BusyText(station), platform::mb::OKOnly | platform::mb::Exclamation);
}

}  // namespace core
