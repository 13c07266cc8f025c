#include "paperless/AnswerApply.h"

#include "core/MyFuncSql.h"
#include "core/ProgramState.h"
#include "decl/Module4.h"
#include "decl/ShortStatus.h"
#include "paperless/ActivityResponse.h"
#include "paperless/ResponseJournal.h"
#include "paperless/ResponseReader.h"
#include "paperless/ServerClock.h"

#include <QMap>
#include <QSet>
#include <QStringList>
#include <QUuid>

#include <functional>

#include <algorithm>

namespace AnswerApply {
namespace {

const QString kAccepted = QStringLiteral("SDCA");
// The export part of a due that writes the declared figures back (a taken-back word's).
const QString kDeclaredAgain = QStringLiteral("R");

QString letterOf(bool accepted)
{
    return shortdecl::ToLetter(accepted ? shortdecl::Status::Finished : shortdecl::Status::Error);
}

// How many of the activity rows `statuses` (in order) the export database holds already: the
// declaration's rows, in the order written, after the first `accounted` carry them all (then all
// of them, else none). A database without the table holds none.
int RowsWritten(platform::Connection& exp, const QString& transno, int accounted, const QStringList& statuses)
{
    if (statuses.isEmpty())
        return 0;
    QStringList rows;
    try {
        for (platform::Recordset rs = exp.Query(
                 QStringLiteral("select Status from tblActivityResponse where ReferenceNo=? order by Id"), {transno});
             !rs.IsEOF(); rs.MoveNext())
            rows << MyFunc::dfStr(rs.Field(0)).trimmed();
    } catch (const platform::Error& e) {
        if (e.busy())
            throw;
        return 0;
    }
    if (accounted < 0 || rows.size() < accounted + statuses.size())
        return 0;
    return rows.mid(accounted, statuses.size()) == statuses ? int(statuses.size()) : 0;
}

// Whether the answers show that customs accepted one of the declaration's documents: the answer
// that gives the status is an acceptance (the latest known, no later rejection of its document).
bool acceptanceKnown(const SentDocuments::Settlement& s)
{
    const SentDocuments::Evidence* status = s.statusAnswer();
    return !s.partial && !s.assignment.statusUnknown && status && status->msgType == kAccepted;
}

// The standing answer of customs' latest acceptance whose document is known, where the places the
// answers and the words leave give different statuses and no known answer after it rejects that
// document (-1: none). Customs' acceptance is final: the declaration stands accepted while the rest
// is asked, whatever road told it, as one that stood accepted before the answer was held stays so.
int acceptedWhileUnknown(const SentDocuments::Settlement& s)
{
    const AnswerRule::Assignment& a = s.assignment;
    if (s.partial || !a.statusUnknown)
        return -1;
    int accepted = -1, seq = 0;
    for (const AnswerRule::Group& g : a.groups) {
        if (g.doc() == 0)
            continue;
        if (s.answers.at(g.standing).msgType == kAccepted) {
            accepted = g.standing;
            seq = g.doc();
        } else if (g.doc() == seq) {
            accepted = -1;
            seq = 0;
        }
    }
    return accepted;
}

}  // namespace

int GroupOf(const SentDocuments::Settlement& settlement, int answer)
{
    for (int k = 0; k < settlement.assignment.groups.size(); ++k)
        if (settlement.assignment.groups.at(k).answers.contains(answer))
            return k;
    return -1;
}

QString HandedOverLetter(platform::Connection& own, const QString& transno)
{
    const SentDocuments::Settlement s = SentDocuments::Settle(own, transno);
    // An acceptance the declaration told (a known one always is), standing, or while the answers leave
    // the status open (an answer held).
    const bool told = std::any_of(s.answers.begin(), s.answers.end(),
                                  [](const SentDocuments::Evidence& e) { return e.told && e.msgType == kAccepted; });
    const bool open = !s.statusAnswer() || s.assignment.statusUnknown;
    return shortdecl::ToLetter((told && (open || acceptanceKnown(s))) || acceptedWhileUnknown(s) >= 0
                                   ? shortdecl::Status::Finished
                                   : shortdecl::Status::Waiting);
}

bool DocumentAwaits(platform::Connection& own, const QString& transno)
{
    const SentDocuments::Settlement s = SentDocuments::Settle(own, transno);
    return std::any_of(s.ruleDocs.begin(), s.ruleDocs.end(),
                       [&](const AnswerRule::Doc& d) { return !d.doubtful && s.assignment.standingOn(d.seq) < 0; });
}

QVector<int> Outranked(const SentDocuments::Settlement& settlement)
{
    QVector<int> outranked;
    const SentDocuments::Evidence* status = settlement.statusAnswer();
    if (!status || status->msgType != kAccepted)
        return outranked;
    const QVector<AnswerRule::Group>& groups = settlement.assignment.groups;
    const int accepted = groups.at(settlement.assignment.statusGroup).doc();
    for (const int a : settlement.changes.tell) {
        const int g = GroupOf(settlement, a);
        if (settlement.answers.at(a).msgType != kAccepted && g > settlement.assignment.statusGroup
            && groups.at(g).doc() != accepted)
            outranked << a;
    }
    return outranked;
}

QVector<int> Told(const SentDocuments::Settlement& settlement)
{
    // A rejection the standing acceptance outranks tells the export system no status.
    const QVector<int> outranked = Outranked(settlement);
    QVector<int> told;
    for (const int a : settlement.changes.tell)
        if (!outranked.contains(a))
            told << settlement.answers.at(a).no;
    return told;
}

bool AcceptanceTold(const SentDocuments::Settlement& settlement)
{
    for (const int a : settlement.changes.tell)
        if (settlement.answers.at(a).msgType == kAccepted)
            return true;
    return false;
}

bool FiguresOweFiles(const SentDocuments::Settlement& settlement, int seq)
{
    if (seq == 0 || settlement.doc(seq).unkept)
        return false;
    // Customs' later rejection of the document gives the status: nothing claims it accepted now.
    const AnswerRule::Assignment& a = settlement.assignment;
    if (a.statusGroup >= 0 && !a.statusUnknown && a.groups.at(a.statusGroup).doc() == seq
        && settlement.answers.at(a.groups.at(a.statusGroup).standing).msgType != kAccepted)
        return false;
    for (const AnswerRule::Group& g : settlement.assignment.groups)
        if (g.docs.contains(seq) && settlement.answers.at(g.standing).msgType == kAccepted)
            return true;
    return false;
}

bool AcceptanceOwed(const SentDocuments::Settlement& settlement)
{
    const AnswerRule::Assignment& a = settlement.assignment;
    // No PDF or copy of figures customs is not known to have accepted: none of a document whose
    // figures were never kept.
    if (a.figuresDoc != 0 && !settlement.doc(a.figuresDoc).unkept && AcceptanceTold(settlement))
        return true;
    // The figures written back, whichever road wrote them (an acceptance told before found to stand on
    // another document, one whose answer is held among documents, a word), have their files where
    // customs' acceptance may stand on their document.
    return FiguresOweFiles(settlement,
                           settlement.changes.writeBack != 0 ? settlement.changes.writeBack : settlement.written);
}

namespace {

// Customs' acceptance is final: the rule keeps the declaration accepted, with the figures of the
// latest acceptance, once it knows which document customs accepted. The acceptance is told (an
// activity row, the PDF and the copy it owes) once, when it becomes standing, even where its
// document was not the last handed over when it was read (a later answer of another document, or
// the user's word, told which it was).
void acceptanceStands(SentDocuments::Settlement& s)
{
    const AnswerRule::Assignment& a = s.assignment;
    if (a.figuresDoc == 0 || a.statusUnknown || a.statusGroup < 0)
        return;
    const int accepted = a.statusGroup;
    const int standing = a.groups.at(accepted).standing;
    if (s.answers.at(standing).msgType != kAccepted || a.groups.at(accepted).doc() != a.figuresDoc)
        return;
    if (s.answers.at(standing).told || s.changes.tell.contains(standing))
        return;
    // In customs' order among the answers told now.
    auto at = s.changes.tell.begin();
    while (at != s.changes.tell.end() && GroupOf(s, *at) <= accepted)
        ++at;
    s.changes.tell.insert(at, standing);
    s.changes.accepted = true;
}

// Whether a document the user handed over after the answer that gives the status was read, a later
// one than that answer's, still awaits its own answer, where that answer is told as the answer of
// the last document that went when it was read: what the user sent since stays sent (whether the
// word or the same word again after a take-back places that answer), and the answer is settled
// without an activity row. A rejection leaves the declaration waiting for that document; customs'
// acceptance, final, leaves it accepted all the same (acceptedAlready).
bool sentSinceAwaits(const SentDocuments::Settlement& s)
{
    const AnswerRule::Assignment& a = s.assignment;
    if (s.partial || a.statusGroup < 0 || !a.groups.at(a.statusGroup).told)
        return false;
    const AnswerRule::Group& g = a.groups.at(a.statusGroup);
    const int bound = s.answers.at(g.standing).bound;
    for (const AnswerRule::Doc& d : s.ruleDocs)
        if (d.seq > g.doc() && d.seq > bound && !d.doubtful && a.standingOn(d.seq) < 0)
            return true;
    return false;
}

// Whether the status as it stands (`stored`) is waiting or rejected.
bool waitingOrRejected(const QString& stored)
{
    const QString letter = stored.trimmed();
    return letter == shortdecl::ToLetter(shortdecl::Status::Waiting)
           || letter == shortdecl::ToLetter(shortdecl::Status::Error);
}

// Customs' acceptance is final: with the answers showing that customs accepted one of the
// declaration's documents (the answer that gives the status is an acceptance), a declaration waiting
// or rejected (`stored`: its status as it stands, read only where the answers ask it) stands accepted
// whatever road told the acceptance and whatever the user sent since (a send after it, a word given
// before the send, a document still awaiting its answer).
bool acceptedAlready(const SentDocuments::Settlement& s, const std::function<QString()>& stored)
{
    if (s.changes.accepted || !acceptanceKnown(s))
        return false;
    return waitingOrRejected(stored());
}

// Whether the declaration, standing accepted (`stored`: its status as it stands, read only where the
// answers ask it), waits: no acceptance's document is known (each is held among documents, the word
// that placed it taken back or a later copy asking it again), the places the answers and the words
// leave give different statuses, not all accepted, and an answer is held and asked of. It waits for
// the answer or the word that tells which, as where nothing had told it accepted.
bool unknownWaits(const SentDocuments::Settlement& s, const std::function<QString()>& stored)
{
    const AnswerRule::Assignment& a = s.assignment;
    if (s.partial || !a.statusUnknown || a.acceptedAlike || a.heldGroup < 0)
        return false;
    // (Customs' acceptance of a known document is final: the declaration stays accepted.)
    if (std::any_of(a.groups.begin(), a.groups.end(), [&](const AnswerRule::Group& g) {
            return g.doc() != 0 && s.answers.at(g.standing).msgType == kAccepted;
        }))
        return false;
    return stored().trimmed() == letterOf(true);
}

// The status the answers give (true: accepted) where the declaration waits (`stored`: its status
// as it stands, read only where the answers ask it) though the answer that gives it is told already,
// was read when its document was the last handed over (an acceptance whose document is known: when
// it was read) and no document went since: as where that answer was read last. A held answer placed,
// or a word taken back, leaves the status known again. Nullopt: the status stands.
std::optional<bool> toldStandsAgain(const SentDocuments::Settlement& s, const std::function<QString()>& stored)
{
    const AnswerRule::Assignment& a = s.assignment;
    if (s.partial || a.statusUnknown || a.statusGroup < 0)
        return std::nullopt;
    const AnswerRule::Group& g = a.groups.at(a.statusGroup);
    const int standing = g.standing;
    // (An acceptance whose document is known is told whenever it was read: acceptanceStands.)
    if (!s.answers.at(standing).told || (!g.told && s.answers.at(standing).msgType != kAccepted))
        return std::nullopt;
    const int bound = s.ruleAnswers.at(standing).bound;
    if (std::any_of(s.ruleDocs.begin(), s.ruleDocs.end(), [&](const AnswerRule::Doc& d) { return d.seq > bound; }))
        return std::nullopt;
    if (stored().trimmed() != shortdecl::ToLetter(shortdecl::Status::Waiting))
        return std::nullopt;
    return s.answers.at(standing).msgType == kAccepted;
}

// The answers a settlement tells now taken as told without an activity row, the status left as it
// stands (in memory only).
void untold(SentDocuments::Settlement& s)
{
    for (const int a : std::as_const(s.changes.tell))
        s.answers[a].told = true;
    s.changes.accepted.reset();
    s.changes.tell.clear();
}

// The same, settled in the own database.
void settledUntold(platform::Connection& own, const QString& transno, SentDocuments::Settlement& s)
{
    for (const int a : std::as_const(s.changes.tell))
        own.Execute(QStringLiteral("update SENT_ANSWER set TOLD=1 where TRANSNO=? and ANSWERNO=?"),
                    {transno, s.answers.at(a).no});
    untold(s);
}

// What the status answer told now (an acceptance standing or told) does to a declaration the user
// queued again (`queued`: it stands in the Outbox) after the document that answer is of went, unless
// that document is still handed over (`handedOver`, by its file name: in the out folder, taken
// without a log line; asked only of a declaration queued).
enum class QueuedAgain { No, Accepted, RejectionKept };

QueuedAgain queuedAgainOf(const SentDocuments::Settlement& s, bool queued,
                          const std::function<bool(const QString& fileName)>& handedOver)
{
    if (!queued)
        return QueuedAgain::No;
    const int seq = s.assignment.groups.at(s.assignment.statusGroup).doc();
    const SentDocuments::Document doc = s.doc(seq);
    if (handedOver(doc.fileName))
        return QueuedAgain::No;
    if (*s.changes.accepted)
        return QueuedAgain::Accepted;
    return doc.state != SentDocuments::ReleasedLetter() ? QueuedAgain::RejectionKept : QueuedAgain::No;
}

}  // namespace

bool Own(platform::Connection& own, const QString& transno, SentDocuments::Settlement& settlement, bool* queuedAgain,
         bool* rejectionQueued)
{
    if (queuedAgain)
        *queuedAgain = false;
    if (rejectionQueued)
        *rejectionQueued = false;
    acceptanceStands(settlement);
    const SentDocuments::Evidence* status = settlement.statusAnswer();
    if (acceptedAlready(settlement, [&] { return shortdecl::StoredLetter(own, transno); }))
        settlement.changes.accepted = true;
    if (settlement.changes.accepted && status) {
        const platform::Recordset hdr =
            own.Query(QStringLiteral("select STATUS from short_hdr where transno=?"), {transno});
        const bool queued =
            !hdr.IsEOF() && MyFunc::dfStr(hdr.Field(0)).trimmed() == shortdecl::ToLetter(shortdecl::Status::Outbox);
        const QueuedAgain again = queuedAgainOf(settlement, queued, [&](const QString& fileName) {
            return !own.Query(QStringLiteral("select TRANSNO from SEND_PENDING where TRANSNO=? and FILENAME=?"),
                              {transno, fileName})
                        .IsEOF();
        });
        if (again == QueuedAgain::Accepted) {
            // Customs accepted the document that went: the declaration ends accepted, and what the
            // user queued since never goes (nothing customs accepted is handed over again).
            if (queuedAgain)
                *queuedAgain = true;
        } else if (again == QueuedAgain::RejectionKept) {
            // A rejection of that document (the user queued corrected figures): the declaration
            // stays in the Outbox and tells no answer. Its answers are settled all the same (told,
            // without an activity row, as a rejection an acceptance outranks): no later reading
            // tells them, once later documents went and await their own answers.
            settledUntold(own, transno, settlement);
            if (rejectionQueued)
                *rejectionQueued = true;
        }
    }
    // A rejection that gives the status, told now where the user handed a later document over since it
    // was read (a held one the answers read now place): that document awaits its own answer, so the
    // declaration waits for it as the send left it, and the rejection is settled told without an
    // activity row, as the word that places it settles it.
    if (settlement.changes.accepted && !*settlement.changes.accepted && sentSinceAwaits(settlement))
        settledUntold(own, transno, settlement);
    if (!settlement.changes.accepted)
        settlement.changes.accepted =
            toldStandsAgain(settlement, [&] { return shortdecl::StoredLetter(own, transno); });
    if (!settlement.changes.accepted && acceptedWhileUnknown(settlement) >= 0
        && waitingOrRejected(shortdecl::StoredLetter(own, transno))) {
        // Its receive date and time are those of that acceptance.
        status = &settlement.answers.at(acceptedWhileUnknown(settlement));
        settlement.changes.accepted = true;
    }
    SentDocuments::Store(own, transno, settlement);
    if (!settlement.changes.accepted && unknownWaits(settlement, [&] { return shortdecl::StoredLetter(own, transno); }))
        return own.Execute(QStringLiteral("update short_hdr set status=? where transno=?"),
                           {shortdecl::ToLetter(shortdecl::Status::Waiting), transno})
               > 0;
    if (!settlement.changes.accepted || !status)
        return false;
    // The receive date and time of the answer's stamp, as written.
    const ResponseReader::ReceiveTime rcv = ResponseReader::ReceiveTimeOf(status->stamp);
    return own.Execute(QStringLiteral("update short_hdr set status=?,rcvdate=?,rcvtime=? where transno=?"),
                       {letterOf(*settlement.changes.accepted), rcv.date.isValid() ? QVariant(rcv.date) : QVariant(),
                        rcv.date.isValid() ? QVariant(rcv.time) : QVariant(), transno})
           > 0;
}

UnkeptOutcome OwnUnkept(platform::Connection& own, const QString& transno, bool accepted, int item, const QDate& date,
                        const QString& time)
{
    // What the declaration holds is what went, unless it was edited and queued again since (then
    // nothing of it is known). An acceptance ends it accepted even then, and what was queued since
    // is not sent; a rejection leaves it in the Outbox.
    const QString letter = letterOf(accepted);
    const QString outbox = shortdecl::ToLetter(shortdecl::Status::Outbox);
    UnkeptOutcome outcome;
    outcome.moved = own.Execute(QStringLiteral("update short_hdr set status=?,rcvdate=?,rcvtime=? where transno=? "
                                               "and (status is null or status<>?)"),
                                {letter, date, time, transno, outbox})
                    > 0;
    outcome.queuedAgain =
        !outcome.moved && accepted
        && own.Execute(QStringLiteral("update short_hdr set status=?,rcvdate=?,rcvtime=? where transno=? and status=?"),
                       {letter, date, time, transno, outbox})
               > 0;
    outcome.moved = outcome.moved || outcome.queuedAgain;
    if (item != 0)
        own.Execute(QStringLiteral("update SENT_ANSWER set TOLD=? where TRANSNO=? and ITEM=?"),
                    {outcome.moved ? 1 : 0, transno, item});
    return outcome;
}

void ExportUnkept(platform::Connection& own, platform::Connection& exp, const QString& transno,
                  const UnkeptAnswer& answer, bool writeBack, bool writeBackFlag, std::optional<int> accounted)
{
    std::optional<ExportWriteBack::WrittenBack> writtenBack;
    if (writeBack)
        writtenBack = ExportWriteBack::WriteBackInTransaction(own, exp, transno, writeBackFlag);
    const bool hasLines =
        writtenBack ? writtenBack->lines > 0
                    : !own.Query(QStringLiteral("select TRANSNO from SHORT_DET where TRANSNO=?"), {transno}).IsEOF();
    if (!core::state().bZODProj || !hasLines)
        return;
    ActivityResponse::Known activity;
    activity.decNo = answer.decNo;
    if (writtenBack && writtenBack->lines > 0 && !activity.decNo.contains(QChar(u'\0')))
        activity.exportRefNo = writtenBack->refno;
    const QString status =
        ActivityResponse::ActivityStatus(letterOf(answer.msgType == kAccepted), answer.message, answer.msgType);
    // A row a stopped reading committed with the export part is not written again.
    if (accounted && RowsWritten(exp, transno, *accounted, {status}) > 0)
        return;
    ActivityResponse::Insert_tblActivityResponse(transno, status, activity);
}

int ResponseItem(platform::Connection& own, const QString& transno, const SentDocuments::Evidence& answer)
{
    if (answer.item != 0)
        return answer.item;
    const QDate date = SentDocuments::StampDate(answer.stamp);
    const QString time = SentDocuments::StampTime(answer.stamp);
    if (answer.msgType.isEmpty() || !date.isValid() || time.isEmpty())
        return 0;
    const platform::Recordset row =
        own.Query(QStringLiteral("select max(ITEM) from response where REFNO=? and MSGTYPE=? and SENDDATE=? and "
                                 "SENDTIME=?"),
                  {transno, answer.msgType, date, time});
    return row.IsEOF() || platform::IsNull(row.Field(0)) ? 0 : row.Field(0).toInt();
}

std::optional<QString> AcceptanceDecNo(platform::Connection& own, const QString& transno,
                                       const SentDocuments::Settlement& settlement, int knownItem,
                                       const QString& knownDecNo)
{
    // The standing answer of those told together comes last.
    for (auto a = settlement.changes.tell.crbegin(); a != settlement.changes.tell.crend(); ++a) {
        const SentDocuments::Evidence& answer = settlement.answers.at(*a);
        if (answer.msgType != kAccepted)
            continue;
        const int item = ResponseItem(own, transno, answer);
        if (item == 0)
            return QString();
        if (item == knownItem)
            return knownDecNo.trimmed();
        const platform::Recordset response =
            own.Query(QStringLiteral("select DECNO from response where REFNO=? and ITEM=?"), {transno, item});
        return response.IsEOF() ? QString() : MyFunc::dfStr(response.Field(0)).trimmed();
    }
    // None told now: the acceptance whose figures are written back now, told before.
    const SentDocuments::Evidence* status = settlement.statusAnswer();
    if (settlement.changes.writeBack == 0 || !status || status->msgType != kAccepted)
        return std::nullopt;
    const int item = ResponseItem(own, transno, *status);
    if (item == 0)
        return QString();
    const platform::Recordset response =
        own.Query(QStringLiteral("select DECNO from response where REFNO=? and ITEM=?"), {transno, item});
    return response.IsEOF() ? QString() : MyFunc::dfStr(response.Field(0)).trimmed();
}

QStringList DifferingFigures(platform::Connection& own, const QString& transno, int seq)
{
    // The columns of SentDocuments::Lines: a line's twelve, then the header's four.
    static const char16_t* const kNames[] = {u"",
                                             u"มูลค่า FOB (บาท)",
                                             u"มูลค่า FOB (เงินตราต่างประเทศ)",
                                             u"จำนวนหีบห่อ",
                                             u"หน่วยหีบห่อ",
                                             u"น้ำหนักสุทธิ",
                                             u"หน่วยน้ำหนัก",
                                             u"ปริมาณ",
                                             u"หน่วยปริมาณ",
                                             u"ปริมาณที่สำแดง",
                                             u"หน่วยปริมาณที่สำแดง",
                                             u"น้ำหนักรวม",
                                             u"เลขที่ใบขนสินค้า",
                                             u"น้ำหนักรวมทั้งใบขน",
                                             u"น้ำหนักสุทธิรวม",
                                             u"จำนวนหีบห่อรวม"};
    constexpr int kLineColumns = 12;
    constexpr int kColumns = 16;
    const auto read = [](platform::Recordset rs, QMap<int, QStringList>& lines, QStringList& header) {
        for (; !rs.IsEOF(); rs.MoveNext()) {
            QStringList values;
            for (int c = 0; c < kColumns; ++c)
                values << SentDocuments::Figure(rs.Field(c));
            if (header.isEmpty())
                header = values.mid(kLineColumns);
            lines.insert(rs.Field(0).toInt(), values.mid(0, kLineColumns));
        }
    };
    QMap<int, QStringList> sentLines, nowLines;
    QStringList sentHeader, nowHeader;
    read(SentDocuments::Lines(own, transno, seq), sentLines, sentHeader);
    read(SentDocuments::CurrentLines(own, transno), nowLines, nowHeader);
    const auto shown = [](const QString& v, int c) {
        return v.isEmpty() ? QStringLiteral("-") : SentDocuments::FigureShown(v, c);
    };
    QStringList differ;
    if (!sentHeader.isEmpty() && !nowHeader.isEmpty())
        for (int c = 0; c < kColumns - kLineColumns; ++c)
            if (sentHeader.at(c) != nowHeader.at(c))
                differ << QStringLiteral(u"%1 %2 (กรมศุลฯ รับ %3)")
                              .arg(QString::fromUtf16(kNames[kLineColumns + c]),
                                   shown(nowHeader.at(c), kLineColumns + c), shown(sentHeader.at(c), kLineColumns + c));
    QList<int> lines = sentLines.keys();
    for (const int line : nowLines.keys())
        if (!sentLines.contains(line))
            lines << line;
    std::sort(lines.begin(), lines.end());
    for (const int line : std::as_const(lines)) {
        if (!nowLines.contains(line)) {
            differ << QStringLiteral(u"รายการที่ %1 ถูกลบภายหลัง").arg(line);
            continue;
        }
        if (!sentLines.contains(line)) {
            differ << QStringLiteral(u"รายการที่ %1 เพิ่มภายหลัง").arg(line);
            continue;
        }
        const QStringList& sent = sentLines[line];
        const QStringList& now = nowLines[line];
        for (int c = 1; c < kLineColumns; ++c)
            if (sent.at(c) != now.at(c))
                differ << QStringLiteral(u"รายการที่ %1 %2 %3 (กรมศุลฯ รับ %4)")
                              .arg(QString::number(line), QString::fromUtf16(kNames[c]), shown(now.at(c), c),
                                   shown(sent.at(c), c));
    }
    return differ;
}

int ToldAnswers(platform::Connection& own, const QString& transno)
{
    return own.Query(QStringLiteral("select count(*) from SENT_ANSWER where TRANSNO=? and TOLD=1"), {transno})
        .Field(0)
        .toInt();
}

std::optional<ExportWriteBack::WrittenBack> Export(platform::Connection& own, platform::Connection& exp,
                                                   const QString& transno, int writeBack, const QVector<int>& tell,
                                                   bool writeBackFlag, std::optional<int> accounted)
{
    std::optional<ExportWriteBack::WrittenBack> written;
    if (writeBack != 0) {
        platform::Recordset lines = SentDocuments::Lines(own, transno, writeBack);
        if (lines.RecordCount() > 0)
            written = ExportWriteBack::WriteBackLines(exp, lines, writeBackFlag);
    }
    if (!core::state().bZODProj || tell.isEmpty())
        return written;
    const platform::Recordset hdr = own.Query(QStringLiteral("select DECNO from short_hdr where transno=?"), {transno});
    if (hdr.IsEOF())
        return written;
    // The write-back has read the lines and the export declaration already.
    const bool hasLines =
        written ? written->lines > 0
                : !own.Query(QStringLiteral("select TRANSNO from SHORT_DET where TRANSNO=?"), {transno}).IsEOF();
    if (!hasLines)
        return written;
    ActivityResponse::Known known;
    known.decNo = MyFunc::dfStr(hdr.Field(0));
    // The write-back looks hdec up by the number without NUL characters.
    if (written && written->lines > 0 && !known.decNo.contains(QChar(u'\0')))
        known.exportRefNo = written->refno;
    QStringList statuses;
    for (const int no : tell) {
        const platform::Recordset answer = own.Query(
            QStringLiteral("select a.MSGTYPE,a.ITEM,a.STAMP,r.MESSAGE from SENT_ANSWER a left join response r on "
                           "r.REFNO=a.TRANSNO and r.ITEM=a.ITEM where a.TRANSNO=? and a.ANSWERNO=?"),
            {transno, no});
        if (answer.IsEOF())
            continue;
        SentDocuments::Evidence evidence;
        evidence.msgType = MyFunc::dfStr(answer.Field(0)).trimmed();
        evidence.item = platform::IsNull(answer.Field(1)) ? 0 : answer.Field(1).toInt();
        evidence.stamp = MyFunc::dfStr(answer.Field(2)).trimmed();
        QString message = MyFunc::dfStr(answer.Field(3));
        // An answer carried over by the upgrade without its response row: the row is found by its stamp.
        if (evidence.item == 0) {
            if (const int item = ResponseItem(own, transno, evidence); item != 0) {
                const platform::Recordset row =
                    own.Query(QStringLiteral("select MESSAGE from response where REFNO=? and ITEM=?"), {transno, item});
                if (!row.IsEOF())
                    message = MyFunc::dfStr(row.Field(0));
            }
        }
        statuses << ActivityResponse::ActivityStatus(letterOf(evidence.msgType == kAccepted), message,
                                                     evidence.msgType);
    }
    // Rows a stopped reading committed with the export part are not written again.
    const int already = accounted ? RowsWritten(exp, transno, *accounted, statuses) : 0;
    for (qsizetype i = already; i < statuses.size(); ++i)
        ActivityResponse::Insert_tblActivityResponse(transno, statuses.at(i), known);
    return written;
}

// Customs' acceptance found to be of another document than the one whose figures were written back:
// the amended declaration's PDF and the customer's XML copy made before carry figures customs did not
// accept; new ones of the figures written back now are made.
QString FilesFollowNotice(const QString& refNo, const SentDocuments::Document& before,
                          const SentDocuments::Document& now, bool pdf, bool copy)
{
    const QString files = pdf && copy ? QStringLiteral("PDF ของใบขนที่ปรับแล้วและสำเนา XML ของลูกค้า")
                          : pdf       ? QStringLiteral("PDF ของใบขนที่ปรับแล้ว")
                                      : QStringLiteral("สำเนา XML ของลูกค้า");
    return QStringLiteral("Ref.no. %1 : ผลตอบรับของกรมศุลฯ เป็นผลของ%2 ไม่ใช่ของ%3 ใบขนขาออกจึงถูกปรับตามข้อมูลที่กรมศุลฯ รับ "
                          "%4 ที่ทำไว้ก่อนหน้านี้ตาม%3 ไม่ใช่ข้อมูลที่กรมศุลฯ รับ จึงทำ %4 ใหม่ตามข้อมูลที่กรมศุลฯ รับแล้ว "
                          "กรุณาใช้ไฟล์ใหม่แทนไฟล์เดิม และแจ้งลูกค้าหากส่งไฟล์เดิมให้ลูกค้าแล้ว")
        .arg(refNo, SentDocuments::Described(now), SentDocuments::Described(before), files);
}

bool AcceptedOn(const SentDocuments::Settlement& settlement, int seq)
{
    for (const AnswerRule::Group& g : settlement.assignment.groups)
        if (g.doc() == seq && settlement.answers.at(g.standing).msgType == kAccepted)
            return true;
    return false;
}

FilesDue FilesLacking(const SentDocuments::Settlement& settlement, int written,
                      const QVector<WordTakeBack::AcceptanceFile>& present)
{
    FilesDue lacking;
    if (written == 0 || settlement.doc(written).unkept)
        return lacking;
    lacking.pdf = lacking.copy = true;
    for (const WordTakeBack::AcceptanceFile& f : present)
        if (f.seq == written)
            (f.path.endsWith(QLatin1String(".PDF"), Qt::CaseInsensitive) ? lacking.pdf : lacking.copy) = false;
    return lacking;
}

FilesDropped DropFilesOfNoAcceptance(platform::Connection& own, const QString& transno,
                                     const SentDocuments::Settlement& settlement,
                                     const QVector<WordTakeBack::AcceptanceFile>& files, int written)
{
    FilesDropped dropped;
    if (settlement.partial)
        return dropped;
    for (const WordTakeBack::AcceptanceFile& f : files) {
        if (f.seq <= 0 || f.seq == written || AcceptedOn(settlement, f.seq))
            continue;
        if (f.keptRead != 0 && f.keptSeq > 0 && AcceptedOn(settlement, f.keptSeq)) {
            WordTakeBack::MarkForRestore(own, transno, f.path);
            dropped.restored << f.path;
        } else {
            WordTakeBack::MarkForRemoval(own, transno, f.path);
            dropped.removed << f.path;
        }
    }
    return dropped;
}

std::optional<ResponseDue::Due> AddDues(platform::Connection& own, const QString& transno,
                                        const SentDocuments::Settlement& settlement, QString* filesNotice,
                                        bool* filesOwed, bool byWord)
{
    if (filesOwed)
        *filesOwed = false;
    const QVector<WordTakeBack::AcceptanceFile> recorded = WordTakeBack::Files(own, transno);
    const int written = settlement.changes.writeBack != 0 ? settlement.changes.writeBack : settlement.written;
    // A word leaves the files of the figures it moves away from: its take-back finds them as they
    // were, and the next answer read drops them where no known acceptance stands on them then.
    if (!byWord)
        DropFilesOfNoAcceptance(own, transno, settlement, recorded, written);
    const QVector<int> told = Told(settlement);
    // The export part, where the settlement changes it; the files owed whether or not it does (a road
    // before may have left the figures written back without theirs).
    std::optional<ResponseDue::Due> due;
    if (settlement.changes.writeBack != 0 || !told.isEmpty()) {
        QStringList numbers;
        for (const int no : told)
            numbers << QString::number(no);
        due = ResponseDue::Due{transno,
                               ResponseDue::Kind::Export,
                               QUuid::createUuid().toString(QUuid::WithoutBraces),
                               QString::number(settlement.changes.writeBack),
                               numbers.join(QLatin1Char(',')),
                               {}};
        ResponseDue::Add(own, *due);
    }
    // Figures no acceptance may stand on, or of a document whose figures were never kept: no amended
    // declaration's PDF or copy claims them accepted.
    if (!AcceptanceOwed(settlement))
        return due;
    const FilesDue lacking = FilesLacking(settlement, written, recorded);
    if (!lacking.pdf && !lacking.copy)
        return due;
    if (filesOwed)
        *filesOwed = true;
    // As after an acceptance read: the customer's XML copy and the amended declaration's PDF.
    const FilesDue files = AddFileDues(
        own, transno,
        [&] {
            std::optional<QString> decNo = FiguresDecNo(own, transno, settlement, written);
            return decNo ? *decNo : AcceptanceDecNo(own, transno, settlement).value_or(QString());
        },
        lacking.pdf, lacking.copy);
    // Made for the figures of another document than those made before: the customer is to take the new files.
    if (filesNotice && (files.copy || files.pdf) && !AcceptanceTold(settlement) && settlement.written != 0
        && settlement.written != written)
        *filesNotice = FilesFollowNotice(transno, settlement.doc(settlement.written), settlement.doc(written),
                                         files.pdf, files.copy);
    return due;
}

FilesDue AddFileDues(platform::Connection& own, const QString& transno, const std::function<QString()>& decNo,
                     bool pdfWanted, bool copyWanted)
{
    FilesDue files;
    if (!core::state().bSendDcla)
        return files;
    const platform::Recordset hdr =
        own.Query(QStringLiteral("select CMCODE from short_hdr where transno=?"), {transno});
    if (hdr.IsEOF())
        return files;
    const QString cmcode = MyFunc::dfStr(hdr.Field(0));
    const platform::Recordset company = core::ExportConn().Query(
        QStringLiteral("select senddecl,pathxml,sendpdf from company where cmcode=?"), {cmcode});
    if (company.IsEOF())
        return files;
    const auto flag = [&](const char* name) {
        return MyFunc::dfNumber(company.Field(QLatin1String(name))).toDouble() != 0;
    };
    const QDateTime now = ServerClock::ServerNow(own);
    const QString folder = MyFunc::dfStr(company.Field(QStringLiteral("pathxml"))).trimmed();
    files.copy = copyWanted && flag("senddecl") && !folder.isEmpty();
    files.pdf = pdfWanted && flag("sendpdf");
    if (files.copy)
        ResponseDue::Add(own, {transno, ResponseDue::Kind::XmlCopy, folder, QString(), QString(), now});
    if (files.pdf)
        ResponseDue::Add(own, {transno, ResponseDue::Kind::Pdf, QString(), decNo(), cmcode, now});
    return files;
}

namespace {

// The declaration number customs gave in the latest acceptance whose group `onIt` takes: "" where its
// response row is not found, nullopt where no acceptance's group is taken.
std::optional<QString> latestAcceptanceDecNo(platform::Connection& own, const QString& transno,
                                             const SentDocuments::Settlement& settlement,
                                             const std::function<bool(const AnswerRule::Group&)>& onIt)
{
    const QVector<AnswerRule::Group>& groups = settlement.assignment.groups;
    for (auto g = groups.crbegin(); g != groups.crend(); ++g) {
        const SentDocuments::Evidence& answer = settlement.answers.at(g->standing);
        if (!onIt(*g) || answer.msgType != kAccepted)
            continue;
        const int item = ResponseItem(own, transno, answer);
        if (item == 0)
            return QString();
        const platform::Recordset response =
            own.Query(QStringLiteral("select DECNO from response where REFNO=? and ITEM=?"), {transno, item});
        return response.IsEOF() ? QString() : MyFunc::dfStr(response.Field(0)).trimmed();
    }
    return std::nullopt;
}

}  // namespace

std::optional<QString> StandingDecNo(platform::Connection& own, const QString& transno,
                                     const SentDocuments::Settlement& settlement, int seq)
{
    // The latest acceptance standing on the document.
    return latestAcceptanceDecNo(own, transno, settlement,
                                 [seq](const AnswerRule::Group& g) { return g.doc() == seq; });
}

std::optional<QString> FiguresDecNo(platform::Connection& own, const QString& transno,
                                    const SentDocuments::Settlement& settlement, int seq)
{
    if (std::optional<QString> standing = StandingDecNo(own, transno, settlement, seq))
        return standing;
    // Held among documents, every place of it this one: the latest acceptance that may stand on it.
    return latestAcceptanceDecNo(own, transno, settlement,
                                 [seq](const AnswerRule::Group& g) { return g.docs.contains(seq); });
}

std::optional<ResponseDue::Due> AddFiguresBack(platform::Connection& own, const QString& transno, int seq, int from,
                                               const QVector<int>& tell)
{
    // Keyed like the export part of an answer; a document's figures written back again, the declared
    // figures (kDeclaredAgain with the document whose figures stand now), or none.
    QStringList numbers;
    for (const int no : tell)
        numbers << QString::number(no);
    const ResponseDue::Due due{transno,
                               ResponseDue::Kind::Export,
                               QUuid::createUuid().toString(QUuid::WithoutBraces),
                               seq == from ? QStringLiteral("0")
                               : seq != 0  ? QString::number(seq)
                                           : kDeclaredAgain + QString::number(from),
                               numbers.join(QLatin1Char(',')),
                               {}};
    ResponseDue::Add(own, due);
    return due;
}

namespace {

// Those of the answers `told` (their numbers) a settlement tells again once they are taken as never
// told: what its answers and words account for of them.
QSet<int> toldAgain(SentDocuments::Settlement s, const QVector<int>& told)
{
    AnswerRule::Applied applied;
    for (SentDocuments::Evidence& e : s.answers) {
        e.told = e.told && !told.contains(e.no);
        applied.told << e.told;
    }
    applied.figuresDoc = s.written;
    s.changes = AnswerRule::Apply(s.assignment, s.ruleAnswers, applied);
    acceptanceStands(s);
    QSet<int> again;
    for (const int a : std::as_const(s.changes.tell))
        if (told.contains(s.answers.at(a).no))
            again.insert(s.answers.at(a).no);
    return again;
}

}  // namespace

bool OwnWord(platform::Connection& own, const QString& transno, SentDocuments::Settlement& settlement)
{
    QVector<bool> toldBefore;
    for (const SentDocuments::Evidence& e : std::as_const(settlement.answers))
        toldBefore << e.told;
    // The word places an answer read before the user sent a later document, which awaits its own
    // answer: what the user sent stays sent.
    acceptanceStands(settlement);
    if (settlement.changes.accepted && sentSinceAwaits(settlement))
        settledUntold(own, transno, settlement);
    const bool moved = Own(own, transno, settlement);
    // What it tells, and what it settles told without telling (a rejection placed while the
    // declaration stands in the Outbox again).
    QVector<int> told;
    for (const int a : std::as_const(settlement.changes.tell))
        told << settlement.answers.at(a).no;
    for (qsizetype a = 0; a < settlement.answers.size(); ++a)
        if (settlement.answers.at(a).told && !toldBefore.value(a) && !told.contains(settlement.answers.at(a).no))
            told << settlement.answers.at(a).no;
    WordTakeBack::RecordTold(own, transno, told);
    return moved;
}

QString OwnWordWeighed(SentDocuments::Settlement& settlement, const std::optional<QString>& status,
                       const std::function<bool(const QString& fileName)>& handedOver)
{
    // As OwnWord: what the user sent since stays sent.
    acceptanceStands(settlement);
    if (settlement.changes.accepted && sentSinceAwaits(settlement))
        untold(settlement);
    // As Own: a declaration waiting or rejected whose answers show customs' acceptance stands
    // accepted, a declaration queued again, and the status the answer told now gives.
    acceptanceStands(settlement);
    const SentDocuments::Evidence* answer = settlement.statusAnswer();
    if (status && acceptedAlready(settlement, [&] { return *status; }))
        settlement.changes.accepted = true;
    if (status && !settlement.changes.accepted && unknownWaits(settlement, [&] { return *status; }))
        return shortdecl::ToLetter(shortdecl::Status::Waiting);
    if (status && !settlement.changes.accepted)
        settlement.changes.accepted = toldStandsAgain(settlement, [&] { return *status; });
    if (status && !settlement.changes.accepted && acceptedWhileUnknown(settlement) >= 0 && waitingOrRejected(*status))
        return letterOf(true);
    if (!settlement.changes.accepted || !answer)
        return status.value_or(QString());
    const bool queued = status && *status == shortdecl::ToLetter(shortdecl::Status::Outbox);
    if (queuedAgainOf(settlement, queued, handedOver) == QueuedAgain::RejectionKept)
        untold(settlement);
    if (!settlement.changes.accepted || !status)
        return status.value_or(QString());
    return letterOf(*settlement.changes.accepted);
}

bool FilesOwedAnew(const SentDocuments::Settlement& settlement,
                   const std::function<QVector<WordTakeBack::AcceptanceFile>()>& recorded)
{
    // As AddDues weighs it.
    if (!AcceptanceOwed(settlement))
        return false;
    const int written = settlement.changes.writeBack != 0 ? settlement.changes.writeBack : settlement.written;
    const FilesDue lacking = FilesLacking(settlement, written, recorded());
    return lacking.pdf || lacking.copy;
}

TakenBack TakeBack(platform::Connection& own, const QString& transno, const SentDocuments::Settlement& withWord,
                   const WordTakeBack::Word& word, const QVector<WordTakeBack::AcceptanceFile>& onDisk)
{
    TakenBack taken;
    const SentDocuments::Settlement without = SentDocuments::Settle(own, transno);
    // The answers the words given since the last answer was read told, as recorded with them: those
    // the answers and the words that remain account for stay told (their activity rows were sent), the
    // others are untold. An answer a reading told stays told.
    QVector<int> byWords = WordTakeBack::ToldByWords(own, transno, word.read);
    if (!word.toldKept) {
        // A word of an earlier program recorded nothing it told. No answer was read since it was given,
        // so of the answers told with no record (a reading's, or its) those the answers and the words
        // tell with it and not without it are its.
        const QVector<int> unrecorded = WordTakeBack::ToldUnrecorded(own, transno);
        const QSet<int> withIt = toldAgain(withWord, unrecorded), withoutIt = toldAgain(without, unrecorded);
        for (const int no : unrecorded)
            if (withIt.contains(no) && !withoutIt.contains(no) && !byWords.contains(no))
                byWords << no;
    }
    const QSet<int> still = toldAgain(without, byWords);
    QVector<int> untold;
    for (const int no : byWords)
        if (!still.contains(no))
            untold << no;
    WordTakeBack::Untell(own, transno, untold);
    // The figures the word wrote back (the rule gives them with it and not without it): those written
    // back before it stand again (kept with the last answer read, as the word kept its own).
    taken.writtenBefore = without.written;
    const bool figuresOfTheWord = without.written != 0 && without.written != word.figuresBefore
                                  && withWord.assignment.figuresDoc == without.written
                                  && without.assignment.figuresDoc != without.written;
    if (figuresOfTheWord)
        own.Execute(QStringLiteral("update SENT_ANSWER set WRITTEN=? where TRANSNO=? and ANSWERNO=?"),
                    {word.figuresBefore, transno, word.read});
    // The status the word moved (only an answer told or figures written back move it, to accepted or
    // rejected) goes back to the one before it; one the user moved since (queued again, sent) stays.
    // A word that left its answer, or another, held with the status unknown left the declaration
    // waiting (no send goes while an answer is held): the status before it stands again.
    const QString now = shortdecl::StoredLetter(own, transno);
    const bool answered = now == letterOf(true) || now == letterOf(false);
    const bool waitedByTheWord = unknownWaits(withWord, [&] { return word.statusBefore; })
                                 && now == shortdecl::ToLetter(shortdecl::Status::Waiting);
    // A word that told which document an acceptance is of, the rest still asked, left the declaration
    // accepted: without it no acceptance's document is known.
    const bool acceptedByTheWord =
        acceptedWhileUnknown(withWord) >= 0 && acceptedWhileUnknown(without) < 0 && now == letterOf(true);
    // Where the answers and the words left leave the status open, no acceptance's document known and no
    // acceptance told by a reading (the declaration told accepted stays so while the rest is asked), the
    // declaration waits, though another word taken back since had left it accepted when this one was
    // given.
    const bool openWithout =
        without.assignment.statusUnknown && acceptedWhileUnknown(without) < 0
        && std::none_of(without.answers.begin(), without.answers.end(), [&](const SentDocuments::Evidence& e) {
               return e.told && e.msgType == kAccepted && !untold.contains(e.no);
           });
    const QString before = openWithout && word.statusBefore == letterOf(true)
                               ? shortdecl::ToLetter(shortdecl::Status::Waiting)
                               : word.statusBefore;
    if ((((!untold.isEmpty() || figuresOfTheWord) && answered) || waitedByTheWord || acceptedByTheWord)
        && !before.isEmpty() && before != now)
        own.Execute(QStringLiteral("update short_hdr set status=? where transno=? and status=?"),
                    {before, transno, now});
    // What the answers and the words that remain give, applied as after any answer (what it tells
    // recorded as the words').
    SentDocuments::Settlement after = SentDocuments::Settle(own, transno);
    OwnWord(own, transno, after);
    const QVector<int> tell = Told(after);
    taken.written = SentDocuments::WrittenDoc(own, transno);
    if (taken.written != taken.writtenBefore || !tell.isEmpty())
        taken.due = AddFiguresBack(own, transno, taken.written, taken.writtenBefore, tell);
    // The files the word's files replaced under the same name are put back: of the figures that no
    // longer stand, and every one kept for the words once none of them stands. The other files made
    // for figures that no longer stand go; those of the figures that stand again are made where they
    // are gone, where customs' acceptance of them stands.
    const bool moved = taken.written != taken.writtenBefore;
    const bool wordsLeft = WordTakeBack::WordsRead(own, transno) != 0;
    QSet<QString> restored;
    for (const WordTakeBack::AcceptanceFile& f : WordTakeBack::Files(own, transno)) {
        // Also files of figures no known acceptance stands on any more, whichever word made them.
        const bool ofTheFigures = (moved && f.seq == taken.writtenBefore)
                                  || (f.seq > 0 && f.seq != taken.written && !AcceptedOn(after, f.seq));
        if (f.keptRead == word.read && f.keptRead != 0 && (ofTheFigures || !wordsLeft)) {
            WordTakeBack::MarkForRestore(own, transno, f.path);
            taken.restored << f.path;
            restored.insert(f.path);
        } else if (ofTheFigures) {
            WordTakeBack::MarkForRemoval(own, transno, f.path);
            taken.removed << f.path;
        }
    }
    // The figures written back after it have their files where the latest acceptance is theirs.
    if (!FiguresOweFiles(after, taken.written))
        return taken;
    bool pdfThere = false, copyThere = false;
    for (const WordTakeBack::AcceptanceFile& f : onDisk)
        if ((restored.contains(f.path) ? f.keptSeq : f.seq) == taken.written) {
            if (f.path.endsWith(QLatin1String(".PDF"), Qt::CaseInsensitive))
                pdfThere = true;
            else
                copyThere = true;
        }
    const std::optional<QString> decNo = FiguresDecNo(own, transno, after, taken.written);
    if (decNo && !(pdfThere && copyThere)) {
        const FilesDue files = AddFileDues(
            own, transno, [&] { return *decNo; }, !pdfThere, !copyThere);
        taken.filesAnew = files.pdf || files.copy;
    }
    return taken;
}

void SettleExport(const ResponseDue::Due& due, SendHandOver::RunHold* hold)
{
    const bool writeBackFlag = !Module4::CheckFieldMiss();
    platform::Connection& own = core::OwnConn();
    platform::Connection& exp = core::ExportConn();
    // Without marks (a database kind that keeps none) the export part is written whenever its due stands.
    const bool marks = ResponseJournal::Prepare(own, exp);
    const ResponseJournal::Mark mark = ResponseJournal::DueMark(due.folder);
    {
        platform::Transaction t(exp);
        if (!marks || !ResponseJournal::Read(exp).contains(mark)) {
            QVector<int> tell;
            for (const QString& no : due.cmcode.split(QLatin1Char(','), Qt::SkipEmptyParts))
                tell << no.toInt();
            if (due.decNo.startsWith(kDeclaredAgain)) {
                // The export declaration as declared: the figures of the document named were written
                // back (its number, or the declaration's where it kept none).
                const platform::Recordset doc =
                    own.Query(QStringLiteral("select DECNO from SENT_DOC where TRANSNO=? and SEQ=?"),
                              {due.refNo, due.decNo.mid(kDeclaredAgain.size()).toInt()});
                QString decNo = doc.IsEOF() ? QString() : MyFunc::dfStr(doc.Field(0)).trimmed();
                if (decNo.isEmpty())
                    decNo = MyFunc::dfStr(
                        own.Query(QStringLiteral("select DECNO from short_hdr where transno=?"), {due.refNo}).Field(0));
                ExportWriteBack::RestoreDeclared(exp, decNo);
                Export(own, exp, due.refNo, 0, tell, writeBackFlag);
            } else {
                // The figures the answers applied by now have written back: a later reading may have
                // written another document's since this was due.
                Export(own, exp, due.refNo, due.decNo.toInt() != 0 ? SentDocuments::WrittenDoc(own, due.refNo) : 0,
                       tell, writeBackFlag);
            }
            if (marks)
                ResponseJournal::Add(exp, {mark});
            t.Commit();
        }
    }
    {
        std::optional<SendHandOver::UnitOfWork> unit;
        if (hold)
            unit.emplace(*hold);
        else
            unit.emplace(own, SendHandOver::UnitOfWork::NoRun{});
        if (!unit->held())
            return;
        ResponseDue::Remove(unit->conn(), due);
        unit->commit();
    }
    if (marks) {
        platform::Transaction t(exp);
        ResponseJournal::Remove(exp, mark);
        t.Commit();
    }
}

}  // namespace AnswerApply
