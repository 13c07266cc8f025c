#pragma once
// The reading of what the customs sent back through the VAN, at the end of each Send/Receive
// cycle: schema-error files are handed to the user through the XML error viewer; each customs
// response file in a VAN inbound folder is parsed into an XmlTree and its responses recorded
// ("SDCA" puts the short declaration into status A and writes the shipped figures back into the
// export declaration, "SDCR" into status E; each gets a response row and, with SCGPROJ, an
// activity row); the file is then copied to the customer's backup (and receive) folder and
// deleted.
//
// A response file is recorded in one transaction on each database, committed only after its
// backup copies exist on the disk, and deleted after the commits; a file that is not filed
// (unknown Ref. No., a failed copy or statement) leaves nothing recorded and stays for the next
// run. A file that does not parse is reported and moved into the folder's "error" sub-folder; the
// files after it are still read.
//
// Many files share the two transactions (a batch, ended after a number of
// files or about a second of recording); their copies are flushed to the disk together before the
// commits. When a file of a batch fails, the batch is rolled back, the files before it are
// recorded again as a batch and the failing file on its own, where its failure is reported as
// before. Marks of the recorded files in both databases (ResponseJournal) keep a crash between the
// two commits, or between the commits and the deletions, from recording a file twice: the next
// run completes what the crash left; and a file recorded whose copy keeps failing, which stays,
// from being recorded again by the runs after. Every database kind keeps them.
//
// Needs no window: what the send window shows or opens goes through ResponseReport.
#include "paperless/XmlTree.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>
#include <QVector>
#include <functional>

namespace platform {
class Connection;
}

// What the reader reports as it goes, and the customer XML copies it asks for.
class ResponseReport {
public:
    virtual ~ResponseReport() = default;
    // True while the user is told of schema-error files and looks at them, false after.
    virtual void SetAskingUser(bool asking) { Q_UNUSED(asking); }
    // A response document was parsed and expanded.
    virtual void ShowDocument(const XmlTree& tree) { Q_UNUSED(tree); }
    // An inbound folder holds schema-error files for the user to look at (returns when done).
    virtual void OpenErrorViewer(const QString& folder) { Q_UNUSED(folder); }
    // Writes the short declaration document of refno into folder under the name of the time stamp (the time of writing
    // when it is not valid); true when the document was written. Called while no unit holds the own
    // database: it writes nothing there (XMLFileSaved does).
    virtual bool SaveXMLFile(const QString& folder, const QString& refno, const QDateTime& stamp)
    {
        Q_UNUSED(folder);
        Q_UNUSED(refno);
        Q_UNUSED(stamp);
        return false;
    }
    // Stores through `own`, in the unit that settles a written XML copy of refno, what the copy
    // carries that the declaration's row keeps too (the VAN's EDI user id).
    virtual void XMLFileSaved(platform::Connection& own, const QString& refno)
    {
        Q_UNUSED(own);
        Q_UNUSED(refno);
    }
    // The progress of the PDF output: a text, then done.
    virtual void ShowPdfProgress(const QString& text) { Q_UNUSED(text); }
    virtual void HidePdfProgress() {}
    // The PDF of an accepted declaration was written to path.
    virtual void PdfSaved(const QString& path) { Q_UNUSED(path); }
    // The PDF of an accepted declaration could not be written to path; `text` tells it for the user
    // (the file and the reason). It stays due: every later run writes it again until it is written.
    virtual void PdfFailed(const QString& path, const QString& text)
    {
        Q_UNUSED(path);
        Q_UNUSED(text);
    }
    // Counts as the reading goes: `done` of the `total` response files of a folder read.
    virtual void Progress(int done, int total)
    {
        Q_UNUSED(done);
        Q_UNUSED(total);
    }
    // What the composition of that PDF left empty or out, each "<Ref. No.>: <warning>".
    virtual void PdfWarnings(const QStringList& warnings) { Q_UNUSED(warnings); }
};

namespace SendHandOver {
class RunHold;
}

class ResponseReader {
public:
    // Reads the inbound folder of every VAN settings row (the send run passes nVan 1 and an
    // empty sInPath; the two arguments have no other use): a reading of no send run, whose writes
    // are transactions of their own.
    void RecvCusres_Short(qint16 nVan, const QString& sInPath, ResponseReport& host);
    // The reading of a send run: every write goes through a unit of the run's hold; once the run
    // lost its lock the reading records nothing more and stops. `again`: a further reading of the
    // same run (what its VAN program fetched): the files an earlier run left due were written by
    // the run's first reading, and what that one told (files left waiting, schema-error files) is
    // not told again.
    void RecvCusres_Short(qint16 nVan, const QString& sInPath, ResponseReport& host, SendHandOver::RunHold& hold,
                          bool again = false);

    // The customer XML folder of the latest acceptance recorded with SENDDCLA on ("" when that
    // customer has none); the next send run reads it.
    QString CustomerXmlFolder;
    // The last parsed document.
    XmlTree XMLDoc;
    // What this run's answers tell of figures other than those the declarations hold now (an
    // answer to an earlier document, an acceptance of figures saved over since), one line each;
    // shown to the user at the end of the reading.
    QStringList AnswerNotices;
    // The Ref. Nos. whose answers the last reading recorded.
    QStringList Answered;
    // Of them, those an answer settled or moved something for (not only answers delivered again, or
    // held among documents without changing anything).
    QStringList Moved;
    // What the last reading could not do for a failure (a database's): each answer file it could
    // not record ("<file> : <why>", in Thai), which stays in its inbound folder for the next run,
    // or the reading of the VAN rows.
    QStringList Unrecorded;
    // What this run's answers tell of answers held while two or more documents await, each of which carries the
    // figures the declaration holds now: which one customs answered is not known yet.
    // Answers placed anew (which document each is of, the status, the figures written back) where
    // every document of the declaration carries the figures stored now.
    QStringList SameFiguresNotices;
    QStringList WordNotices;  // the user's words an answer read leaves no more to take back
    QStringList HeldAnswerNotices;
    // The Ref. Nos. the send run that reads goes on to send after the reading (its list as pressed;
    // empty for a reading after the VAN program, or outside a run): an answer held among documents
    // holds none of them back, and its notice says so.
    QStringList SentAfter;
    // The Ref. No. of each notice of an answer held among documents (in AnswerNotices or
    // HeldAnswerNotices): one a later answer of the reading settled is not shown.
    QVector<QPair<QString, QString>> HeldNoticeRefs;
    // Whether each declaration the reading weighed answers for holds an answer among documents after
    // the last of them (FileRecord::heldAfter, file by file): what ends the reading is not weighed again.
    QHash<QString, bool> HeldAfter;

    // One response of a document, as read from its tree.
    struct Response {
        QString key;        // key of the DocumentControl node
        QString refNo;      // ReferenceNumber
        QString msgType;    // MessageType
        QString timestamp;  // the last non-empty Timestamp (StampWithFileName), else the file stamp
        QString written;    // that Timestamp as customs wrote it (empty: none)
        QString named;      // the moment its file's name carries (ResponseFiles::FileStamp; empty: none)
        QString declarationNumber;
        QString message;
        QString containerNo;  // ContainerNo or ContrainerNo
        QString errorCode;
        QString auditTime;
    };
    // The responses of an expanded tree, in node order. "SDCA" responses take the last value of
    // each element anywhere in the document; "SDCR" responses only the children of the
    // ShortDeclarationReject element whose grandparent is their DocumentControl.
    static QVector<Response> ReadResponses(const XmlTree& tree, const QString& fileStamp);
    // A response's stamp with the moment its file's name carries (ResponseFiles::FileStamp): the
    // file stamp where the stamp is empty; where the stamp names no second (a date alone, or hours
    // and minutes) and the file stamp agrees with what it names (its date as written, and its
    // minute where it names one), the file stamp's second with the stamp's offset from UTC where it
    // names one; otherwise the stamp as it is.
    static QString StampWithFileName(const QString& stamp, const QString& fileStamp);

    // The receive date and time a response's time stamp gives (characters 1-10 and 12-19); the
    // program clock's when the stamp holds no date.
    struct ReceiveTime {
        QDate date;
        QString time;
    };
    static ReceiveTime ReceiveTimeOf(const QString& timestamp);

    // Writes the files due for one declaration (the customer's XML copy, the amended declaration's
    // PDF) outside a send run, once its export part is written (none while that is due); what
    // cannot be written stays due for the next reading.
    static void WriteDues(const QString& refNo, ResponseReport& host);

    // Tests: the most files one batch records (0 restores the default of 1,000), and a function
    // called at each stage of a batch's filing: "exported" (the export database committed),
    // "recorded" (the own database committed) and "deleted" (the batch's files deleted); and
    // "settled from the rest" where an answer's reading settled it from the answers at rest before
    // it (SentDocuments::SettleRead), inside the unit that records it.
    static void SetBatchFiles(int files);
    static void SetStageHook(std::function<void(const QString& stage)> hook);

private:
    bool mWriteBackFlag = false;             // taken once per run
    int mBusyToldAtStart = 0;                // busy databases told before the run (core::BusyTold)
    QMap<QString, QString> mWaiting;         // files not filed in this reading: full path, reason
    QSet<QString> mToldWaiting;              // files told as waiting by an earlier reading of the run
    QSet<QString> mToldSchema;               // folders whose schema-error files an earlier reading told
    bool mToldNoMarks = false;               // the record of files recorded could not be made, told
    bool mAgain = false;                     // a further reading of one run
    SendHandOver::RunHold* mHold = nullptr;  // the send run's hold while a run reads
    void read(qint16 nVan, const QString& sInPath, ResponseReport& host);
    // True once the reading must write nothing more: the run lost its lock, a busy database was
    // told, or a write was refused on a database updated to a newer structure.
    bool stopped() const;
    // Drops the notices of held answers that are held no more at the reading's end.
    void dropSettledHeldNotices();
    void readFolder(const QString& inPath, const QString& pattern, ResponseReport& host);
};
