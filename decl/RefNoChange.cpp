/*
 * Supplies the opening values of the Ref. No. dialog and judges a number the user chose.
 * CheckChosen returns refusals as messages, but malformed number text leaves it as an exception
 * from ChosenNumber, so callers need to handle both.
 */
#include "decl/RefNoChange.h"

#include "core/MyFuncSql.h"
#include "core/ProgramState.h"
#include "decl/Module4.h"
#include "platform/Db.h"
#include "decl/ShortRecord.h"

#include <QRegularExpression>

namespace shortdecl::RefNoChange {

Presets LoadPresets(const QString& refNo)
{
    Presets p;
    p.refNo = refNo;
    // The profile the renumbering will use, also when consedi names no VAN.
    p.profile = Module4::RenumberVanProfile();
    // "ABCD000000123" splits into profile "ABCD" and number "000000123".
    p.number = refNo.mid(4, 9);
    p.counterChoice = refNo.left(4) != p.profile;
    return p;
}

qint64 ChosenNumber(const QString& numberText)
{
    // Eighteen digits at most keeps the value within a qint64, so the conversion below cannot
    // overflow.
    static const QRegularExpression digits(QStringLiteral("^\\s*(\\d{1,18})\\s*$"));
    const QRegularExpressionMatch m = digits.match(numberText);
    if (!m.hasMatch())
        throw platform::Error(platform::err::TypeMismatch, QStringLiteral("Type mismatch"));
    return m.captured(1).toLongLong();
}

ChosenCheck CheckChosen(const QString& profileText, const QString& numberText)
{
    ChosenCheck c;
    if (profileText.size() < 4) {
        c.message = QStringLiteral(u"กำหนด VAN ไม่ครบ");
        return c;
    }
    const QString profile = profileText.trimmed();
    const platform::Recordset rs =
        core::OwnConn().Query(QStringLiteral("select * from vorna where profile=") + MyFunc::MakeStr(profile));
    if (rs.IsEOF()) {
        c.message = QStringLiteral("Profile:") + profile + QStringLiteral(u" ไม่ถูกต้อง ไม่พบใน Paperless Setup");
        return c;
    }
    const qint64 counter = qint64(CellValue(rs.Field(QStringLiteral("RUNNO"))));
    const qint64 number = ChosenNumber(numberText);
    // A chosen number may not run ahead of the counter: with RUNNO at 120, 120 and lower pass and
    // 121 is refused.
    if (counter < number) {
        c.message = QStringLiteral(u"กำหนด Ref.no. เองไม่ถูกต้อง : ") + QString::number(number)
                    + QStringLiteral(u" มากกว่าเลขรายการสุดท้ายใน Paperless Setup");
        return c;
    }
    c.ok = true;
    // The typed text is joined, not the parsed number, so leading zeros survive.
    c.newRefNo = profileText + numberText;
    return c;
}

}  // namespace shortdecl::RefNoChange
