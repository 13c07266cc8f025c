#pragma once
// Recording a schema-error file: each DocumentDetails block names a short declaration
// (ReferenceNo), the error (ErrorDescription) and its moment (ErrorDate, "yyyy-mm-dd hh:mm:ss",
// anything after character 19 ignored). A declaration that exists and is neither accepted (A) nor
// in sub gate (U) gets a response row per error; the file's errors of one declaration are the
// rejection of its document, as an SDCR is (SentDocuments): the declaration goes to status E with
// the error's date and time unless the rejection was recorded already, was made before the
// document was handed over, or answers an earlier document while a newer one is queued or sent.
#include "paperless/UnitOfWork.h"
#include "paperless/XmlTree.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace SchemaErrors {

struct ErrorRecord {
    QString key;  // key of the DocumentDetails node
    QString refNo;
    QString description;
    QString date;
};
// One record per DocumentDetails node, in node order, with the values of its direct children.
QVector<ErrorRecord> ReadErrors(const XmlTree& tree);

// Records the errors of the tree in the unit the caller holds (a send run's when the viewer was
// opened from its reading). True when at least one declaration was updated. A block whose date is
// no date is reported under "(Form) frmViewError::Function UpdateStat" and skipped; a failing
// statement throws. `notices` (when given) takes what the user is to be told of the rejections
// recorded: the amended declaration's PDF and the customer's copy made anew when the figures that
// stand as accepted moved to another document (AnswerApply::AddDues).
bool UpdateStat(SendHandOver::UnitOfWork& unit, const XmlTree& tree, QStringList* notices = nullptr);

enum class MoveResult {
    NotSchemaError,  // nothing recorded, nothing moved
    Moved,           // recorded, copied into "error" and removed from the folder
    CopyFailed,      // nothing recorded, the file stays
    RemoveFailed,    // recorded and copied, but the original is still there
    Failed,          // a statement failed (reported); nothing recorded, nothing moved
    Lost,            // opened from the reading of a send run that lost its lock: nothing recorded or moved
};
// Records the errors of the tree and moves file into the "error" sub-folder of its folder: the
// records are committed only once the copy exists, and the file is removed only after that. `hold`:
// the send run whose reading opened the viewer (its unit records), none outside a run.
// `notices` (when given) takes UpdateStat's notices once what was recorded is committed.
MoveResult RecordAndMove(const XmlTree& tree, const QString& file, SendHandOver::RunHold* hold = nullptr,
                         QStringList* notices = nullptr);

}  // namespace SchemaErrors
