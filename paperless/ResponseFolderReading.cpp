// One VAN inbound folder read: its schema-error files shown, each response file read and parsed,
// and the files recorded in batches (one by one without marks), then copied, deleted and followed
// by their due files; and the tests' bounds and stage hook of a batch.
//
// A unit only records: the customer's copies of the files, their flush and the retries of a copy
// come after its commit, while no unit holds the database. A file is deleted only once its copies
// are on the disk, and only by a reading that still holds its lock; until then its mark in the own
// database (ResponseJournal) tells the next run that it is recorded and that its copies are to be
// made again before it goes.
#include "paperless/ResponseReader.h"

#include "core/BusyDatabase.h"
#include "core/MyFuncFiles.h"
#include "core/ProgramState.h"
#include "core/modAutoErrHandler.h"
#include "paperless/DocumentFile.h"
#include "paperless/ResponseFiles.h"
#include "paperless/ResponseJournal.h"
#include "paperless/ResponseReading.h"
#include "paperless/ServerClock.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QSet>
#include <algorithm>

using platform::MsgBox;
namespace mb = platform::mb;
using namespace ResponseReading;

namespace {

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

// What keeps a press from marking the files it records, told once a press: from then on the press
// records its files one by one without marks.
void TellNoMarks(bool& told, const QString& text)
{
    if (told)
        return;
    told = true;
    MsgBox(text, mb::OKOnly | mb::Exclamation);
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
    CustomerFolders folders;         // where its copies go (none for a file that is no declaration's now)
    bool copies = false;             // its copies are due
    QVector<ResponseDue::Due> dues;  // the XML copies and the PDF its recording makes due
};

// The response files of one inbound folder, recorded in batches (or one by one without marks).
class FolderReading {
public:
    // `toldNoMarks`: whether the press was told that its record of recorded files cannot be made or
    // written (from then on it records without marks).
    FolderReading(ResponseReader& reader, ResponseReport& host, const QString& folder, bool writeBackFlag, bool marks,
                  SendHandOver::RunHold* hold, bool& toldNoMarks)
        : mReader(reader), mHost(host), mFolder(folder), mWriteBackFlag(writeBackFlag), mOwnMarks(marks),
          mExpMarks(marks), mHold(hold), mToldNoMarks(toldNoMarks)
    {
    }

    // Files left waiting in the folder, with the reason, by full path.
    QMap<QString, QString>* Waiting = nullptr;

    void Add(ParsedFile file)
    {
        mPending.append(std::move(file));
        if (!batches() || mPending.size() >= BatchFiles())
            Flush();
    }

    // Records every waiting file: in batches, a failing file on its own. Each file is tried at most
    // once in a batch and once on its own, and once more without marks when a database refuses them.
    void Flush()
    {
        qsizetype pos = 0;
        qsizetype limit = mPending.size();  // a batch stops before a file that failed in a batch
        while (pos < mPending.size()) {
            const bool alone = !batches() || pos == limit;
            const Outcome o = record(pos, alone ? pos + 1 : limit, alone ? Mode::Alone : Mode::Together);
            if (o.refused) {
                // Nothing of the batch was kept: its files go again, each on its own, without marks.
                refuseMarks(*o.refused);
                limit = mPending.size();
                continue;
            }
            if (alone) {
                ++pos;
                limit = mPending.size();
            } else if (o.failed >= 0) {
                limit = o.failed;
            } else {
                pos = o.next;
            }
        }
        mPending.clear();
    }

    // After the last file: the marks of the deleted files go.
    void Finish()
    {
        Flush();
        if ((!mOwnMarks && !mExpMarks) || (mHold && mHold->lost()))
            return;
        try {
            if (mExpMarks) {
                platform::Connection& exp = core::ExportConn();
                platform::Transaction t(exp);
                ResponseJournal::Marks marks = ResponseJournal::Read(exp);
                if (!dropStaleMarks(exp, marks).isEmpty())
                    t.Commit();
            }
            std::optional<SendHandOver::UnitOfWork> unit;
            if (mOwnMarks)
                BeginUnit(unit, mHold);
            if (unit && unit->held()) {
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
    // A database that refused the marks of recorded files (no right to write table response_file,
    // no room for it), and why.
    struct Refusal {
        bool exportDb = false;
        QString why;
    };
    struct Outcome {
        qsizetype next = 0;              // the first file not taken
        qsizetype failed = -1;           // a file that failed in a batch; nothing of the batch is kept
        std::optional<Refusal> refused;  // the marks refused; nothing of the batch is kept
    };

    // The press goes on without the marks of that database, told once. The other database's marks
    // still tell what its commit holds: the export database's, that a file's export part is done
    // (committed first); the own database's, that a file is recorded in both.
    void refuseMarks(const Refusal& refusal)
    {
        (refusal.exportDb ? mExpMarks : mOwnMarks) = false;
        TellNoMarks(
            mToldNoMarks,
            QStringLiteral(u"ไม่สามารถบันทึกลงตาราง response_file ของ")
                + (refusal.exportDb ? QStringLiteral(u"ฐานข้อมูลใบขนขาออก") : QStringLiteral(u"ฐานข้อมูลของโปรแกรม"))
                + QStringLiteral(u" ซึ่งใช้จดว่าไฟล์ตอบกลับใดบันทึกแล้ว: ") + refusal.why + kCrLf
                + QStringLiteral(u"การรับข้อมูลครั้งนี้จึงบันทึกไฟล์ตอบกลับทีละไฟล์โดยไม่จด "
                                 u"ไฟล์ตอบกลับที่คัดลอกไม่สำเร็จอาจถูกอ่านซ้ำในการรับข้อมูลครั้งต่อไป")
                + kCrLf
                + QStringLiteral(u"โปรดให้ผู้ดูแลระบบให้สิทธิ์ INSERT และ DELETE บนตาราง response_file "
                                 u"ของฐานข้อมูลนั้นแก่ผู้ใช้ที่โปรแกรมใช้เชื่อมต่อ (และตรวจว่าพื้นที่ของฐานข้อมูลไม่เต็ม)"));
    }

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
    // flushed together before its files are deleted); false without message when it fails.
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
        if (!folders.backup.isEmpty()) {
            if (!mKnownFolders.contains(folders.backup) && !QFileInfo(folders.backup).isDir())
                QDir().mkdir(folders.backup);
            if (!into(folders.backup, ResponseFiles::BackupName(f.name, folders.extension)))
                return false;
        }
        return folders.receive.isEmpty() || !lastAccepted
               || into(folders.receive, ResponseFiles::CleanFileName(f.name));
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
        bool filesDone = false;                   // what fails from here on fails no one file
        platform::Connection* marking = nullptr;  // the database whose marks are being written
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
            if (mOwnMarks) {
                ownAdded.reserve(to - from);
                marking = &own;
                ownMarks = ResponseJournal::Read(own);
                marksDropped = !dropStaleMarks(own, ownMarks).isEmpty();
            }
            if (mExpMarks) {
                expAdded.reserve(to - from);
                marking = &exp;
                expMarks = ResponseJournal::Read(exp);
                marksDropped = !dropStaleMarks(exp, expMarks).isEmpty() || marksDropped;
            }
            marking = nullptr;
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
                    mOwnMarks || mExpMarks ? ResponseJournal::MarkOf(f.fullPath, f.content) : ResponseJournal::Mark{};
                if (mOwnMarks && ownMarks.contains(mark)) {
                    // Its copies may not have reached the disk before the stop: they are made again.
                    FiledFile done;
                    done.file = &f;
                    done.earlier = true;
                    std::pair<qsizetype, ShortHeader> last{-1, {}};
                    if (WaitReason(f.responses, &last).isEmpty()) {
                        done.folders = foldersOf(MyFunc::dfStr(last.second.cmcode));
                        done.copies = true;
                    }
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
                const bool exportDone = mExpMarks && expMarks.contains(mark);
                FiledFile entry;
                entry.file = &f;
                entry.record.sentAfter = mReader.SentAfter;
                for (qsizetype i = 0; i < f.responses.size(); ++i) {
                    const ResponseReader::Response& r = f.responses.at(i);
                    if (r.msgType == QLatin1String("SDCA") || r.msgType == QLatin1String("SDCR"))
                        Record(*ownUnit, r, mWriteBackFlag, exportDone, entry.record,
                               i == last.first ? &last.second : nullptr, !mExpMarks);
                }
                if (!entry.record.fileIt)
                    return failed();
                line = kLineCompany;
                entry.folders = foldersOf(entry.record.cmcode);
                entry.copies = true;
                if (mOwnMarks)
                    ownAdded.append(mark);
                if (mExpMarks && !exportDone)
                    expAdded.append(mark);
                addDues(entry);
                filed.append(entry);
            }
            filesDone = true;
            if (filed.isEmpty() && !marksDropped)
                return {at};
            marking = &own;
            ResponseJournal::Add(own, ownAdded);
            marking = &exp;
            ResponseJournal::Add(exp, expAdded);
            marking = nullptr;
            // The files due are recorded with the responses: the next run writes what a stop leaves out.
            for (const FiledFile& e : std::as_const(filed))
                for (const ResponseDue::Due& due : e.dues)
                    ResponseDue::Add(own, due);
            line = kLineCommit;
            expTrans.Commit();
            Stage("exported");
            ownUnit->commit();
            Stage("recorded");
        } catch (const platform::Error& e) {
            if (marking && !e.busy())
                return {from, -1, Refusal{marking == &exp, e.description()}};
            if (filesDone)
                at = from;  // a batch fails past its files (its commit): its first file goes on its own next
            if (mode == Mode::Alone) {
                modAutoErrHandler::ProjectErrorHandler(kProc, e, line);
                mReader.Unrecorded << QDir::toNativeSeparators(mPending.at(from).fullPath) + QStringLiteral(" : ")
                                          + (e.busy() ? core::BusyText(QString()) : e.description());
            }
            return failed();
        }
        afterCommit(filed);
        return {at};
    }

public:
    // Whether the run still holds its lock, as a unit proves it (`unit`, when given, keeps it open);
    // a reading outside a run has none to prove. A unit that cannot begin proves nothing: the files
    // stay for the next run.
    bool HoldsTheLock(std::optional<SendHandOver::UnitOfWork>* unit = nullptr)
    {
        if (!mHold)
            return true;
        std::optional<SendHandOver::UnitOfWork> own;
        std::optional<SendHandOver::UnitOfWork>& u = unit ? *unit : own;
        try {
            BeginUnit(u, mHold);
        } catch (const platform::Error&) {
            return false;
        }
        return u->held();
    }

private:
    static void addDues(FiledFile& entry)
    {
        // The files' names are fixed now: written again after a stop, a file replaces the first.
        const QDateTime copyStamp = platform::Clock::now();
        for (const auto& [xmlFolder, refNo] : entry.record.xmlCopies)
            entry.dues.append({refNo, ResponseDue::Kind::XmlCopy, xmlFolder, QString(), QString(), copyStamp});
        // The PDF of the acceptance that became its declaration's standing answer, whichever answer
        // of the file made it so (a rejection read after it may settle an acceptance held before).
        if (!entry.folders.pdf.isEmpty() && entry.record.pdfWanted && entry.record.pdfDecNo)
            entry.dues.append({entry.record.pdfDecNo->first, ResponseDue::Kind::Pdf, QString(),
                               entry.record.pdfDecNo->second, entry.record.cmcode,
                               ServerClock::ServerNow(core::OwnConn())});
    }

    // The customer's copies of the filed files: written together and flushed folder by folder, a
    // copy that fails then tried again on its own (with the retries and the message). Whether each
    // file's copies are on the disk.
    QVector<bool> copyFiled(const QVector<FiledFile>& filed)
    {
        QVector<bool> copied(filed.size(), true);
        for (qsizetype i = 0; i < filed.size(); ++i)
            if (filed.at(i).copies)
                copied[i] = copy(*filed.at(i).file, filed.at(i), Mode::Together);
        bool flushed = true;
        for (const QString& folder : std::as_const(mFlushFolders))
            flushed = DocumentFile::SyncFolder(folder) && flushed;
        for (qsizetype i = 0; i < filed.size(); ++i)
            if (filed.at(i).copies && (!copied.at(i) || !flushed))
                copied[i] = copy(*filed.at(i).file, filed.at(i), Mode::Alone);
        return copied;
    }

    // Copies the filed files, deletes those whose copies are on the disk, then what follows a
    // filing: the customer XML folder, the XML copies and the PDF.
    // A reading whose lock was taken over (a run stopped long enough) copies and deletes nothing:
    // the lock's new holder reads the files (marked as recorded: their copies are made again before
    // they go; a file there now may be one delivered again since).
    void afterCommit(const QVector<FiledFile>& filed)
    {
        const QVector<bool> copied = HoldsTheLock() ? copyFiled(filed) : QVector<bool>(filed.size(), false);
        Stage("copied");
        QStringList paths;
        for (qsizetype i = 0; i < filed.size(); ++i)
            if (copied.at(i))
                paths << filed.at(i).file->fullPath;
        QVector<bool> removed;
        {
            // The files go in a unit that proved the lock: a take-over waits until they are gone.
            std::optional<SendHandOver::UnitOfWork> unit;
            if (!paths.isEmpty() && !HoldsTheLock(&unit))
                paths.clear();
            removed = ResponseFiles::RemoveFiles(paths);
        }
        for (qsizetype i = 0; i < paths.size(); ++i) {
            const QString& fullPath = paths.at(i);
            if (!removed.at(i)
                && !ResponseFiles::Retry([&] { return !QFile::exists(fullPath) || QFile::remove(fullPath); }))
                MsgBox(QStringLiteral("มีปัญหา ไม่สามารถลบไฟล์ ") + QDir::toNativeSeparators(fullPath),
                       mb::OKOnly | mb::Critical);
        }
        // The deletions reach the disk before the marks of these files are dropped.
        if ((mOwnMarks || mExpMarks) && !filed.isEmpty())
            DocumentFile::SyncFolder(mFolder);
        Stage("deleted");
        for (const FiledFile& e : filed) {
            if (e.earlier)
                continue;
            if (e.record.xmlFolder)
                mReader.CustomerXmlFolder = *e.record.xmlFolder;
            mReader.AnswerNotices << e.record.notices;
            mReader.HeldAnswerNotices << e.record.heldNotices;
            mReader.SameFiguresNotices << e.record.sameNotices;
            mReader.WordNotices << e.record.wordNotices;
            mReader.HeldNoticeRefs << e.record.held;
            mReader.HeldAfter.insert(e.record.heldAfter);
            for (const ResponseReader::Response& r : e.file->responses)
                if ((r.msgType == QLatin1String("SDCA") || r.msgType == QLatin1String("SDCR"))
                    && !mReader.Answered.contains(r.refNo))
                    mReader.Answered << r.refNo;
            for (const QString& refNo : e.record.moved)
                if (!mReader.Moved.contains(refNo))
                    mReader.Moved << refNo;
            for (const ResponseDue::Due& due : e.dues)
                SettleDue(due, &e.folders, mHost, mHold);
            // The files of figures no known acceptance stands on any more go with the answer that
            // showed it.
            for (const QString& refNo : e.record.filesDropped)
                RemoveTakenBack(refNo, mHold);
        }
    }

    ResponseReader& mReader;
    ResponseReport& mHost;
    QString mFolder;
    bool mWriteBackFlag;
    // Whether the press marks the files it records in each database (ResponseJournal); files go
    // in batches only with both.
    bool mOwnMarks;
    bool mExpMarks;
    bool batches() const { return mOwnMarks && mExpMarks; }
    SendHandOver::RunHold* mHold;  // the send run's hold when a run reads
    bool& mToldNoMarks;
    QVector<ParsedFile> mPending;
    QHash<QString, CustomerFolders> mFolders;  // by customer code, within one batch
    QSet<QString> mKnownFolders;               // copy folders seen to exist within one batch
    QStringList mFlushFolders;                 // folders a batch wrote copies into
};

}  // namespace

namespace {

// A file that could not be read as XML and could not be put aside into its folder's "error" folder
// either: it stays where it is, and every reading tells it again.
QString NotPutAsideText(const QString& fullPath)
{
    const QString errorFolder = ResponseFiles::JoinPath(QFileInfo(fullPath).absolutePath(), QStringLiteral("error"));
    return QStringLiteral(u"ย้ายไฟล์ %1 ซึ่งอ่านเป็น XML ไม่ได้ ไปไว้ในโฟลเดอร์ %2 ไม่ได้ "
                          u"(สร้างโฟลเดอร์นั้น หรือเขียนไฟล์ลงในโฟลเดอร์นั้นไม่ได้ หรือมีไฟล์ชื่อเดียวกันอยู่แล้ว) "
                          u"ไฟล์จึงยังอยู่ที่เดิม และจะแจ้งอีกทุกครั้งที่รับข้อมูล")
               .arg(QDir::toNativeSeparators(fullPath), QDir::toNativeSeparators(errorFolder))
           + kCrLf
           + QStringLiteral(u"โปรดตรวจสิทธิ์การเขียนในโฟลเดอร์ Inbound ของ VAN "
                            u"หรือย้ายไฟล์นั้นออกจากโฟลเดอร์ Inbound ไปเก็บไว้ที่อื่นเอง");
}

// Files whose export part a stopped reading committed (marked in the export database) go first, in
// their order: recorded again before any other file, each answer settles with the answers it
// settled with then, and the export part it skips is the one committed. Recorded after another
// file's answer, a settlement could change the export database more than what was committed, and
// that more would be skipped with it.
void MarkedFirst(const QString& folder, QStringList& names)
{
    QSet<QString> marked;
    try {
        for (const ResponseJournal::Mark& m : ResponseJournal::Read(core::ExportConn()))
            marked.insert(m.path);
    } catch (const platform::Error&) {
        return;  // the batch reads the marks again, and tells what fails
    }
    if (marked.isEmpty())
        return;
    std::stable_partition(names.begin(), names.end(),
                          [&](const QString& name) { return marked.contains(ResponseFiles::JoinPath(folder, name)); });
}

}  // namespace

void ResponseReader::SetBatchFiles(int files) { BatchFiles() = files > 0 ? files : kDefaultBatchFiles; }

void ResponseReading::Stage(const char* name)
{
    if (StageHook())
        StageHook()(QLatin1String(name));
}

void ResponseReader::SetStageHook(std::function<void(const QString&)> hook) { StageHook() = std::move(hook); }

void ResponseReader::readFolder(const QString& inPath, const QString& pattern, ResponseReport& host)
{
    const QString folder = ResponseFiles::DropTrailingSeparator(inPath);
    if (!mToldSchema.contains(folder)
        && !MyFunc::ListFiles(ResponseFiles::JoinPath(folder, QStringLiteral("*.txt"))).first().isEmpty()) {
        mToldSchema.insert(folder);
        host.SetAskingUser(true);
        MsgBox(QStringLiteral("มี Schema Error จากกรมศุล โปรดดู file .txt ใน ") + inPath + kCrLf
                   + QStringLiteral("หลังจากดูแล้วให้ย้าย file .txt ออกจาก directory นี้ด้วย"),
               mb::OKOnly);
        host.OpenErrorViewer(folder);
        host.SetAskingUser(false);
    }
    bool marks = false;
    try {
        // A press told that its marks cannot be made or written goes on without them.
        marks = !mToldNoMarks && ResponseJournal::Prepare(core::OwnConn(), core::ExportConn());
    } catch (const platform::Error& e) {
        // Without marks every file is recorded on its own; the user learns why, once a press (a
        // database another workstation keeps busy is no lack of the table: the next press has it).
        if (!e.busy())
            TellNoMarks(mToldNoMarks,
                        QStringLiteral("ไม่สามารถสร้างตาราง response_file สำหรับจดว่าไฟล์ตอบกลับใดบันทึกแล้ว: ")
                            + e.description() + kCrLf
                            + QStringLiteral("ไฟล์ตอบกลับที่คัดลอกไม่สำเร็จอาจถูกอ่านซ้ำในการรับข้อมูลครั้งต่อไป") + kCrLf
                            + QStringLiteral("โปรดให้ผู้ดูแลระบบ Update database structure ด้วยผู้ใช้ที่มีสิทธิ์สร้างตาราง"));
    }
    FolderReading reading(*this, host, folder, mWriteBackFlag, marks, mHold, mToldNoMarks);
    reading.Waiting = &mWaiting;
    QStringList names = MyFunc::ListFiles(ResponseFiles::JoinPath(folder, pattern));
    names.removeAll(QString());
    names.sort();  // one order on every system; which document an answer is of does not depend on it
    if (marks)
        MarkedFirst(folder, names);
    const int total = int(names.size());
    int done = 0;
    for (const QString& name : std::as_const(names)) {
        if (stopped())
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
            // Told and put aside only by a reading that still holds its lock: otherwise the file is
            // the new holder's (written whole since, maybe), and this reading stops here.
            if (!reading.HoldsTheLock())
                continue;
            MsgBox(XmlTree::ParseErrorText(QDir::toNativeSeparators(fullPath), loaded), mb::OKOnly | mb::Exclamation,
                   QStringLiteral("XML Parse Error"));
            if (!ResponseFiles::MoveToErrorFolder(fullPath))
                MsgBox(NotPutAsideText(fullPath), mb::OKOnly | mb::Exclamation);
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
