#pragma once
// The activity row of a recorded customs response: one row of the export database's
// tblActivityResponse with the short declaration's Ref. No., an activity status, the export
// declaration number and the totals and common units of the export declaration's items. The
// export system reads these rows; this program only appends them.
#include <QString>
#include <QStringList>
#include <optional>

namespace ActivityResponse {

// Adds the row for the short declaration ActRefNo. Every failing statement is passed over in
// silence: its value keeps its starting value (empty text, 0) and the row is still added; a
// missing table adds nothing. Citem is not used.
void Insert_tblActivityResponse(const QString& ActRefNo, const QString& ActStatus, int Citem);

// What the caller read already: short_hdr's DECNO of the declaration and, when it looked it up,
// the refno of hdec's first row of that declaration number ("" for none).
struct Known {
    QString decNo;
    std::optional<QString> exportRefNo;
};
// The same row without reading again what is known.
void Insert_tblActivityResponse(const QString& ActRefNo, const QString& ActStatus, const Known& known);

// The unit the row carries for the items' units in the order read (Null as ""): the first
// value for 0 or 1 items ("" without any); for more, the common value when all are equal
// (exactly, with case), otherwise "C62".
QString CommonUnit(const QStringList& units);

// The status passed for a response just recorded about a declaration in status shortStatus:
//   "A": "" without a message; otherwise "NONE", "9809" for "SHORT DECLARATION ACCEPTED", and
//        "9801" whenever the message type is "SDCR".
//   "E": "" without a message type; otherwise "NONE", "9801" for "SDCR".
QString ActivityStatus(const QString& shortStatus, const QString& message, const QString& msgType);

}  // namespace ActivityResponse
