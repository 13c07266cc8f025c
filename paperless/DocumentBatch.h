#pragma once
// The documents a send run hands over are stored in batches. A batch is one unit of the run's work
// (paperless/UnitOfWork.h: a transaction that holds only while the run holds the send lock); each
// document in it is a savepoint of its own, so that a document that fails is taken back alone (on a
// database kind without savepoints a batch holds one document: the unit is the document's own). A
// batch ends once it has lasted Longest(), well under the heartbeat's interval and a statement's
// wait for another writer: the heartbeat, or another workstation, waits for at most one batch. It
// holds as many documents as that time allows (a test may bound their number: SendRunTestKnobs.h).
// Nothing in a batch waits on the disk: its partial documents ("<name>.part") are flushed
// (FlushDocuments) after its unit has ended and before they are put in place, so that a slow or
// busy disk holds no other writer and no heartbeat back.
#include "paperless/WrittenDoc.h"
#include "paperless/UnitOfWork.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QVector>
#include <chrono>
#include <functional>
#include <optional>

namespace SendRun {

class DocumentBatch {
public:
    // The most documents a batch holds: 0 (no bound but Longest()), or what a test set
    // (SetMostPerBatch, SendRunTestKnobs.h).
    static int MostDocuments();
    // 250 ms, or a quarter of the heartbeat's interval or of the busy wait when that is shorter.
    static std::chrono::milliseconds Longest();

    DocumentBatch() = default;
    // An open batch is rolled back and its partial documents removed.
    ~DocumentBatch();
    DocumentBatch(const DocumentBatch&) = delete;
    DocumentBatch& operator=(const DocumentBatch&) = delete;

    bool isOpen() const { return mUnit.has_value(); }
    // Opens the batch's unit of the run; false, and nothing open, when the run no longer holds the
    // send lock (the hold then counts as lost).
    bool begin(SendHandOver::RunHold& hold);
    // The open batch's unit: the documents' writes go through it.
    SendHandOver::UnitOfWork& unit() { return *mUnit; }
    // A document stored in the open batch (its savepoint released), with its partial file.
    void add(const WrittenDoc& doc, const QString& part);
    // True once the batch has lasted Longest() (or holds the documents a test bounded it to); on a
    // kind without savepoints, once one document was stored or taken back.
    bool full() const;
    // Commits the batch's unit; the documents it stored (their partial documents are the caller's
    // from here, not yet flushed). Throws platform::Error when the commit fails: the batch is rolled
    // back and its partial documents removed. Nothing to do (no documents) when none is open; a
    // batch that stored none is rolled back.
    QVector<WrittenDoc> commit();
    // Rolls the open batch back and removes its partial documents.
    void abandon();

private:
    std::optional<SendHandOver::UnitOfWork> mUnit;
    QElapsedTimer mStarted;
    std::chrono::milliseconds mLongest{0};  // Longest() as the batch began: read once, not per document
    platform::Connection* mOwn = nullptr;   // the connection of the batch's unit
    QVector<WrittenDoc> mDocs;
    QStringList mParts;
};

// Flushes the partial documents of stored documents ("<path>.part") to the disk, outside every unit
// (it may take as long as the disk takes). "" when they reached it; otherwise why not, in Thai, with
// the folder.
QString FlushDocuments(const QVector<WrittenDoc>& written);

// Does `each` for the documents from `next` on, in order, as many as a test bounds a batch to and
// for no longer than a batch lasts (at least one, whatever the bounds); `next` moves past those it did.
void EachInBatch(const QVector<WrittenDoc>& written, qsizetype& next,
                 const std::function<void(const WrittenDoc&)>& each);
// Puts documents written under stored marks in place (ShortDocument::Publish), from `next` on, as
// many as a test bounds a batch to and for no longer than a batch lasts (the caller's unit of the run holds
// meanwhile); `next` moves past those it tried. Those put in place go into `placed`, the others into
// `failed`. `onPlaced` (when given) is done for each document right after it went in place, within
// the same time: what it does (the control document) counts against the batch's time.
void PlaceDocuments(const QVector<WrittenDoc>& written, qsizetype& next, QVector<WrittenDoc>& placed,
                    QVector<WrittenDoc>& failed, const std::function<void(const WrittenDoc&)>& onPlaced = {});

}  // namespace SendRun
