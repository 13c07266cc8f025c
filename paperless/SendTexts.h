#pragma once
// What a send run tells the user in its own texts: the lines of its failure text, the documents
// the VAN program took whose day log has not told their result yet, and a run stopped because it
// lost its lock, and what a run a busy database stopped leaves.
#include <QString>
#include <QStringList>

namespace SendRun {

// What the end of a run says of the documents the VAN program took whose day log has not told
// their result yet (their Ref. Nos.): they wait for it, handed over, and are not sent again. Of
// those, `unheard` were looked for in every day log the program may have used: the user may
// release them, and is told only that; of the others, that the next run reads the day logs from
// the day before each hand-over to the day after its own again.
QString TakenText(const QStringList& refNos, const QStringList& unheard = {});

// What the user is told when a run stopped because it lost its lock: `holder` the workstation that
// took it over ("" when not known), `handed` the Ref. Nos. whose documents the run handed over.
QString LostText(const QString& holder, const QStringList& handed);

// What a Send/Receive that a busy database stopped leaves, said in the box that tells the user:
// `queued` the Ref. Nos. it was to send, `handed` those whose documents it put in the out folder,
// `sent` those of them a day log told sent. "" when it was to send nothing.
QString BusyLeftText(const QStringList& queued, const QStringList& handed = {}, const QStringList& sent = {});

// What the user is told when the database refused a statement (`why`, as the database tells it)
// while a run took back the document `path` of a Ref. No. from the out folder: the document did not
// go, the declaration is still in the Outbox, and the next Send/Receive settles it.
QString WithdrawalFailedText(const QString& refNo, const QString& path, const QString& why);

// Adds a line to a run's failure text (CR LF between its lines).
void AddFailure(QString& failures, const QString& text);

}  // namespace SendRun
