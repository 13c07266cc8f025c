#pragma once
// What the VAN settings window maintains: the filer's row of consedi (tax id, branch, broker flag,
// the VAN in use) and the three VAN rows of vorna, their checks on OK, and the window's error log
// "ErrorHandle.log" in the program folder.
#include "platform/Db.h"

#include <QString>
#include <QVariant>
#include <array>
#include <optional>

namespace EdiSetup {

// Columns of a VAN row the window shows, in page order.
enum VanField {
    Profile,
    RunNo,
    EdiUserId,
    RtcTest,
    RtcProd,
    FileRes,
    OutPath,
    InPath,
    LogPath,
    SendRcv,
    Rate,
    StartDate,
    EndDate,
    ControlPath,
    VanFieldCount
};
// The column name of a field.
QString ColumnOf(VanField f);

struct VanRow {
    std::array<QVariant, VanFieldCount> values;
    QVariant& operator[](VanField f) { return values[f]; }
    const QVariant& operator[](VanField f) const { return values[f]; }
};

struct Settings {
    QVariant taxNo, branch, useBroker, vanCode;
    std::array<VanRow, 3> vans;  // rows 1, 2, 3
};

// Completes the VAN rows (VanSettings::CreateMissingVanRows) and reads the filer row and the three
// VAN rows. Throws platform::Error.
Settings Load(platform::Connection& own);

// The VAN list's text a stored VANCODE gives on activation: Null gives "CQFDZ/PDR", any other value
// is taken without surrounding blanks.
QString ActivationVanText(const QVariant& vanCode);
// Whether an activation with that text selects the page and stores "NEWVAN" (not for "", "VORNA",
// "CAT").
bool ActivationStoresChoice(const QString& vanText);

// The refusal of OK, if any, for the chosen VAN's page: an empty USER ID ("ต้องใส่ USER ID ด้วย",
// no icon) or a prefix shorter than 4 characters (the prefix label's caption + " ต้องเป็น 4
// ตัวอักษร", critical icon). Without a refusal the chosen page's prefix is put into capitals.
struct Refusal {
    QString text;
    int style = 0;
};
inline const QString kPrefixCaption = QStringLiteral(u"รหัสนำหน้า Ref.no.");
std::optional<Refusal> CheckOk(const QString& vanText, Settings& settings);

// Stores OK's result in one transaction: USEVAN 1 in the chosen VAN's row and 0 in the others (left
// alone for a text that is none of the three names), the three rows, and the filer row with VANCODE
// = the VAN text without surrounding blanks. Throws platform::Error; nothing is stored then.
void Save(platform::Connection& own, const Settings& settings, const QString& vanText);

// Appends one error line to "ErrorHandle.log" in the program folder, creating it with its header
// line first: "\"source | number | description | dd/mm/yyyy hh:mm:ss\"".
void LogError(const QString& source, long number, const QString& description);
// The log's path.
QString ErrorLogPath();

}  // namespace EdiSetup
