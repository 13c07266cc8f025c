#pragma once
// The files due after a recorded customs response (table RESPONSE_DUE of the own database): the
// customer's XML copy of an accepted declaration and the amended export declaration's PDF. A row
// is written in the transaction that records the response and removed once its file exists (or
// can never be written), so that a run stopped between the recording and the files leaves the
// next run to write what is missing.
#include "platform/Db.h"

#include <QDateTime>
#include <QString>
#include <QVector>

namespace ResponseDue {

enum class Kind { XmlCopy, Pdf };

struct Due {
    QString refNo;  // the short declaration's Ref. No.
    Kind kind = Kind::XmlCopy;
    QString folder;  // XmlCopy: the customer's XML folder
    QString decNo;   // Pdf: the declaration number of the acceptance
    QString cmcode;  // Pdf: the customer (its PDF folder and tax id)
    // The time stamp of the file's name, fixed when the file is recorded as due, so that a file
    // written again (after a stop before its record was removed) replaces the first. Stored as
    // yyyyMMddhhmmss: an XML copy's in DECNO, a PDF's in FOLDER. Not valid for a row an earlier
    // version recorded without one: its file takes the time of writing.
    QDateTime stamp;
};

// Records a due file (replacing an earlier one of the same Ref. No. and kind).
void Add(platform::Connection& own, const Due& due);
void Remove(platform::Connection& own, const QString& refNo, Kind kind);
// Every due file, in Ref. No. order, the XML copy before the PDF.
QVector<Due> Read(platform::Connection& own);

}  // namespace ResponseDue
