#pragma once
// The VAN settings rows of the own database (vorna) and the VAN in use (consedi.VANCODE).
//   row 1 "CQFDZ/PDR", row 2 "VORNA/TRADESIAM", row 3 "VORNA/NETBAY"; names compare exactly.
#include <QString>
#include <QVariant>

namespace platform {
class Connection;
class Recordset;
}  // namespace platform

namespace VanSettings {

inline const QString kVanCat = QStringLiteral("CQFDZ/PDR");
inline const QString kVanTradeSiam = QStringLiteral("VORNA/TRADESIAM");
inline const QString kVanNetBay = QStringLiteral("VORNA/NETBAY");

// REC_NO of a VAN name: 1, 2 or 3; 0 for any other text (the empty text included).
int VanRecNo(const QString& vanName);
// The VAN name of a row number; "" for any other number.
QString VanNameOfRecNo(int recNo);

// The VAN as the settings windows show a stored VANCODE: Null, "", "VORNA" and "CAT" show as
// "CQFDZ/PDR"; any other text as it stands.
QString ShownVanName(const QVariant& vanCode);

// The VAN name of a stored VANCODE: Null or "" is "CQFDZ/PDR"; any other text as it stands.
QString VanNameOfCode(const QVariant& vanCode);

// The VAN of the per-user value ZAZIDADI/EDI/NEWVAN: "CQFDZ/PDR", "VORNA/TRADESIAM" and
// "VORNA/NETBAY" as they stand, anything else (the empty text included) "CQFDZ/PDR".
QString VanNameFromSetting(const QString& stored);

// The VAN in use, read where it is needed (nothing keeps it between reads): VANCODE of the consedi
// row (VanNameOfCode). Without a consedi row, the VAN of the per-user value NEWVAN, which the VAN
// settings window writes together with VANCODE (VanNameFromSetting).
// CurrentVan reads "select * from consedi" on `own` and throws platform::Error when that fails;
// CurrentVanOf takes a consedi recordset the caller has read already.
QString CurrentVan(platform::Connection& own);
QString CurrentVanOf(const platform::Recordset& consedi);

// Completes the table: rows 1, 2 and 3 when missing (row 1 with RUNNO 0 only; rows 2 and 3 with
// FILE_RES "*.xml" and RUNNO 0), then, when PROFILE of row 1 is the empty text (not Null), sets it
// to SUB_NAME of consedi without surrounding blanks. Throws platform::Error on the first failure.
void CreateMissingVanRows();

}  // namespace VanSettings
