// The customer's copies of a response: where its folders are, the copy of a response file into one,
// and the files due after an answer (the customer's XML copy, the amended declaration's PDF),
// written and settled.
#include "paperless/ResponseReading.h"

#include "paperless/AnswerApply.h"

#include "core/NewerStructure.h"
#include "core/ProgramState.h"
#include "core/modAutoErrHandler.h"
#include "decl/SentDocuments.h"
#include "decl/WordTakeBack.h"
#include "decprint/DeclarationPdf.h"
#include "paperless/AmendedDeclarationPdf.h"
#include "paperless/DocumentFile.h"
#include "paperless/ResponseFiles.h"
#include "paperless/ServerClock.h"
#include "paperless/ShortDocument.h"
#include "platform/Prompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

using platform::MsgBox;
namespace mb = platform::mb;

namespace ResponseReading {

CustomerFolders FoldersOf(const QString& cmcode)
{
    CustomerFolders f;
    const platform::Recordset rs =
        core::ExportConn().Query(QStringLiteral("select * from company where cmcode=?"), {cmcode});
    if (rs.IsEOF())
        return f;
    f.backup = Str(rs, "backuppath").trimmed();
    f.extension = Str(rs, "backupext").trimmed();
    if (core::state().bSendDcla) {
        if (Flag(rs, "senddecl")) {
            f.receive = ResponseFiles::DropTrailingSeparator(Str(rs, "pathrecv").trimmed());
            f.taxId = Str(rs, "tax_id").trimmed();
        }
        if (Flag(rs, "sendpdf")) {
            f.pdf = ResponseFiles::DropTrailingSeparator(Str(rs, "pathpdf").trimmed());
            f.taxId = Str(rs, "tax_id").trimmed();
        }
    }
    return f;
}

bool CopyInto(const QString& fullPath, const QString& folder, const QString& name)
{
    const QString target = ResponseFiles::JoinPath(folder, name);
    // A folder that is not there (a network drive coming back) gets the same tries as a copy.
    const bool ok = ResponseFiles::Retry([&] {
        return QFileInfo(folder).isDir()
               && (!QFile::exists(fullPath) || ResponseFiles::CopyReplacing(fullPath, target));
    });
    if (!ok)
        MsgBox(QStringLiteral("มีปัญหา ไม่สามารถคัดลอกไฟล์ ") + QDir::toNativeSeparators(fullPath) + QStringLiteral(" ไป ")
                   + QDir::toNativeSeparators(target),
               mb::OKOnly | mb::Critical);
    return ok;
}

namespace {

// The PDF of the export declaration an acceptance names, its name stamped `stamp` (the server's
// time now when not valid); false when it could not be written (true when there is none to write),
// which the host is told with the file and the reason.
bool RequestPdf(const QString& decNo, const QDateTime& stamp, const CustomerFolders& folders, ResponseReport& host,
                QString* written, const std::function<bool(const QString&)>& beforeWrite)
{
    if (folders.pdf.isEmpty())
        return true;
    const QDateTime at = stamp.isValid() ? stamp : ServerClock::ServerNow(core::OwnConn());
    const platform::Recordset hdec =
        core::ExportConn().Query(QStringLiteral("select refno,status_code from hdec where dec_no=?"), {decNo});
    if (hdec.IsEOF() || Str(hdec, "refno").isEmpty())
        return true;
    const QString refno = Str(hdec, "refno");
    host.ShowPdfProgress(QStringLiteral("กำลัง save PDF file , Ref.no. : ") + refno);
    const QString name = ResponseFiles::PdfFileName(refno, decNo, folders.taxId, at, Str(hdec, "status_code"));
    if (!beforeWrite(decprint::PdfPathOf(refno, folders.pdf, name))) {
        host.HidePdfProgress();
        return false;
    }
    QString file, failure;
    QStringList warnings;
    const bool saved = AmendedDeclarationPdf::SavePDFAuto(refno, folders.pdf, name, &file, &warnings, &failure);
    host.HidePdfProgress();
    if (saved) {
        host.PdfSaved(file);
        *written = file;
    } else
        host.PdfFailed(file, failure);
    if (!warnings.isEmpty())
        host.PdfWarnings(warnings);
    return saved;
}

// Writes a due file; true when nothing more is due for it: the file was written (its path in
// `written`, where known), or the customer's XML folder is missing (`missing` then gets what the user
// is told, which the caller shows once no unit holds the database).
bool WriteDue(const ResponseDue::Due& due, const CustomerFolders* folders, ResponseReport& host, QString& missing,
              QString& written, const std::function<bool(const QString&)>& beforeWrite)
{
    if (due.kind == ResponseDue::Kind::Pdf)
        return RequestPdf(due.decNo, due.stamp, folders ? *folders : FoldersOf(due.cmcode), host, &written,
                          beforeWrite);
    if (!QFileInfo(due.folder).isDir()) {
        missing = QStringLiteral("Ref.no. ") + due.refNo + QStringLiteral(" ไม่พบ path สำหรับเก็บไฟล์ XML : ") + due.folder;
        return true;
    }
    // Named by the stamp fixed with the due (a row of an earlier version has none: not known).
    const QString target =
        due.stamp.isValid() ? ShortDocument::JoinPath(due.folder, ShortDocument::DocumentFileName(due.refNo, due.stamp))
                            : QString();
    if (!beforeWrite(target) || !host.SaveXMLFile(due.folder, due.refNo, due.stamp))
        return false;
    written = target;
    return true;
}

// Removes the folder that held kept files once it holds none (a folder left with anything in it stays).
void DropKeptFolder(const QString& folder)
{
    if (QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        QDir().rmdir(folder);
}

// Before a file replaces one recorded for the declaration under the same name while words can be
// taken back, the one it replaces is kept (copied whole under a name no reader of the customer's
// folders takes for a document, flushed, renamed and its name on the disk, then recorded), so that
// taking the words back puts it back; false when it could not be kept (the file stays due). Once kept
// for the words, the file before them stays the one kept.
bool KeepReplaced(const QString& refNo, const QString& target, SendHandOver::RunHold* hold)
{
    if (target.isEmpty())
        return true;
    platform::Connection& own = core::OwnConn();
    const int read = WordTakeBack::WordsRead(own, refNo);
    if (read == 0)
        return true;
    bool recorded = false;
    for (const WordTakeBack::AcceptanceFile& f : WordTakeBack::Files(own, refNo))
        if (f.path.compare(target, Qt::CaseInsensitive) == 0)
            recorded = f.keptRead != read;
    if (!recorded || !QFileInfo::exists(target))
        return true;
    const QString kept = WordTakeBack::KeptPath(target);
    const QString keptFolder = QFileInfo(kept).path();
    const bool copied = ResponseFiles::Retry([&] {
        return QDir().mkpath(keptFolder) && ResponseFiles::CopyReplacing(target, kept)
               && DocumentFile::SyncNames(keptFolder) && DocumentFile::SyncNames(QFileInfo(target).path());
    });
    if (!copied) {
        DropKeptFolder(keptFolder);
        MsgBox(QStringLiteral("มีปัญหา ไม่สามารถเก็บไฟล์ ") + QDir::toNativeSeparators(target) + QStringLiteral(" ไว้ที่ ")
                   + QDir::toNativeSeparators(kept)
                   + QStringLiteral(" ก่อนทำไฟล์ใหม่แทน (เพื่อให้ยกเลิกการเลือกผลได้) ไฟล์ใหม่จะทำเมื่อกด ส่ง/รับ ข้อมูล ครั้งถัดไป "
                                    "กรุณาตรวจสอบสิทธิ์และพื้นที่ของโฟลเดอร์"),
               mb::OKOnly | mb::Critical);
        return false;
    }
    std::optional<SendHandOver::UnitOfWork> unit;
    BeginUnit(unit, hold);
    if (!unit->held())
        return false;
    WordTakeBack::RecordKept(unit->conn(), refNo, target, read);
    unit->commit();
    return true;
}

// Writes a due file and settles it (what an XML copy carries stored, the record removed).
void writeAndSettle(const ResponseDue::Due& due, const CustomerFolders* folders, ResponseReport& host,
                    SendHandOver::RunHold* hold, QString& missing)
{
    // The file is written outside every unit, then a unit stores what an XML copy carries
    // with it and removes the record: a stop between leaves the file due, written again
    // under the same name.
    QString written;
    if (hold && hold->lost())
        return;
    // No check of the database's writes sees a file: the structure is read just before it is
    // written, which another workstation may have updated since the last write.
    core::ThrowIfNewerStructureNow();
    if (!WriteDue(due, folders, host, missing, written,
                  [&](const QString& target) { return KeepReplaced(due.refNo, target, hold); }))
        return;
    std::optional<SendHandOver::UnitOfWork> unit;
    BeginUnit(unit, hold);
    if (!unit->held())
        return;
    if (due.kind == ResponseDue::Kind::XmlCopy && missing.isEmpty())
        host.XMLFileSaved(unit->conn(), due.refNo);
    // Recorded with the document whose figures it carries: removed if the acceptance is taken back.
    if (!written.isEmpty())
        WordTakeBack::RecordFile(unit->conn(), due.refNo, written, SentDocuments::WrittenDoc(unit->conn(), due.refNo));
    ResponseDue::Remove(unit->conn(), due.refNo, due.kind);
    unit->commit();
}

}  // namespace

QString DueRefusal(const QString& refNo)
{
    return core::NewerStructureNotDone(
        QStringLiteral(u"ยังเขียนไฟล์ที่ค้างของ Ref. No. %1 (สำเนา XML ของลูกค้า หรือไฟล์ PDF) ไม่ได้ "
                       u"ไฟล์นั้นยังค้างไว้ และจะเขียนเมื่อกด ส่ง/รับ ข้อมูล หลัง Update โปรแกรมแล้ว")
            .arg(refNo));
}

void SettleDue(const ResponseDue::Due& due, const CustomerFolders* folders, ResponseReport& host,
               SendHandOver::RunHold* hold)
{
    if (due.kind == ResponseDue::Kind::Export) {
        // The export database's part of a user's word on a held answer, left by a busy database or a stop.
        Step(kProc, kLineCommit, [&] { AnswerApply::SettleExport(due, hold); });
        return;
    }
    QString missing;
    Step(kProc, due.kind == ResponseDue::Kind::Pdf ? kLinePdf : kLineCommit, [&] {
        try {
            writeAndSettle(due, folders, host, hold, missing);
        } catch (const platform::Error& e) {
            // Refused on a database a later program updated: the file stays due. What the caller did
            // before (a word, an answer recorded) stands: the refusal says only what was not done.
            if (e.number() == platform::err::NewerStructure)
                throw platform::Error(e.number(), DueRefusal(due.refNo));
            throw;
        }
    });
    if (!missing.isEmpty())
        MsgBox(missing, mb::OKOnly | mb::Critical);
}

void RemoveTakenBack(const QString& refNo, SendHandOver::RunHold* hold)
{
    // The files made for an acceptance taken back: removed outside every unit, then forgotten; the
    // files a word taken back replaced: put back (their kept copy copied whole over the word's file,
    // its name on the disk, then the kept copy removed), then recorded as before the word; the files
    // kept for words no longer to be taken back: removed, then recorded as none kept. A kept copy is
    // looked for where this program keeps it and where an earlier one kept it; the folder that held
    // the kept copies goes once it holds none.
    QVector<WordTakeBack::Marked> marked, restore, unkept;
    if (!Step(kProc, kLineDue, [&] {
            platform::Connection& own = core::OwnConn();
            if (refNo.isEmpty())
                marked = WordTakeBack::AllMarkedForRemoval(own);
            else
                for (const WordTakeBack::AcceptanceFile& f : WordTakeBack::MarkedForRemoval(own, refNo))
                    marked.append({refNo, f.path});
            restore = WordTakeBack::ToRestore(own, refNo);
            unkept = WordTakeBack::KeptForNone(own, refNo);
        }))
        return;
    if ((marked.isEmpty() && restore.isEmpty() && unkept.isEmpty()) || (hold && hold->lost()))
        return;
    // The structure read before the files are removed, as before a due file is written.
    if (!Step(kProc, kLineDue, [] { core::ThrowIfNewerStructureNow(); }))
        return;
    // Each file to remove, with the record it belongs to: a file made for an acceptance taken back, or
    // a kept copy (in either place).
    QStringList paths;
    QVector<qsizetype> ofKept;  // for each path: the index into `unkept` (-1: one of `marked`)
    for (const WordTakeBack::Marked& m : std::as_const(marked)) {
        paths << m.path;
        ofKept << -1;
    }
    for (qsizetype k = 0; k < unkept.size(); ++k)
        for (const QString& kept :
             {WordTakeBack::KeptPath(unkept.at(k).path), WordTakeBack::EarlierKeptPath(unkept.at(k).path)})
            if (QFileInfo::exists(kept)) {
                paths << kept;
                ofKept << k;
            }
    const QVector<bool> removed = ResponseFiles::RemoveFiles(paths);
    QVector<WordTakeBack::Marked> gone, keptGone, restored;
    QSet<qsizetype> keptLeft;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const bool kept = ofKept.at(i) >= 0;
        if (removed.value(i) || !QFileInfo::exists(paths.at(i))) {
            if (!kept)
                gone << marked.at(i);
            continue;
        }
        if (kept)
            keptLeft.insert(ofKept.at(i));
        MsgBox(QStringLiteral("มีปัญหา ไม่สามารถลบไฟล์ ") + QDir::toNativeSeparators(paths.at(i))
                   + (kept ? QStringLiteral(" ซึ่งเก็บไว้เพื่อการยกเลิกการเลือกผลที่ยกเลิกไม่ได้แล้ว")
                           : QStringLiteral(" ซึ่งทำตามผลตอบรับที่ยกเลิกการเลือกแล้ว"))
                   + QStringLiteral(" จะลบอีกครั้งเมื่อกด ส่ง/รับ ข้อมูล ครั้งถัดไป"),
               mb::OKOnly | mb::Critical);
    }
    for (qsizetype k = 0; k < unkept.size(); ++k)
        if (!keptLeft.contains(k))
            keptGone << unkept.at(k);
    for (const WordTakeBack::Marked& m : std::as_const(restore)) {
        // Put back from where it was kept; a kept copy already gone was put back by a run stopped
        // before it recorded so.
        const QString ours = WordTakeBack::KeptPath(m.path), earlier = WordTakeBack::EarlierKeptPath(m.path);
        const QString kept = QFileInfo::exists(ours) ? ours : earlier;
        const bool back = ResponseFiles::Retry([&] {
            if (QFileInfo::exists(kept)
                && !(ResponseFiles::CopyReplacing(kept, m.path) && DocumentFile::SyncNames(QFileInfo(m.path).path())
                     && QFile::remove(kept)))
                return false;
            return (!QFileInfo::exists(ours) || QFile::remove(ours))
                   && (!QFileInfo::exists(earlier) || QFile::remove(earlier));
        });
        if (back)
            restored << m;
        else
            MsgBox(QStringLiteral("มีปัญหา ไม่สามารถนำไฟล์ ") + QDir::toNativeSeparators(kept)
                       + QStringLiteral(" กลับไปแทน ") + QDir::toNativeSeparators(m.path)
                       + QStringLiteral(" ตามก่อนการเลือกผลที่ยกเลิกแล้ว จะทำอีกครั้งเมื่อกด ส่ง/รับ ข้อมูล ครั้งถัดไป "
                                        "กรุณาตรวจสอบสิทธิ์ของโฟลเดอร์"),
                   mb::OKOnly | mb::Critical);
    }
    // The names removed on the disk before the records say so; the kept folders left empty go.
    QSet<QString> folders;
    for (const QVector<WordTakeBack::Marked>* done : {&keptGone, &restored})
        for (const WordTakeBack::Marked& m : *done)
            folders.insert(QFileInfo(WordTakeBack::KeptPath(m.path)).path());
    for (const QString& folder : std::as_const(folders)) {
        DocumentFile::SyncNames(folder);
        DropKeptFolder(folder);
    }
    if (gone.isEmpty() && keptGone.isEmpty() && restored.isEmpty())
        return;
    Step(kProc, kLineCommit, [&] {
        std::optional<SendHandOver::UnitOfWork> unit;
        BeginUnit(unit, hold);
        if (!unit->held())
            return;
        for (const WordTakeBack::Marked& m : std::as_const(keptGone))
            WordTakeBack::KeptRemoved(unit->conn(), m.transno, m.path);
        for (const WordTakeBack::Marked& m : std::as_const(gone))
            WordTakeBack::ForgetFile(unit->conn(), m.transno, m.path);
        for (const WordTakeBack::Marked& m : std::as_const(restored))
            WordTakeBack::Restored(unit->conn(), m.transno, m.path);
        unit->commit();
    });
}

}  // namespace ResponseReading

void ResponseReader::WriteDues(const QString& refNo, ResponseReport& host)
{
    using namespace ResponseReading;
    if (core::RefuseNewerStructure())
        return;
    QVector<ResponseDue::Due> dues;
    if (!Step(kProc, kLineDue, [&] { dues = ResponseDue::Read(core::OwnConn()); }))
        return;
    const auto ofIt = [&](const ResponseDue::Due& due) { return due.refNo.compare(refNo, Qt::CaseInsensitive) == 0; };
    // The PDF is of the amended export declaration: nothing before the figures are written back.
    for (const ResponseDue::Due& due : std::as_const(dues))
        if (ofIt(due) && due.kind == ResponseDue::Kind::Export)
            return;
    // A refusal on a database a later program updated meanwhile, told once, ends them.
    for (const ResponseDue::Due& due : std::as_const(dues)) {
        if (core::NewerStructure())
            return;
        if (ofIt(due))
            SettleDue(due, nullptr, host, nullptr);
    }
    if (!core::NewerStructure())
        RemoveTakenBack(refNo, nullptr);
}
