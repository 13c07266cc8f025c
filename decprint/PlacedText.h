#pragma once
// The texts a user places on declaration pages (dec_prn) and on back pages (dec_prn3), as values:
// read once with the declaration, drawn and hit-tested from the list, changed only through the
// editing statements of PrintWindowActions.h (which read the list again afterwards).
#include "platform/Db.h"

#include <QString>
#include <QVector>

namespace decprint {

// One placed text as read from dec_prn / dec_prn3; positions in twips.
struct PlacedText {
    int page_no = 0;
    double posx = 0, posy = 0;  // twips
    QString txt;
    QString status;  // dec_prn3 only
};

// The rows of a dec_prn / dec_prn3 query, in its order.
QVector<PlacedText> PlacedTexts(const platform::Recordset& rs);

// The texts of declaration `refno` in `table` ("DEC_PRN" or "DEC_PRN3"), in the table's order;
// throws platform::Error when the statement fails.
QVector<PlacedText> ReadPlacedTexts(platform::Connection& conn, const QString& table, const QVariant& refno);

}  // namespace decprint
