#include "decl/WordTakeBack.h"

#include "core/MyFuncSql.h"
#include "decl/HandOver.h"
#include "decl/ShortStatus.h"

namespace WordTakeBack {
namespace {

// The longest path the record of a file holds (the narrowest kind's text column).
constexpr int kLongestPath = 255;

int intOf(const QVariant& v) { return platform::IsNull(v) ? 0 : v.toInt(); }

// The last answer of the declaration read (0: none).
int lastRead(platform::Connection& own, const QString& transno)
{
    return intOf(
        own.Query(QStringLiteral("select max(ANSWERNO) from SENT_ANSWER where TRANSNO=?"), {transno}).Field(0));
}

QString kindOf(const QString& msgType)
{
    return msgType == QLatin1String("SDCA") ? QStringLiteral(u"ตอบรับ") : QStringLiteral(u"ปฏิเสธ");
}

}  // namespace

std::optional<Word> LastWord(platform::Connection& own, const QString& transno)
{
    // The words given since the last answer read: those kept with the highest answer read.
    const int read = intOf(
        own.Query(QStringLiteral("select max(WORDREAD) from SENT_ANSWER where TRANSNO=? and USERWORD>0"), {transno})
            .Field(0));
    if (read == 0)
        return std::nullopt;
    Word word;
    word.read = read;
    for (platform::Recordset rs = own.Query(
             QStringLiteral("select ANSWERNO,USERWORD,WORDSTATUS,WORDFIGURES,MSGTYPE,STAMP from SENT_ANSWER where "
                            "TRANSNO=? and USERWORD>0 and WORDREAD=? order by ANSWERNO"),
             {transno, read});
         !rs.IsEOF(); rs.MoveNext()) {
        word.answers.append({rs.Field(0).toInt(), rs.Field(1).toInt()});
        if (word.answers.size() == 1) {
            word.statusBefore = MyFunc::dfStr(rs.Field(2)).trimmed();
            word.figuresBefore = intOf(rs.Field(3));
        }
        word.msgType = MyFunc::dfStr(rs.Field(4)).trimmed();
        word.stamp = MyFunc::dfStr(rs.Field(5)).trimmed();
    }
    if (word.answers.isEmpty())
        return std::nullopt;
    return word;
}

QString Refusal(platform::Connection& own, const QString& transno, const Word& shown)
{
    const std::optional<Word> now = LastWord(own, transno);
    bool same = now && now->read == shown.read && now->answers.size() == shown.answers.size();
    for (qsizetype i = 0; same && i < shown.answers.size(); ++i)
        same = now->answers.at(i).answerNo == shown.answers.at(i).answerNo
               && now->answers.at(i).to == shown.answers.at(i).to;
    if (!same)
        return QStringLiteral(u"ยกเลิกการเลือกผลของ Ref. No. %1 ไม่ได้ เพราะการเลือกผลนี้เปลี่ยนไปแล้ว "
                              u"(อาจถูกยกเลิกหรือเลือกใหม่จากเครื่องอื่น) กรุณาเปิดหน้าจอส่ง/รับ ข้อมูลใหม่เพื่อดูรายการล่าสุด")
            .arg(transno);
    if (lastRead(own, transno) != shown.read)
        return QStringLiteral(u"ยกเลิกการเลือกผลของ Ref. No. %1 ไม่ได้ เพราะได้รับผลของกรมศุลฯ ภายหลังการเลือกแล้ว "
                              u"และผลนั้นถูกบันทึกตามการเลือกนี้ หากการเลือกไม่ถูกต้อง กรุณาตรวจสอบกับ VAN หรือกรมศุลฯ "
                              u"แล้วเลือกผลที่ค้างอยู่ในรายการนี้ (ถ้ามี) ให้ถูกต้อง")
            .arg(transno);
    return QString();
}

bool Clear(platform::Connection& own, const QString& transno, const Word& shown, QString* refusal)
{
    const auto refuse = [&](const QString& why) {
        if (refusal)
            *refusal = why;
        return false;
    };
    if (const QString why = Refusal(own, transno, shown); !why.isEmpty())
        return refuse(why);
    // Each answer changed only where it still carries the word as shown.
    for (const Word::OnAnswer& a : shown.answers)
        if (own.Execute(
                QStringLiteral("update SENT_ANSWER set USERWORD=0,WORDREAD=null,WORDSTATUS=null,WORDFIGURES=null "
                               "where TRANSNO=? and ANSWERNO=? and USERWORD=? and WORDREAD=?"),
                {transno, a.answerNo, a.to, shown.read})
            != 1)
            return refuse(Refusal(own, transno, shown));
    // Written: no answer read meanwhile, and no other word given with it.
    if (lastRead(own, transno) != shown.read
        || own.Query(QStringLiteral("select count(*) from SENT_ANSWER where TRANSNO=? and USERWORD>0 and WORDREAD>=?"),
                     {transno, shown.read})
                   .Field(0)
                   .toInt()
               != 0)
        return refuse(QStringLiteral(u"ยกเลิกการเลือกผลของ Ref. No. %1 ไม่ได้ เพราะมีการรับผลหรือเลือกผลจากเครื่องอื่นในขณะเดียวกัน "
                                     u"กรุณาเปิดหน้าจอส่ง/รับ ข้อมูลใหม่เพื่อดูรายการล่าสุด")
                          .arg(transno));
    // The figures the answers applied show those written back before the word (SentDocuments::
    // WrittenDoc reads the latest answer that names a document).
    own.Execute(QStringLiteral("update SENT_ANSWER set WRITTEN=? where TRANSNO=? and ANSWERNO=?"),
                {shown.figuresBefore, transno, shown.read});
    // The status before the word, where the declaration stands as an answer or the word left it.
    if (!shown.statusBefore.isEmpty()) {
        using shortdecl::Status;
        own.Execute(QStringLiteral("update short_hdr set status=? where transno=? and status in (%1,%2,%3)")
                        .arg(shortdecl::SqlLetter(Status::Waiting), shortdecl::SqlLetter(Status::Finished),
                             shortdecl::SqlLetter(Status::Error)),
                    {shown.statusBefore, transno});
    }
    return true;
}

void RecordFile(platform::Connection& own, const QString& transno, const QString& path, int seq)
{
    if (path.isEmpty() || path.size() > kLongestPath)
        return;
    ForgetFile(own, transno, path);
    own.Execute(QStringLiteral("insert into SENT_FILE (TRANSNO,FILEPATH,SEQ) values (?,?,?)"), {transno, path, seq});
}

QVector<AcceptanceFile> Files(platform::Connection& own, const QString& transno)
{
    QVector<AcceptanceFile> files;
    for (platform::Recordset rs = own.Query(
             QStringLiteral("select FILEPATH,SEQ from SENT_FILE where TRANSNO=? order by FILEPATH"), {transno});
         !rs.IsEOF(); rs.MoveNext())
        files.append({MyFunc::dfStr(rs.Field(0)), intOf(rs.Field(1))});
    return files;
}

void ForgetFile(platform::Connection& own, const QString& transno, const QString& path)
{
    own.Execute(QStringLiteral("delete from SENT_FILE where TRANSNO=? and FILEPATH=?"), {transno, path});
}

namespace {

// The SEQ of a file marked for removal.
constexpr int kToRemove = -1;

}  // namespace

void MarkForRemoval(platform::Connection& own, const QString& transno, const QString& path)
{
    own.Execute(QStringLiteral("update SENT_FILE set SEQ=? where TRANSNO=? and FILEPATH=?"),
                {kToRemove, transno, path});
}

QVector<AcceptanceFile> MarkedForRemoval(platform::Connection& own, const QString& transno)
{
    QVector<AcceptanceFile> files;
    for (platform::Recordset rs =
             own.Query(QStringLiteral("select FILEPATH from SENT_FILE where TRANSNO=? and SEQ=? order by FILEPATH"),
                       {transno, kToRemove});
         !rs.IsEOF(); rs.MoveNext())
        files.append({MyFunc::dfStr(rs.Field(0)), kToRemove});
    return files;
}

QVector<Marked> AllMarkedForRemoval(platform::Connection& own)
{
    QVector<Marked> files;
    for (platform::Recordset rs =
             own.Query(QStringLiteral("select TRANSNO,FILEPATH from SENT_FILE where SEQ=? order by TRANSNO,FILEPATH"),
                       {kToRemove});
         !rs.IsEOF(); rs.MoveNext())
        files.append({MyFunc::dfStr(rs.Field(0)), MyFunc::dfStr(rs.Field(1))});
    return files;
}

QString Caption() { return QStringLiteral(u"ยกเลิกการเลือกผล"); }

QString Tip()
{
    return QStringLiteral(u"ผลของกรมศุลฯ ถูกบันทึกตามที่ผู้ใช้เลือก และยังไม่ได้รับผลใดหลังจากนั้น "
                          u"หากเลือกผิด กดเพื่อยกเลิกการเลือกนั้น ผลของกรมศุลฯ จะกลับมารอการเลือกในรายการนี้อีกครั้ง");
}

QString Question(const QString& transno, const Word& word, const QStringList& follows)
{
    QString text = QStringLiteral(u"ยกเลิกการเลือกผล%1ของกรมศุลฯ ลงเวลา %2 ของ Ref. No. %3 หรือไม่?")
                       .arg(kindOf(word.msgType), shortdecl::HandOver::StampShown(word.stamp), transno);
    for (const QString& line : follows)
        text += QStringLiteral("\r\n") + line;
    return text;
}

}  // namespace WordTakeBack
