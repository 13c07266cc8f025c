#pragma once
// One document a send run wrote: what the run, its batches and the judging against the VAN's day
// logs know of it.
#include <QString>
#include <QVariant>

namespace SendRun {

// One document written in a run.
struct WrittenDoc {
    QString refNo;
    QString fileName;     // without folder
    QString path;         // full path
    QString archivePath;  // the archive copy, "" when none was made
    bool sent = false;
    QVariant decNo, cmCode;  // of the header row the document was written from
    bool failed = false;     // a step of it is logged as failed
    // An earlier run judged it taken by a VAN program (its mark "T" or "U") and it is not in the out
    // folder: a failure its day logs tell is of before it was taken (a site's own program that failed
    // and took it again), so only its send tells (JudgeLog).
    bool taken = false;
};

}  // namespace SendRun
