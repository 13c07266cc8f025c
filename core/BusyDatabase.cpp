#include "core/BusyDatabase.h"

#include "core/ProgramState.h"
#include "platform/BusyWait.h"
#include "platform/Prompter.h"

#include <atomic>

namespace core {

QString WritingStation(platform::Connection& own)
{
    // No database here tells which connection holds its write, and the send lock's holder is not
    // that one whenever a save, an import or a status change of another workstation writes while
    // it sends (or its run writes nothing at that moment): the writer stays unnamed.
    Q_UNUSED(own);
    return QStringLiteral(u"เครื่องอื่น");
}

QString BusyText(const QString& station, const QString& left)
{
    const qint64 waited = (platform::BusyWaitLimit().count() + 999) / 1000;
    const QString crLf = QStringLiteral("\r\n");
    return QStringLiteral(u"%1กำลังบันทึกข้อมูลลงฐานข้อมูลอยู่ จึงยังทำรายการนี้ไม่ได้ (รอแล้ว %2 วินาที)").arg(station).arg(waited)
           + crLf + (left.isEmpty() ? QString() : left + crLf) + QStringLiteral(u"กรุณารอสักครู่ แล้วกดอีกครั้ง");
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
    const QString left = BusyLeaves::Now();
    platform::MsgBox(BusyText(station, left), platform::mb::OKOnly | platform::mb::Exclamation);
}

}  // namespace core
