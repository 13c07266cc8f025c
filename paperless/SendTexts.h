#pragma once
// What a send run tells the user in its own texts: the lines of its failure text, the documents
// the VAN program took whose day log has not told their result yet, and a run stopped because it
// lost its lock, and what a run a busy database stopped leaves.
#include "paperless/SendRun.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

namespace SendRun {

// What the end of a run says of the documents the VAN program took whose day log has not told
// their result yet (their Ref. Nos.): they wait for it, handed over, and are not sent again. Of
// those, `unheard` were looked for in every day log the program may have used: the user may
// release them, and is told only that; of the others, that the next run reads the day logs from
// the day before each hand-over to the day after its own again.
QString TakenText(const QStringList& refNos, const QStringList& unheard = {});

// What the end of a run says of the documents judged taken whose files it found in the out folder
// again (their Ref. Nos.): copies of documents customs may have, removed and not sent again; each
// still waits for its log (TakenText).
QString TakenCopiesText(const QStringList& refNos);

// What the user is told when a run stopped because it lost its lock: `holder` the workstation that
// took it over ("" when not known), `handed` the Ref. Nos. whose documents the run handed over.
QString LostText(const QString& holder, const QStringList& handed);

// What a Send/Receive that a busy database stopped leaves, said in the box that tells the user:
// `queued` the Ref. Nos. it was to send, `handed` those whose documents it put in the out folder,
// `sent` those of them a day log told sent, `withdrawn` those whose documents it was taking back
// from the out folder, each with where its file lies (WithdrawnFileWhere). "" when it was to send
// nothing.
QString BusyLeftText(const QStringList& queued, const QStringList& handed = {}, const QStringList& sent = {},
                     const QList<QPair<QString, QString>>& withdrawn = {});

// Where the file of a document taken back from the out folder lies now (`path`: its place in the
// out folder), as the disk shows it: still in place, set aside (where), or gone.
QString WithdrawnFileWhere(const QString& path);

// What the user is told when the database refused a statement (`why`, as the database tells it)
// while a run took back the document `path` of a Ref. No. from the out folder: where its file lies,
// the declaration is still in the Outbox, and the next Send/Receive settles it.
QString WithdrawalFailedText(const QString& refNo, const QString& path, const QString& why);

// What the user is told when a run could not take back the document `path` of a Ref. No. from the
// out folder: the database stayed busy (`busy`), or the file could not be moved. Where its file
// lies, and what to do.
QString WithdrawalStuckText(const QString& refNo, const QString& path, bool busy);

// What the end of a run says of the queued declarations its list left out because each holds an
// answer whose document cannot be told (`held`, each with its held answer): not sent, still in the
// Outbox, and the word that releases each (the button of its row that chooses the document).
QString HeldBackText(const QVector<HeldBack>& held);

// Adds a line to a run's failure text (CR LF between its lines).
void AddFailure(QString& failures, const QString& text);

}  // namespace SendRun
