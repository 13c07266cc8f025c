// Reading, recording and filing the customs response files of the VAN inbound folders.
#include "paperless/ResponseReader.h"

#include "core/MyFuncFiles.h"
#include "core/MyFuncSql.h"
#include "core/ProgramState.h"
#include "core/modAutoErrHandler.h"
#include "paperless/ActivityResponse.h"
#include "paperless/AmendedDeclarationPdf.h"
#include "decl/ExportWriteBack.h"
#include "decl/Module4.h"
#include "paperless/ResponseFiles.h"
#include "paperless/ResponseTable.h"
#include "paperless/ServerClock.h"
#include "platform/Clock.h"
#include "platform/Db.h"
#include "platform/Prompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

QString Str(const platform::Recordset& rs, const char* name) { return MyFunc::dfStr(rs.Field(QLatin1String(name))); }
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
    bool fileIt = false;           // the last SDCA/SDCR response was recorded for a known Ref. No.
    QString cmcode;                // customer of the last recorded response
    bool pdfWanted = false;        // an acceptance of a customer that takes a PDF
    std::optional<QString> xmlFolder;  // the customer XML folder after the file's acceptances
    QVector<QPair<QString, QString>> xmlCopies;  // folder, Ref. No.
};

// Records one response inside the open transactions.
void Record(const ResponseReader::Response& r, bool writeBackFlag, FileRecord& file)
{
    const core::ProgramState& s = core::state();
    platform::Connection& own = core::OwnConn();
    platform::Connection& exp = core::ExportConn();
    const bool accepted = r.msgType == QLatin1String("SDCA");
    const ResponseReader::ReceiveTime rcv = ResponseReader::ReceiveTimeOf(r.timestamp);

    // The status update comes first: it takes the write lock before the next ITEM is read.
    own.Execute(QStringLiteral("update short_hdr set status=?,rcvdate=?,rcvtime=? where transno=?"),
                {accepted ? QStringLiteral("A") : QStringLiteral("E"), rcv.date, rcv.time, r.refNo});
    if (accepted)
        ExportWriteBack::WriteBackInTransaction(own, exp, r.refNo, writeBackFlag);
    const int item = ResponseTable::NextItem(own, r.refNo);

    const platform::Recordset hdr =
        own.Query(QStringLiteral("select CMCODE,STATUS from short_hdr where transno=?"), {r.refNo});
    if (!hdr.IsEOF()) {
        if (accepted && s.bSendDcla) {
            file.xmlFolder = QString();
            const platform::Recordset company = exp.Query(
                QStringLiteral("select senddecl,pathxml,sendpdf from company where cmcode=?"), {hdr.Field(QStringLiteral("CMCODE"))});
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
        ResponseTable::Store(own, r.refNo, item,
                             {{QStringLiteral("MSGTYPE"), r.msgType},
                              {QStringLiteral("CONTNO"), r.containerNo},
                              {QStringLiteral("GOODSNO"), QString(QLatin1String(""))},
                              {QStringLiteral("DECNO"), r.declarationNumber},
                              {QStringLiteral("MESSAGE"), ResponseTable::CutMessage(r.message)},
                              {QStringLiteral("ERRORCODE"), r.errorCode},
                              {QStringLiteral("SENDID"), QString(QLatin1String(""))},
                              {QStringLiteral("SENDDATE"), rcv.date},
                              {QStringLiteral("SENDTIME"), rcv.time},
                              {QStringLiteral("AUDITTIME"), r.auditTime}});
    }

    if (s.bZODProj && !hdr.IsEOF()) {
        const QString status = Str(hdr, "STATUS");
        if (status == QLatin1String("A") || status == QLatin1String("E")) {
            const platform::Recordset resp = own.Query(
                QStringLiteral("select REFNO,MESSAGE,MSGTYPE from response where refno=? and item=?"), {r.refNo, item});
            const bool hasLines = !own.Query(QStringLiteral("select TRANSNO from SHORT_DET where TRANSNO=?"), {r.refNo}).IsEOF();
            if (!resp.IsEOF() && hasLines)
                ActivityResponse::Insert_tblActivityResponse(
                    Str(resp, "REFNO"), ActivityResponse::ActivityStatus(status, Str(resp, "MESSAGE"), Str(resp, "MSGTYPE")), 1);
        }
    }

    if (!hdr.IsEOF()) {
        file.cmcode = Str(hdr, "CMCODE");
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
    const bool ok = QFileInfo(folder).isDir() && ResponseFiles::Retry([&] {
        return !QFile::exists(fullPath) || ResponseFiles::CopyReplacing(fullPath, target);
    });
    if (!ok)
        MsgBox(QStringLiteral("มีปัญหา ไม่สามารถคัดลอกไฟล์ ") + QDir::toNativeSeparators(fullPath) + QStringLiteral(" ไป ")
                   + QDir::toNativeSeparators(target),
               mb::OKOnly | mb::Critical);
    return ok;
}

void RequestPdf(const ResponseReader::Response& last, const CustomerFolders& folders, ResponseReaderHost& host)
{
    const QDateTime at = ServerClock::ServerNow(core::OwnConn());
    const platform::Recordset hdec = core::ExportConn()
                                         .Query(QStringLiteral("select refno,status_code from hdec where dec_no=?"),
                                                {last.declarationNumber});
    if (hdec.IsEOF() || Str(hdec, "refno").isEmpty())
        return;
    const QString refno = Str(hdec, "refno");
    host.ShowPdfProgress(QStringLiteral("กำลัง save PDF file , Ref.no. : ") + refno);
    AmendedDeclarationPdf::SavePDFAuto(
        refno, folders.pdf,
        ResponseFiles::PdfFileName(refno, last.declarationNumber, folders.taxId, at, Str(hdec, "status_code")));
    host.HidePdfProgress();
}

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
    const QDate date = QDate::fromString(timestamp.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid()) {
        const QDateTime now = platform::Clock::now();
        return {now.date(), now.time().toString(QStringLiteral("HH:mm:ss"))};
    }
    return {date, timestamp.mid(11, 8).trimmed()};
}

void ResponseReader::RecvCusres_Short(qint16 nVan, const QString& sInPath, ResponseReaderHost& host)
{
    Q_UNUSED(nVan);
    Q_UNUSED(sInPath);
    mWriteBackFlag = !Module4::CheckFieldMiss();
    QVector<QPair<QString, QString>> rows;  // IN_PATH, FILE_RES
    if (!Step(kProc, kLineVorna, [&] {
            for (platform::Recordset rs = core::OwnConn().Query(QStringLiteral("select * from vorna"));
                 !rs.IsEOF(); rs.MoveNext())
                rows.append({Str(rs, "IN_PATH"), Str(rs, "FILE_RES")});
        }))
        return;
    for (const auto& [inPath, pattern] : rows) {
        if (inPath.trimmed().isEmpty())
            continue;
        readFolder(inPath.trimmed(), pattern, host);
    }
}

void ResponseReader::readFolder(const QString& inPath, const QString& pattern, ResponseReaderHost& host)
{
    const QString folder = ResponseFiles::DropTrailingSeparator(inPath);
    if (!MyFunc::ListFiles(ResponseFiles::JoinPath(folder, QStringLiteral("*.txt"))).first().isEmpty()) {
        host.SetSendWindowEnabled(true);
        MsgBox(QStringLiteral("มี Schema Error จากกรมศุล โปรดดู file .txt ใน ") + inPath + kCrLf
                   + QStringLiteral("หลังจากดูแล้วให้ย้าย file .txt ออกจาก directory นี้ด้วย"),
               mb::OKOnly);
        host.OpenErrorViewer(folder);
        host.SetSendWindowEnabled(false);
    }
    for (const QString& name : MyFunc::ListFiles(ResponseFiles::JoinPath(folder, pattern))) {
        if (name.isEmpty())
            break;
        readFile(folder, name, host);
    }
}

void ResponseReader::readFile(const QString& folder, const QString& name, ResponseReaderHost& host)
{
    const QString fullPath = ResponseFiles::JoinPath(folder, name);

    XmlTree tree;
    const XmlLoadResult loaded = tree.Load(fullPath);
    if (!loaded.ok()) {
        MsgBox(XmlTree::ParseErrorText(QDir::toNativeSeparators(fullPath), loaded), mb::OKOnly | mb::Exclamation,
               QStringLiteral("XML Parse Error"));
        ResponseFiles::MoveToErrorFolder(fullPath);
        return;
    }
    tree.cmdExpandAll_Click();
    XMLDoc = tree;
    host.ShowDocument(XMLDoc);
    const QVector<Response> responses = ReadResponses(XMLDoc, ResponseFiles::FileStamp(name));
    if (responses.isEmpty())
        return;

    int line = kLineRecord;
    try {
        platform::Connection& own = core::OwnConn();
        platform::Connection& exp = core::ExportConn();
        platform::Transaction ownTrans(own);
        platform::Transaction expTrans(exp);

        FileRecord file;
        for (const Response& r : responses)
            if (r.msgType == QLatin1String("SDCA") || r.msgType == QLatin1String("SDCR"))
                Record(r, mWriteBackFlag, file);
        if (!file.fileIt)
            return;  // nothing of this file is kept; it stays for the next run

        line = kLineCompany;
        const CustomerFolders folders = FoldersOf(file.cmcode);
        const Response& last = responses.last();
        const bool lastAccepted = last.msgType == QLatin1String("SDCA");
        if (!folders.backup.isEmpty()) {
            if (!QFileInfo(folders.backup).isDir())
                QDir().mkdir(folders.backup);
            if (!CopyInto(fullPath, folders.backup, ResponseFiles::BackupName(name, folders.extension)))
                return;
        }
        if (!folders.receive.isEmpty() && lastAccepted
            && !CopyInto(fullPath, folders.receive, ResponseFiles::CleanFileName(name)))
            return;

        line = kLineCommit;
        expTrans.Commit();
        ownTrans.Commit();
        if (!ResponseFiles::Retry([&] { return !QFile::exists(fullPath) || QFile::remove(fullPath); }))
            MsgBox(QStringLiteral("มีปัญหา ไม่สามารถลบไฟล์ ") + QDir::toNativeSeparators(fullPath), mb::OKOnly | mb::Critical);

        if (file.xmlFolder)
            CustomerXmlFolder = *file.xmlFolder;
        for (const auto& [xmlFolder, refNo] : file.xmlCopies) {
            if (QFileInfo(xmlFolder).isDir())
                host.SaveXMLFile(xmlFolder, refNo);
            else
                MsgBox(QStringLiteral("Ref.no. ") + refNo + QStringLiteral(" ไม่พบ path สำหรับเก็บไฟล์ XML : ") + xmlFolder,
                       mb::OKOnly | mb::Critical);
        }
        line = kLinePdf;
        if (!folders.pdf.isEmpty() && file.pdfWanted && lastAccepted)
            RequestPdf(last, folders, host);
    } catch (const platform::Error& e) {
        modAutoErrHandler::ProjectErrorHandler(kProc, e, line);
    }
}
