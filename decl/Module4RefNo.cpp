// Renumbering of an unsent short declaration.
#include "decl/Module4.h"
#include "decl/RefNoAllocator.h"
#include "decl/ShortStatus.h"
#include "decl/UnreadFigures.h"
#include "decl/VanSettings.h"

#include "core/MyFuncSql.h"
#include "core/NewerStructure.h"
#include "core/ProgramState.h"
#include "platform/Prompter.h"

#include <cmath>
#include <optional>

namespace Module4 {
namespace {

// Moves an unsent short declaration to another Ref. No. and builds the nine-digit form such
// numbers use. CopyRefNo settles the new number first, from the VAN's counter or from the caller's
// text, and then carries header, lines and unread figures over to it on one connection and in one
// transaction. Refusals found inside that transaction are thrown as platform::Error, so a single
// handler ends the transaction and picks the message.
constexpr long kIntegrityViolation = -2147217873;  // 80040E2F
constexpr long kErrorsInCommand = -2147217900;     // 80040E14

QString MsgExists(const QString& refNo)
{
    return QStringLiteral("Ref.no. : ") + refNo + QStringLiteral(u" มีอยู่แล้ว เปลี่ยนไม่ได้");
}

// A text in the form "000000000": a number padded with zeros, anything else as it stands.
QString NineDigits(const QString& text)
{
    // Only the test and the conversion use the trimmed copy; text that is no finite number goes
    // back with its blanks.
    const QString t = text.trimmed();
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (t.isEmpty() || !ok || !std::isfinite(v))
        return text;
    // A fraction is rounded, so "44.6" becomes 45 and then "000000045". Padding never shortens: a
    // number of ten digits keeps all ten.
    const qint64 n = std::llround(v);
    const QString digits = QString::number(n < 0 ? -n : n).rightJustified(9, QLatin1Char('0'));
    return n < 0 ? QLatin1Char('-') + digits : digits;
}

// Asks on the caller's connection, so the answer belongs to the transaction CopyRefNo has open
// there.
bool RefNoTaken(platform::Connection& conn, const QString& refNo)
{
    return !conn.Query(QStringLiteral("select transno from short_hdr where transno=?"), {refNo}).IsEOF();
}

}  // namespace

QString RunNoText(qint64 n) { return NineDigits(QString::number(n)); }

// "ABCD44" gives "ABCD000000044". With four characters or fewer there is nothing to pad, and the
// text comes back unchanged.
QString NormaliseRefNo(const QString& refNo) { return refNo.left(4) + NineDigits(refNo.mid(4, 9)); }

// current is matched in the tables exactly as passed; only the new number is brought into
// nine-digit form.
QString CopyRefNo(const QString& target, const QString& current, bool automatic)
{
    if (target == QLatin1String("New"))
        return QString();
    if (core::RefuseNewerStructure())
        return QString();

    platform::Connection& conn = core::OwnConn();
    QString newRefNo;
    // Optional so that the transaction can be ended by hand before a message box opens; otherwise
    // the VAN row's write lock would be held until the user answers.
    std::optional<platform::Transaction> trans;
    try {
        const QString van = VanSettings::CurrentVan(conn);
        trans.emplace(conn);
        const int recNo = VanSettings::VanRecNo(van);
        if (recNo == 0)
            throw platform::Error(3704, QStringLiteral("Operation is not allowed when the object is closed."));
        // The allocator takes the write lock of the VAN row first, whether a number is taken or chosen.
        const shortdecl::RefNoAllocator::Allocation number = shortdecl::RefNoAllocator::Reserve(conn, recNo);
        if (number.missingRow)
            throw platform::Error(3021,
                                  QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                                                 "Requested operation requires a current record."));
        // Tested before the two ways part, so a chosen number is refused as well while the VAN has
        // no PROFILE.
        if (number.missingProfile) {
            trans.reset();
            platform::MsgBox(QStringLiteral(u"ต้องใส่รหัสนำหน้า Ref. no. ใน PAPERLESS SETUP ก่อน"), platform::mb::Critical);
            return QString();
        }

        if (automatic) {
            shortdecl::RefNoAllocator::Take(conn, number);
            newRefNo = number.transno;
        } else {
            newRefNo = NormaliseRefNo(target);
            // Both sides are normalised, so "ABCD44" and "ABCD000000044" count as the same number
            // and the renumbering is refused.
            if (NormaliseRefNo(current) == newRefNo) {
                trans.reset();
                platform::MsgBox(MsgExists(newRefNo), platform::mb::Information);
                return QString();
            }
            // A number another declaration holds is refused as the key would refuse it.
            if (RefNoTaken(conn, newRefNo))
                throw platform::Error(
                    kIntegrityViolation,
                    QStringLiteral("The Ref. No. %1 is already held by another declaration.").arg(newRefNo));
        }

        // The status is tested in the update itself, so no row changes if the declaration has left
        // status N since the caller read it. The count below tells this apart from success, and
        // throwing there also gives back a counter number already taken.
        const int changed = conn.Execute(
            QStringLiteral("update short_hdr set transno=?,senddate=null,sendtime=null,status=%1,rcvdate=null,"
                           "rcvtime=null where transno=? and (status=%1 or status='' or status is null)")
                .arg(shortdecl::SqlLetter(shortdecl::Status::NotSent)),
            {newRefNo, current});
        if (changed < 1)
            throw platform::Error(3021,
                                  QStringLiteral("The short declaration %1 is not an unsent declaration (status N); "
                                                 "its Ref. No. was not changed.")
                                      .arg(current));
        // No count is checked here: a declaration without lines is renumbered too.
        conn.Execute(QStringLiteral("update short_det set transno=? where transno=?"), {newRefNo, current});
        UnreadFigures::Renumber(conn, current, newRefNo);
        trans->Commit();
    } catch (const platform::Error& e) {
        trans.reset();
        // The refusal thrown above carries kIntegrityViolation, so it shows the same box as a key
        // violation raised by the database.
        if (e.number() == kIntegrityViolation || e.number() == kErrorsInCommand)
            platform::MsgBox(MsgExists(newRefNo), platform::mb::Information);
        else
            ShowADOError(e);
        return QString();
    }
    trans.reset();
    platform::MsgBox(QStringLiteral(u"เปลี่ยน Ref.no. ไปเป็น ") + newRefNo + QStringLiteral(u" เรียบร้อยแล้ว"),
                     platform::mb::Information);
    return newRefNo;
}

}  // namespace Module4
