// The order of a reading of the customs responses: the files an earlier run left due, then every
// VAN inbound folder, then what the user is told of files left waiting and of answers to other
// figures; and the unit every write of the reading goes through.
#include "paperless/ResponseReader.h"

#include "core/BusyDatabase.h"
#include "core/NewerStructure.h"
#include "core/ProgramState.h"
#include "core/modAutoErrHandler.h"
#include "decl/Module4.h"
#include "decl/SentDocuments.h"
#include "paperless/ResponseReading.h"
#include "platform/Prompter.h"

#include <QDir>

using platform::MsgBox;
namespace mb = platform::mb;
using namespace ResponseReading;

void ResponseReading::BeginUnit(std::optional<SendHandOver::UnitOfWork>& unit, SendHandOver::RunHold* hold)
{
    core::ThrowIfNewerStructure();
    if (hold)
        unit.emplace(*hold);
    else
        unit.emplace(core::OwnConn(), SendHandOver::UnitOfWork::NoRun{});
}

void ResponseReader::RecvCusres_Short(qint16 nVan, const QString& sInPath, ResponseReport& host)
{
    mHold = nullptr;
    read(nVan, sInPath, host);
}

void ResponseReader::RecvCusres_Short(qint16 nVan, const QString& sInPath, ResponseReport& host,
                                      SendHandOver::RunHold& hold, bool again)
{
    mHold = &hold;
    mAgain = again;
    read(nVan, sInPath, host);
    mAgain = false;
    mHold = nullptr;
}

void ResponseReader::dropSettledHeldNotices()
{
    QSet<QString> settled;
    for (const auto& [refNo, notice] : std::as_const(HeldNoticeRefs)) {
        if (!settled.contains(refNo)) {
            // As the reading's last answer of the declaration left it; weighed again only where the
            // reading did not keep that.
            const auto after = HeldAfter.constFind(refNo);
            bool held = true;
            if (after != HeldAfter.constEnd())
                held = *after;
            else
                Step(kProc, kLineRecord, [&] {
                    held = SentDocuments::HeldAnswer(core::OwnConn(), refNo).kind == SentDocuments::Answer::Kind::Held;
                });
            if (held)
                continue;
            settled.insert(refNo);
        }
        AnswerNotices.removeAll(notice);
        HeldAnswerNotices.removeAll(notice);
    }
}

bool ResponseReader::stopped() const
{
    // Once a write is refused on a database another workstation updated to a newer structure (told
    // where it was refused), the reading writes nothing more: the answers wait in their folder.
    return (mHold && mHold->lost()) || core::BusyTold() != mBusyToldAtStart || core::NewerStructure();
}

void ResponseReader::read(qint16 nVan, const QString& sInPath, ResponseReport& host)
{
    Q_UNUSED(nVan);
    Q_UNUSED(sInPath);
    mWriteBackFlag = !Module4::CheckFieldMiss();
    // A database another workstation kept busy past the wait, told to the user, ends the reading;
    // the files left are read by the next run.
    mBusyToldAtStart = core::BusyTold();
    Answered.clear();
    Moved.clear();
    Unrecorded.clear();
    // Answers are left in their folder for a program that knows the database's structure.
    if (core::RefuseNewerStructure())
        return;
    if (!mAgain) {
        mToldWaiting.clear();
        mToldSchema.clear();
        mToldNoMarks = false;
        // What an earlier run recorded but stopped before writing.
        QVector<ResponseDue::Due> dues;
        Step(kProc, kLineDue, [&] { dues = ResponseDue::Read(core::OwnConn()); });
        for (const ResponseDue::Due& due : std::as_const(dues)) {
            if (stopped())
                return;
            SettleDue(due, nullptr, host, mHold);
        }
        if (stopped())
            return;
        RemoveTakenBack(QString(), mHold);
        if (stopped())
            return;
    }
    QVector<QPair<QString, QString>> rows;  // IN_PATH, FILE_RES
    if (!Step(kProc, kLineVorna, [&] {
            for (platform::Recordset rs = core::OwnConn().Query(QStringLiteral("select * from vorna")); !rs.IsEOF();
                 rs.MoveNext())
                rows.append({Str(rs, "IN_PATH"), Str(rs, "FILE_RES")});
        })) {
        Unrecorded << QStringLiteral(u"อ่านโฟลเดอร์ Inbound ของ VAN จากฐานข้อมูลไม่ได้ (ตามที่แจ้งไว้)");
        return;
    }
    mWaiting.clear();
    AnswerNotices.clear();
    HeldAnswerNotices.clear();
    SameFiguresNotices.clear();
    WordNotices.clear();
    HeldNoticeRefs.clear();
    HeldAfter.clear();
    for (const auto& [inPath, pattern] : rows) {
        if (stopped())
            return;  // the run stops and tells the user
        if (inPath.trimmed().isEmpty())
            continue;
        readFolder(inPath.trimmed(), pattern, host);
    }
    // The copies kept for words an answer just read leaves no more to take back go at this press.
    if (!stopped())
        RemoveTakenBack(QString(), mHold);
    // Files that stay in the inbound folders are named once per run, each with its reason.
    for (const QString& told : std::as_const(mToldWaiting))
        mWaiting.remove(told);
    if (!mWaiting.isEmpty()) {
        QString text = QStringLiteral("มี file ตอบกลับที่ยังบันทึกไม่ได้ รออยู่ใน Inbound");
        for (auto w = mWaiting.cbegin(); w != mWaiting.cend(); ++w) {
            text += kCrLf + QDir::toNativeSeparators(w.key()) + QStringLiteral(" : ") + w.value();
            mToldWaiting.insert(w.key());
        }
        MsgBox(text, mb::OKOnly | mb::Exclamation);
    }
    // The notices tell the reading's end: a held answer a later answer of the reading settled is
    // told by the notice of that answer alone.
    dropSettledHeldNotices();
    // Each answer under a heading true of it: answers to figures other than those stored now, and
    // held answers whose documents all carry the stored figures.
    QStringList told;
    if (!AnswerNotices.isEmpty())
        told << QStringLiteral("ผลตอบกลับจากกรมศุลฯ ของข้อมูลที่ต่างจากที่บันทึกไว้ตอนนี้") + kCrLf + AnswerNotices.join(kCrLf);
    if (!SameFiguresNotices.isEmpty())
        told << QStringLiteral("ผลตอบกลับจากกรมศุลฯ ที่ทำให้ทราบว่าผลใดเป็นของข้อมูลที่ส่งครั้งใด "
                               "(ข้อมูลที่ส่งทุกครั้งตรงกับที่บันทึกไว้ตอนนี้)")
                    + kCrLf + SameFiguresNotices.join(kCrLf);
    if (!HeldAnswerNotices.isEmpty())
        told << QStringLiteral("ผลตอบกลับจากกรมศุลฯ ที่ยังไม่ทราบว่าเป็นผลของข้อมูลที่ส่งครั้งใด "
                               "(ข้อมูลที่ส่งทุกครั้งตรงกับที่บันทึกไว้ตอนนี้)")
                    + kCrLf + HeldAnswerNotices.join(kCrLf);
    // The words an answer read leaves no more to take back, each on its own.
    told << WordNotices;
    if (!told.isEmpty())
        MsgBox(told.join(kCrLf), mb::OKOnly | mb::Exclamation);
}
