#pragma once
// The documents a send run hands over are stored in batches. A batch is one transaction of the own
// database that holds only while the run holds the send lock (its check runs first in it); each
// document in it is a savepoint of its own, so that a document that fails is taken back alone. The
// batch's partial documents ("<name>.part") reach the disk before its commit: a partial document
// under a stored mark is whole. A batch ends after kMostDocuments documents or once it has lasted
// Longest(), well under the heartbeat's interval and a statement's wait for another writer: the
// heartbeat, or another workstation, waits for at most one batch.
#include "paperless/SendRun.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QVector>
#include <chrono>
#include <memory>

namespace platform {
class Connection;
class Transaction;
}  // namespace platform

namespace SendRun {

class DocumentBatch {
public:
    static constexpr int kMostDocuments = 200;
    // 250 ms, or a quarter of the heartbeat's interval or of the busy wait when that is shorter.
    static std::chrono::milliseconds Longest();

    explicit DocumentBatch(platform::Connection& own);
    // An open batch is rolled back and its partial documents removed.
    ~DocumentBatch();
    DocumentBatch(const DocumentBatch&) = delete;
    DocumentBatch& operator=(const DocumentBatch&) = delete;

    bool isOpen() const { return bool(mTransaction); }
    // Opens the batch's transaction and checks in it that the run (runId) still holds the send
    // lock; false, and nothing open, when it does not.
    bool begin(const QString& runId);
    // A document stored in the open batch (its savepoint released), with its partial file.
    void add(const WrittenDoc& doc, const QString& part);
    // True once the batch holds kMostDocuments documents or has lasted Longest().
    bool full() const;
    // Flushes the batch's partial documents to the disk and commits; the documents it stored.
    // Throws platform::Error when either fails: the batch is rolled back and its partial documents
    // removed. Nothing to do (no documents) when none is open.
    QVector<WrittenDoc> commit();
    // Rolls the open batch back and removes its partial documents.
    void abandon();

private:
    // The batch's partial documents to the disk; throws platform::Error when they cannot be.
    void flush() const;

    platform::Connection& mOwn;
    std::unique_ptr<platform::Transaction> mTransaction;
    QElapsedTimer mStarted;
    QVector<WrittenDoc> mDocs;
    QStringList mParts;
};

}  // namespace SendRun
