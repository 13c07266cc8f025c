#pragma once
// The VAN settings rows of the own database (vorna) and the VAN in use (consedi.VANCODE).
//   row 1 "CQFDZ/PDR", row 2 "VORNA/TRADESIAM", row 3 "VORNA/NETBAY"; names compare exactly.
#include <QString>
#include <QVariant>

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

// The VAN name mVanName takes from a stored VANCODE: Null or "" is "CQFDZ/PDR"; any other text as
// it stands.
QString VanNameOfCode(const QVariant& vanCode);

// Reads "select * from consedi" on mConnOwn and, when it has a row, sets mVanName from its
// VANCODE (VanNameOfCode). Returns whether there was a row (without one mVanName is unchanged).
// Throws platform::Error when the query fails.
bool ReloadVanName();

// Completes the table: rows 1, 2 and 3 when missing (row 1 with RUNNO 0 only; rows 2 and 3 with
// FILE_RES "*.xml" and RUNNO 0), then, when PROFILE of row 1 is the empty text (not Null), sets it
// to SUB_NAME of consedi without surrounding blanks. Throws platform::Error on the first failure.
void CreateMissingVanRows();

}  // namespace VanSettings
