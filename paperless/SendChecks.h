#pragma once
// What a send run reads and checks before it writes a document: the VAN settings row it works
// with, the Ref. Nos. whose profile is not the VAN's, and the send date and time of the run.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace platform {
class Connection;
}

namespace SendRun {

// The Ref. Nos. whose first four characters are not the profile (exact), in list order.
QStringList ForeignRefNos(const QStringList& outbox, const QString& profile);

// A declaration whose lines, filled from its export declaration, have a shipped figure empty
// (quantity, packages, net weight, FOB in foreign currency or in baht): it never goes to customs
// until the user fills the figures in.
struct EmptyFigures {
    QString refNo;
    QList<qint64> lines;  // the line numbers, in order
};
// Those of `refNos` that are in the Outbox, in the order of `refNos`. Throws platform::Error.
QVector<EmptyFigures> EmptyFigureLines(platform::Connection& own, const QStringList& refNos);
// What the end of a run tells of them: each named with its lines, and what to do.
QString EmptyFiguresText(const QVector<EmptyFigures>& held);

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
