/*
 * Keeps the records that let a user's word on an answer be withdrawn, in the tables SENT_ANSWER
 * and SENT_FILE. A take-back lists the open words with Words, asks Refusal whether the chosen one
 * still stands, and lets Clear write the change and check again. The told functions remember which
 * answers a word told, and the file functions note in SEQ, KEPTSEQ and KEPTREAD what is to be
 * removed or put back. Files on the disk are not touched here, only their rows. Nothing is held
 * between calls: each check reads the database again, and no function here opens or commits a
 * transaction.
 */
#include "decl/WordTakeBack.h"

#include "core/MyFuncSql.h"
#include "decl/HandOver.h"
#include "decl/SentDocuments.h"
#include "decl/ShortStatus.h"

#include <QFileInfo>

#include <algorithm>

namespace WordTakeBack {
namespace {

// The longest path the record of a file holds (the narrowest kind's text column).
constexpr int kLongestPath = 255;

// Null and a stored 0 come out alike, which suits the callers: 0 means "none" for documents,
// answers and words.
int intOf(const QVariant& v) { return platform::IsNull(v) ? 0 : v.toInt(); }

// The last answer of the declaration read (0: none).
int lastRead(platform::Connection& own, const QString& transno)
{
    // An aggregate without group gives one row even when nothing matches, so Field(0) can be read
    // without an IsEOF test; its Null then becomes 0.
    return intOf(
        own.Query(QStringLiteral("select max(ANSWERNO) from SENT_ANSWER where TRANSNO=?"), {transno}).Field(0));
}

QString kindOf(const QString& msgType)
{
    // Any type other than SDCA, an empty one included, is named as a rejection.
    return msgType == QLatin1String("SDCA") ? QStringLiteral(u"ตอบรับ") : QStringLiteral(u"ปฏิเสธ");
}

}  // namespace

namespace {

// Two answers given one word together: answers of one group, a rejection and an acceptance stamped
// in one second.
bool oneMoment(const QString& a, const QString& b)
{
    // Both stamps must be readable and carry seconds. A stamp known only to the minute matches
    // nothing, not even an equal one, because two separate answers can fall within the same
    // minute.
    const SentDocuments::StampRead ra = SentDocuments::ReadStamp(a), rb = SentDocuments::ReadStamp(b);
    return ra.moment.isValid() && rb.moment.isValid() && !ra.minuteOnly && !rb.minuteOnly
           && ra.moment.toSecsSinceEpoch() == rb.moment.toSecsSinceEpoch();
}

// %1 is filled only after the reason has been appended, so a reason added to this head must not
// contain a place marker of its own.
const QString kRefusedHead = QStringLiteral(u"ยกเลิกการเลือกผลของ Ref. No. %1 ไม่ได้ เพราะ");

}  // namespace

QVector<Word> Words(platform::Connection& own, const QString& transno)
{
    // The words given since the last answer read: those kept with it.
    return WordsKeptWith(own, transno, lastRead(own, transno));
}

// Rebuilds the words from single answer rows: each row either joins a word already found or starts
// a new one. The database holds no row for a word as such, so the grouping exists only in this
// result.
QVector<Word> WordsKeptWith(platform::Connection& own, const QString& transno, int read)
{
    QVector<Word> words;
    if (read == 0)
        return words;
    // Runs parallel to words: firstStamp[w] belongs to words[w], so both must be appended
    // together.
    QVector<QString> firstStamp;
    for (platform::Recordset rs = own.Query(
             QStringLiteral("select ANSWERNO,USERWORD,WORDSTATUS,WORDFIGURES,MSGTYPE,STAMP,TOLDKEPT from SENT_ANSWER "
                            "where TRANSNO=? and USERWORD>0 and WORDREAD=? order by ANSWERNO"),
             {transno, read});
         !rs.IsEOF(); rs.MoveNext()) {
        const Word::OnAnswer on{rs.Field(0).toInt(), rs.Field(1).toInt()};
        const QString status = MyFunc::dfStr(rs.Field(2)).trimmed();
        const int figures = intOf(rs.Field(3));
        const QString msgType = MyFunc::dfStr(rs.Field(4)).trimmed();
        const QString stamp = MyFunc::dfStr(rs.Field(5)).trimmed();
        // The answers of one group carry one word, given once with what it kept.
        qsizetype w = 0;
        // Four things must agree for an answer to join a word: the document, the status before,
        // the figures before and the second of the stamp. Say answers 5 and 6 both point to
        // document 2 with equal status and figures and are stamped in the same second: they become
        // one word with two answers. Answer 7, stamped a minute later, starts its own.
        while (w < words.size()
               && !(words.at(w).to() == on.to && words.at(w).statusBefore == status
                    && words.at(w).figuresBefore == figures && oneMoment(firstStamp.at(w), stamp)))
            ++w;
        if (w == words.size()) {
            Word word;
            word.read = read;
            word.statusBefore = status;
            word.figuresBefore = figures;
            words << word;
            firstStamp << stamp;
        }
        Word& word = words[w];
        word.answers << on;
        // Starts as true and can only fall: one answer of the group without the mark makes the
        // whole word count as unmarked.
        word.toldKept = word.toldKept && intOf(rs.Field(6)) == 1;
        // The answer it is named by: the group's acceptance where there is one.
        if (word.msgType != QLatin1String("SDCA")) {
            // Each further answer overwrites the name until an SDCA one is met, so a group without
            // an acceptance is named by its last answer.
            word.msgType = msgType;
            word.stamp = stamp;
        }
    }
    // The latest answer first.
    std::stable_sort(words.begin(), words.end(), [](const Word& a, const Word& b) {
        // last() is valid because each word got at least one answer above, and it is the highest
        // number because the rows came in ANSWERNO order. With words on {3,4} and {5}, 5 > 4 puts
        // {5} first.
        return a.answers.last().answerNo > b.answers.last().answerNo;
    });
    // Empty when no answer row carries a word with this WORDREAD.
    return words;
}

// The order of the two checks picks the text. After a new answer the word would be missing from
// Words as well, so testing the list first would tell the user that somebody changed the word
// instead of naming the new answer as the reason.
QString Refusal(platform::Connection& own, const QString& transno, const Word& shown)
{
    if (lastRead(own, transno) != shown.read)
        return (kRefusedHead
                + QStringLiteral(u"ได้รับผลของกรมศุลฯ ภายหลังการเลือกแล้ว และผลนั้นถูกบันทึกตามการเลือกนี้ "
                                 u"หากการเลือกไม่ถูกต้อง กรุณาตรวจสอบกับ VAN หรือกรมศุลฯ "
                                 u"แล้วเลือกผลที่ค้างอยู่ในรายการนี้ (ถ้ามี) ให้ถูกต้อง"))
            .arg(transno);
    const QVector<Word> words = Words(own, transno);
    // Compares by Word::operator==: the read number, the answer numbers and their documents.
    // Status, figures and stamp do not count.
    if (!words.contains(shown))
        return (kRefusedHead
                + QStringLiteral(u"การเลือกผลนี้เปลี่ยนไปแล้ว (อาจถูกยกเลิกหรือเลือกใหม่จากเครื่องอื่น) "
                                 u"กรุณาเปิดหน้าจอส่ง/รับ ข้อมูลใหม่เพื่อดูรายการล่าสุด"))
            .arg(transno);
    return QString();
}

// Checks before writing, guards each update, and compares the last answer read once more after the
// writes. A false result can come after some answers were already changed, so the caller's
// rollback is what restores them.
bool Clear(platform::Connection& own, const QString& transno, const Word& shown, QString* refusal)
{
    // The caller may pass no place for the text; the result is false either way.
    const auto refuse = [&](const QString& why) {
        if (refusal)
            *refusal = why;
        return false;
    };
    if (const QString why = Refusal(own, transno, shown); !why.isEmpty())
        return refuse(why);
    // Each answer changed only where it still carries the word as shown: the word it replaced stands
    // again, or none.
    for (const Word::OnAnswer& a : shown.answers) {
        // USERWORD, WORDREAD, WORDSTATUS, WORDFIGURES as they stand again (a word put back is taken
        // as one whose record of what it told is to be worked out: Word::toldKept).
        QVector<QVariant> again{0, QVariant(), QVariant(), QVariant()};
        {
            // The inner block ends the recordset's life before the update runs on the same row.
            const platform::Recordset former =
                own.Query(QStringLiteral("select FORMERWORD,FORMERREAD,FORMERSTATUS,FORMERFIGURES from SENT_ANSWER "
                                         "where TRANSNO=? and ANSWERNO=?"),
                          {transno, a.answerNo});
            // The columns are selected in the order of `again`, so index f fits both. With
            // FORMERWORD 2 and FORMERREAD 7 the answer gets USERWORD 2 and WORDREAD 7 back;
            // without a former word it keeps the starting values, 0 and three Nulls.
            if (!former.IsEOF() && intOf(former.Field(0)) > 0)
                for (int f = 0; f < again.size(); ++f)
                    again[f] = platform::NullIfEmpty(former.Field(f));
        }
        // The where clause repeats the word as shown, so a row changed from elsewhere is not
        // matched and the count is 0 instead of 1. The FORMER columns are emptied in the same
        // statement because only one earlier word is kept: a second take-back must not find it
        // again.
        if (own.Execute(QStringLiteral("update SENT_ANSWER set USERWORD=?,WORDREAD=?,WORDSTATUS=?,WORDFIGURES=?,"
                                       "TOLDKEPT=null,FORMERWORD=null,FORMERREAD=null,FORMERSTATUS=null,"
                                       "FORMERFIGURES=null where TRANSNO=? and ANSWERNO=? and "
                                       "USERWORD=? and WORDREAD=?"),
                        {again.at(0), again.at(1), again.at(2), again.at(3), transno, a.answerNo, a.to, shown.read})
            != 1)
            return refuse(Refusal(own, transno, shown));
    }
    // Written: no answer read meanwhile.
    if (lastRead(own, transno) != shown.read)
        return refuse((kRefusedHead
                       + QStringLiteral(u"มีการรับผลหรือเลือกผลจากเครื่องอื่นในขณะเดียวกัน "
                                        u"กรุณาเปิดหน้าจอส่ง/รับ ข้อมูลใหม่เพื่อดูรายการล่าสุด"))
                          .arg(transno));
    return true;
}

void RecordTold(platform::Connection& own, const QString& transno, const QVector<int>& answerNos)
{
    if (answerNos.isEmpty())
        return;
    // Read once, so that all answers of the list are recorded under the same number.
    const int read = lastRead(own, transno);
    // Rows whose TOLD is not 1 are passed over silently, so TOLD has to be set before this is
    // called.
    for (const int no : answerNos)
        own.Execute(QStringLiteral("update SENT_ANSWER set TOLDWORD=? where TRANSNO=? and ANSWERNO=? and TOLD=1"),
                    {read, transno, no});
}

QVector<int> ToldByWords(platform::Connection& own, const QString& transno, int read)
{
    // A TOLDWORD of Null never equals a number, so this list and that of ToldUnrecorded share no
    // answer.
    QVector<int> told;
    for (platform::Recordset rs = own.Query(QStringLiteral("select ANSWERNO from SENT_ANSWER where TRANSNO=? and "
                                                           "TOLD=1 and TOLDWORD=? order by ANSWERNO"),
                                            {transno, read});
         !rs.IsEOF(); rs.MoveNext())
        told << rs.Field(0).toInt();
    return told;
}

QVector<int> ToldUnrecorded(platform::Connection& own, const QString& transno)
{
    // Needs "is null", since a comparison with = would match no Null row.
    QVector<int> told;
    for (platform::Recordset rs = own.Query(QStringLiteral("select ANSWERNO from SENT_ANSWER where TRANSNO=? and "
                                                           "TOLD=1 and TOLDWORD is null order by ANSWERNO"),
                                            {transno});
         !rs.IsEOF(); rs.MoveNext())
        told << rs.Field(0).toInt();
    return told;
}

void Untell(platform::Connection& own, const QString& transno, const QVector<int>& answerNos)
{
    // Both columns are reset together. A TOLDWORD left behind would make ToldByWords claim the
    // answer for a word if a reading later told it again.
    for (const int no : answerNos)
        own.Execute(QStringLiteral("update SENT_ANSWER set TOLD=0,TOLDWORD=null where TRANSNO=? and ANSWERNO=?"),
                    {transno, no});
}

QString NoLongerText(const QString& transno, const QVector<Word>& words)
{
    if (words.isEmpty())
        return QString();
    QStringList named;
    for (const Word& w : words)
        named << Named(w);
    // The arg call with two values fills both markers in one pass, so a percent sign within the
    // inserted names is not taken for a marker.
    return QStringLiteral(u"Ref.no. %1 : การเลือก%2 ยกเลิกไม่ได้แล้ว เพราะได้รับผลใหม่ของกรมศุลฯ หลังการเลือก "
                          u"และผลใหม่ถูกบันทึกตามการเลือกนั้น หากการเลือกไม่ถูกต้อง กรุณาตรวจสอบกับ VAN หรือกรมศุลฯ "
                          u"แล้วเลือกผลที่ค้างอยู่ในรายการ Outbox (ถ้ามี) ให้ถูกต้อง")
        .arg(transno, named.join(QStringLiteral(u" และ")));
}

namespace {

// The SEQ of a file marked for removal, and of one whose kept file is to be put back.
constexpr int kToRemove = -1;
// SEQ holds either a document number or one of these marks, so a file cannot wait for removal and
// for restoring at once: the later mark replaces the earlier. Writing a document number with
// RecordFile lifts either mark.
constexpr int kToRestore = -2;

// `where` is SQL text whose question marks take `params` in order; the declaration's value is
// added last, to fit the condition appended after it. As that condition is joined with "and", an
// "or" inside `where` needs its own parentheses. An empty transno drops the filter and covers all
// declarations.
QVector<Marked> markedOf(platform::Connection& own, const QString& where, const QString& transno,
                         QVector<QVariant> params)
{
    QString sql = QStringLiteral("select f.TRANSNO,f.FILEPATH from SENT_FILE f where ") + where;
    if (!transno.isEmpty()) {
        sql += QStringLiteral(" and f.TRANSNO=?");
        params << transno;
    }
    QVector<Marked> files;
    for (platform::Recordset rs = own.Query(sql + QStringLiteral(" order by f.TRANSNO,f.FILEPATH"), params);
         !rs.IsEOF(); rs.MoveNext())
        files.append({MyFunc::dfStr(rs.Field(0)), MyFunc::dfStr(rs.Field(1))});
    return files;
}

}  // namespace

void RecordFile(platform::Connection& own, const QString& transno, const QString& path, int seq)
{
    // A path of exactly 255 characters is still recorded. A longer one is skipped silently and so
    // never appears among the files to remove or restore.
    if (path.isEmpty() || path.size() > kLongestPath)
        return;
    // The update touches SEQ alone, so KEPTSEQ and KEPTREAD of a file written again stay as they
    // were.
    if (own.Query(QStringLiteral("select SEQ from SENT_FILE where TRANSNO=? and FILEPATH=?"), {transno, path}).IsEOF())
        own.Execute(QStringLiteral("insert into SENT_FILE (TRANSNO,FILEPATH,SEQ) values (?,?,?)"),
                    {transno, path, seq});
    else
        own.Execute(QStringLiteral("update SENT_FILE set SEQ=? where TRANSNO=? and FILEPATH=?"), {seq, transno, path});
}

QVector<AcceptanceFile> Files(platform::Connection& own, const QString& transno)
{
    // Marked files are listed too; their seq is then negative, not a document number.
    QVector<AcceptanceFile> files;
    for (platform::Recordset rs = own.Query(QStringLiteral("select FILEPATH,SEQ,KEPTSEQ,KEPTREAD from SENT_FILE "
                                                           "where TRANSNO=? order by FILEPATH"),
                                            {transno});
         !rs.IsEOF(); rs.MoveNext())
        files.append({MyFunc::dfStr(rs.Field(0)), intOf(rs.Field(1)), intOf(rs.Field(2)), intOf(rs.Field(3))});
    return files;
}

void ForgetFile(platform::Connection& own, const QString& transno, const QString& path)
{
    // KEPTSEQ and KEPTREAD go with the row, so a kept copy can no longer be found through the
    // table afterwards.
    own.Execute(QStringLiteral("delete from SENT_FILE where TRANSNO=? and FILEPATH=?"), {transno, path});
}

void MarkForRemoval(platform::Connection& own, const QString& transno, const QString& path)
{
    own.Execute(QStringLiteral("update SENT_FILE set SEQ=? where TRANSNO=? and FILEPATH=?"),
                {kToRemove, transno, path});
}

QVector<AcceptanceFile> MarkedForRemoval(platform::Connection& own, const QString& transno)
{
    QVector<AcceptanceFile> files;
    // Only the path and the mark are filled in; keptSeq and keptRead stay 0 here even when the row
    // holds values.
    for (const Marked& m : markedOf(own, QStringLiteral("f.SEQ=?"), transno, {kToRemove}))
        files.append({m.path, kToRemove});
    return files;
}

QVector<Marked> AllMarkedForRemoval(platform::Connection& own)
{
    return markedOf(own, QStringLiteral("f.SEQ=?"), QString(), {kToRemove});
}

QString KeptPath(const QString& path)
{
    const QFileInfo file(path);
    // Only builds the name and creates no folder: "D:/x/a.pdf" gives "D:/x/kept/a.pdf.kept".
    return file.path() + QStringLiteral("/kept/") + file.fileName() + QStringLiteral(".kept");
}

QString EarlierKeptPath(const QString& path)
{
    const QFileInfo file(path);
    return file.path() + QStringLiteral("/kept/") + file.fileName();
}

int WordsRead(platform::Connection& own, const QString& transno)
{
    const int read = lastRead(own, transno);
    if (read == 0)
        return 0;
    // The result is the answer number, not a count of words. If the last answer is 7, one word
    // with WORDREAD 7 gives 7, while words given after answer 5 alone give 0.
    return own.Query(QStringLiteral("select ANSWERNO from SENT_ANSWER where TRANSNO=? and USERWORD>0 and WORDREAD=?"),
                     {transno, read})
                   .IsEOF()
               ? 0
               : read;
}

bool KeepsFor(platform::Connection& own, const QString& transno, const QString& path, int read)
{
    return !own.Query(QStringLiteral("select SEQ from SENT_FILE where TRANSNO=? and FILEPATH=? and KEPTREAD=?"),
                      {transno, path, read})
                .IsEOF();
}

void RecordKept(platform::Connection& own, const QString& transno, const QString& path, int read)
{
    // Has to run before RecordFile puts the new document number into SEQ. With SEQ 2 and read 7 it
    // stores KEPTSEQ 2 and KEPTREAD 7; if RecordFile then sets SEQ to 3, a second call for 7
    // changes nothing and 2 stays kept. The "is null" test is needed because <> is not true for
    // Null. A row waiting to be restored is left out, as its SEQ is a mark.
    own.Execute(QStringLiteral("update SENT_FILE set KEPTSEQ=SEQ,KEPTREAD=? where TRANSNO=? and FILEPATH=? and "
                               "SEQ<>? and (KEPTREAD is null or KEPTREAD<>?)"),
                {read, transno, path, kToRestore, read});
}

void MarkForRestore(platform::Connection& own, const QString& transno, const QString& path)
{
    // A row with nothing kept is left alone, since Restored would have no number to give it back.
    own.Execute(QStringLiteral("update SENT_FILE set SEQ=? where TRANSNO=? and FILEPATH=? and KEPTREAD is not null"),
                {kToRestore, transno, path});
}

QVector<Marked> ToRestore(platform::Connection& own, const QString& transno)
{
    return markedOf(own, QStringLiteral("f.SEQ=?"), transno, {kToRestore});
}

// With KEPTREAD 7, an answer numbered 8 makes the copy useless, and so does the lack of any word
// with WORDREAD 7. Rows marked for restoring are excluded although their word may be gone already,
// because their copy is still to be put back.
QVector<Marked> KeptForNone(platform::Connection& own, const QString& transno)
{
    // Kept for words no longer to be taken back: an answer was read since, or none of them stands.
    return markedOf(own,
                    QStringLiteral("f.KEPTREAD is not null and f.SEQ<>? and (exists (select * from SENT_ANSWER a "
                                   "where a.TRANSNO=f.TRANSNO and a.ANSWERNO>f.KEPTREAD) or not exists (select * "
                                   "from SENT_ANSWER w where w.TRANSNO=f.TRANSNO and w.USERWORD>0 and "
                                   "w.WORDREAD=f.KEPTREAD))"),
                    transno, {kToRestore});
}

void Restored(platform::Connection& own, const QString& transno, const QString& path)
{
    // The condition on the mark makes a repeated call harmless: after the first one SEQ is a
    // document number again and no row matches.
    own.Execute(QStringLiteral("update SENT_FILE set SEQ=KEPTSEQ,KEPTSEQ=null,KEPTREAD=null where TRANSNO=? and "
                               "FILEPATH=? and SEQ=?"),
                {transno, path, kToRestore});
}

void KeptRemoved(platform::Connection& own, const QString& transno, const QString& path)
{
    // SEQ stays, as the current file is still valid. A row marked for restoring in the meantime
    // keeps its record.
    own.Execute(QStringLiteral("update SENT_FILE set KEPTSEQ=null,KEPTREAD=null where TRANSNO=? and FILEPATH=? and "
                               "SEQ<>?"),
                {transno, path, kToRestore});
}

QString Caption() { return QStringLiteral(u"ยกเลิกการเลือกผล"); }

QString Tip()
{
    return QStringLiteral(u"ผลของกรมศุลฯ ถูกบันทึกตามที่ผู้ใช้เลือก และยังไม่ได้รับผลใดหลังจากนั้น "
                          u"หากเลือกผิด กดเพื่อยกเลิกการเลือกนั้น ผลของกรมศุลฯ จะกลับมารอการเลือกในรายการนี้อีกครั้ง");
}

QString Named(const Word& word)
{
    return QStringLiteral(u"ผล%1ของกรมศุลฯ ลงเวลา %2")
        .arg(kindOf(word.msgType), shortdecl::HandOver::StampShown(word.stamp));
}

QString Question(const QString& transno, const Word& word, const QStringList& follows, bool more)
{
    // Builds the text from the top: the question, one line for each consequence, and last, with
    // `more`, what No and Cancel do.
    QString text = QStringLiteral(u"ยกเลิกการเลือก%1 ของ Ref. No. %2 หรือไม่?").arg(Named(word), transno);
    for (const QString& line : follows)
        text += QStringLiteral("\r\n") + line;
    if (more)
        text += QStringLiteral("\r\n")
                + QStringLiteral(u"การเลือกอื่นของรายการนี้ไม่ถูกยกเลิก กด No เพื่อดูการเลือกถัดไป กด Cancel เพื่อไม่ยกเลิกการเลือกใด");
    return text;
}

}  // namespace WordTakeBack
