// Customs' answers kept as evidence: a repeat is told by the kept stamp (or, for answers read
// before stamps were kept, by the response row), every other answer is kept and the documents'
// answers decided again from all of them; where two documents await, an answer is held until the
// next answer or the user tells its document, and customs' later answers overrule a wrong word.
#include "core/ProgramState.h"
#include "decl/SentDocuments.h"
#include "support/TestDatabases.h"

#include <QDir>
#include <QFile>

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
// the second; a schema-error rejection only with its message.
TEST_F(SentDocumentsTest, ARepeatIsToldByItsStamp)
{
    keep(1, kFirstHanded);
    keep(2, kSecondHanded);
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

// The user's word on a held answer: customs received only one of the documents; a later answer of
// customs that leaves no room for the word overrules it.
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
        // Customs answers again, later: two answers, two documents, in order.
        ASSERT_TRUE(read(QStringLiteral("SDCR"), QStringLiteral("2026-12-12T16:00:00")));
        EXPECT_EQ(answerOf(1), QStringLiteral("SDCA"));
        EXPECT_EQ(answerOf(2), QStringLiteral("SDCR"));
        EXPECT_EQ(SentDocuments::WrittenDoc(own(), kRef), 1);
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

// A file delivered again is that answer again, whatever its stamp: one that names no moment is told
// by its message type, its stamp as written and its message. Two documents await; customs'
// acceptance of the first, delivered twice, stays one answer held between them and writes nothing
// back, while another answer with the same stamp and another message is another answer.
TEST_F(SentDocumentsTest, AnAnswerDeliveredAgainIsOneWhateverItsStamp)
{
    for (const QString& stamp : {QString(), QStringLiteral("2026-12-12"), QStringLiteral("12/12/2026"),
                                 QStringLiteral("2026-12-12T15:00"), QStringLiteral("12/12/2026 15:00")}) {
        SCOPED_TRACE(stamp.toStdString());
        own().Execute(QStringLiteral("delete from SENT_DOC"));
        own().Execute(QStringLiteral("delete from SENT_ANSWER"));
        own().Execute(QStringLiteral("delete from response"));
        keep(1, kFirstHanded);
        keep(2, kSecondHanded);
        const QString accepted = QStringLiteral("accepted 1");
        ASSERT_TRUE(read(QStringLiteral("SDCA"), stamp, 1, accepted));
        responseRow(1, QStringLiteral("SDCA"), QDate(2026, 12, 12), QStringLiteral("15:00:00"), accepted);
        EXPECT_FALSE(read(QStringLiteral("SDCA"), stamp, 2, accepted)) << "the same file again";
        EXPECT_EQ(SentDocuments::HeldAnswer(own(), kRef).kind, SentDocuments::Answer::Kind::Held);
        EXPECT_EQ(SentDocuments::WrittenDoc(own(), kRef), 0) << "nothing written back while held";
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

}  // namespace
