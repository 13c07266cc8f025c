#pragma once
// What a send run reads and checks before it writes a document: the VAN settings row it works
// with, the Ref. Nos. whose profile is not the VAN's, and the send date and time of the run.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace SendRun {

// The Ref. Nos. whose first four characters are not the profile (exact), in list order.
QStringList ForeignRefNos(const QStringList& outbox, const QString& profile);

// The VAN settings row the run works with.
struct VanRow {
    QVariant profile;
    QString inPath, outPath, logPath, sendRcv;
    QVariant ediUserId;
};

// The send date and time of a run: on "MS SQL" the server's clock (date and time of day); on the
// other kinds the workstation's date without a time of day. The time is "hh:mm:ss".
struct SendStamp {
    QDateTime date;
    QString time;
};
SendStamp ReadSendStamp();

}  // namespace SendRun
