/*
 * Decides what a record's status permits, checks line rows before queueing and builds the Thai
 * texts of those commands. ForStatus looks the status up in a fixed table, and ReadOnlySaveText
 * asks it again to choose which advice to give. OutboxLineFaults gets its cells through a
 * callback, so it depends on no grid or record type, and names faulty columns through LineCaption.
 * Nothing here is stored between calls or shows a box: each function returns a value for the
 * caller to act on.
 */
#include "decl/QueueRules.h"

#include "decl/ShortRecord.h"
#include "platform/Db.h"

#include <QStringList>

namespace QueueRules {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

bool isBlank(const QVariant& v) { return platform::IsNull(v) || v.toString().trimmed().isEmpty(); }

// Null, blank and text that does not parse all become 0. Parsing follows the C locale, so "1,000"
// with its separator also gives 0, while " 12.5 " gives 12.5.
double number(const QVariant& v)
{
    if (platform::IsNull(v))
        return 0;
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    return ok ? d : 0;
}

}  // namespace

StatusView ForStatus(const QString& status)
{
    using shortdecl::Status;
    struct Row {
        Status status;
        bool outbox, readOnly, edit;
    };
    // Columns after the status are outbox, readOnly and edit. Waiting, for instance, yields Outbox
    // enabled, read-only and the edit command shown, while Error leaves the record editable. A
    // status left out of this table is treated as unknown.
    static const Row rows[] = {
        {Status::NotSent, true, false, false},   {Status::Outbox, true, true, true},
        {Status::Waiting, true, true, true},     {Status::Error, true, false, false},
        {Status::Finished, false, true, true},   {Status::SubGate, false, true, false},
        {Status::Cancelled, false, true, false}, {Status::Deleted, false, true, false},
    };
    const std::optional<Status> known = shortdecl::FromLetter(status);
    for (const Row& r : rows) {
        // An unrecognised letter leaves `known` empty, and an empty optional equals no status, so
        // the loop falls through to the default view with known = false.
        if (known == r.status)
            return {true, shortdecl::StatusCaption(status), r.outbox, r.readOnly, r.edit};
    }
    return {};
}

bool DeleteEnabled(const QString& status, bool sendDateIsNull)
{
    return shortdecl::IsStatus(status, shortdecl::Status::NotSent) && sendDateIsNull;
}

QString LineCaption(int column)
{
    // The position in the list is the column number. The three empty entries hold places 16 to 18,
    // so that "Exch.rate" stays at 19; removing one would shift the captions after it.
    static const QStringList captions = {
        QStringLiteral(u"ลำดับรายการในใบขนฯ"),
        QStringLiteral(u"พิกัดศุลกากร"),
        QStringLiteral(u"รหัสสถิติ"),
        QStringLiteral(u"ปริมาณตาม Invoice"),
        QStringLiteral(u"หน่วยปริมาณ"),
        QStringLiteral(u"ปริมาณตามใบขนฯ"),
        QStringLiteral(u"หน่วยปริมาณ"),
        QStringLiteral(u"จำนวนหีบห่อ"),
        QStringLiteral(u"หน่วยหีบห่อ"),
        QStringLiteral(u"น.น.สุทธิ"),
        QStringLiteral(u"หน่วยน้ำหนัก"),
        QStringLiteral(u"ราคา FOB เงินต่างประเทศ"),
        QStringLiteral(u"ราคา FOB เงินบาท"),
        QStringLiteral("Gross Weight (ACDD)"),
        QStringLiteral("Invoice no."),
        QStringLiteral("Inv.date"),
        QString(),
        QString(),
        QString(),
        QStringLiteral("Exch.rate"),
    };
    // value() gives an empty string for a column outside the list, where indexing would be out of
    // bounds.
    return captions.value(column);
}

QString OutboxLineFaults(int rowCount, const std::function<QVariant(int row, int column)>& cell)
{
    QString text;
    // The separator goes in front of each message but the first, so the result has no trailing CR
    // LF and stays empty when nothing is wrong.
    auto add = [&](const QString& line) {
        if (!text.isEmpty())
            text += kCrLf;
        text += line;
    };
    for (int r = 0; r < rowCount; ++r) {
        const QVariant line = cell(r, 0);
        // Text that is no number reads as 0 and so counts as a missing line number here, unlike in
        // SaveValidation, which lets such text through. The row's other checks are skipped because
        // their messages name the line by this number.
        if (isBlank(line) || number(line) == 0) {
            add(QStringLiteral(u"ต้องใส่ลำดับที่ในใบขนด้วย"));
            continue;
        }
        auto fault = [&](int column) {
            add(QStringLiteral(u"ลำดับที่ใบขน ") + line.toString() + QStringLiteral(u" ต้องใส่") + LineCaption(column)
                + QStringLiteral(u"ด้วย"));
        };
        for (int c : {1, 2}) {
            if (isBlank(cell(r, c)))
                fault(c);
        }
        if (number(cell(r, 3)) < 0)
            fault(3);
        // The unit columns are tested for presence only; SaveValidation is where they are looked
        // up in the code lists.
        for (int c : {4, 6, 8}) {
            if (isBlank(cell(r, c)))
                fault(c);
        }
        if (number(cell(r, 9)) < 0)
            fault(9);
        if (isBlank(cell(r, 10)))
            fault(10);
    }
    return text;
}

QString WrongProfileText(const QString& transno)
{
    // The first four characters are the profile part of a Ref. No.; a shorter text is shown whole.
    return QStringLiteral("Profile:") + transno.left(4) + QStringLiteral(u" ไม่ถูกต้อง ไม่ตรงกับใน Paperless Setup");
}

QString NoLinesText() { return QStringLiteral(u"คุณยังไม่ได้ใส่ลำดับรายการในใบขนฯ ต้องการกลับไปใส่หรือไม่ ?"); }
QString ConfirmOutboxText() { return QStringLiteral(u"ต้องการส่ง Short declaration ไป Outbox ?"); }
QString ResendText() { return QStringLiteral(u"รายการที่แก้ไขจะต้องส่งไปกรมศุลอีกครั้ง ต้องการส่งไป Outbox หรือไม่?"); }
QString NotResentText()
{
    return QStringLiteral(u"บันทึกการแก้ไขแล้ว แต่ข้อมูลที่แก้ไขยังไม่ได้ส่งไปกรมศุลฯ ข้อมูลใหม่จะถึงกรมศุลฯ เมื่อส่งอีกครั้งเท่านั้น\r\n"
                          u"ผลตอบกลับของข้อมูลที่ส่งไปก่อนหน้านี้จะปรับใบขนขาออกตามข้อมูลเดิมที่ส่งไปนั้น");
}
QString AlreadyEditingText() { return QStringLiteral(u"กำลังแก้ไขข้อมูลอยู่แล้ว"); }
QString CannotEditText() { return QStringLiteral(u"แก้ไขไม่ได้"); }
QString AlreadySentText() { return QStringLiteral(u"Ref.no. นี้ได้ถูกส่งแล้ว จะเปลี่ยนไม่ได้"); }

QString ReadOnlySaveText(const QString& transno, const QString& status)
{
    const QString effective = shortdecl::EffectiveStatus(status);
    const QString caption = shortdecl::StatusCaption(effective);
    // Both values are filled in by one arg call, so a "%1" or "%2" inside the Ref. No. is not
    // replaced in turn. A status without a caption is shown by its own text.
    QString text = QStringLiteral(u"บันทึกไม่ได้ : Ref. No. %1 อยู่ในสถานะ %2 จึงแก้ไขไม่ได้ ข้อมูลที่แก้ไขไม่ถูกบันทึก")
                       .arg(transno, caption.isEmpty() ? effective : caption)
                   + kCrLf;
    // Outbox has to be tested before editShown, because its table row shows the edit command too
    // and would otherwise get the advice meant for Waiting and Finished.
    if (shortdecl::IsStatus(effective, shortdecl::Status::Outbox))
        return text
               + QStringLiteral(u"ถ้าต้องการแก้ไข ให้กด \"click ไม่ส่ง\" ที่ใบขนนี้ในรายการ Outbox ของหน้าจอ รับ/ส่ง ข้อมูล "
                                u"แล้วเปิดใบขนนี้อีกครั้ง แก้ไขแล้วบันทึก และกด ส่งไป Outbox");
    if (ForStatus(effective).editShown)
        return text + QStringLiteral(u"ถ้าต้องการแก้ไข ให้กด \"ต้องการแก้ไขข้อมูล\" และใส่เหตุผลก่อน แล้วแก้ไขและบันทึก");
    return text + QStringLiteral(u"ใบขนในสถานะนี้แก้ไขไม่ได้");
}

QString AcceptedFiguresText(const QString& acceptedDoc, const QStringList& figures)
{
    return QStringLiteral(u"กรมศุลฯ ตอบรับ%1 ซึ่งตัวเลขต่างจากที่แสดงอยู่นี้ (ตัวเลขที่แก้ไขภายหลัง) "
                          u"ตัวเลขที่กรมศุลฯ ตอบรับและใบขนขาออกถือตาม : %2")
        .arg(acceptedDoc, figures.join(QStringLiteral(", ")));
}

}  // namespace QueueRules
