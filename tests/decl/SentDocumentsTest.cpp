// Customs' answers kept as evidence: a repeat is told by the kept stamp (or, for answers read
// before stamps were kept, by the response row), every other answer is kept and the documents'
// answers decided again from all of them; where two documents await, an answer is held until the
// next answer or the user tells its document, and customs' later answers overrule a wrong word.
#include "core/ProgramState.h"
#include "decl/SentDocuments.h"
#include "paperless/OutboxRows.h"
#include "platform/BusyWait.h"
#include "support/TestDatabases.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTimeZone>
#include <ctime>
#include <functional>

namespace {

using testing_support::DbEnv;

const QString kRef = QStringLiteral("ABCD000000001");
const QDateTime kFirstHanded(QDate(2026, 12, 12), QTime(10, 0));
const QDateTime kSecondHanded(QDate(2026, 12, 12), QTime(14, 0));

class SentDocumentsTest : public DbEnv {
protected:
    platform::Connection& own() { return *core::state().mConnOwn; }
    void keep(int seq, const QDateTime& handed, const QVariant& answer = QVariant(), const QVariant& stamp = QVariant())
    {
        own().Execute(QStringLiteral(
                          "insert into SENT_DOC (TRANSNO,SEQ,FILENAME,HANDED,ANSWER,ANSWERSTAMP) values (?,?,?,?,?,?)"),
                      {kRef, seq, QStringLiteral("doc%1.xml").arg(seq), handed, answer, stamp});
    }
    void responseRow(int item, const QVariant& msgType, const QDate& date, const QString& time,
                     const QString& message = QStringLiteral("m"))
    {
        own().Execute(QStringLiteral("insert into response (REFNO,ITEM,MSGTYPE,SENDDATE,SENDTIME,MESSAGE) "
                                     "values (?,?,?,?,?,?)"),
                      {kRef, item, msgType, date, time, message});
    }
    static SentDocuments::Received received(const QString& msgType, const QString& stamp)
    {
        const QDateTime at = SentDocuments::MadeAt(stamp);
        return {msgType, stamp, at.date(), at.isValid() ? at.toString(QStringLiteral("HH:mm:ss")) : QString(), {}};
    }
    // An answer read: false for a repeat; otherwise kept, and the documents' answers stored.
    bool read(const QString& msgType, const QString& stamp, int item = 0, const QString& message = {})
    {
        SentDocuments::Received r = received(msgType, stamp);
        r.message = message;
        if (SentDocuments::Repeat(own(), kRef, r))
            return false;
        SentDocuments::AddEvidence(own(), kRef, r, item);
        SentDocuments::Store(own(), kRef, SentDocuments::Settle(own(), kRef));
        return true;
    }
    QString answerOf(int seq)
    {
        const platform::Recordset rs =
            own().Query(QStringLiteral("select ANSWER from SENT_DOC where TRANSNO=? and SEQ=?"), {kRef, seq});
        return rs.IsEOF() ? QString() : rs.Field(0).toString();
    }
};

// A kept stamp tells a repeat to its last digit (a blank for the "T" alike), one naming only its
// minute with its message; answers read before stamps were kept are told by their response rows, to
// the second; a schema-error rejection only with its message. (One document: an answer naming no
// second can be no other document's.)
TEST_F(SentDocumentsTest, ARepeatIsToldByItsStamp)
{
    keep(1, kFirstHanded);
    ASSERT_TRUE(read(QStringLiteral("SDCA"), QStringLiteral("2026-12-12T11:00:00.250")));
    ASSERT_TRUE(read(QStringLiteral("SDCR"), QStringLiteral("2026-12-12T10:00"), 3, QStringLiteral("rejected 1")));
    responseRow(3, QStringLiteral("SDCR"), QDate(2026, 12, 12), QStringLiteral("10:00:00"),
                QStringLiteral("rejected 1"));
    responseRow(1, QStringLiteral("SDCR"), QDate(2026, 12, 12), QStringLiteral("09:00:00"));
    responseRow(2, QVariant(), QDate(2026, 12, 12), QStringLiteral("09:30:00"), QStringLiteral("cvc 1"));
    const struct {
        const char* what;
        QString msgType;
        QString stamp;
        QString message;
        bool repeat;
    } cases[] = {
        {"the same stamp", QStringLiteral("SDCA"), QStringLiteral("2026-12-12T11:00:00.250"), {}, true},
        {"the same with a blank", QStringLiteral("SDCA"), QStringLiteral("2026-12-12 11:00:00.250"), {}, true},
        {"another fraction of that second",
         QStringLiteral("SDCA"),
         QStringLiteral("2026-12-12T11:00:00.750"),
         {},
         false},
        {"a rejection of that moment", QStringLiteral("SDCR"), QStringLiteral("2026-12-12T11:00:00.250"), {}, false},
        {"a response row of before stamps were kept",
         QStringLiteral("SDCR"),
         QStringLiteral("2026-12-12T09:00:00"),
         {},
         true},
        {"a schema error with its message", QString(), QStringLiteral("2026-12-12 09:30:00"), QStringLiteral("cvc 1"),
         true},
        {"a schema error with another message", QString(), QStringLiteral("2026-12-12 09:30:00"),
         QStringLiteral("cvc 2"), false},
        {"another answer of that minute", QStringLiteral("SDCR"), QStringLiteral("2026-12-12T10:00"),
         QStringLiteral("rejected 2"), false},
        {"that answer of that minute again", QStringLiteral("SDCR"), QStringLiteral("2026-12-12T10:00"),
         QStringLiteral("rejected 1"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SentDocuments::Received r = received(c.msgType, c.stamp);
        r.message = c.message;
        EXPECT_EQ(SentDocuments::Repeat(own(), kRef, r), c.repeat);
    }
}

// Customs' rejection of the first document stamped with its day alone, read before the second went,
// and the same rejection delivered again after: the copy may be the second document's, and is held.
// Whatever the user's word on it says (true or wrong), a further copy is kept, as customs' answers
// alone leave it another document's: a word may be taken back, and a copy dropped on its strength
// would stay dropped.
TEST_F(SentDocumentsTest, AWordMakesNoFurtherCopyARepeat)
{
    for (const int word : {1, 2}) {
        SCOPED_TRACE(word == 1 ? "the copy placed on the first document" : "the copy placed on the second");
        own().Execute(QStringLiteral("delete from SENT_DOC"));
        own().Execute(QStringLiteral("delete from SENT_ANSWER"));
        own().Execute(QStringLiteral("delete from response"));
        keep(1, kFirstHanded);
        const QString day = QStringLiteral("2026-12-12");
        ASSERT_TRUE(read(QStringLiteral("SDCR"), day, 1, QStringLiteral("r")));
        responseRow(1, QStringLiteral("SDCR"), QDate(2026, 12, 12), QString(), QStringLiteral("r"));
        keep(2, kSecondHanded);
        ASSERT_TRUE(read(QStringLiteral("SDCR"), day, 2, QStringLiteral("r")));
        responseRow(2, QStringLiteral("SDCR"), QDate(2026, 12, 12), QString(), QStringLiteral("r"));
        const SentDocuments::Answer held = SentDocuments::HeldAnswer(own(), kRef);
        ASSERT_EQ(held.kind, SentDocuments::Answer::Kind::Held);
        ASSERT_TRUE(SentDocuments::Place(own(), kRef, held, word));
        SentDocuments::Received again = received(QStringLiteral("SDCR"), day);
        again.message = QStringLiteral("r");
        EXPECT_FALSE(SentDocuments::Repeat(own(), kRef, again));
    }
}

// Two documents awaiting (the declaration sent again while it waited): the first answer may be
// either's and is held; the next, made later by customs' stamps, settles both in order; one made
// earlier settles them the same.
TEST_F(SentDocumentsTest, TwoAwaitingHoldTheFirstAnswerUntilTheNext)
{
    for (const bool laterFirst : {false, true}) {
        SCOPED_TRACE(laterFirst ? "the later answer read first" : "in customs' order");
        own().Execute(QStringLiteral("delete from SENT_DOC"));
        own().Execute(QStringLiteral("delete from SENT_ANSWER"));
        keep(1, kFirstHanded);
        keep(2, kSecondHanded);
        const QString first = QStringLiteral("2026-12-12T15:00:00");
        const QString second = QStringLiteral("2026-12-12T15:10:00");
        ASSERT_TRUE(read(laterFirst ? QStringLiteral("SDCR") : QStringLiteral("SDCA"), laterFirst ? second : first));
        const SentDocuments::Answer held = SentDocuments::HeldAnswer(own(), kRef);
        ASSERT_EQ(held.kind, SentDocuments::Answer::Kind::Held);
        ASSERT_EQ(held.awaiting.size(), 2);
        EXPECT_EQ(held.awaiting.at(0).seq, 1);
        EXPECT_EQ(held.awaiting.at(1).seq, 2);
        EXPECT_TRUE(answerOf(1).isEmpty()) << "held: no document's yet";
        ASSERT_TRUE(read(laterFirst ? QStringLiteral("SDCA") : QStringLiteral("SDCR"), laterFirst ? first : second));
        EXPECT_EQ(SentDocuments::HeldAnswer(own(), kRef).kind, SentDocuments::Answer::Kind::None);
        EXPECT_EQ(answerOf(1), QStringLiteral("SDCA"));
        EXPECT_EQ(answerOf(2), QStringLiteral("SDCR"));
        EXPECT_EQ(SentDocuments::WrittenDoc(own(), kRef), 1) << "the figures customs accepted";
    }
}

// The user's word on a held answer: it is of one of the documents, and nothing more is said; a
// later answer of customs that leaves no room for the word overrules it: two answers, two documents,
// each its own, in order.
TEST_F(SentDocumentsTest, TheUserPlacesAHeldAnswerUntilCustomsSaysOtherwise)
{
    const QString stamp = QStringLiteral("2026-12-12T15:00:00");
    for (const int to : {1, 2}) {
        SCOPED_TRACE(to);
        own().Execute(QStringLiteral("delete from SENT_DOC"));
        own().Execute(QStringLiteral("delete from SENT_ANSWER"));
        keep(1, kFirstHanded);
        keep(2, kSecondHanded);
        ASSERT_TRUE(read(QStringLiteral("SDCA"), stamp));
        SentDocuments::Answer held = SentDocuments::HeldAnswer(own(), kRef);
        SentDocuments::Answer other = held;
        other.doc.answer = QStringLiteral("SDCR");
        EXPECT_FALSE(SentDocuments::Place(own(), kRef, other, to)) << "not the answer shown";
        EXPECT_FALSE(SentDocuments::Place(own(), kRef, held, 3)) << "no such document";
        ASSERT_TRUE(SentDocuments::Place(own(), kRef, held, to));
        const SentDocuments::Settlement placed = SentDocuments::Settle(own(), kRef);
        SentDocuments::Store(own(), kRef, placed);
        EXPECT_EQ(answerOf(to), QStringLiteral("SDCA"));
        EXPECT_TRUE(answerOf(3 - to).isEmpty());
        EXPECT_EQ(placed.changes.writeBack, to);
        EXPECT_EQ(placed.changes.accepted, std::optional<bool>(true));
        EXPECT_FALSE(SentDocuments::Place(own(), kRef, held, to)) << "placed already";
        // Customs answers again, later: the second document's rejection. The acceptance is the
        // first's (a word on the second would make it accepted and then rejected, the first never
        // answered): the figures customs accepted, the word set aside and asked no more.
        ASSERT_TRUE(read(QStringLiteral("SDCR"), QStringLiteral("2026-12-12T16:00:00")));
        EXPECT_EQ(answerOf(1), QStringLiteral("SDCA"));
        EXPECT_EQ(answerOf(2), QStringLiteral("SDCR"));
        EXPECT_EQ(SentDocuments::WrittenDoc(own(), kRef), 1);
        EXPECT_EQ(SentDocuments::Settle(own(), kRef).assignment.wordSetAside, to == 2);
        EXPECT_EQ(SentDocuments::HeldAnswer(own(), kRef).kind, SentDocuments::Answer::Kind::None);
        EXPECT_EQ(own()
                      .Query(QStringLiteral("select count(*) from SENT_DOC where TRANSNO=? and STATE=?"),
                             {kRef, SentDocuments::NeverReachedLetter()})
                      .Field(0)
                      .toInt(),
                  0)
            << "the word marks no other document";
    }
}

// A document went without figures kept only when no line was kept for it: one kept by a program that
// does not write the number of its lines (Null) has them counted. Every road that reads the
// documents takes the same answer: the documents, the answer held among them, the whole settlement
// and the one settled from the answers at rest.
TEST_F(SentDocumentsTest, ADocumentIsUnkeptOnlyWithoutKeptLines)
{
    const struct {
        const char* what;
        QVariant lines;  // SENT_DOC.LINES
        int kept;        // the lines in SENT_DOC_DET
        bool unkept;
    } cases[] = {
        {"its lines and their number", 2, 2, false},
        {"its lines without their number", QVariant(), 2, false},
        {"one line without its number", QVariant(), 1, false},
        {"a row made without figures", QVariant(), 0, true},
        {"no line, none counted", 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* table : {"SENT_DOC", "SENT_DOC_DET", "SENT_ANSWER", "SENT_SETTLED"})
            own().Execute(QStringLiteral("delete from %1").arg(QLatin1String(table)));
        for (const int seq : {1, 2}) {
            keep(seq, seq == 1 ? kFirstHanded : kSecondHanded);
            own().Execute(QStringLiteral("update SENT_DOC set LINES=? where TRANSNO=? and SEQ=?"),
                          {c.lines, kRef, seq});
            for (int line = 1; line <= c.kept; ++line)
                own().Execute(QStringLiteral("insert into SENT_DOC_DET (TRANSNO,SEQ,DECLINE,WEIGHT) values (?,?,?,?)"),
                              {kRef, seq, line, 10 * seq + line});
        }
        const auto unkeptOf = [](const QVector<SentDocuments::Document>& docs) {
            QList<bool> unkept;
            for (const SentDocuments::Document& d : docs)
                unkept << d.unkept;
            return unkept;
        };
        const QList<bool> both{c.unkept, c.unkept};
        EXPECT_EQ(unkeptOf(SentDocuments::Documents(own(), kRef)), both) << "the documents";
        // One acceptance, held between them.
        ASSERT_TRUE(read(QStringLiteral("SDCA"), QStringLiteral("2026-12-12T15:00:00")));
        EXPECT_EQ(unkeptOf(SentDocuments::HeldAnswer(own(), kRef).awaiting), both) << "the held answer";
        // A later rejection settles both in order: the answers come to rest.
        ASSERT_TRUE(read(QStringLiteral("SDCR"), QStringLiteral("2026-12-12T15:10:00")));
        const SentDocuments::Settlement whole = SentDocuments::Settle(own(), kRef);
        EXPECT_EQ(unkeptOf(whole.docs), both) << "the whole settlement";
        EXPECT_EQ(whole.doc(whole.assignment.figuresDoc).unkept, c.unkept);
        // The acceptance told (as applying it tells it): the answers are at rest.
        own().Execute(QStringLiteral("update SENT_ANSWER set TOLD=1 where TRANSNO=?"), {kRef});
        SentDocuments::Store(own(), kRef, SentDocuments::Settle(own(), kRef));
        ASSERT_EQ(
            own().Query(QStringLiteral("select count(*) from SENT_SETTLED where TRANSNO=?"), {kRef}).Field(0).toInt(),
            1);
        // One more answer, settled from the rest.
        SentDocuments::AddEvidence(own(), kRef, received(QStringLiteral("SDCR"), QStringLiteral("2026-12-12T15:20:00")),
                                   0);
        const SentDocuments::Settlement fromRest = SentDocuments::SettleRead(own(), kRef);
        EXPECT_TRUE(fromRest.partial);
        EXPECT_EQ(unkeptOf(fromRest.docs), both) << "settled from the rest";
        EXPECT_EQ(fromRest.doc(fromRest.assignment.figuresDoc).unkept, c.unkept);
    }
}

// A document withdrawn from the out folder keeps its figures: customs' answer of it, when no other
// document may own it, is its own.
TEST_F(SentDocumentsTest, AWithdrawnDocumentAnsweredIsItsOwn)
{
    keep(1, kFirstHanded);
    SentDocuments::Withdrawn(own(), kRef, QStringLiteral("doc1.xml"));
    EXPECT_EQ(own().Query(QStringLiteral("select STATE from SENT_DOC where SEQ=1")).Field(0).toString(),
              SentDocuments::WithdrawnLetter());
    ASSERT_TRUE(read(QStringLiteral("SDCA"), QStringLiteral("2026-12-12T11:00:00")));
    EXPECT_EQ(answerOf(1), QStringLiteral("SDCA"));
    EXPECT_EQ(SentDocuments::WrittenDoc(own(), kRef), 1);
}

// A document that went before figures were kept and the first kept one: an answer is held between
// them, and the next settles both (the unkept one gets a row without figures).
TEST_F(SentDocumentsTest, AnAnswerHeldBetweenTheUnkeptDocumentAndTheKeptOne)
{
    keep(2, kSecondHanded);
    ASSERT_TRUE(read(QStringLiteral("SDCA"), QStringLiteral("2026-12-12T15:00:00")));
    const SentDocuments::Answer held = SentDocuments::HeldAnswer(own(), kRef);
    ASSERT_EQ(held.awaiting.size(), 2);
    EXPECT_TRUE(held.awaiting.first().unkept);
    ASSERT_TRUE(read(QStringLiteral("SDCA"), QStringLiteral("2026-12-12T15:10:00")));
    EXPECT_EQ(answerOf(1), QStringLiteral("SDCA"));
    EXPECT_EQ(answerOf(2), QStringLiteral("SDCA"));
    EXPECT_EQ(SentDocuments::WrittenDoc(own(), kRef), 2);
}

// A file delivered again is that answer again, whatever its stamp, where it can be no other
// document's: one that names no moment is told by its message type, its stamp as written and its
// message. One document: customs' acceptance of it, delivered twice, is one answer. Two documents
// await and the acceptance is held between them: delivered again, it may be the other document's
// (the first the first's, the second the second's), and is kept, marked as possibly the first again,
// held, nothing written back. Another answer with the same stamp and another message is another
// answer.
TEST_F(SentDocumentsTest, AnAnswerDeliveredAgainIsOneWhateverItsStamp)
{
    for (const int docs : {1, 2})
        for (const QString& stamp : {QString(), QStringLiteral("2026-12-12"), QStringLiteral("12/12/2026"),
                                     QStringLiteral("2026-12-12T15:00"), QStringLiteral("12/12/2026 15:00")}) {
            SCOPED_TRACE(stamp.toStdString() + " documents " + std::to_string(docs));
            own().Execute(QStringLiteral("delete from SENT_DOC"));
            own().Execute(QStringLiteral("delete from SENT_ANSWER"));
            own().Execute(QStringLiteral("delete from response"));
            keep(1, kFirstHanded);
            if (docs == 2)
                keep(2, kSecondHanded);
            const QString accepted = QStringLiteral("accepted 1");
            ASSERT_TRUE(read(QStringLiteral("SDCA"), stamp, 1, accepted));
            responseRow(1, QStringLiteral("SDCA"), QDate(2026, 12, 12), QStringLiteral("15:00:00"), accepted);
            // Its response row is added as it is read.
            responseRow(2, QStringLiteral("SDCA"), QDate(2026, 12, 12), QStringLiteral("15:00:00"), accepted);
            const bool kept = read(QStringLiteral("SDCA"), stamp, 2, accepted);
            if (docs == 1) {
                EXPECT_FALSE(kept) << "the same file again";
                EXPECT_EQ(SentDocuments::WrittenDoc(own(), kRef), 1);
            } else {
                ASSERT_TRUE(kept) << "the same file again, or the other document's";
                const SentDocuments::Settlement s = SentDocuments::Settle(own(), kRef);
                ASSERT_EQ(s.ruleAnswers.size(), 2);
                EXPECT_EQ(s.ruleAnswers.at(1).again, 0) << "weighed as the first delivered again";
                EXPECT_EQ(SentDocuments::HeldAnswer(own(), kRef).kind, SentDocuments::Answer::Kind::Held);
                EXPECT_EQ(SentDocuments::WrittenDoc(own(), kRef), 0) << "nothing written back while held";
            }
            SentDocuments::Received other = received(QStringLiteral("SDCA"), stamp);
            other.message = QStringLiteral("accepted 2");
            EXPECT_FALSE(SentDocuments::Repeat(own(), kRef, other)) << "another answer of that stamp";
        }
}

// A document taken back from the out folder may have been read there: customs' acceptance read
// after a later document went may be of either and is held (nothing written back) until a later
// answer tells; customs' rejection of the later document then leaves the acceptance the first's.
TEST_F(SentDocumentsTest, AnAcceptanceThatMayBeOfATakenBackDocumentIsHeld)
{
    keep(1, kFirstHanded);
    SentDocuments::Withdrawn(own(), kRef, QStringLiteral("doc1.xml"));
    keep(2, kSecondHanded);
    ASSERT_TRUE(read(QStringLiteral("SDCA"), QStringLiteral("2026-12-12T15:00:00")));
    const SentDocuments::Answer held = SentDocuments::HeldAnswer(own(), kRef);
    ASSERT_EQ(held.kind, SentDocuments::Answer::Kind::Held);
    ASSERT_EQ(held.awaiting.size(), 2);
    EXPECT_EQ(held.awaiting.at(0).seq, 1);
    EXPECT_EQ(SentDocuments::WrittenDoc(own(), kRef), 0);
    EXPECT_TRUE(answerOf(2).isEmpty());
    ASSERT_TRUE(read(QStringLiteral("SDCR"), QStringLiteral("2026-12-12T16:00:00")));
    EXPECT_EQ(SentDocuments::HeldAnswer(own(), kRef).kind, SentDocuments::Answer::Kind::None);
    EXPECT_EQ(answerOf(1), QStringLiteral("SDCA"));
    EXPECT_EQ(answerOf(2), QStringLiteral("SDCR"));
    EXPECT_EQ(SentDocuments::WrittenDoc(own(), kRef), 1);
    const SentDocuments::Settlement s = SentDocuments::Settle(own(), kRef);
    ASSERT_NE(s.statusAnswer(), nullptr);
    EXPECT_EQ(s.statusAnswer()->msgType, QStringLiteral("SDCA")) << "customs' acceptance stands";
}

// A document keeps the number of its lines as it is handed over: the lines of the declaration then,
// none for a declaration without lines (unkept, as a document that went without figures).
TEST_F(SentDocumentsTest, AKeptDocumentCountsItsLines)
{
    const struct {
        const char* transno;
        int lines;
    } cases[] = {{"LINE00000003", 3}, {"LINE00000001", 1}, {"LINE00000000", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.transno);
        const QString transno = QLatin1String(c.transno);
        own().Execute(QStringLiteral("insert into short_hdr (TRANSNO,DECNO) values (?,'A1')"), {transno});
        for (int line = 1; line <= c.lines; ++line)
            own().Execute(QStringLiteral("insert into short_det (TRANSNO,DECLINE,QTY) values (?,?,?)"),
                          {transno, line, line * 10});
        SentDocuments::Keep(own(), transno, QStringLiteral("first.xml"), kFirstHanded);
        own().Execute(QStringLiteral("insert into short_det (TRANSNO,DECLINE,QTY) values (?,?,1)"),
                      {transno, c.lines + 1});
        SentDocuments::Keep(own(), transno, QStringLiteral("second.xml"), kSecondHanded);
        QStringList kept;
        for (platform::Recordset rs = own().Query(
                 QStringLiteral("select SEQ,LINES,(select count(*) from SENT_DOC_DET d where d.TRANSNO=s.TRANSNO and "
                                "d.SEQ=s.SEQ) from SENT_DOC s where s.TRANSNO=? order by SEQ"),
                 {transno});
             !rs.IsEOF(); rs.MoveNext())
            kept << QStringLiteral("%1:%2/%3")
                        .arg(rs.Field(0).toString(), rs.Field(1).toString(), rs.Field(2).toString());
        EXPECT_EQ(kept,
                  QStringList({QStringLiteral("1:%1/%1").arg(c.lines), QStringLiteral("2:%1/%1").arg(c.lines + 1)}));
        const SentDocuments::Settlement settled = SentDocuments::Settle(own(), transno);
        ASSERT_EQ(settled.docs.size(), 2);
        EXPECT_EQ(settled.docs.at(0).unkept, c.lines == 0);
        EXPECT_FALSE(settled.docs.at(1).unkept);
    }
}

// A repeat is told from the kept answers of its stamp whatever form the stamp was kept in, and by a
// response row only where no answer of its type was kept stamped in that second.
TEST_F(SentDocumentsTest, ARepeatIsToldWhateverFormItsStampWasKeptIn)
{
    const QDate day(2026, 12, 12);
    const struct {
        const char* what;
        const char* keptType;  // nullptr: no answer kept
        const char* keptStamp;
        const char* msgType;
        const char* stamp;
        const char* responseTime;  // a response row of the received type at that time, nullptr: none
        bool repeat;
        const char* keptMessage = nullptr;  // the message of the kept answer's response row (nullptr: none)
    } cases[] = {
        {"kept with a T, received with a blank", "SDCA", "2026-12-12T11:00:00", "SDCA", "2026-12-12 11:00:00", nullptr,
         true},
        {"kept with a blank, received with a T", "SDCA", "2026-12-12 11:00:00", "SDCA", "2026-12-12T11:00:00", nullptr,
         true},
        {"received with blanks around it", "SDCA", "2026-12-12 11:00:00", "SDCA", " 2026-12-12 11:00:00 ", nullptr,
         true},
        {"received with a small t", "SDCA", "2026-12-12T11:00:00", "SDCA", "2026-12-12t11:00:00", nullptr, false},
        {"with its offset", "SDCA", "2026-12-12T11:00:00+07:00", "SDCA", "2026-12-12T11:00:00+07:00", nullptr, true},
        {"another offset", "SDCA", "2026-12-12T11:00:00+07:00", "SDCA", "2026-12-12T11:00:00+0700", nullptr, false},
        {"the digits of a file name", "SDCR", "20261212110000", "SDCR", "20261212110000", nullptr, true},
        {"another type of that stamp", "SDCA", "2026-12-12T11:00:00", "SDCR", "2026-12-12T11:00:00", nullptr, false},
        {"no stamp, kept without one", "SDCR", nullptr, "SDCR", "", nullptr, true, "m"},
        {"no stamp, kept without one, its message another", "SDCR", nullptr, "SDCR", "", nullptr, false, "n"},
        {"no stamp, kept without one nor its response row", "SDCR", nullptr, "SDCR", "", nullptr, false},
        {"a day alone, kept without its response row", "SDCA", "2026-12-12", "SDCA", "2026-12-12", nullptr, false},
        {"a day alone, its response row the same message", "SDCA", "2026-12-12", "SDCA", "2026-12-12", nullptr, true,
         "m"},
        {"no stamp, kept with one", "SDCR", "2026-12-12T11:00:00", "SDCR", "", nullptr, false},
        {"a schema error kept without a type", nullptr, "2026-12-12 09:30:00", "", "2026-12-12T09:30:00", nullptr,
         true},
        {"a response row of before stamps were kept", "SDCA", "2026-12-12T08:00:00", "SDCA", "2026-12-12T11:00:00",
         "11:00:00", true},
        {"a response row, an answer of that second kept", "SDCA", "2026-12-12T11:00:00.250", "SDCA",
         "2026-12-12T11:00:00.750", "11:00:00", false},
        {"a response row, that second kept as a file name's digits", "SDCA", "20261212110000", "SDCA",
         "2026-12-12T11:00:00", "11:00:00", false},
        {"a response row, that second kept of another type", "SDCR", "2026-12-12T11:00:00.250", "SDCA",
         "2026-12-12T11:00:00.750", "11:00:00", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        own().Execute(QStringLiteral("delete from SENT_ANSWER"));
        own().Execute(QStringLiteral("delete from response"));
        if (c.keptType || c.keptStamp)
            own().Execute(QStringLiteral("insert into SENT_ANSWER (TRANSNO,ANSWERNO,MSGTYPE,STAMP,ITEM,BOUND,USERWORD,"
                                         "TOLD) values (?,1,?,?,7,1,0,0)"),
                          {kRef, c.keptType ? QVariant(QLatin1String(c.keptType)) : QVariant(),
                           c.keptStamp ? QVariant(QLatin1String(c.keptStamp)) : QVariant()});
        if (c.responseTime)
            responseRow(1, QLatin1String(c.msgType), day, QLatin1String(c.responseTime));
        if (c.keptMessage)
            responseRow(7, QLatin1String(c.keptType), QDate(), QString(), QLatin1String(c.keptMessage));
        const QString stamp = QLatin1String(c.stamp);
        const SentDocuments::Received r{QLatin1String(c.msgType), stamp, SentDocuments::StampDate(stamp),
                                        SentDocuments::StampTime(stamp), QStringLiteral("m")};
        EXPECT_EQ(SentDocuments::Repeat(own(), kRef, r), c.repeat);
    }
}

// The plan the embedded engine makes of a statement, its details joined; "?" bound to texts.
QString planOf(platform::Connection& c, const QString& sql)
{
    QStringList detail;
    QVariantList values;
    for (qsizetype i = sql.count(QLatin1Char('?')); i > 0; --i)
        values << QStringLiteral("x");
    for (platform::Recordset rs = c.Query(QStringLiteral("explain query plan ") + sql, values); !rs.IsEOF();
         rs.MoveNext())
        detail << rs.Field(QStringLiteral("detail")).toString();
    return detail.join(QStringLiteral(" | "));
}

// Telling a repeat reads the kept answers of the received stamp and the response rows of its type
// and moment through their indexes, not every answer of the declaration; the answers of its type
// are read whole only for a response row of its moment.
TEST_F(SentDocumentsTest, ARepeatIsToldThroughTheIndexes)
{
    for (int n = 1; n <= 30; ++n)
        own().Execute(
            QStringLiteral("insert into SENT_ANSWER (TRANSNO,ANSWERNO,MSGTYPE,STAMP,ITEM,BOUND,USERWORD,TOLD) "
                           "values (?,?,'SDCR',?,?,1,0,0)"),
            {kRef, n, QStringLiteral("2026-12-11T10:%1:00").arg(n, 2, 10, QLatin1Char('0')), n});
    const QDate day(2026, 12, 12);
    const struct {
        const char* what;
        SentDocuments::Received received;
    } cases[] = {
        {"an acceptance",
         {QStringLiteral("SDCA"), QStringLiteral("2026-12-12T11:00:00"), day, QStringLiteral("11:00:00"), {}}},
        {"a stamp without a T",
         {QStringLiteral("SDCR"), QStringLiteral("20261212110000"), day, QStringLiteral("11:00:00"), {}}},
        {"no stamp", {QStringLiteral("SDCR"), QString(), QDate(), QString(), QStringLiteral("m")}},
        {"a schema error",
         {QString(), QStringLiteral("2026-12-12 11:00:00"), day, QStringLiteral("11:00:00"), QStringLiteral("m")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList statements;
        platform::SetStatementHooks([&](platform::Connection&, const QString& sql) { statements << sql; }, {});
        const bool repeat = SentDocuments::Repeat(own(), kRef, c.received);
        platform::SetStatementHooks({}, {});
        EXPECT_FALSE(repeat);
        const QStringList answers = statements.filter(QStringLiteral("from SENT_ANSWER"), Qt::CaseInsensitive);
        ASSERT_EQ(answers.size(), 1) << statements.join(u'\n').toStdString();
        const QString answerPlan = planOf(own(), answers.first());
        EXPECT_TRUE(answerPlan.contains(QLatin1String("ix_sent_answer_stamp"))) << answerPlan.toStdString();
        for (const QString& sql : statements.filter(QStringLiteral("from response"), Qt::CaseInsensitive)) {
            const QString plan = planOf(own(), sql);
            EXPECT_TRUE(plan.contains(QLatin1String("ix_response_refno_type"))) << plan.toStdString();
        }
        EXPECT_EQ(statements.filter(QStringLiteral("from response"), Qt::CaseInsensitive).size(),
                  c.received.date.isValid() ? 1 : 0);
    }
}

// Nine documents an earlier program's word called never reached (a mark weighed no more), then a tenth: customs'
// rejection, read first, is the tenth's; then customs' acceptance made before it, so of one of the nine. Which of them
// went is more than is weighed one by one: the acceptance is held among them, nothing written back, never placed on the
// oldest.
TEST_F(SentDocumentsTest, AnAcceptanceOfOneOfManyDocumentsNeverReachedIsHeld)
{
    for (int seq = 1; seq <= 10; ++seq)
        keep(seq, kFirstHanded.addSecs(60 * seq));
    own().Execute(QStringLiteral("update SENT_DOC set STATE=? where TRANSNO=? and SEQ<10"),
                  {SentDocuments::NeverReachedLetter(), kRef});
    ASSERT_TRUE(read(QStringLiteral("SDCR"), QStringLiteral("2026-12-12T15:05:00")));
    ASSERT_TRUE(read(QStringLiteral("SDCA"), QStringLiteral("2026-12-12T15:00:00")));
    const SentDocuments::Answer held = SentDocuments::HeldAnswer(own(), kRef);
    ASSERT_EQ(held.kind, SentDocuments::Answer::Kind::Held);
    EXPECT_EQ(held.doc.answer, QStringLiteral("SDCA"));
    EXPECT_GE(held.awaiting.size(), 9);
    EXPECT_EQ(SentDocuments::WrittenDoc(own(), kRef), 0);
    for (int seq = 1; seq <= 9; ++seq)
        EXPECT_TRUE(answerOf(seq).isEmpty()) << seq;
}

// What the send window's Outbox list shows of a held answer, whole (none: "none").
std::string shown(const std::optional<SentDocuments::Answer>& held)
{
    if (!held || held->kind != SentDocuments::Answer::Kind::Held)
        return "none";
    QStringList parts{held->doc.answer, held->doc.answerStamp, QString::number(held->againOf)};
    for (const SentDocuments::Document& d : held->awaiting)
        parts << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
                     .arg(d.seq)
                     .arg(d.fileName, d.handed.toString(Qt::ISODate))
                     .arg(d.newer)
                     .arg(d.answer, d.answerStamp, d.state)
                     .arg(d.unkept);
    return parts.join(QStringLiteral(" | ")).toStdString();
}

// The Outbox list keeps what it weighed of each declaration for its next opening: after every kind
// of write to what an answer is weighed from, the next opening lists exactly what the declaration
// holds then (as weighed afresh), never what the list kept. Each write starts from an acceptance
// stamped with its day alone, held between two documents, which an opening has listed.
TEST_F(SentDocumentsTest, AnOutboxOpeningListsWhatTheDeclarationHoldsAfterEveryWrite)
{
    testing_support::Insert(own(), "short_hdr", {{"TRANSNO", kRef}, {"STATUS", "W"}, {"DECNO", "D1"}});
    testing_support::Insert(own(), "short_det", {{"TRANSNO", kRef}, {"DECLINE", 1}, {"WEIGHT", 10}});
    const auto keepWithLines = [&](int seq, const QDateTime& handed) {
        keep(seq, handed);
        own().Execute(QStringLiteral("update SENT_DOC set LINES=1 where TRANSNO=? and SEQ=?"), {kRef, seq});
    };
    const auto listedNow = [&]() -> std::optional<SentDocuments::Answer> {
        for (const OutboxRows::Row& row : OutboxRows::Queued(own()))
            if (row.transno == kRef)
                return row.held;
        return std::nullopt;
    };
    const auto word = [&](int to) { SentDocuments::Place(own(), kRef, SentDocuments::HeldAnswer(own(), kRef), to); };
    const struct {
        const char* write;
        std::function<void()> apply;
    } writes[] = {
        {"the user's word", [&] { word(2); }},
        {"the word alone",
         [&] { own().Execute(QStringLiteral("update SENT_ANSWER set USERWORD=1 where TRANSNO=?"), {kRef}); }},
        {"a document never reached",
         [&] {
             own().Execute(QStringLiteral("update SENT_DOC set STATE=? where TRANSNO=? and SEQ=1"),
                           {SentDocuments::NeverReachedLetter(), kRef});
         }},
        {"a document withdrawn", [&] { SentDocuments::Withdrawn(own(), kRef, QStringLiteral("doc2.xml")); }},
        {"another answer read", [&] { read(QStringLiteral("SDCR"), QStringLiteral("2026-12-11T15:00:00"), 2); }},
        {"another document kept",
         [&] { SentDocuments::Keep(own(), kRef, QStringLiteral("doc3.xml"), kSecondHanded.addSecs(3600)); }},
        {"the last document forgotten", [&] { SentDocuments::Forget(own(), kRef, QStringLiteral("doc2.xml")); }},
        {"the standing answer stored anew",
         [&] {
             own().Execute(QStringLiteral("update SENT_DOC set ANSWER='SDCA',ANSWERSTAMP='2026-12-12' where "
                                          "TRANSNO=? and SEQ=2"),
                           {kRef});
         }},
        {"the answer's stamp kept anew",
         [&] {
             own().Execute(QStringLiteral("update SENT_ANSWER set STAMP='2026-12-12T12:00:00' where TRANSNO=?"),
                           {kRef});
         }},
    };
    for (const auto& w : writes) {
        SCOPED_TRACE(w.write);
        for (const char* table : {"SENT_ANSWER", "SENT_DOC", "SENT_DOC_DET", "SENT_SETTLED"})
            own().Execute(QStringLiteral("delete from %1 where TRANSNO=?").arg(QLatin1String(table)), {kRef});
        own().Execute(QStringLiteral("delete from response where REFNO=?"), {kRef});
        keepWithLines(1, kFirstHanded);
        keepWithLines(2, kSecondHanded);
        ASSERT_TRUE(read(QStringLiteral("SDCA"), QStringLiteral("2026-12-12"), 1));
        const std::string before = shown(SentDocuments::HeldAnswer(own(), kRef));
        ASSERT_NE(before, "none");
        ASSERT_EQ(shown(listedNow()), before);
        w.apply();
        const std::string after = shown(SentDocuments::HeldAnswer(own(), kRef));
        EXPECT_NE(after, before) << "the write changes what is held";
        EXPECT_EQ(shown(listedNow()), after);
    }
}

// The Outbox list weighs a declaration only while its answers are not all at rest: a rest row
// standing for every answer kept says nothing is held (the list reads no rows of it), one behind the
// last answer kept (an answer read by a program that keeps no rest) is weighed. The declaration holds
// an acceptance stamped with its day alone between two documents; the rows are set as each case says.
TEST_F(SentDocumentsTest, TheOutboxListWeighsOnlyAnswersNotAtRest)
{
    testing_support::Insert(own(), "short_hdr", {{"TRANSNO", kRef}, {"STATUS", "W"}, {"DECNO", "D1"}});
    for (const int seq : {1, 2}) {
        keep(seq, seq == 1 ? kFirstHanded : kSecondHanded);
        own().Execute(QStringLiteral("update SENT_DOC set LINES=1 where TRANSNO=? and SEQ=?"), {kRef, seq});
    }
    ASSERT_TRUE(read(QStringLiteral("SDCA"), QStringLiteral("2026-12-12"), 1));
    const std::string held = shown(SentDocuments::HeldAnswer(own(), kRef));
    ASSERT_NE(held, "none");
    const struct {
        const char* rest;
        int answers;  // the row's ANSWERS (-1: no row)
        bool weighed;
    } cases[] = {
        {"no row", -1, true},
        {"a row behind the last answer", 0, true},
        {"a row of every answer", 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rest);
        own().Execute(QStringLiteral("delete from SENT_SETTLED where TRANSNO=?"), {kRef});
        if (c.answers >= 0)
            own().Execute(
                QStringLiteral("insert into SENT_SETTLED (TRANSNO,ANSWERS,LASTMOMENT,LASTBOUND,OWNEDSEQ,"
                               "STATUSNO,ACCEPTEDNO,FIGURESSEQ) values (?,?,'2026-12-12T00:00:00',1,0,0,0,0)"),
                {kRef, c.answers});
        std::optional<SentDocuments::Answer> listed;
        for (const OutboxRows::Row& row : OutboxRows::Queued(own()))
            if (row.transno == kRef)
                listed = row.held;
        EXPECT_EQ(shown(listed), c.weighed ? held : "none");
    }
}

}  // namespace

namespace {

// Words given truly by an earlier program, which also marked every other document never reached:
// customs' acceptance of the first document and its rejection of the second (a duplicate), both
// stamped with their day alone. The marks give way: the answers and the words settle the declaration
// (accepted with the first document's figures), nothing held, nothing asked again.
TEST_F(SentDocumentsTest, MarksOfAnEarlierProgramGiveWayToTheAnswersAndWords)
{
    keep(1, kFirstHanded);
    keep(2, kSecondHanded);
    ASSERT_TRUE(read(QStringLiteral("SDCA"), QStringLiteral("2026-12-12"), 1, QStringLiteral("accepted")));
    ASSERT_TRUE(read(QStringLiteral("SDCR"), QStringLiteral("2026-12-12"), 2, QStringLiteral("duplicate")));
    own().Execute(QStringLiteral("update SENT_ANSWER set USERWORD=ANSWERNO where TRANSNO=?"), {kRef});
    own().Execute(QStringLiteral("update SENT_DOC set STATE=? where TRANSNO=?"),
                  {SentDocuments::NeverReachedLetter(), kRef});
    const SentDocuments::Settlement s = SentDocuments::Settle(own(), kRef);
    EXPECT_EQ(s.assignment.heldGroup, -1);
    EXPECT_FALSE(s.assignment.statusUnknown);
    EXPECT_EQ(s.assignment.figuresDoc, 1);
    ASSERT_NE(s.statusAnswer(), nullptr);
    EXPECT_EQ(s.statusAnswer()->msgType, QStringLiteral("SDCA"));
    SentDocuments::Store(own(), kRef, s);
    EXPECT_EQ(answerOf(1), QStringLiteral("SDCA"));
    EXPECT_EQ(answerOf(2), QStringLiteral("SDCR"));
    EXPECT_EQ(SentDocuments::HeldAnswer(own(), kRef).kind, SentDocuments::Answer::Kind::None);
}

// A mark "never reached" an earlier program left on a document without a word on every answer: the
// document is weighed as any other. An answer that may be of it or of the later one stays held among
// both (the mark does not settle it on the later one), and answers that settle in customs' order are
// at rest with the mark there (their rest kept).
TEST_F(SentDocumentsTest, AMarkOfAnEarlierProgramWeighsNothingWithoutTheWords)
{
    const auto rested = [&] {
        return own()
            .Query(QStringLiteral("select count(*) from SENT_SETTLED where TRANSNO=?"), {kRef})
            .Field(0)
            .toInt();
    };
    const auto markFirst = [&] {
        own().Execute(QStringLiteral("update SENT_DOC set STATE=? where TRANSNO=? and SEQ=1"),
                      {SentDocuments::NeverReachedLetter(), kRef});
    };
    {
        SCOPED_TRACE("one answer read once both went, the first document marked");
        keep(1, kFirstHanded);
        keep(2, kSecondHanded);
        markFirst();
        ASSERT_TRUE(read(QStringLiteral("SDCR"), QStringLiteral("2026-12-12T15:00:00"), 1, QStringLiteral("rejected")));
        const SentDocuments::Answer held = SentDocuments::HeldAnswer(own(), kRef);
        ASSERT_EQ(held.kind, SentDocuments::Answer::Kind::Held);
        ASSERT_EQ(held.awaiting.size(), 2);
        EXPECT_EQ(held.awaiting.at(0).seq, 1);
        EXPECT_EQ(held.awaiting.at(1).seq, 2);
        EXPECT_TRUE(answerOf(2).isEmpty());
        EXPECT_EQ(rested(), 0);
    }
    own().Execute(QStringLiteral("delete from SENT_DOC"));
    own().Execute(QStringLiteral("delete from SENT_ANSWER"));
    own().Execute(QStringLiteral("delete from SENT_SETTLED"));
    {
        SCOPED_TRACE("each document answered after it went, the first marked");
        keep(1, kFirstHanded);
        ASSERT_TRUE(read(QStringLiteral("SDCR"), QStringLiteral("2026-12-12T11:00:00"), 1, QStringLiteral("rejected")));
        keep(2, kSecondHanded);
        markFirst();
        ASSERT_TRUE(read(QStringLiteral("SDCA"), QStringLiteral("2026-12-12T15:00:00"), 2, QStringLiteral("accepted")));
        EXPECT_EQ(answerOf(1), QStringLiteral("SDCR"));
        EXPECT_EQ(answerOf(2), QStringLiteral("SDCA"));
        EXPECT_EQ(rested(), 1) << "the answers at rest, the mark there";
    }
}

}  // namespace

namespace {

// An assignment as text: every group and what the rule says of the whole.
QString described(const AnswerRule::Assignment& a)
{
    QStringList groups;
    for (const AnswerRule::Group& g : a.groups) {
        QStringList answers, docs;
        for (const int x : g.answers)
            answers << QString::number(x);
        for (const int seq : g.docs)
            docs << QString::number(seq);
        groups << QStringLiteral("%1>%2:%3%4")
                      .arg(answers.join(QLatin1Char(',')))
                      .arg(g.standing)
                      .arg(docs.join(QLatin1Char(',')), g.told ? QStringLiteral("!") : QString());
    }
    return groups.join(QLatin1Char(' '))
           + QStringLiteral(" s%1 f%2 h%3 w%4 u%5")
                 .arg(a.statusGroup)
                 .arg(a.figuresDoc)
                 .arg(a.heldGroup)
                 .arg(a.wordSetAside)
                 .arg(a.statusUnknown);
}

}  // namespace

// The answers before the last are weighed as the rule weighs them, whatever settlement of other
// documents or answers (or under another zone) was weighed just before: two settlements differing in
// one value the rule takes give each its own assignment.
TEST(SentDocumentsAssignedBefore, EachValueTheRuleTakesGivesItsOwnAssignment)
{
    const QDateTime at(QDate(2023, 1, 1), QTime(20, 0), QTimeZone::utc());
    const auto answer = [](const QString& type, const QDateTime& made, int bound) {
        AnswerRule::Answer a;
        a.msgType = type;
        a.made = made;
        a.bound = bound;
        return a;
    };
    // Two documents and a rejection read with both gone: held between them; then the last answer.
    SentDocuments::Settlement base;
    base.ruleDocs = {{1, false, false}, {2, false, false}};
    base.ruleAnswers = {answer(QStringLiteral("SDCR"), at, 2), answer(QStringLiteral("SDCR"), at.addSecs(3600), 2)};
    struct Case {
        const char* what;
        std::function<void(SentDocuments::Settlement&)> change;
        QByteArray tz;  // the zone the changed one is weighed in (empty: as the first)
        // The answers before the last of both, where the case needs others than the base's.
        std::function<void(SentDocuments::Settlement&)> setUp = {};
    };
    // A rejection stamped to its second, read while the first document was the last, and an
    // acceptance stamped to its minute alone (valid `minute`) or its second, read once both went.
    const auto secondAndMinute = [&](SentDocuments::Settlement& s) {
        AnswerRule::Answer accepted = answer(QStringLiteral("SDCA"), QDateTime(), 2);
        accepted.minute = at.addSecs(3600);
        s.ruleAnswers = {answer(QStringLiteral("SDCR"), at.addSecs(5), 1), accepted, s.ruleAnswers.last()};
    };
    const QVector<Case> cases = {
        {"the user's word", [](SentDocuments::Settlement& s) { s.ruleAnswers[0].word = 1; }, {}},
        {"its bound", [](SentDocuments::Settlement& s) { s.ruleAnswers[0].bound = 1; }, {}},
        {"its type", [](SentDocuments::Settlement& s) { s.ruleAnswers[0].msgType = QStringLiteral("SDCA"); }, {}},
        {"a document doubtful", [](SentDocuments::Settlement& s) { s.ruleDocs[1].doubtful = true; }, {}},
        {"a document's number", [](SentDocuments::Settlement& s) { s.ruleDocs[0].seq = 3; }, {}},
        {"a document taken back", [](SentDocuments::Settlement& s) { s.ruleDocs[1].takenBack = true; }, {}},
        {"a day alone, in another zone",
         [&](SentDocuments::Settlement& s) {
             s.ruleAnswers.insert(1, answer(QStringLiteral("SDCR"), QDateTime(), 2));
             s.ruleAnswers[1].day = QDate(2023, 1, 2);
         },
         QByteArrayLiteral("UTC")},
        // Made before the rejection, the acceptance is of the first document; after it, of the second.
        {"its moment",
         [&](SentDocuments::Settlement& s) { s.ruleAnswers[1].made = at.addSecs(-3600); },
         {},
         [&](SentDocuments::Settlement& s) {
             secondAndMinute(s);
             s.ruleAnswers[1].made = at.addSecs(3600);
             s.ruleAnswers[1].minute = QDateTime();
         }},
        {"its minute",
         [&](SentDocuments::Settlement& s) { s.ruleAnswers[1].minute = at.addSecs(-3600); },
         {},
         secondAndMinute},
        {"its day",
         [&](SentDocuments::Settlement& s) { s.ruleAnswers[1].day = at.date().addDays(-2); },
         {},
         [&](SentDocuments::Settlement& s) {
             secondAndMinute(s);
             s.ruleAnswers[1].minute = QDateTime();
             s.ruleAnswers[1].day = at.date().addDays(2);
         }},
        // The acceptance may be the rejection's file delivered again (weighed both ways: held).
        {"an earlier answer it may be again",
         [](SentDocuments::Settlement& s) { s.ruleAnswers[1].again = 0; },
         {},
         [&](SentDocuments::Settlement& s) {
             secondAndMinute(s);
             s.ruleAnswers[1].msgType = QStringLiteral("SDCR");
         }},
    };
    const QByteArray tzWas = qgetenv("TZ");
    const auto inZone = [](const QByteArray& tz) {
        if (tz.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", tz);
        tzset();
    };
    const auto weighed = [](const SentDocuments::Settlement& s) {
        return described(AnswerRule::Assign(s.ruleDocs, s.ruleAnswers.first(s.ruleAnswers.size() - 1))).toStdString();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SentDocuments::Settlement from = base;
        if (c.setUp)
            c.setUp(from);
        SentDocuments::Settlement changed = from;
        c.change(changed);
        if (!c.tz.isEmpty())
            inZone("Asia/Bangkok");
        const std::string first = weighed(changed);
        EXPECT_EQ(described(SentDocuments::AssignedBefore(changed)).toStdString(), first);
        if (!c.tz.isEmpty())
            inZone(c.tz);
        const std::string other = c.tz.isEmpty() ? weighed(from) : weighed(changed);
        ASSERT_NE(first, other);  // the table's case changes what the rule gives
        EXPECT_EQ(described(SentDocuments::AssignedBefore(c.tz.isEmpty() ? from : changed)).toStdString(), other);
        inZone(tzWas);
    }
}

namespace {

// The settlement the user's word leaves, weighed from the rows read before it with the word (what the
// word's question and the word itself apply), is the one read after the word: the same assignment,
// the same changes, whichever document the word names, also where an answer may be another delivered
// again.
TEST_F(SentDocumentsTest, TheWordLeavesTheSettlementReadAfterIt)
{
    const auto same = [](const SentDocuments::Settlement& a, const SentDocuments::Settlement& b) {
        EXPECT_EQ(described(a.assignment).toStdString(), described(b.assignment).toStdString());
        EXPECT_EQ(a.changes.tell, b.changes.tell);
        EXPECT_EQ(a.changes.accepted, b.changes.accepted);
        EXPECT_EQ(a.changes.writeBack, b.changes.writeBack);
        EXPECT_EQ(a.written, b.written);
        ASSERT_EQ(a.answers.size(), b.answers.size());
        for (int i = 0; i < a.answers.size(); ++i)
            EXPECT_EQ(a.answers.at(i).word, b.answers.at(i).word) << "answer " << i;
    };
    for (const bool again : {false, true})
        for (const int to : {1, 2}) {
            SCOPED_TRACE(std::string(again ? "maybe the first answer again" : "one answer") + ", the word for "
                         + std::to_string(to));
            for (const char* table : {"SENT_DOC", "SENT_ANSWER", "SENT_SETTLED", "response"})
                own().Execute(QStringLiteral("delete from %1").arg(QLatin1String(table)));
            keep(1, kFirstHanded);
            if (again) {
                ASSERT_TRUE(read(QStringLiteral("SDCR"), QStringLiteral("2026-12-12"), 1, QStringLiteral("rejected")));
                responseRow(1, QStringLiteral("SDCR"), QDate(2026, 12, 12), QString(), QStringLiteral("rejected"));
            }
            keep(2, kSecondHanded);
            ASSERT_TRUE(read(QStringLiteral("SDCR"), QStringLiteral("2026-12-12"), 2, QStringLiteral("rejected")));
            responseRow(2, QStringLiteral("SDCR"), QDate(2026, 12, 12), QString(), QStringLiteral("rejected"));
            const SentDocuments::Answer held = SentDocuments::HeldAnswer(own(), kRef);
            ASSERT_EQ(held.kind, SentDocuments::Answer::Kind::Held);
            const std::optional<SentDocuments::Settlement> placed =
                SentDocuments::PlaceFrom(own(), kRef, SentDocuments::Settle(own(), kRef), held, to);
            ASSERT_TRUE(placed.has_value());
            same(*placed, SentDocuments::Settle(own(), kRef));
        }
}

// The question of an answer held among many documents (each earlier one rejected, the word placing
// each rejection, customs' acceptance held) works every choice out from the declaration read once:
// customs' messages, the documents, their figures, the answers and the status are read once for the
// whole question, nothing is written, and a choice adds no statement.
TEST_F(SentDocumentsTest, TheQuestionReadsTheDeclarationOnceAndWritesNothing)
{
    const auto fill = [&](const QString& ref, int n) {
        own().Execute(QStringLiteral("insert into short_hdr (TRANSNO, DECNO, CMCODE, STATUS, GROSSWGT, TOTNETW, "
                                     "TOTNUMPACK) values (?, 'D1', 'C001', 'E', 900, 800, 30)"),
                      {ref});
        for (int l = 1; l <= 2; ++l)
            own().Execute(QStringLiteral("insert into short_det (TRANSNO, DECLINE, FOB_VB, FOB_VF, NUM_PACK, "
                                         "UNIT_PACK, WEIGHT, WEIGHTU, QTY, QTY_U, GROSSD_WGT) values (?, ?, 1000, "
                                         "30, 15, 'CT', 400, 'KGM', 5, 'C62', 450)"),
                          {ref, l});
        for (int k = 1; k <= n; ++k) {
            const bool accepted = k == n;
            own().Execute(QStringLiteral("insert into SENT_DOC_DET (TRANSNO,SEQ,DECLINE,QTY,QTY_U,NUM_PACK,"
                                         "UNIT_PACK,WEIGHT,WEIGHTU,FOB_VF,FOB_VB,GROSSD_WGT) select TRANSNO,?,"
                                         "DECLINE,QTY,QTY_U,NUM_PACK,UNIT_PACK,WEIGHT+?,WEIGHTU,FOB_VF,FOB_VB,"
                                         "GROSSD_WGT from short_det where TRANSNO=?"),
                          {k, k, ref});
            own().Execute(QStringLiteral("insert into SENT_DOC (TRANSNO,SEQ,FILENAME,HANDED,DECNO,GROSSWGT,TOTNETW,"
                                         "TOTNUMPACK,ANSWER,ANSWERSTAMP,LINES) values (?,?,?,?,'D1',900,800,30,?,?,2)"),
                          {ref, k, QStringLiteral("doc%1.xml").arg(k), kFirstHanded.addSecs(600 * k),
                           accepted ? QVariant() : QVariant(QStringLiteral("SDCR")),
                           accepted ? QVariant() : QVariant(QStringLiteral("2026-12-12"))});
            own().Execute(QStringLiteral("insert into SENT_ANSWER (TRANSNO,ANSWERNO,MSGTYPE,STAMP,ITEM,BOUND,"
                                         "USERWORD,TOLD) values (?,?,?,'2026-12-12',?,?,?,?)"),
                          {ref, k, accepted ? QStringLiteral("SDCA") : QStringLiteral("SDCR"), k, k,
                           accepted || k == 1 ? 0 : k, accepted ? 0 : 1});
            own().Execute(QStringLiteral("insert into response (REFNO,ITEM,MSGTYPE,SENDDATE,SENDTIME,MESSAGE) "
                                         "values (?,?,?,?,'',?)"),
                          {ref, k, accepted ? QStringLiteral("SDCA") : QStringLiteral("SDCR"), QDate(2026, 12, 12),
                           accepted ? QStringLiteral("accepted") : QStringLiteral("rejected")});
        }
    };
    struct Asked {
        int choices = 0;
        QStringList statements;
        qsizetype reading(const char* table) const
        {
            return statements
                .filter(QRegularExpression(QStringLiteral("from %1\\b").arg(QLatin1String(table)),
                                           QRegularExpression::CaseInsensitiveOption))
                .size();
        }
    };
    const auto ask = [&](const QString& ref, int n) {
        fill(ref, n);
        OutboxRows::Row row;
        row.transno = ref;
        row.held = SentDocuments::HeldAnswer(own(), ref);
        Asked asked;
        platform::SetStatementHooks([&](platform::Connection&, const QString& sql) { asked.statements << sql; }, {});
        const QVector<OutboxRows::Choice> choices = OutboxRows::Choices(own(), row);
        platform::SetStatementHooks({}, {});
        asked.choices = int(choices.size());
        return asked;
    };
    const Asked few = ask(QStringLiteral("ABCD000000011"), 6);
    const Asked many = ask(QStringLiteral("ABCD000000012"), 12);
    ASSERT_EQ(few.choices, 6);
    ASSERT_EQ(many.choices, 12);
    for (const Asked* a : {&few, &many}) {
        SCOPED_TRACE(a->choices);
        const std::string all = a->statements.join(u'\n').toStdString();
        EXPECT_LE(a->reading("response"), 1) << all;
        EXPECT_EQ(a->reading("SENT_DOC_DET d"), 1) << all;
        EXPECT_EQ(a->reading("SENT_DOC s"), 1) << all;
        EXPECT_EQ(a->reading("SENT_ANSWER"), 1) << all;
        EXPECT_EQ(a->reading("short_hdr"), 1) << all;
        // Nothing written, nothing begun or taken back: each choice is worked out from what was read.
        EXPECT_TRUE(a->statements
                        .filter(QRegularExpression(QStringLiteral("^\\s*(insert|update|delete|begin|rollback|commit|"
                                                                  "savepoint|release)\\b"),
                                                   QRegularExpression::CaseInsensitiveOption))
                        .isEmpty())
            << all;
    }
    // The same statements however many the choices.
    EXPECT_EQ(many.statements.size(), few.statements.size()) << few.statements.join(u'\n').toStdString() << "\nthen\n"
                                                             << many.statements.join(u'\n').toStdString();
}

// What the question tells of each choice, worked out without writing, is what the word applied and
// taken back leaves: over declarations whose answer is held among two to four documents, customs'
// acceptance or rejection held, the declaration standing rejected, accepted, waiting or queued again
// (its last document still handed over or not), a document handed over since or none, figures
// written back before or none, and the customer's files recorded for none, the last or the first
// document.
TEST_F(SentDocumentsTest, EachChoiceIsWhatItsWordAppliedLeaves)
{
    int serial = 0;
    QSet<QString> told;     // every box text seen: the table reaches many outcomes
    int asked[2] = {0, 0};  // the questions asked of a rejection, of an acceptance
    for (const int n : {2, 3, 4})
        for (const bool acceptanceHeld : {true, false})
            for (const bool gap : {false, true})        // the document before the last awaits its own answer
                for (const bool since : {false, true})  // a document handed over after the last answer was read
                    for (const char* status : {"E", "A", "W", "O", "O+"})
                        for (const int writtenBefore : {0, 1})
                            for (const int filesOf : {0, -1, 1}) {
                                const QString ref = QStringLiteral("ABCD%1").arg(++serial, 9, 10, QLatin1Char('0'));
                                const std::string what =
                                    std::to_string(n) + " documents, " + (acceptanceHeld ? "acceptance" : "rejection")
                                    + " held, " + (gap ? "the one before the last unanswered, " : "")
                                    + (since ? "one handed over since, " : "") + "status " + status + ", written "
                                    + std::to_string(writtenBefore) + ", files of " + std::to_string(filesOf);
                                SCOPED_TRACE(what);
                                own().Execute(
                                    QStringLiteral("insert into short_hdr (TRANSNO, DECNO, CMCODE, STATUS) values "
                                                   "(?, 'D1', 'C001', ?)"),
                                    {ref, QString::fromLatin1(status).left(1)});
                                if (QLatin1String(status) == QLatin1String("O+"))
                                    own().Execute(
                                        QStringLiteral("insert into SEND_PENDING (TRANSNO, FILENAME, STATE) values "
                                                       "(?, ?, 'W')"),
                                        {ref, QStringLiteral("doc%1.xml").arg(n)});
                                int no = 0;
                                for (int k = 1; k <= n; ++k) {
                                    const bool last = k == n;
                                    const bool answered = !last && !(gap && k == n - 1);
                                    own().Execute(
                                        QStringLiteral(
                                            "insert into SENT_DOC (TRANSNO,SEQ,FILENAME,HANDED,ANSWER,ANSWERSTAMP,"
                                            "LINES) values (?,?,?,?,?,?,2)"),
                                        {ref, k, QStringLiteral("doc%1.xml").arg(k), kFirstHanded.addSecs(600 * k),
                                         answered ? QVariant(QStringLiteral("SDCR")) : QVariant(),
                                         answered ? QVariant(QStringLiteral("2026-12-12")) : QVariant()});
                                    if (!answered && !last)
                                        continue;
                                    // Each earlier one rejected and placed by the word, the last answer held.
                                    const QString type =
                                        last && acceptanceHeld ? QStringLiteral("SDCA") : QStringLiteral("SDCR");
                                    ++no;
                                    own().Execute(
                                        QStringLiteral("insert into SENT_ANSWER (TRANSNO,ANSWERNO,MSGTYPE,STAMP,"
                                                       "ITEM,BOUND,USERWORD,TOLD,WRITTEN) values "
                                                       "(?,?,?,'2026-12-12',?,?,?,?,?)"),
                                        {ref, no, type, no, k, last || k == 1 ? 0 : k, last ? 0 : 1,
                                         k == 1 ? writtenBefore : 0});
                                    own().Execute(
                                        QStringLiteral("insert into response (REFNO,ITEM,MSGTYPE,SENDDATE,SENDTIME,"
                                                       "MESSAGE) values (?,?,?,?,'',?)"),
                                        {ref, no, type, QDate(2026, 12, 12),
                                         last ? QStringLiteral("last") : QStringLiteral("rejected")});
                                }
                                if (since)
                                    own().Execute(
                                        QStringLiteral("insert into SENT_DOC (TRANSNO,SEQ,FILENAME,HANDED,LINES) "
                                                       "values (?,?,?,?,2)"),
                                        {ref, n + 1, QStringLiteral("doc%1.xml").arg(n + 1),
                                         kFirstHanded.addSecs(600 * (n + 1))});
                                if (filesOf != 0) {
                                    const int seq = filesOf < 0 ? n : filesOf;
                                    for (const char* ext : {"PDF", "XML"})
                                        own().Execute(
                                            QStringLiteral("insert into SENT_FILE (TRANSNO,FILEPATH,SEQ) values "
                                                           "(?,?,?)"),
                                            {ref,
                                             QStringLiteral("/files/%1-%2.%3")
                                                 .arg(ref)
                                                 .arg(seq)
                                                 .arg(QLatin1String(ext)),
                                             seq});
                                }
                                OutboxRows::Row row;
                                row.transno = ref;
                                row.held = SentDocuments::HeldAnswer(own(), ref);
                                if (row.held->kind != SentDocuments::Answer::Kind::Held)
                                    continue;
                                ++asked[acceptanceHeld ? 1 : 0];
                                const QVector<OutboxRows::Choice> choices = OutboxRows::Choices(own(), row);
                                ASSERT_EQ(choices.size(), row.held->awaiting.size());
                                for (const OutboxRows::Choice& choice : choices) {
                                    SCOPED_TRACE("the choice of document " + std::to_string(choice.doc.seq));
                                    const QStringList applied =
                                        OutboxRows::WordFollowsApplied(own(), ref, *row.held, choice.doc.seq);
                                    EXPECT_EQ(choice.follows.join(u'\n').toStdString(),
                                              applied.join(u'\n').toStdString());
                                    EXPECT_EQ(OutboxRows::WordFollows(own(), ref, *row.held, choice.doc.seq), applied);
                                    told.insert(applied.join(u'\n'));
                                }
                                if (choices.size() == 2) {
                                    const QString question = OutboxRows::PlaceQuestion(own(), row);
                                    for (const OutboxRows::Choice& choice : choices)
                                        EXPECT_TRUE(question.contains(choice.follows.join(QStringLiteral(u" / "))))
                                            << question.toStdString();
                                }
                            }
    EXPECT_EQ(asked[0], 180);
    EXPECT_EQ(asked[1], 360);
    EXPECT_GE(told.size(), 100);
}

// A document is named by when it went, to the second, day first; one unkept or without its moment
// by what it was.
TEST_F(SentDocumentsTest, ADocumentIsNamedByWhenItWent)
{
    const struct {
        QDateTime handed;
        bool unkept;
        const char16_t* named;
    } cases[] = {
        {QDateTime(QDate(2026, 12, 12), QTime(14, 0)), false, u"ข้อมูลที่ส่งไปเมื่อ 12/12/2026 14:00:00"},
        {QDateTime(QDate(2027, 1, 5), QTime(8, 7, 9)), false, u"ข้อมูลที่ส่งไปเมื่อ 05/01/2027 08:07:09"},
        {QDateTime(QDate(2026, 3, 31), QTime(23, 59, 59, 999)), false, u"ข้อมูลที่ส่งไปเมื่อ 31/03/2026 23:59:59"},
        {QDateTime(), false, u"ข้อมูลที่ส่งไปก่อนหน้านั้นซึ่งไม่ได้เก็บไว้"},
        {QDateTime(QDate(2026, 12, 12), QTime(14, 0)), true, u"ข้อมูลที่ส่งไปก่อนหน้านั้นซึ่งไม่ได้เก็บไว้"},
    };
    for (const auto& c : cases) {
        SentDocuments::Document doc;
        doc.seq = 1;
        doc.handed = c.handed;
        doc.unkept = c.unkept;
        EXPECT_EQ(SentDocuments::Described(doc), QString::fromUtf16(c.named));
        if (c.handed.isValid() && !c.unkept)
            EXPECT_EQ(SentDocuments::Described(doc),
                      QStringLiteral(u"ข้อมูลที่ส่งไปเมื่อ ") + c.handed.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")));
    }
}

// The documents' figures side by side: a line's column or a total is told apart where the documents
// with figures do not all say the same (a document lacking the line says nothing of it), a line a
// document lacks is named, and the totals they share are one text; a document without figures shows
// none.
TEST_F(SentDocumentsTest, TheFiguresApartAreThoseTheDocumentsDoNotShare)
{
    const struct {
        int seq;
        int netTotal;
        QVector<int> weights;  // of its lines 1, 2, ...
    } docs[] = {{1, 800, {400, 500}}, {2, 850, {400, 600}}, {3, 800, {400}}};
    for (const auto& d : docs) {
        own().Execute(QStringLiteral("insert into SENT_DOC (TRANSNO,SEQ,FILENAME,HANDED,GROSSWGT,TOTNETW,"
                                     "TOTNUMPACK,LINES) values (?,?,?,?,900,?,30,?)"),
                      {kRef, d.seq, QStringLiteral("doc%1.xml").arg(d.seq), kFirstHanded.addSecs(600 * d.seq),
                       d.netTotal, int(d.weights.size())});
        for (int l = 0; l < d.weights.size(); ++l)
            own().Execute(QStringLiteral("insert into SENT_DOC_DET (TRANSNO,SEQ,DECLINE,WEIGHT) values (?,?,?,?)"),
                          {kRef, d.seq, l + 1, d.weights.at(l)});
    }
    const QVector<SentDocuments::Apart> apart = SentDocuments::FiguresApart(own(), kRef, {1, -1, 2, 3});
    const QString shared = QStringLiteral(u"น้ำหนักรวม 900.000, จำนวนหีบห่อรวม 30");
    const struct {
        QStringList differing;
        QString shared;
    } expected[] = {
        {{QStringLiteral(u"รายการที่ 2 น้ำหนักสุทธิ 500.000"), QStringLiteral(u"น้ำหนักสุทธิรวม 800.000")}, shared},
        {{}, QString()},
        {{QStringLiteral(u"รายการที่ 2 น้ำหนักสุทธิ 600.000"), QStringLiteral(u"น้ำหนักสุทธิรวม 850.000")}, shared},
        {{QStringLiteral(u"ไม่มีรายการที่ 2"), QStringLiteral(u"น้ำหนักสุทธิรวม 800.000")}, shared},
    };
    ASSERT_EQ(apart.size(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(apart.at(i).differing, expected[i].differing) << apart.at(i).differing.join(u'|').toStdString();
        EXPECT_EQ(apart.at(i).shared, expected[i].shared) << apart.at(i).shared.toStdString();
    }
}

// A figure as compared and shown: a number as its fifteen significant digits write it, whole or not,
// from a number or a text; any other text trimmed; nothing for Null.
TEST_F(SentDocumentsTest, AFigureIsItsNumberAsFifteenDigitsWriteIt)
{
    const struct {
        QVariant value;
        const char* figure;
    } cases[] = {
        {QVariant(qint64(400)), "400"},
        {QVariant(450.0), "450"},
        {QVariant(-12.0), "-12"},
        {QVariant(0.0), "0"},
        {QVariant(-0.0), "0"},
        {QVariant(999999999999999.0), "999999999999999"},
        {QVariant(1e15), "1e+15"},
        {QVariant(12.5), "12.5"},
        {QVariant(0.1 + 0.2), "0.3"},
        {QVariant(QStringLiteral(" 400.0 ")), "400"},
        {QVariant(QStringLiteral(" CT ")), "CT"},
        {QVariant(QStringLiteral("KGM")), "KGM"},
        {QVariant(QStringLiteral("e5")), "e5"},
        {QVariant(QStringLiteral(" nan")), "nan"},
        {QVariant(QStringLiteral("Inf")), "inf"},
        {QVariant(QStringLiteral("-inf")), "-inf"},
        {QVariant(QStringLiteral(".5")), "0.5"},
        {QVariant(QStringLiteral("+7")), "7"},
        {QVariant(), ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SentDocuments::Figure(c.value), QString::fromLatin1(c.figure)) << c.value.toString().toStdString();
        if (c.value.typeId() == QMetaType::Double || c.value.typeId() == QMetaType::LongLong)
            EXPECT_EQ(SentDocuments::Figure(c.value), QString::number(c.value.toDouble(), 'g', 15));
        // A text is a number where QString reads it as one, else itself.
        if (c.value.typeId() == QMetaType::QString) {
            const QString text = c.value.toString().trimmed();
            bool number = false;
            const double read = text.toDouble(&number);
            EXPECT_EQ(SentDocuments::Figure(c.value), number ? QString::number(read, 'g', 15) : text);
        }
    }
}

}  // namespace
