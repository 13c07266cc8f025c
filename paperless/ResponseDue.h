#pragma once
// The files due after a recorded customs response (table RESPONSE_DUE of the own database): the
// customer's XML copy of an accepted declaration and the amended export declaration's PDF. A row
// is written in the transaction that records the response and removed once its file exists (or
// can never be written), so that a run stopped between the recording and the files leaves the
// next run to write what is missing. The export database's part of a user's word on a held answer
// (Export) is due the same way: recorded with the word, settled at once or by the next reading.
#include "platform/Db.h"

#include <QDateTime>
#include <QString>
#include <QVector>

namespace ResponseDue {

enum class Kind { XmlCopy, Pdf, Export };

struct Due {
    QString refNo;  // the short declaration's Ref. No.
    Kind kind = Kind::XmlCopy;
    QString folder;  // XmlCopy: the customer's XML folder; Export: the key of its mark (ResponseJournal)
    QString decNo;   // Pdf: the declaration number of the acceptance; Export: the document written back
    QString cmcode;  // Pdf: the customer (its PDF folder and tax id); Export: the answers told (their ANSWERNO)
    // The time stamp of the file's name, fixed when the file is recorded as due, so that a file
    // written again (after a stop before its record was removed) replaces the first. Stored as
    // yyyyMMddhhmmss: an XML copy's in DECNO, a PDF's in FOLDER. Not valid for a row an earlier
    // version recorded without one: its file takes the time of writing.
    QDateTime stamp;
};

// Records a due file (replacing an earlier one of the same Ref. No. and kind).
void Add(platform::Connection& own, const Due& due);
void Remove(platform::Connection& own, const QString& refNo, Kind kind);
// Removes a due export part (by its key).
void Remove(platform::Connection& own, const Due& due);
// Every due file, in Ref. No. order, the export part before the XML copy and the PDF.
QVector<Due> Read(platform::Connection& own);

}  // namespace ResponseDue
