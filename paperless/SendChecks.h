#pragma once
// What a send run reads and checks before it writes a document: the VAN settings row it works
// with, the Ref. Nos. whose profile is not the VAN's, and the send date and time of the run.
#include "decl/UnreadFigures.h"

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

// A declaration with a line whose figure a workbook import could not read, still empty (quantity,
// packages, net or gross weight, FOB): it never goes to customs until the user fills it in. A figure
// that is empty because the export declaration never had it goes as it stands.
using EmptyFigures = UnreadFigures::WaitingDeclaration;
// Those of `refNos` that are in the Outbox, in the order of `refNos`. Throws platform::Error.
QVector<EmptyFigures> EmptyFigureLines(platform::Connection& own, const QStringList& refNos);
// What the end of a run tells of them: each named with its lines and their figures, and how to
// change a declaration in the Outbox.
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
