/*
 * Loads, checks and stores the settings held in the vorna rows with rec_no 1 to 3 and in consedi,
 * and appends errors to a log file. A Settings value carries them between the steps: Load fills
 * it, CheckOk tests the row of the chosen VAN and may change it, and Save writes all three rows
 * back. CheckOk belongs before Save, since the prefix it puts in upper case is stored only that
 * way.
 */
#include "paperless/EdiSetup.h"

#include "core/MyFuncSql.h"
#include "core/NewerStructure.h"
#include "core/ProgramState.h"
#include "decl/Module4.h"
#include "decl/VanSettings.h"
#include "platform/Clock.h"
#include "platform/Codec874.h"
#include "platform/Prompter.h"

#include <QFile>
#include <QFileInfo>

namespace EdiSetup {

QString ColumnOf(VanField f)
{
    // The position in this list is the VanField value, so the order must follow that enum. Load
    // and Save both take their column names from here.
    static const char* const names[VanFieldCount] = {"PROFILE",  "RUNNO",      "EDI_USERID", "RTCTEST",    "RTCPROD",
                                                     "FILE_RES", "OUT_PATH",   "IN_PATH",    "LOG_PATH",   "SEND_RCV",
                                                     "RATE",     "START_DATE", "END_DATE",   "CONTROLPATH"};
    return QLatin1String(names[f]);
}

Settings Load(platform::Connection& own)
{
    // The rows a later program's structure may hold otherwise are not added on its database.
    if (!core::NewerStructure())
        VanSettings::CreateMissingVanRows();
    Settings s;
    for (int i = 0; i < 3; ++i) {
        const platform::Recordset rs = own.Query(QStringLiteral("select * from vorna where rec_no=%1").arg(i + 1));
        // A missing row leaves its fields as default QVariants. Index i always holds the row with
        // rec_no i + 1.
        if (rs.IsEOF())
            continue;
        for (int f = 0; f < VanFieldCount; ++f)
            s.vans[i].values[f] = rs.Field(ColumnOf(VanField(f)));
    }
    const platform::Recordset filer = own.Query(QStringLiteral("select * from consedi"));
    if (!filer.IsEOF()) {
        s.taxNo = filer.Field(QStringLiteral("TAX_NO"));
        s.branch = filer.Field(QStringLiteral("BRANCH"));
        s.useBroker = filer.Field(QStringLiteral("USEBROKER"));
        s.vanCode = filer.Field(QStringLiteral("VANCODE"));
    }
    return s;
}

QString ActivationVanText(const QVariant& vanCode)
{
    // Only Null falls back to kVanCat; a stored empty text is returned as empty.
    if (platform::IsNull(vanCode))
        return VanSettings::kVanCat;
    return MyFunc::dfStr(vanCode).trimmed();
}

bool ActivationStoresChoice(const QString& vanText)
{
    return !(vanText.isEmpty() || vanText == QLatin1String("VORNA") || vanText == QLatin1String("CAT"));
}

std::optional<Refusal> CheckOk(const QString& vanText, Settings& settings)
{
    const int recNo = VanSettings::VanRecNo(vanText);
    if (recNo == 0)
        return std::nullopt;
    // A reference, so the upper-case prefix below lands in the caller's settings. A refusal
    // returns earlier and leaves them unchanged.
    VanRow& row = settings.vans[recNo - 1];
    if (MyFunc::dfStr(row[EdiUserId]).isEmpty())
        return Refusal{QStringLiteral(u"ต้องใส่ USER ID ด้วย"), platform::mb::OKOnly};
    const QString prefix = MyFunc::dfStr(row[Profile]);
    if (prefix.size() < 4)
        return Refusal{kPrefixCaption + QStringLiteral(u" ต้องเป็น 4 ตัวอักษร"),
                       platform::mb::OKOnly | platform::mb::Critical};
    row[Profile] = prefix.toUpper();
    return std::nullopt;
}

void Save(platform::Connection& own, const Settings& settings, const QString& vanText)
{
    // Comes before the transaction, so on a newer structure nothing is written.
    core::ThrowIfNewerStructure();
    const int chosen = VanSettings::VanRecNo(vanText);
    QString sets;
    for (int f = 0; f < VanFieldCount; ++f)
        sets += (f ? QStringLiteral(", ") : QString()) + ColumnOf(VanField(f)) + QStringLiteral("=?");
    // The three vorna updates and the one to consedi are committed together.
    platform::Transaction t(own);
    for (int i = 0; i < 3; ++i) {
        QVariantList values(settings.vans[i].values.begin(), settings.vans[i].values.end());
        QString sql = QStringLiteral("update vorna set ") + sets;
        // Values are bound by position: the fields, then USEVAN, then rec_no. Choosing rec_no 2
        // stores USEVAN as 0, 1, 0 over the three rows. When the text names no row, USEVAN is left
        // out and the stored flags stay.
        if (chosen != 0) {
            sql += QStringLiteral(", USEVAN=?");
            values << (chosen == i + 1 ? 1 : 0);
        }
        values << i + 1;
        own.Execute(sql + QStringLiteral(" where rec_no=?"), values);
    }
    // VANCODE takes the trimmed text passed in, not settings.vanCode.
    own.Execute(QStringLiteral("update consedi set TAX_NO=?, BRANCH=?, USEBROKER=?, VANCODE=?"),
                {settings.taxNo, settings.branch, settings.useBroker, vanText.trimmed()});
    t.Commit();
}

// The name is appended directly, so mAppPath has to end with a separator.
QString ErrorLogPath() { return core::state().mAppPath + QStringLiteral("ErrorHandle.log"); }

void LogError(const QString& source, long number, const QString& description)
{
    const QString path = ErrorLogPath();
    // Read once, so a newly created log's heading and its first line carry the same time.
    const QDateTime now = platform::Clock::now();
    if (!QFileInfo::exists(path))
        Module4::create_File(path, QStringLiteral("[--------------Create Log File ")
                                       + now.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))
                                       + QStringLiteral("------------]"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;  // a log that cannot be written loses the line
    const QString line = QLatin1Char('"') + source + QStringLiteral(" | ") + QString::number(number)
                         + QStringLiteral(" | ") + description + QStringLiteral(" | ")
                         + now.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) + QStringLiteral("\"\r\n");
    // The file is opened without Text mode, so the "\r\n" in the line is written unchanged on
    // every platform.
    file.write(platform::ToAnsi(line));
}

}  // namespace EdiSetup
