#include "core/NewerStructure.h"

#include "core/ProgramState.h"
#include "platform/Error.h"
#include "platform/Prompter.h"

#include <cmath>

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

bool NewerStructure()
{
    const ProgramState& s = state();
    return std::llround(s.mStructureDatabase * 1000.0) > std::llround(s.mStructureProgram * 1000.0);
}

QString NewerStructureRefusal()
{
    const ProgramState& s = state();
    return QStringLiteral(u"ยังทำรายการนี้ไม่ได้ และไม่ได้เปลี่ยนแปลงข้อมูลใด ๆ : ")
           + NewerStructureWhy(s.mStructureDatabase, s.mStructureProgram) + QStringLiteral(u" ")
           + NewerStructureReadOnly() + QStringLiteral(u"\n\n") + NewerStructureUpdate()
           + QStringLiteral(u" แล้วจึงทำรายการนี้อีกครั้ง");
}

void ThrowIfNewerStructure()
{
    if (NewerStructure())
        throw platform::Error(platform::err::NewerStructure, NewerStructureRefusal());
}

bool RefuseNewerStructure()
{
    if (!NewerStructure())
        return false;
    platform::MsgBox(NewerStructureRefusal(), platform::mb::OKOnly | platform::mb::Exclamation);
    return true;
}

}  // namespace core
