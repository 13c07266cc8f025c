#pragma once
// Status rules of the editor: what a loaded record's status letter shows and allows, the line
// checks before a declaration goes to the Outbox, and the texts of those commands.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace QueueRules {

// What the status of a loaded record decides (the status table of the editor).
struct StatusView {
    bool known = false;          // one of N O W E A U X D; other values leave caption and Outbox alone
    QString caption;             // Label4
    bool outboxEnabled = false;  // SSCommand12
    bool readOnly = false;       // O W A U X D
    bool editShown = false;      // SSCommand13, for A W O
};
StatusView ForStatus(const QString& status);
// Delete ends enabled only for status N without a send date.
bool DeleteEnabled(const QString& status, bool sendDateIsNull);

// The grid caption of a line column (0 to 19); "" for the hidden columns.
QString LineCaption(int column);

// The line checks before queueing, over rows 0..rowCount-1 of the line array (cell gives the value
// of a row and column): one message line per fault, joined by CR LF; "" when every line passes.
QString OutboxLineFaults(int rowCount, const std::function<QVariant(int row, int column)>& cell);

// Texts of the queueing and edit commands.
QString WrongProfileText(const QString& transno);  // "Profile:" + first four + " ไม่ถูกต้อง ไม่ตรงกับใน Paperless Setup"
QString NoLinesText();  // "คุณยังไม่ได้ใส่ลำดับรายการในใบขนฯ ต้องการกลับไปใส่หรือไม่ ?"
QString ConfirmOutboxText();  // "ต้องการส่ง Short declaration ไป Outbox ?"
QString ResendText();
// After a sent declaration was saved and not queued again: the new figures reach customs only
// when they are sent.
QString NotResentText();  // "รายการที่แก้ไขจะต้องส่งไปกรมศุลอีกครั้ง ต้องการส่งไป Outbox หรือไม่?"
QString AlreadyEditingText();  // "กำลังแก้ไขข้อมูลอยู่แล้ว"
QString CannotEditText();      // "แก้ไขไม่ได้"
QString AlreadySentText();  // "Ref.no. นี้ได้ถูกส่งแล้ว จะเปลี่ยนไม่ได้"
// A save of a record shown read-only: that nothing was stored, why (its status) and how to change it
// (for the Outbox "click ไม่ส่ง" in the send window first, for a sent one the edit command).
QString ReadOnlySaveText(const QString& transno, const QString& status);
// Of a declaration customs accepted with figures other than those stored (edited since): which
// document it accepted (as SentDocuments::Described names it) and its figures that differ, which the
// export declaration holds.
QString AcceptedFiguresText(const QString& acceptedDoc, const QStringList& figures);

}  // namespace QueueRules
