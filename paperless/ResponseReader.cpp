// Reading, recording and filing the customs response files of the VAN inbound folders.
#include "paperless/ResponseReader.h"

#include "core/BusyDatabase.h"
#include "core/MyFuncFiles.h"
#include "core/MyFuncSql.h"
#include "core/ProgramState.h"
#include "core/modAutoErrHandler.h"
#include "paperless/ActivityResponse.h"
#include "paperless/AmendedDeclarationPdf.h"
#include "decl/ExportWriteBack.h"
#include "decl/SentDocuments.h"
#include "decl/Module4.h"
#include "decl/ShortStatus.h"
#include "paperless/DocumentFile.h"
#include "paperless/ResponseDue.h"
#include "paperless/ResponseFiles.h"
#include "paperless/ResponseJournal.h"
#include "paperless/ResponseTable.h"
#include "paperless/SendHandOver.h"
#include "paperless/ServerClock.h"
#include "platform/Clock.h"
#include "platform/Db.h"
#include "platform/Prompter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <optional>

using platform::MsgBox;
namespace mb = platform::mb;

namespace {

const QString kProc = QStringLiteral("(Form) frmSend::Sub RecvCusres_Short");
const QString kCrLf = QStringLiteral("\r\n");

constexpr int kLineVorna = 10000;
constexpr int kLineParse = 10005;
constexpr int kLineRecord = 10010;
constexpr int kLineCompany = 10015;
constexpr int kLineCommit = 10020;
constexpr int kLinePdf = 10025;
constexpr int kLineDue = 10030;

constexpr int kDefaultBatchFiles = 1000;
// A batch takes no further file after this much recording: other workstations wait for its
// commits to write into the two databases.
constexpr qint64 kBatchMilliseconds = 1000;

int& BatchFiles()
{
    static int files = kDefaultBatchFiles;
    return files;
}

std::function<void(const QString&)>& StageHook()
{
    static std::function<void(const QString&)> hook;
    return hook;
}

void Stage(const char* name)
{
    if (StageHook())
        StageHook()(QLatin1String(name));
}

// The date a response's stamp starts with ("yyyy-MM-dd"), invalid when it names none. Written with
// ASCII digits (year 1 or later) it is read without Qt's format parser: the same date that gives
// for such a text, found ten times faster. Others are left to it.
QDate StampDate(const QString& timestamp)
{
    const QStringView head = QStringView(timestamp).left(10);
    int year = 0, month = 0, day = 0;
    if (head.size() == 10 && platform::IsoDateFields(head, &year, &month, &day) && year >= 1)
        return QDate(year, month, day);
    return QDate::fromString(head.toString(), QStringLiteral("yyyy-MM-dd"));
}

QString Str(const platform::Recordset& rs, const char* name) { return MyFunc::dfStr(rs.Field(QLatin1String(name))); }
// An element that was not read gives the empty text, never a Null.
QString Text(const QString& value) { return value.isNull() ? QStringLiteral("") : value; }
bool Flag(const platform::Recordset& rs, const char* name)
{
    return MyFunc::dfNumber(rs.Field(QLatin1String(name))).toDouble() != 0;
}

// Element values a response takes from the nodes that count for it.
void Take(const XmlTree& tree, int i, ResponseReader::Response& r, QString& lastTimestamp)
{
    const QString& name = tree.At(i).text;
    if (name == QLatin1String("Timestamp")) {
        const QString v = tree.ValueOf(i);
        if (!v.isEmpty())
            lastTimestamp = v;
    } else if (name == QLatin1String("DeclarationNumber")) {
        r.declarationNumber = tree.ValueOf(i);
    } else if (name == QLatin1String("Message")) {
        r.message = tree.ValueOf(i);
    } else if (name == QLatin1String("ContainerNo") || name == QLatin1String("ContrainerNo")) {
        r.containerNo = tree.ValueOf(i);
    } else if (name == QLatin1String("ErrorCode")) {
        r.errorCode = tree.ValueOf(i);
    } else if (name == QLatin1String("AuditTime")) {
        r.auditTime = tree.ValueOf(i);
    }
}

// What recording one file's responses leaves for its filing.
struct FileRecord {
    bool fileIt = false;                         // the last SDCA/SDCR response was recorded for a known Ref. No.
    QString cmcode;                              // customer of the last recorded response
    bool pdfWanted = false;                      // an acceptance of a customer that takes a PDF
    std::optional<QString> xmlFolder;            // the customer XML folder after the file's acceptances
    QVector<QPair<QString, QString>> xmlCopies;  // folder, Ref. No.
    QStringList notices;                         // answers to figures other than those stored now
};

// What the user is told of an answer whose figures are not the declaration's stored ones: an
// answer to an earlier document (moved false), or an acceptance of figures saved over since.
QString AnswerNotice(const QString& refNo, const SentDocuments::Document& doc, bool accepted, bool moved)
{
    const QString handed = doc.handed.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    const QString answer = accepted ? QStringLiteral("ตอบรับ") : QStringLiteral("ปฏิเสธ");
    QString text = QStringLiteral("Ref.no. %1 : กรมศุลฯ %2ข้อมูลที่ส่งไปเมื่อ %3").arg(refNo, answer, handed);
    if (accepted)
        text += QStringLiteral(" ใบขนขาออกถูกปรับตามข้อมูลที่กรมศุลฯ รับนั้น");
    if (!moved)
        return text + QStringLiteral(" ส่วนข้อมูลที่แก้ไขภายหลังรอส่งหรือรอผลของตัวเองอยู่ สถานะจึงไม่เปลี่ยน");
    return text + QStringLiteral(" แต่ข้อมูลที่บันทึกไว้ตอนนี้ต่างจากที่กรมศุลฯ รับ ข้อมูลใหม่จะถึงกรมศุลฯ เมื่อส่งอีกครั้งเท่านั้น");
}

QString AnswerWord(bool accepted) { return accepted ? QStringLiteral("ตอบรับ") : QStringLiteral("ปฏิเสธ"); }

// An answer recorded already, delivered again.
QString RepeatNotice(const QString& refNo, bool accepted, const QString& stamp)
{
    return QStringLiteral("Ref.no. %1 : ผล%2ของกรมศุลฯ ลงเวลา %3 ได้รับซ้ำกับที่บันทึกไว้แล้ว "
                          "สถานะและใบขนขาออกจึงไม่เปลี่ยน")
        .arg(refNo, AnswerWord(accepted), stamp);
}

// An answer made, by customs' own stamps, before the answer the declaration's last document holds
// (or a rejection of the same second as its acceptance).
QString EarlierNotice(const QString& refNo, const SentDocuments::Document& doc, bool accepted, const QString& stamp)
{
    return QStringLiteral("Ref.no. %1 : ผล%2ของกรมศุลฯ ลงเวลา %3 ไม่ได้มาหลังผล%4ที่บันทึกไว้แล้ว ลงเวลา %5 "
                          "จึงไม่เปลี่ยนผลนั้น สถานะและใบขนขาออกจึงไม่เปลี่ยน")
        .arg(refNo, AnswerWord(accepted), stamp, AnswerWord(doc.answer == QLatin1String("SDCA")), doc.answerStamp);
}

// An answer made, by the clocks, before the first kept document was handed over, while the one that
// went before it (its figures not kept) may still await its answer: which of the two customs
// answered cannot be told. Nothing is written back and the declaration stays waiting for the answer
// that settles it; it is not to be sent again.
QString UnsureNotice(const QString& refNo, const SentDocuments::Document& doc, bool accepted, const QString& stamp)
{
    const QString handed = doc.handed.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    QString text = QStringLiteral("Ref.no. %1 : ผล%2ของกรมศุลฯ ลงเวลา %3 ก่อนส่งข้อมูลเมื่อ %4 ตามนาฬิกาของเครื่อง "
                                  "จึงอาจเป็นผลของข้อมูลที่ส่งไปครั้งก่อนหน้า หรือของข้อมูลที่ส่งไปเมื่อ %4 ก็ได้ "
                                  "ผลนี้บันทึกไว้แล้ว ใบขนขาออกยังไม่ถูกปรับ และสถานะยังคงรอผลจากกรมศุลฯ "
                                  "ผลถัดไปของ Ref.no. นี้จะเป็นของข้อมูลที่ส่งไปเมื่อ %4 และจะปรับสถานะเอง")
                       .arg(refNo, AnswerWord(accepted), stamp, handed);
    if (accepted)
        return text + QStringLiteral(" กรุณาอย่าส่งข้อมูลไปอีกครั้ง เพราะกรมศุลฯ อาจรับข้อมูลนั้นไว้แล้ว");
    return text + QStringLiteral(" หากไม่ได้รับผลภายในเวลาที่ควร กรุณาตรวจสอบกับกรมศุลฯ ก่อนส่งข้อมูลไปอีกครั้ง");
}

// An answer to figures sent before they were kept, of a declaration edited and queued again since.
QString UnkeptNotice(const QString& refNo, bool accepted)
{
    QString text = QStringLiteral("Ref.no. %1 : กรมศุลฯ %2ข้อมูลที่ส่งไปก่อนแก้ไข").arg(refNo, AnswerWord(accepted));
    if (accepted)
        text += QStringLiteral(" ซึ่งไม่ได้เก็บไว้ ใบขนขาออกจึงไม่ถูกปรับ");
    return text + QStringLiteral(" ส่วนข้อมูลที่แก้ไขภายหลังรอส่งอยู่ สถานะจึงไม่เปลี่ยน");
}

// The columns of a short_hdr row a recording takes that it does not write.
struct ShortHeader {
    QVariant cmcode, decNo;
};

// Records one response inside the open transactions: the own database's writes through the unit
// of the reading (the send run's when a run reads). With exportDone the export database holds
// this file's write-back and activity rows already (committed by a run that a crash stopped
// before its own-database commit): only the own database's part is recorded. `header` is the
// declaration's row when the caller has read it in this transaction already.
void Record(SendHandOver::UnitOfWork& unit, const ResponseReader::Response& r, bool writeBackFlag, bool exportDone,
            FileRecord& file, const ShortHeader* header = nullptr)
{
    const core::ProgramState& s = core::state();
    platform::Connection& own = unit.conn();
    platform::Connection& exp = core::ExportConn();
    const bool accepted = r.msgType == QLatin1String("SDCA");
    const ResponseReader::ReceiveTime rcv = ResponseReader::ReceiveTimeOf(r.timestamp);

    // The answer belongs to the oldest of the declaration's documents without one; the figures
    // written back are those that document carried. An answer to an earlier document is recorded
    // but leaves a declaration whose newer figures are queued or sent where it is; an answer
    // recorded already (delivered again) and one that customs made before the answer the last
    // document holds answer nothing: their response rows are added, nothing else moves. One that
    // cannot be told from the answer of a document that went unkept before the first kept one is
    // recorded as that one's: it writes nothing back and leaves the declaration waiting, for the
    // kept one's own answer to settle.
    const QString letter = shortdecl::ToLetter(accepted ? shortdecl::Status::Finished : shortdecl::Status::Error);
    const QString outbox = shortdecl::ToLetter(shortdecl::Status::Outbox);
    // A stamp that names no date gives no time to compare: the answer is never taken for a repeat.
    const bool stamped = StampDate(r.timestamp).isValid();
    const SentDocuments::Answer taken = SentDocuments::Match(
        own, r.refNo, {r.msgType, r.timestamp, stamped ? rcv.date : QDate(), stamped ? rcv.time : QString(), {}});
    using Kind = SentDocuments::Answer::Kind;
    const auto setStatus = [&](const QString& to) {
        return own.Execute(QStringLiteral("update short_hdr set status=?,rcvdate=?,rcvtime=? where transno=? and "
                                          "(status is null or status<>?)"),
                           {to, rcv.date, rcv.time, r.refNo, outbox})
               > 0;
    };
    SentDocuments::Take(own, r.refNo, taken, r.msgType, r.timestamp);
    bool moved = false;
    switch (taken.kind) {
    case Kind::Repeat: file.notices << RepeatNotice(r.refNo, accepted, r.timestamp); break;
    case Kind::Earlier: file.notices << EarlierNotice(r.refNo, taken.doc, accepted, r.timestamp); break;
    case Kind::Unsure: file.notices << UnsureNotice(r.refNo, taken.doc, accepted, r.timestamp); break;
    case Kind::NoDocument:
        // Sent before the figures of documents were kept: what the declaration holds is what
        // went, unless it was edited and queued again since (then nothing of it is known).
        moved = setStatus(letter);
        if (!moved && !own.Query(QStringLiteral("select TRANSNO from short_hdr where transno=?"), {r.refNo}).IsEOF())
            file.notices << UnkeptNotice(r.refNo, accepted);
        break;
    case Kind::Document: moved = !taken.doc.newer && setStatus(letter); break;
    }
    const bool answers = taken.kind == Kind::Document || (taken.kind == Kind::NoDocument && moved);
    std::optional<ExportWriteBack::WrittenBack> writtenBack;
    bool sameFigures = true;
    if (accepted && !exportDone && answers) {
        if (taken.kind == Kind::Document) {
            platform::Recordset sent = SentDocuments::Lines(own, r.refNo, taken.doc.seq);
            writtenBack = ExportWriteBack::WriteBackLines(exp, sent, writeBackFlag);
            platform::Recordset now = SentDocuments::CurrentLines(own, r.refNo);
            sameFigures = SentDocuments::SameFigures(sent, now);
        } else {
            writtenBack = ExportWriteBack::WriteBackInTransaction(own, exp, r.refNo, writeBackFlag);
        }
    }
    if (taken.kind == Kind::Document && (!moved || !sameFigures))
        file.notices << AnswerNotice(r.refNo, taken.doc, accepted, moved);
    const int item = ResponseTable::NextItem(own, r.refNo);

    // The declaration's row.
    ShortHeader known;
    QString status;
    bool found = header != nullptr;
    if (header) {
        known = *header;
    } else {
        const platform::Recordset hdr =
            own.Query(QStringLiteral("select CMCODE,DECNO from short_hdr where transno=?"), {r.refNo});
        found = !hdr.IsEOF();
        if (found)
            known = {hdr.Field(0), hdr.Field(1)};
    }
    // The activity row tells of an answer taken as its document's, also one to an earlier document;
    // one that moves nothing (a repeat, one made before the answer held) or whose document cannot
    // be told has none: the status it would tell of is not the declaration's.
    const bool told = taken.kind == Kind::Document || taken.kind == Kind::NoDocument;
    if (found && told)
        status = letter;
    const QString message = Text(ResponseTable::CutMessage(r.message));
    if (found) {
        if (accepted && s.bSendDcla && told) {
            file.xmlFolder = QString();
            const platform::Recordset company = exp.Query(
                QStringLiteral("select senddecl,pathxml,sendpdf from company where cmcode=?"), {known.cmcode});
            if (!company.IsEOF()) {
                if (Flag(company, "senddecl"))
                    file.xmlFolder = Str(company, "pathxml").trimmed();
                if (Flag(company, "sendpdf"))
                    file.pdfWanted = true;
            }
            if (!file.xmlFolder->isEmpty()) {
                file.xmlFolder = ResponseFiles::DropTrailingSeparator(*file.xmlFolder);
                file.xmlCopies.append({*file.xmlFolder, r.refNo});
            }
        }
        ResponseTable::Add(own, r.refNo, item,
                           {{QStringLiteral("MSGTYPE"), r.msgType},
                            {QStringLiteral("CONTNO"), Text(r.containerNo)},
                            {QStringLiteral("GOODSNO"), QString(QLatin1String(""))},
                            {QStringLiteral("DECNO"), Text(r.declarationNumber)},
                            {QStringLiteral("MESSAGE"), message},
                            {QStringLiteral("ERRORCODE"), Text(r.errorCode)},
                            {QStringLiteral("SENDID"), QString(QLatin1String(""))},
                            {QStringLiteral("SENDDATE"), rcv.date},
                            {QStringLiteral("SENDTIME"), rcv.time},
                            {QStringLiteral("AUDITTIME"), Text(r.auditTime)}});
    }

    if (s.bZODProj && !exportDone && found) {
        const std::optional<shortdecl::Status> stored = shortdecl::FromLetter(status);
        if (stored == shortdecl::Status::Finished || stored == shortdecl::Status::Error) {
            // The response row just added is the one the activity row tells of; the write-back
            // of an acceptance has read the lines and the export declaration already.
            const bool hasLines =
                writtenBack
                    ? writtenBack->lines > 0
                    : !own.Query(QStringLiteral("select TRANSNO from SHORT_DET where TRANSNO=?"), {r.refNo}).IsEOF();
            ActivityResponse::Known activity;
            activity.decNo = MyFunc::dfStr(known.decNo);
            // The write-back looks hdec up by the number without NUL characters.
            if (writtenBack && writtenBack->lines > 0 && !activity.decNo.contains(QChar(u'\0')))
                activity.exportRefNo = writtenBack->refno;
            if (hasLines)
                ActivityResponse::Insert_tblActivityResponse(
                    r.refNo, ActivityResponse::ActivityStatus(status, message, r.msgType), activity);
        }
    }

    if (found) {
        file.cmcode = MyFunc::dfStr(known.cmcode);
        file.fileIt = true;
    } else {
        file.fileIt = false;
    }
}

// Where a customer's files go.
struct CustomerFolders {
    QString backup, extension, receive, pdf, taxId;
};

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

// A copy of the file into folder under name, retried; the message when every try failed.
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

// The PDF of the export declaration an acceptance names, its name stamped `stamp` (the server's
// time now when not valid); false when it could not be written (true when there is none to write),
// which the host is told with the file and the reason.
bool RequestPdf(const QString& decNo, const QDateTime& stamp, const CustomerFolders& folders, ResponseReport& host)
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
    QString file, failure;
    QStringList warnings;
    const bool saved = AmendedDeclarationPdf::SavePDFAuto(
        refno, folders.pdf, ResponseFiles::PdfFileName(refno, decNo, folders.taxId, at, Str(hdec, "status_code")),
        &file, &warnings, &failure);
    host.HidePdfProgress();
    if (saved)
        host.PdfSaved(file);
    else
        host.PdfFailed(file, failure);
    if (!warnings.isEmpty())
        host.PdfWarnings(warnings);
    return saved;
}

// Writes a due file; true when nothing more is due for it: the file was written, or the
// customer's XML folder is missing (`missing` then gets what the user is told, which the caller
// shows once no unit holds the database).
bool WriteDue(const ResponseDue::Due& due, const CustomerFolders* folders, ResponseReport& host, QString& missing)
{
    if (due.kind == ResponseDue::Kind::Pdf)
        return RequestPdf(due.decNo, due.stamp, folders ? *folders : FoldersOf(due.cmcode), host);
    if (!QFileInfo(due.folder).isDir()) {
        missing = QStringLiteral("Ref.no. ") + due.refNo + QStringLiteral(" ไม่พบ path สำหรับเก็บไฟล์ XML : ") + due.folder;
        return true;
    }
    return host.SaveXMLFile(due.folder, due.refNo, due.stamp);
}

// Begins a unit of the reading: the send run's when a run reads (nothing is written once it lost its
// lock), a transaction of no run otherwise.
void BeginUnit(std::optional<SendHandOver::UnitOfWork>& unit, SendHandOver::RunHold* hold)
{
    if (hold)
        unit.emplace(*hold);
    else
        unit.emplace(core::OwnConn(), SendHandOver::UnitOfWork::NoRun{});
}

// Writes a due file and, once nothing more is due for it, removes its record. The XML copy (which
// stores the VAN's EDI user id with it) is written inside the unit; the PDF, which takes long, before.
// A missing folder is told once the unit has ended.
void SettleDue(const ResponseDue::Due& due, const CustomerFolders* folders, ResponseReport& host,
               SendHandOver::RunHold* hold)
{
    QString missing;
    Step(kProc, due.kind == ResponseDue::Kind::Pdf ? kLinePdf : kLineCommit, [&] {
        const bool pdf = due.kind == ResponseDue::Kind::Pdf;
        if (pdf && (hold && hold->lost()))
            return;
        if (pdf && !WriteDue(due, folders, host, missing))
            return;
        std::optional<SendHandOver::UnitOfWork> unit;
        BeginUnit(unit, hold);
        if (!unit->held() || (!pdf && !WriteDue(due, folders, host, missing)))
            return;
        ResponseDue::Remove(unit->conn(), due.refNo, due.kind);
        unit->commit();
    });
    if (!missing.isEmpty())
        MsgBox(missing, mb::OKOnly | mb::Critical);
}

// Why a file will not be filed, or "" when it will: its last SDCA/SDCR response must name a
// declaration that short_hdr holds (what the recording of its responses finds). With `last`,
// the index of that response and the row found are given back for its recording.
QString WaitReason(const QVector<ResponseReader::Response>& responses,
                   std::pair<qsizetype, ShortHeader>* last = nullptr)
{
    if (responses.isEmpty())
        return QStringLiteral("ไม่พบ DocumentControl");
    for (auto r = responses.crbegin(); r != responses.crend(); ++r) {
        if (r->msgType != QLatin1String("SDCA") && r->msgType != QLatin1String("SDCR"))
            continue;
        if (r->refNo.trimmed().isEmpty())
            return QStringLiteral("ไม่มี Ref.no.");
        const platform::Recordset hdr =
            core::OwnConn().Query(QStringLiteral("select CMCODE,DECNO from short_hdr where transno=?"), {r->refNo});
        if (hdr.IsEOF())
            return QStringLiteral("ไม่พบ Ref.no. ") + r->refNo + QStringLiteral(" ในระบบ");
        if (last)
            *last = {responses.crend() - r - 1, {hdr.Field(0), hdr.Field(1)}};
        return QString();
    }
    QStringList types;
    for (const ResponseReader::Response& r : responses)
        if (!types.contains(r.msgType))
            types << r.msgType;
    return QStringLiteral("ไม่รู้จัก MessageType ") + types.join(QStringLiteral(", "));
}

// A response file read and parsed, waiting to be recorded.
struct ParsedFile {
    QString name;
    QString fullPath;
    QByteArray content;
    QVector<ResponseReader::Response> responses;
};

// A file of a batch whose recording is committed.
struct FiledFile {
    const ParsedFile* file = nullptr;
    bool earlier = false;  // recorded by an earlier run that stopped before deleting it
    FileRecord record;
    CustomerFolders folders;
    QVector<ResponseDue::Due> dues;  // the XML copies and the PDF its recording makes due
};

// The response files of one inbound folder, recorded in batches (or one by one without marks).
class FolderReading {
public:
    FolderReading(ResponseReader& reader, ResponseReport& host, const QString& folder, bool writeBackFlag, bool marks,
                  SendHandOver::RunHold* hold)
        : mReader(reader), mHost(host), mFolder(folder), mWriteBackFlag(writeBackFlag), mMarks(marks), mHold(hold)
    {
    }

    // Files left waiting in the folder, with the reason, by full path.
    QMap<QString, QString>* Waiting = nullptr;

    void Add(ParsedFile file)
    {
        mPending.append(std::move(file));
        if (!mMarks || mPending.size() >= BatchFiles())
            Flush();
    }

    // Records every waiting file: in batches, a failing file on its own.
    void Flush()
    {
        qsizetype pos = 0;
        qsizetype limit = mPending.size();  // a batch stops before a file that failed in a batch
        while (pos < mPending.size()) {
            if (!mMarks || pos == limit) {
                record(pos, pos + 1, Mode::Alone);
                ++pos;
                limit = mPending.size();
                continue;
            }
            const Outcome o = record(pos, limit, Mode::Together);
            if (o.failed >= 0)
                limit = o.failed;
            else
                pos = o.next;
        }
        mPending.clear();
    }

    // After the last file: the marks of the deleted files go.
    void Finish()
    {
        Flush();
        if (!mMarks || (mHold && mHold->lost()))
            return;
        try {
            {
                platform::Connection& exp = core::ExportConn();
                platform::Transaction t(exp);
                ResponseJournal::Marks marks = ResponseJournal::Read(exp);
                if (!dropStaleMarks(exp, marks).isEmpty())
                    t.Commit();
            }
            std::optional<SendHandOver::UnitOfWork> unit;
            BeginUnit(unit, mHold);
            if (unit->held()) {
                ResponseJournal::Marks marks = ResponseJournal::Read(unit->conn());
                if (!dropStaleMarks(unit->conn(), marks).isEmpty())
                    unit->commit();
            }
        } catch (const platform::Error&) {
            // Left for the next run, which drops them the same way.
        }
    }

private:
    enum class Mode {
        Together,  // a failure rolls the batch back and is not reported (the caller retries)
        Alone,     // one file, its failure reported and the file left (as the reader always did)
    };
    struct Outcome {
        qsizetype next = 0;     // the first file not taken
        qsizetype failed = -1;  // a file that failed in a batch; nothing of the batch is kept
    };

    static ResponseJournal::Marks dropStaleMarks(platform::Connection& conn, ResponseJournal::Marks& marks)
    {
        const ResponseJournal::Marks stale = ResponseJournal::Stale(marks);
        if (!stale.isEmpty() && stale.size() == marks.size()) {
            ResponseJournal::RemoveAll(conn);
            marks.clear();
            return stale;
        }
        for (const ResponseJournal::Mark& m : stale) {
            ResponseJournal::Remove(conn, m);
            marks.remove(m);
        }
        return stale;
    }

    // The customer's folders, read once per batch.
    const CustomerFolders& foldersOf(const QString& cmcode)
    {
        const auto found = mFolders.constFind(cmcode);
        if (found != mFolders.constEnd())
            return *found;
        return *mFolders.insert(cmcode, FoldersOf(cmcode));
    }

    // A copy of a batch's file: written without waiting for the disk (the batch's folders are
    // flushed together before the commits); false without message when it fails.
    bool copyTogether(const ParsedFile& f, const QString& folder, const QString& name)
    {
        if (!mKnownFolders.contains(folder)) {
            if (!QFileInfo(folder).isDir())
                return false;
            mKnownFolders.insert(folder);
        }
        if (!ResponseFiles::WriteForFlush(f.content, ResponseFiles::JoinPath(folder, name)))
            return false;
        if (!mFlushFolders.contains(folder))
            mFlushFolders.append(folder);
        return true;
    }

    // The backup and receive copies of a file.
    bool copy(const ParsedFile& f, const FiledFile& filed, Mode mode)
    {
        const CustomerFolders& folders = filed.folders;
        const bool lastAccepted = f.responses.last().msgType == QLatin1String("SDCA");
        const auto into = [&](const QString& folder, const QString& name) {
            return mode == Mode::Alone ? CopyInto(f.fullPath, folder, name) : copyTogether(f, folder, name);
        };
        QString backupCopy;
        if (!folders.backup.isEmpty()) {
            if (!mKnownFolders.contains(folders.backup) && !QFileInfo(folders.backup).isDir())
                QDir().mkdir(folders.backup);
            const QString name = ResponseFiles::BackupName(f.name, folders.extension);
            if (!into(folders.backup, name))
                return false;
            backupCopy = ResponseFiles::JoinPath(folders.backup, name);
        }
        if (folders.receive.isEmpty() || !lastAccepted || into(folders.receive, ResponseFiles::CleanFileName(f.name)))
            return true;
        // Nothing of the file is recorded: no backup copy of it stays either.
        if (!backupCopy.isEmpty())
            QFile::remove(backupCopy);
        return false;
    }

    // Records files [from, to) of the waiting ones in one transaction on each database.
    Outcome record(qsizetype from, qsizetype to, Mode mode)
    {
        platform::Connection& exp = core::ExportConn();
        QVector<FiledFile> filed;
        filed.reserve(to - from);  // one block for the batch, not one after another as it grows
        mFolders.clear();
        mKnownFolders.clear();
        mFlushFolders.clear();
        int line = kLineRecord;
        qsizetype at = from;
        // A file that cannot be filed: alone it stays for the next run, in a batch it fails it.
        const auto failed = [&] { return mode == Mode::Alone ? Outcome{at + 1} : Outcome{at, at}; };
        try {
            // A reading inside a send run records only in a unit of the run: from here to the commit
            // the lock stays the run's; a run that lost it records nothing more.
            std::optional<SendHandOver::UnitOfWork> ownUnit;
            BeginUnit(ownUnit, mHold);
            if (!ownUnit->held())
                return {to};
            platform::Connection& own = ownUnit->conn();
            platform::Transaction expTrans(exp);
            ResponseJournal::Marks ownMarks, expMarks;
            QVector<ResponseJournal::Mark> ownAdded, expAdded;  // written together before the commits
            bool marksDropped = false;
            if (mMarks) {
                ownAdded.reserve(to - from);
                expAdded.reserve(to - from);
                ownMarks = ResponseJournal::Read(own);
                expMarks = ResponseJournal::Read(exp);
                marksDropped = !dropStaleMarks(own, ownMarks).isEmpty();
                marksDropped = !dropStaleMarks(exp, expMarks).isEmpty() || marksDropped;
            }
            QElapsedTimer clock;
            clock.start();
            for (; at < to; ++at) {
                if (at > from && clock.elapsed() >= kBatchMilliseconds)
                    break;
                const ParsedFile& f = mPending.at(at);
                // Only a file that is still there: one gone since it was read was recorded and
                // deleted by another reading (a run that took this one's lock over).
                if (!QFileInfo::exists(f.fullPath))
                    continue;
                const ResponseJournal::Mark mark =
                    mMarks ? ResponseJournal::MarkOf(f.fullPath, f.content) : ResponseJournal::Mark{};
                if (mMarks && ownMarks.contains(mark)) {
                    FiledFile done;
                    done.file = &f;
                    done.earlier = true;
                    filed.append(done);
                    continue;
                }
                line = kLineRecord;
                std::pair<qsizetype, ShortHeader> last{-1, {}};
                if (const QString why = WaitReason(f.responses, &last); !why.isEmpty()) {
                    if (Waiting)
                        Waiting->insert(f.fullPath, why);
                    continue;  // nothing of it is kept; it stays for the next run
                }
                const bool exportDone = mMarks && expMarks.contains(mark);
                FiledFile entry;
                entry.file = &f;
                for (qsizetype i = 0; i < f.responses.size(); ++i) {
                    const ResponseReader::Response& r = f.responses.at(i);
                    if (r.msgType == QLatin1String("SDCA") || r.msgType == QLatin1String("SDCR"))
                        Record(*ownUnit, r, mWriteBackFlag, exportDone, entry.record,
                               i == last.first ? &last.second : nullptr);
                }
                if (!entry.record.fileIt)
                    return failed();
                line = kLineCompany;
                entry.folders = foldersOf(entry.record.cmcode);
                if (!copy(f, entry, mode))
                    return failed();
                if (mMarks) {
                    ownAdded.append(mark);
                    if (!exportDone)
                        expAdded.append(mark);
                }
                addDues(entry);
                filed.append(entry);
            }
            if (filed.isEmpty() && !marksDropped)
                return {at};
            ResponseJournal::Add(own, ownAdded);
            ResponseJournal::Add(exp, expAdded);
            // The files due are recorded with the responses: the next run writes what a stop leaves out.
            for (const FiledFile& e : std::as_const(filed))
                for (const ResponseDue::Due& due : e.dues)
                    ResponseDue::Add(own, due);
            line = kLineCommit;
            for (const QString& folder : std::as_const(mFlushFolders))
                if (!DocumentFile::SyncFolder(folder)) {
                    at = from;
                    return failed();
                }
            expTrans.Commit();
            Stage("exported");
            ownUnit->commit();
            Stage("recorded");
        } catch (const platform::Error& e) {
            if (line == kLineCommit)
                at = from;  // a batch's commit fails: its first file goes on its own next
            if (mode == Mode::Alone)
                modAutoErrHandler::ProjectErrorHandler(kProc, e, line);
            return failed();
        }
        afterCommit(filed);
        return {at};
    }

    static void addDues(FiledFile& entry)
    {
        // The files' names are fixed now: written again after a stop, a file replaces the first.
        const QDateTime copyStamp = platform::Clock::now();
        for (const auto& [xmlFolder, refNo] : entry.record.xmlCopies)
            entry.dues.append({refNo, ResponseDue::Kind::XmlCopy, xmlFolder, QString(), QString(), copyStamp});
        const ResponseReader::Response& last = entry.file->responses.last();
        if (!entry.folders.pdf.isEmpty() && entry.record.pdfWanted && last.msgType == QLatin1String("SDCA"))
            entry.dues.append({last.refNo, ResponseDue::Kind::Pdf, QString(), last.declarationNumber,
                               entry.record.cmcode, ServerClock::ServerNow(core::OwnConn())});
    }

    // Deletes the filed files, then what follows a filing: the customer XML folder, the XML
    // copies and the PDF.
    void afterCommit(const QVector<FiledFile>& filed)
    {
        QStringList paths;
        for (const FiledFile& e : filed)
            paths << e.file->fullPath;
        const QVector<bool> removed = ResponseFiles::RemoveFiles(paths);
        for (qsizetype i = 0; i < paths.size(); ++i) {
            const QString& fullPath = paths.at(i);
            if (!removed.at(i)
                && !ResponseFiles::Retry([&] { return !QFile::exists(fullPath) || QFile::remove(fullPath); }))
                MsgBox(QStringLiteral("มีปัญหา ไม่สามารถลบไฟล์ ") + QDir::toNativeSeparators(fullPath),
                       mb::OKOnly | mb::Critical);
        }
        // The deletions reach the disk before the marks of these files are dropped.
        if (mMarks && !filed.isEmpty())
            DocumentFile::SyncFolder(mFolder);
        Stage("deleted");
        for (const FiledFile& e : filed) {
            if (e.earlier)
                continue;
            if (e.record.xmlFolder)
                mReader.CustomerXmlFolder = *e.record.xmlFolder;
            mReader.AnswerNotices << e.record.notices;
            for (const ResponseDue::Due& due : e.dues)
                SettleDue(due, &e.folders, mHost, mHold);
        }
    }

    ResponseReader& mReader;
    ResponseReport& mHost;
    QString mFolder;
    bool mWriteBackFlag;
    bool mMarks;
    SendHandOver::RunHold* mHold;  // the send run's hold when a run reads
    QVector<ParsedFile> mPending;
    QHash<QString, CustomerFolders> mFolders;  // by customer code, within one batch
    QSet<QString> mKnownFolders;               // copy folders seen to exist within one batch
    QStringList mFlushFolders;                 // folders a batch wrote copies into
};

}  // namespace

QVector<ResponseReader::Response> ResponseReader::ReadResponses(const XmlTree& tree, const QString& fileStamp)
{
    QVector<Response> responses;
    QHash<QString, qsizetype> byKey;
    const int count = tree.Count();
    for (int i = 1; i <= count; ++i) {
        if (tree.At(i).text == QLatin1String("DocumentControl")) {
            Response r;
            r.key = tree.At(i).key;
            byKey.insert(r.key, responses.size());
            responses.append(r);
        }
    }
    for (int i = 1; i <= count; ++i) {
        const QString& name = tree.At(i).text;
        const bool ref = name == QLatin1String("ReferenceNumber");
        if (!ref && name != QLatin1String("MessageType"))
            continue;
        const int parent = tree.Parent(i);
        const auto entry = parent == 0 ? byKey.constEnd() : byKey.constFind(tree.Key(parent));
        if (entry == byKey.constEnd())
            continue;
        (ref ? responses[*entry].refNo : responses[*entry].msgType) = tree.ValueOf(i);
    }

    // Values of the whole document, shared by every acceptance.
    Response whole;
    QString wholeTimestamp;
    for (int i = 1; i <= count; ++i)
        Take(tree, i, whole, wholeTimestamp);

    for (Response& r : responses) {
        QString timestamp;
        if (r.msgType == QLatin1String("SDCA")) {
            const Response keep = r;
            r = whole;
            r.key = keep.key;
            r.refNo = keep.refNo;
            r.msgType = keep.msgType;
            timestamp = wholeTimestamp;
        } else if (r.msgType == QLatin1String("SDCR")) {
            const int control = tree.IndexOf(r.key);
            for (int i = 1; i <= count; ++i) {
                const int parent = tree.Parent(i);
                if (parent == 0 || tree.At(parent).text != QLatin1String("ShortDeclarationReject"))
                    continue;
                const int middle = tree.Parent(parent);
                if (middle != 0 && tree.Parent(middle) == control)
                    Take(tree, i, r, timestamp);
            }
        }
        r.timestamp = timestamp.isEmpty() ? fileStamp : timestamp;
    }
    return responses;
}

ResponseReader::ReceiveTime ResponseReader::ReceiveTimeOf(const QString& timestamp)
{
    const QDate date = StampDate(timestamp);
    if (!date.isValid()) {
        const QDateTime now = platform::Clock::now();
        return {now.date(), now.time().toString(QStringLiteral("HH:mm:ss"))};
    }
    return {date, timestamp.mid(11, 8).trimmed()};
}

void ResponseReader::SetBatchFiles(int files) { BatchFiles() = files > 0 ? files : kDefaultBatchFiles; }

void ResponseReader::SetStageHook(std::function<void(const QString&)> hook) { StageHook() = std::move(hook); }

void ResponseReader::RecvCusres_Short(qint16 nVan, const QString& sInPath, ResponseReport& host)
{
    mHold = nullptr;
    read(nVan, sInPath, host);
}

void ResponseReader::RecvCusres_Short(qint16 nVan, const QString& sInPath, ResponseReport& host,
                                      SendHandOver::RunHold& hold)
{
    mHold = &hold;
    read(nVan, sInPath, host);
    mHold = nullptr;
}

void ResponseReader::read(qint16 nVan, const QString& sInPath, ResponseReport& host)
{
    Q_UNUSED(nVan);
    Q_UNUSED(sInPath);
    mWriteBackFlag = !Module4::CheckFieldMiss();
    // A database another workstation kept busy past the wait, told to the user, ends the reading;
    // the files left are read by the next run.
    mBusyToldAtStart = core::BusyTold();
    // What an earlier run recorded but stopped before writing.
    QVector<ResponseDue::Due> dues;
    Step(kProc, kLineDue, [&] { dues = ResponseDue::Read(core::OwnConn()); });
    for (const ResponseDue::Due& due : std::as_const(dues))
        SettleDue(due, nullptr, host, mHold);
    QVector<QPair<QString, QString>> rows;  // IN_PATH, FILE_RES
    if (!Step(kProc, kLineVorna, [&] {
            for (platform::Recordset rs = core::OwnConn().Query(QStringLiteral("select * from vorna")); !rs.IsEOF();
                 rs.MoveNext())
                rows.append({Str(rs, "IN_PATH"), Str(rs, "FILE_RES")});
        }))
        return;
    mWaiting.clear();
    AnswerNotices.clear();
    for (const auto& [inPath, pattern] : rows) {
        if ((mHold && mHold->lost()) || core::BusyTold() != mBusyToldAtStart)
            return;  // the run stops and tells the user
        if (inPath.trimmed().isEmpty())
            continue;
        readFolder(inPath.trimmed(), pattern, host);
    }
    // Files that stay in the inbound folders are named once per run, each with its reason.
    if (!mWaiting.isEmpty()) {
        QString text = QStringLiteral("มี file ตอบกลับที่ยังบันทึกไม่ได้ รออยู่ใน Inbound");
        for (auto w = mWaiting.cbegin(); w != mWaiting.cend(); ++w)
            text += kCrLf + QDir::toNativeSeparators(w.key()) + QStringLiteral(" : ") + w.value();
        MsgBox(text, mb::OKOnly | mb::Exclamation);
    }
    if (!AnswerNotices.isEmpty())
        MsgBox(QStringLiteral("ผลตอบกลับจากกรมศุลฯ ของข้อมูลที่ต่างจากที่บันทึกไว้ตอนนี้") + kCrLf + AnswerNotices.join(kCrLf),
               mb::OKOnly | mb::Exclamation);
}

void ResponseReader::readFolder(const QString& inPath, const QString& pattern, ResponseReport& host)
{
    const QString folder = ResponseFiles::DropTrailingSeparator(inPath);
    if (!MyFunc::ListFiles(ResponseFiles::JoinPath(folder, QStringLiteral("*.txt"))).first().isEmpty()) {
        host.SetAskingUser(true);
        MsgBox(QStringLiteral("มี Schema Error จากกรมศุล โปรดดู file .txt ใน ") + inPath + kCrLf
                   + QStringLiteral("หลังจากดูแล้วให้ย้าย file .txt ออกจาก directory นี้ด้วย"),
               mb::OKOnly);
        host.OpenErrorViewer(folder);
        host.SetAskingUser(false);
    }
    bool marks = false;
    try {
        marks = ResponseJournal::Prepare(core::OwnConn(), core::ExportConn());
    } catch (const platform::Error&) {
        // Without marks every file is recorded on its own.
    }
    FolderReading reading(*this, host, folder, mWriteBackFlag, marks, mHold);
    reading.Waiting = &mWaiting;
    QStringList names = MyFunc::ListFiles(ResponseFiles::JoinPath(folder, pattern));
    names.removeAll(QString());
    const int total = int(names.size());
    int done = 0;
    for (const QString& name : std::as_const(names)) {
        if ((mHold && mHold->lost()) || core::BusyTold() != mBusyToldAtStart)
            break;
        host.Progress(++done, total);
        const QString fullPath = ResponseFiles::JoinPath(folder, name);
        XmlTree tree;
        QByteArray content;
        XmlLoadResult loaded;
        if (ResponseFiles::ReadWhole(fullPath, &content)) {
            loaded = tree.LoadBytes(content);
        } else {
            if (!QFileInfo::exists(fullPath))
                continue;  // recorded and deleted by another reading since the folder was listed
            loaded = tree.Load(fullPath);
        }
        if (!loaded.ok()) {
            MsgBox(XmlTree::ParseErrorText(QDir::toNativeSeparators(fullPath), loaded), mb::OKOnly | mb::Exclamation,
                   QStringLiteral("XML Parse Error"));
            ResponseFiles::MoveToErrorFolder(fullPath);
            continue;
        }
        tree.cmdExpandAll_Click();
        XMLDoc = std::move(tree);
        host.ShowDocument(XMLDoc);
        QVector<Response> responses = ReadResponses(XMLDoc, ResponseFiles::FileStamp(name));
        if (responses.isEmpty()) {
            mWaiting.insert(fullPath, WaitReason(responses));
            continue;
        }
        reading.Add({name, fullPath, std::move(content), std::move(responses)});
    }
    reading.Finish();
}
