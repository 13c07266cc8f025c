#pragma once
// The rules of the status browser: the list query for a status filter and an order, the order a
// column-heading click gives, the shown text of a status letter, and putting a declaration into
// the Outbox.
#include <QString>
#include <QStringList>

namespace StatusBrowser {

// The seven filters, left to right.
enum class Filter { NotSent, Outbox, Waiting, Errors, Paperless, Manual, All };

// The condition a filter puts into the list query; "" for All.
QString FilterCondition(Filter filter);
// "select h.* from short_hdr h [where <condition>] order by <expression> <direction>"; with
// `columns` (the list's own field names), only those columns of the same rows: "select h.A, h.B …",
// the receive date and time (RCVDATE, RCVTIME) as ReceivedSql gives them, also in the order.
QString ListSql(Filter filter, const QString& sortExpression, const QString& sortDirection,
                const QStringList& columns = {});

// The receive date or time (`field` RCVDATE or RCVTIME) of the declaration of row "h": that of the
// answer to its last document, none while that document waits for its answer (the row still holds
// the answer to the document before, of a declaration sent again).
QString ReceivedSql(const QString& field);

struct Order {
    QString expression = QStringLiteral("h.TRANSNO");
    QString direction = QStringLiteral("desc");
};
// The order after a click on a heading whose sort expression is `clicked` ("" for a column
// without one, which changes nothing): the same column turns the direction over ("desc" to
// "asc", anything else to "desc"); another column becomes the order, descending for the Ref. No.
// and otherwise in the direction already chosen.
Order HeadClick(const Order& current, const QString& clicked);

// The text shown for a status letter ("" for an unknown one).
QString StatusText(const QString& letter);

// Puts the declaration into the Outbox (status O). Returns "" when done; otherwise the message
// of the first check that failed, with its icon in *icon: an empty list (refNo ""), a profile that
// is not the current VAN's, a declaration without lines, a cancelled declaration (status X), a
// declaration whose status is no longer storedStatus (the one the list showed) or that a send
// run holds (HandOver::ChangeText; *changedElsewhere is then set, when given).
// Throws platform::Error when a statement fails.
QString SendToOutbox(const QString& refNo, const QString& storedStatus, int* icon, bool* changedElsewhere = nullptr);
// The checks of SendToOutbox before the change (the list, the profile, the lines, a cancelled
// declaration): "" when they pass, the message and its icon otherwise. Changes nothing.
QString OutboxRefusal(const QString& refNo, const QString& storedStatus, int* icon);
// A declaration waiting for customs' answer (status W) that goes to the Outbox again may reach
// customs once more (a second, third ... time); one customs accepted (A) would reach it again
// although customs holds it accepted with the figures of the document it accepted; one, whatever
// its status, that holds an answer whose document cannot be told is not sent until the user says
// which (the answer, and the button that does): the caution asked first, No by default (empty
// for another status without such an answer).
QString WaitingCaution(const QString& refNo, const QString& storedStatus);

}  // namespace StatusBrowser
