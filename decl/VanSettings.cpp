#include "decl/VanSettings.h"

#include "core/MyFuncSql.h"
#include "core/ProgramState.h"
#include "platform/Db.h"
#include "platform/UserSettings.h"

namespace VanSettings {

int VanRecNo(const QString& vanName)
{
    if (vanName == kVanCat)
        return 1;
    if (vanName == kVanTradeSiam)
        return 2;
    if (vanName == kVanNetBay)
        return 3;
    return 0;
}

QString VanNameOfRecNo(int recNo)
{
    switch (recNo) {
    case 1: return kVanCat;
    case 2: return kVanTradeSiam;
    case 3: return kVanNetBay;
    default: return QString();
    }
}

QString ShownVanName(const QVariant& vanCode)
{
    const QString code = MyFunc::dfStr(vanCode);
    if (code.isEmpty() || code == QLatin1String("VORNA") || code == QLatin1String("CAT"))
        return kVanCat;
    return code;
}

QString VanNameOfCode(const QVariant& vanCode)
{
    const QString code = MyFunc::dfStr(vanCode);
    return code.isEmpty() ? kVanCat : code;
}

QString VanNameFromSetting(const QString& stored) { return VanRecNo(stored) != 0 ? stored : kVanCat; }

QString CurrentVanOf(const platform::Recordset& consedi)
{
    if (consedi.IsEOF())
        return VanNameFromSetting(
            platform::GetSetting(QStringLiteral("ZAZIDADI"), QStringLiteral("EDI"), QStringLiteral("NEWVAN")));
    return VanNameOfCode(consedi.Field(QStringLiteral("VANCODE")));
}

QString CurrentVan(platform::Connection& own)
{
    return CurrentVanOf(own.Query(QStringLiteral("select * from consedi")));
}

void CreateMissingVanRows()
{
    platform::Connection& conn = core::OwnConn();
    for (int recNo = 1; recNo <= 3; ++recNo) {
        const platform::Recordset rs = conn.Query(QStringLiteral("select * from vorna where rec_no=%1").arg(recNo));
        if (!rs.IsEOF())
            continue;
        if (recNo == 1)
            conn.Execute(QStringLiteral("insert into vorna (REC_NO, RUNNO) values (1, 0)"));
        else
            conn.Execute(QStringLiteral("insert into vorna (REC_NO, FILE_RES, RUNNO) values (?, ?, 0)"),
                         {recNo, QStringLiteral("*.xml")});
    }

    const platform::Recordset row1 = conn.Query(QStringLiteral("select * from vorna where rec_no=1"));
    const QVariant profile = row1.Field(QStringLiteral("PROFILE"));
    if (platform::IsNull(profile) || !profile.toString().isEmpty())
        return;
    const platform::Recordset consedi = conn.Query(QStringLiteral("select * from consedi"));
    if (consedi.IsEOF())
        return;
    const QString subName = MyFunc::dfStr(consedi.Field(QStringLiteral("SUB_NAME"))).trimmed();
    conn.Execute(QStringLiteral("update vorna set PROFILE=? where rec_no=1"), {subName});
}

}  // namespace VanSettings
