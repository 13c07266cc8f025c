#pragma once
// The figures each short declaration document carried to customs, kept when the send run hands it
// over (SENT_DOC, SENT_DOC_DET): customs answers a document, not the declaration as it stands when
// the answer comes, and the figures written back into the export declaration are the ones that
// document carried. A response names only the Ref. No.; each document is answered once, in the
// order they were handed over, so an answer belongs to the oldest document without one.
#include "platform/Db.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace SentDocuments {

// Keeps the figures the declaration holds now as those of its next document (file name), inside
// the caller's transaction.
void Keep(platform::Connection& own, const QString& transno, const QString& fileName, const QDateTime& handed);
// Removes what was kept for a document that did not go after all (not handed over, not sent,
// withdrawn); an answered document stays.
void Forget(platform::Connection& own, const QString& transno, const QString& fileName);

// The document an answer to the declaration belongs to: the oldest one without an answer.
struct Document {
    int seq = 0;
    QString fileName;
    QDateTime handed;
    bool newer = false;  // a later document of the declaration was handed over after it
};
// The last document when every one has its answer (an answer given again); none when nothing was
// kept (a declaration sent before figures were kept).
std::optional<Document> Answered(platform::Connection& own, const QString& transno);
// Records the answer (its message type) of a document.
void SetAnswer(platform::Connection& own, const QString& transno, int seq, const QString& msgType);

// The lines of a kept document with its header's figures, in the columns and order the
// write-back reads (DECLINE, FOB_VB, FOB_VF, NUM_PACK, UNIT_PACK, WEIGHT, WEIGHTU, QTY, QTY_U,
// DECL_QTY, DECL_QTYU, GROSSD_WGT, HDR_DECNO, GROSSWGT, TOTNETW, TOTNUMPACK).
platform::Recordset Lines(platform::Connection& own, const QString& transno, int seq);
// The same of the declaration as it is stored now.
platform::Recordset CurrentLines(platform::Connection& own, const QString& transno);
// True when two such line sets hold the same figures.
bool SameFigures(platform::Recordset& a, platform::Recordset& b);

}  // namespace SentDocuments
