#include "core/NewerStructure.h"

#include "core/ProgramState.h"
#include "platform/Db.h"
#include "platform/Error.h"
#include "platform/Prompter.h"
#include "platform/WriteCheck.h"

#include <QCoreApplication>
#include <QMutex>
#include <QThread>
#include <atomic>
#include <cmath>
#include <optional>

namespace core {

QString StructureVersionText(double version)
{
    QString text = QString::number(version, 'f', 3);
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    else if (text.startsWith(QLatin1String("-0.")))
        text.remove(1, 1);
    return text;
}

QString NewerStructureWhy(double stored, double program)
{
    return QStringLiteral(u"โครงสร้างฐานข้อมูลเป็นรุ่น %1 ซึ่งใหม่กว่ารุ่น %2 ที่โปรแกรมในเครื่องนี้ใช้ "
                          u"(ฐานข้อมูลถูก Update โดยโปรแกรมรุ่นที่ใหม่กว่าจากเครื่องอื่นแล้ว)")
        .arg(StructureVersionText(stored), StructureVersionText(program));
}

QString NewerStructureUpdate()
{
    return QStringLiteral(u"กรุณา Update โปรแกรมในเครื่องนี้ให้เป็นรุ่นเดียวกับเครื่องที่ Update ฐานข้อมูล");
}

QString NewerStructureReadOnly()
{
    return QStringLiteral(u"จนกว่าจะ Update โปรแกรม เครื่องนี้เปิดดูและพิมพ์ข้อมูลได้เท่านั้น "
                          u"ไม่ส่ง/รับข้อมูล ไม่บันทึก แก้ไข คัดลอก หรือยกเลิกใบขน และไม่เปลี่ยนแปลงข้อมูลใด ๆ ในฐานข้อมูล");
}

namespace {

bool newer(double stored, double program) { return std::llround(stored * 1000.0) > std::llround(program * 1000.0); }

// What the writes are checked against: this program's structure and the own database's connection
// string, for the threads other than the main one (which read core::state()).
struct Watched {
    QMutex mutex;
    QString ownConnection;
    double program = 0;
};
Watched& watched()
{
    static Watched w;
    return w;
}

bool onMainThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

// The structure version the own database stores, read through `conn` (a connection to it); none
// when it cannot be read (a database without the row, or not the own database). A busy database
// is thrown.
std::optional<double> storedStructure(platform::Connection& conn)
{
    try {
        const platform::Recordset rs = conn.Query(QStringLiteral("select version from consedi"));
        if (rs.IsEOF())
            return std::nullopt;
        bool ok = false;
        const double version = rs.Field(0).toDouble(&ok);
        return ok ? std::optional<double>(version) : std::nullopt;
    } catch (const platform::Error& e) {
        if (e.busy())
            throw;
        return std::nullopt;
    }
}

QString refusal(double stored, double program)
{
    return QStringLiteral(u"ยังทำรายการนี้ไม่ได้ และไม่ได้เปลี่ยนแปลงข้อมูลใด ๆ : ") + NewerStructureWhy(stored, program)
           + QStringLiteral(u" ") + NewerStructureReadOnly() + QStringLiteral(u"\n\n") + NewerStructureUpdate()
           + QStringLiteral(u" แล้วจึงทำรายการนี้อีกครั้ง");
}

// Before the first write of each transaction of every connection (platform::SetWriteCheck): the
// structure the own database stores now, read inside the transaction when the write goes to the own
// database. A workstation that updated it while this program runs stops this one's writes here.
void checkBeforeWrite(platform::Connection& conn)
{
    platform::Connection* via = nullptr;
    double program = 0;
    if (onMainThread()) {
        ProgramState& s = state();
        platform::Connection* own = s.mConnOwn.get();
        program = s.mStructureProgram;
        if (!own || !own->IsOpen() || program <= 0)
            return;
        via = &conn == own || conn.ConnectionString() == own->ConnectionString() ? &conn : own;
    } else {
        // Another thread writes only through a connection of its own: the own database's is checked.
        Watched& w = watched();
        const QMutexLocker lock(&w.mutex);
        program = w.program;
        if (program <= 0 || conn.ConnectionString() != w.ownConnection)
            return;
        via = &conn;
    }
    const std::optional<double> stored = storedStructure(*via);
    if (!stored || !newer(*stored, program))
        return;
    if (onMainThread())
        state().mStructureDatabase = *stored;
    throw platform::Error(platform::err::NewerStructure, refusal(*stored, program));
}

}  // namespace

void WatchStructure()
{
    const ProgramState& s = state();
    {
        Watched& w = watched();
        const QMutexLocker lock(&w.mutex);
        w.ownConnection = s.mConnOwn ? s.mConnOwn->ConnectionString() : QString();
        w.program = s.mStructureProgram;
    }
    platform::SetWriteCheck(checkBeforeWrite);
}

bool NewerStructure()
{
    const ProgramState& s = state();
    return newer(s.mStructureDatabase, s.mStructureProgram);
}

QString NewerStructureRefusal()
{
    const ProgramState& s = state();
    return refusal(s.mStructureDatabase, s.mStructureProgram);
}

QString NewerStructureNotDone(const QString& what)
{
    const ProgramState& s = state();
    return what + QStringLiteral(u" : ") + NewerStructureWhy(s.mStructureDatabase, s.mStructureProgram)
           + QStringLiteral(u" ") + NewerStructureReadOnly() + QStringLiteral(u"\n\n") + NewerStructureUpdate();
}

void ThrowIfNewerStructure()
{
    if (NewerStructure())
        throw platform::Error(platform::err::NewerStructure, NewerStructureRefusal());
}

bool NewerStructureNow()
{
    ProgramState& s = state();
    platform::Connection* own = s.mConnOwn.get();
    if (NewerStructure() || !own || !own->IsOpen() || s.mStructureProgram <= 0)
        return NewerStructure();
    if (const std::optional<double> stored = storedStructure(*own); stored && newer(*stored, s.mStructureProgram))
        s.mStructureDatabase = *stored;
    return NewerStructure();
}

void ThrowIfNewerStructureNow()
{
    if (NewerStructureNow())
        throw platform::Error(platform::err::NewerStructure, NewerStructureRefusal());
}

QString RefusedText(const QString& refusal)
{
    const QString done = RefusalStops::Now();
    if (done.isEmpty())
        return refusal;
    const ProgramState& s = state();
    return QStringLiteral(u"หยุดทำรายการนี้ก่อนจบ และไม่เปลี่ยนแปลงข้อมูลใดอีก : ")
           + NewerStructureWhy(s.mStructureDatabase, s.mStructureProgram) + QStringLiteral(u" ")
           + NewerStructureReadOnly() + QStringLiteral("\r\n") + QStringLiteral(u"สิ่งที่ทำไปแล้วก่อนหยุด :")
           + QStringLiteral("\r\n") + done + QStringLiteral("\n\n") + NewerStructureUpdate()
           + QStringLiteral(u" แล้วจึงทำรายการนี้อีกครั้ง");
}

bool RefuseNewerStructure()
{
    if (!NewerStructure())
        return false;
    platform::MsgBox(NewerStructureRefusal(), platform::mb::OKOnly | platform::mb::Exclamation);
    return true;
}

}  // namespace core
