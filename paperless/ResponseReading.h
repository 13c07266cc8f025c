#pragma once
// The inside of the response reader, shared by its files and used nowhere else: the procedure and
// line numbers its failures are reported under, the stamp's date, the recording of one answer,
// the customer's folders and copies, the files due after an answer, and the reading's units.
//
// Each part is in the file of its subject: the reading's order and its units (ResponseReader.cpp),
// the parsing of a response file (ResponseParsing.cpp), the recording of one answer and what the
// user is told of it (ResponseRecord.cpp), the customer's copies and the files due
// (ResponseCopies.cpp), one inbound folder read in batches (ResponseFolderReading.cpp).
#include "paperless/ResponseDue.h"
#include "paperless/ResponseReader.h"
#include "paperless/UnitOfWork.h"
#include "core/MyFuncSql.h"
#include "platform/Db.h"

#include <QDate>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <optional>
#include <utility>

namespace ResponseReading {

inline const QString kProc = QStringLiteral("(Form) frmSend::Sub RecvCusres_Short");
inline const QString kCrLf = QStringLiteral("\r\n");

constexpr int kLineVorna = 10000;
constexpr int kLineParse = 10005;
constexpr int kLineRecord = 10010;
constexpr int kLineCompany = 10015;
constexpr int kLineCommit = 10020;
constexpr int kLinePdf = 10025;
constexpr int kLineDue = 10030;

inline QString Str(const platform::Recordset& rs, const char* name)
{
    return MyFunc::dfStr(rs.Field(QLatin1String(name)));
}
inline bool Flag(const platform::Recordset& rs, const char* name)
{
    return MyFunc::dfNumber(rs.Field(QLatin1String(name))).toDouble() != 0;
}

// What recording one file's responses leaves for its filing.
struct FileRecord {
    bool fileIt = false;     // the last SDCA/SDCR response was recorded for a known Ref. No.
    QString cmcode;          // customer of the last recorded response
    bool pdfWanted = false;  // an acceptance of a customer that takes a PDF
    // The Ref. No. and declaration number of the last acceptance that became its declaration's
    // standing answer in the file's recording (whatever answer the file holds last): the PDF's.
    std::optional<QPair<QString, QString>> pdfDecNo;
    std::optional<QString> xmlFolder;            // the customer XML folder after the file's acceptances
    QVector<QPair<QString, QString>> xmlCopies;  // folder, Ref. No.
    QStringList notices;                         // answers to figures other than those stored now
    QStringList heldNotices;                     // held answers, every document awaiting of the stored figures
    QStringList sameNotices;                     // answers placed anew, every document of the stored figures
    QStringList wordNotices;                     // words no longer to take back (WordTakeBack::NoLongerText)
    QVector<QPair<QString, QString>> held;       // Ref. No. and notice of each answer held among documents
    // Whether each declaration an answer of the file was weighed for holds an answer among documents
    // after the file's last one (SentDocuments::HeldAnswer as it stands then).
    QHash<QString, bool> heldAfter;
    // The Ref. Nos. an answer of the file settled or moved something for (not one delivered again, nor
    // one held among documents that changed nothing).
    QStringList moved;
    // The Ref. Nos. the send run that reads sends after the reading (ResponseReader::SentAfter).
    QStringList sentAfter;
    // The Ref. Nos. whose files of figures no known acceptance stands on were marked to go
    // (AnswerApply::DropFilesOfNoAcceptance): removed with the file's dues.
    QStringList filesDropped;
};

// The columns of a short_hdr row a recording takes that it does not write.
struct ShortHeader {
    QVariant cmcode, decNo;
};

// Records one response inside the open transactions: the own database's writes through the unit
// of the reading (the send run's when a run reads). With exportDone the export database holds
// this file's write-back and activity rows already (committed by a run that a crash stopped
// before its own-database commit): only the own database's part is recorded. `header` is the
// declaration's row when the caller has read it in this transaction already. With exportUnmarked
// (the export database keeps no marks of the files recorded) the activity rows a stopped run
// committed there are recognised by themselves and not written again (AnswerApply::Export).
void Record(SendHandOver::UnitOfWork& unit, const ResponseReader::Response& r, bool writeBackFlag, bool exportDone,
            FileRecord& file, const ShortHeader* header = nullptr, bool exportUnmarked = false);

// Why a file will not be filed, or "" when it will: its last SDCA/SDCR response must name a
// declaration that short_hdr holds (what the recording of its responses finds). With `last`,
// the index of that response and the row found are given back for its recording.
QString WaitReason(const QVector<ResponseReader::Response>& responses,
                   std::pair<qsizetype, ShortHeader>* last = nullptr);

// Where a customer's files go.
struct CustomerFolders {
    QString backup, extension, receive, pdf, taxId;
};

// The folders of a customer's company row.
CustomerFolders FoldersOf(const QString& cmcode);

// A copy of the file into folder under name, retried; the message when every try failed.
bool CopyInto(const QString& fullPath, const QString& folder, const QString& name);

// Removes the files marked for removal (WordTakeBack::MarkForRemoval) of a declaration (of every one
// where `refNo` is empty), puts back those marked to be put back and removes the copies kept for words
// no longer to be taken back, outside every unit, then records so in a unit (the run's when `hold`);
// a file that cannot be removed or put back is told and stays marked. A reading calls it before it
// reads the answers (what an earlier run left) and after (what the answers read end).
void RemoveTakenBack(const QString& refNo, SendHandOver::RunHold* hold);
// Writes a due file outside every unit and, once nothing more is due for it, removes its record in
// a unit of its own, which also stores what an XML copy carries (the VAN's EDI user id:
// ResponseReport::XMLFileSaved). A missing folder is told once the unit has ended.
// Refused on a database another workstation updated to a newer structure, before the file is
// written (its structure read just before) or at the unit's first write: told (DueRefusal) and
// the file stays due.
void SettleDue(const ResponseDue::Due& due, const CustomerFolders* folders, ResponseReport& host,
               SendHandOver::RunHold* hold);
// What a due file of refNo refused on a newer database tells: not written, still due; it says
// nothing of what came before it (a word placed, an answer recorded), which stands.
QString DueRefusal(const QString& refNo);

// Calls the tests' stage hook (ResponseReader::SetStageHook) with a stage's name.
void Stage(const char* name);

// Begins a unit of the reading: the send run's when a run reads (nothing is written once it lost its
// lock), a transaction of no run otherwise.
void BeginUnit(std::optional<SendHandOver::UnitOfWork>& unit, SendHandOver::RunHold* hold);

}  // namespace ResponseReading
