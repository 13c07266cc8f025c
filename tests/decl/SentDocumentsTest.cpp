// What an answer is taken for: the oldest document without one, unless the answer is recorded
// already (its kept time stamp, or its message type and time in a response row). A document that
// has its answer owns no later one, but an answer of the same second of the other type; no time
// stamp is set against a hand-over: where two documents await, the answer is held until the next
// answer or the user tells its document.
#include "core/ProgramState.h"
#include "decl/SentDocuments.h"
#include "support/TestDatabases.h"

#include <QDir>
#include <QFile>

namespace {

using testing_support::DbEnv;
using Kind = SentDocuments::Answer::Kind;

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
};

// Answers recorded before their time stamps were kept are known by their response rows; any other
// answer is the one awaiting document's, whatever its stamp says of the hand-over.
TEST_F(SentDocumentsTest, AnAnswerIsTakenForTheDocumentItCanAnswer)
{
    keep(1, kFirstHanded, QStringLiteral("SDCA"));
    keep(2, kSecondHanded);
    responseRow(1, QStringLiteral("SDCA"), QDate(2026, 12, 12), QStringLiteral("11:00:00"));
    const struct {
        const char* what;
        QString msgType;
        QString stamp;
        Kind kind;
        int seq;
    } cases[] = {
        {"the first acceptance again", QStringLiteral("SDCA"), QStringLiteral("2026-12-12T11:00:00"), Kind::Repeat, 0},
        {"the same moment with a blank", QStringLiteral("SDCA"), QStringLiteral("2026-12-12 11:00:00.25"), Kind::Repeat,
         0},
        {"a rejection of that moment", QStringLiteral("SDCR"), QStringLiteral("2026-12-12T11:00:00"), Kind::Document,
         2},
        {"made an hour before the second went", QStringLiteral("SDCA"), QStringLiteral("2026-12-12T13:00:00"),
         Kind::Document, 2},
        {"made a minute before the second went", QStringLiteral("SDCA"),
         kSecondHanded.addSecs(-60).toString(Qt::ISODate), Kind::Document, 2},
        {"made after the second went", QStringLiteral("SDCR"), kSecondHanded.addSecs(60).toString(Qt::ISODate),
         Kind::Document, 2},
        {"a stamp with its offset from UTC", QStringLiteral("SDCA"),
         kSecondHanded.addSecs(-1200).toOffsetFromUtc(3600).toString(Qt::ISODate), Kind::Document, 2},
        {"a stamp that names no time", QStringLiteral("SDCA"), QStringLiteral("later"), Kind::Document, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const SentDocuments::Answer a = SentDocuments::Match(own(), kRef, received(c.msgType, c.stamp));
        EXPECT_EQ(a.kind, c.kind);
        if (c.seq) {
            EXPECT_EQ(a.doc.seq, c.seq);
        }
        EXPECT_FALSE(a.doc.newer);
    }
}

// Two documents awaiting (the declaration sent again while it waited): the first answer may be
// either's and is held on the first; the next settles both in order; once every document has its
// answer, customs answers the last one again.
TEST_F(SentDocumentsTest, TwoAwaitingHoldTheFirstAnswerUntilTheNextThenTheLast)
{
    const auto match = [&](const QString& stamp) {
        return SentDocuments::Match(own(), kRef, received(QStringLiteral("SDCA"), stamp));
    };
    EXPECT_EQ(match(QStringLiteral("2026-12-12T15:00:00")).kind, Kind::NoDocument);

    keep(1, kFirstHanded);
    keep(2, kSecondHanded);
    SentDocuments::Answer a = match(QStringLiteral("2026-12-12T15:00:00"));
    EXPECT_EQ(a.kind, Kind::Held);
    EXPECT_EQ(a.doc.seq, 1);
    ASSERT_EQ(a.awaiting.size(), 2);
    EXPECT_EQ(a.awaiting.at(1).seq, 2);
    EXPECT_FALSE(a.moves);
    SentDocuments::Take(own(), kRef, a, QStringLiteral("SDCA"), QStringLiteral("2026-12-12T15:00:00"));
    EXPECT_EQ(SentDocuments::HeldAnswer(own(), kRef).doc.seq, 1);

    a = SentDocuments::Match(own(), kRef, received(QStringLiteral("SDCR"), QStringLiteral("2026-12-12T15:10:00")));
    EXPECT_EQ(a.kind, Kind::Document) << "the next answer is the second document's";
    EXPECT_EQ(a.doc.seq, 2);
    ASSERT_EQ(a.settled.size(), 1);
    EXPECT_EQ(a.settled.first().seq, 1);
    EXPECT_TRUE(a.moves);
    SentDocuments::Take(own(), kRef, a, QStringLiteral("SDCR"), QStringLiteral("2026-12-12T15:10:00"));
    EXPECT_EQ(SentDocuments::HeldAnswer(own(), kRef).kind, Kind::NoDocument) << "nothing is held any more";
    EXPECT_EQ(own().Query(QStringLiteral("select count(*) from SENT_DOC where STATE is not null")).Field(0).toInt(), 0);

    a = match(QStringLiteral("2026-12-12T16:00:00"));
    EXPECT_EQ(a.kind, Kind::Document) << "customs answers the last document again";
    EXPECT_EQ(a.doc.seq, 2);
    EXPECT_FALSE(a.doc.newer);
}

// Once answers keep their time stamps, only the same stamp makes a repeat, to its last digit.
TEST_F(SentDocumentsTest, AKeptTimeStampTellsARepeat)
{
    keep(1, kFirstHanded, QStringLiteral("SDCA"), QStringLiteral("2026-12-12T11:00:00.250"));
    keep(2, kSecondHanded);
    responseRow(1, QStringLiteral("SDCA"), QDate(2026, 12, 12), QStringLiteral("11:00:00"));
    const struct {
        QString msgType;
        QString stamp;
        Kind kind;
    } cases[] = {
        {QStringLiteral("SDCA"), QStringLiteral("2026-12-12T11:00:00.250"), Kind::Repeat},
        {QStringLiteral("SDCA"), QStringLiteral("2026-12-12T11:00:00.750"), Kind::Document},
        // Of the same second as the first document's acceptance: that document's, the acceptance stands.
        {QStringLiteral("SDCR"), QStringLiteral("2026-12-12T11:00:00.250"), Kind::Earlier},
        {QStringLiteral("SDCA"), QStringLiteral("2026-12-12T14:00:00.250"), Kind::Document},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stamp.toStdString() + " " + c.msgType.toStdString());
        EXPECT_EQ(SentDocuments::Match(own(), kRef, received(c.msgType, c.stamp)).kind, c.kind);
    }
    // A schema-error rejection is kept as an SDCR with the moment of its error.
    SentDocuments::SetAnswer(own(), kRef, 2, QStringLiteral("SDCR"), QStringLiteral("2026-12-12 14:05:00"));
    const SentDocuments::Received schemaError{QString(), QStringLiteral("2026-12-12 14:05:00"), QDate(2026, 12, 12),
                                              QStringLiteral("14:05:00"), QStringLiteral("cvc 1")};
    EXPECT_EQ(SentDocuments::Match(own(), kRef, schemaError).kind, Kind::Repeat);
}

TEST_F(SentDocumentsTest, ASchemaErrorIsARepeatOnlyWithItsMessage)
{
    keep(1, kFirstHanded);
    responseRow(1, QVariant(), QDate(2026, 12, 12), QStringLiteral("11:00:00"), QStringLiteral("cvc 1"));
    SentDocuments::Received r{QString(), QStringLiteral("2026-12-12 11:00:00"), QDate(2026, 12, 12),
                              QStringLiteral("11:00:00"), QStringLiteral("cvc 1")};
    EXPECT_EQ(SentDocuments::Match(own(), kRef, r).kind, Kind::Repeat);
    r.message = QStringLiteral("cvc 2");
    EXPECT_EQ(SentDocuments::Match(own(), kRef, r).kind, Kind::Document);
    // An SDCR of that moment is no repeat of the schema error.
    EXPECT_EQ(
        SentDocuments::Match(own(), kRef, received(QStringLiteral("SDCR"), QStringLiteral("2026-12-12T11:00:00"))).kind,
        Kind::Document);
}

// An answer whose stamp lies far before the hand-over (a workstation clock ahead, a stamp in
// another zone) is the answer of the only document awaiting one; with a document that went unkept
// (its answer not known) before the first kept one, no clock tells between the two. When every
// document has its answer, customs' own stamps tell one made before the answer held.
TEST_F(SentDocumentsTest, NoClockTellsTheDocumentOfAnAnswer)
{
    enum class Kept { One, OneAfterAnUnkept, AnsweredThenOpen, BothAnswered };
    const QString early = QStringLiteral("2026-12-12T09:00:00");  // an hour before the first went
    const struct {
        const char* what;
        Kept kept;
        QString stamp;
        Kind kind;
        int seq;
    } cases[] = {
        {"the only document, stamped an hour before it went", Kept::One, early, Kind::Document, 1},
        {"the same with its offset", Kept::One, QStringLiteral("2026-12-12T09:00:00+07:00"), Kind::Document, 1},
        {"the same in UTC", Kept::One, QStringLiteral("2026-12-12T02:00:00Z"), Kind::Document, 1},
        {"stamped the day before", Kept::One, QStringLiteral("2026-12-11T10:00:00"), Kind::Document, 1},
        {"the first kept after one that went unkept", Kept::OneAfterAnUnkept, early, Kind::Held, 1},
        {"the same made after the kept one went", Kept::OneAfterAnUnkept, QStringLiteral("2026-12-12T11:00:00"),
         Kind::Held, 1},
        {"after an answered one", Kept::AnsweredThenOpen, QStringLiteral("2026-12-12T13:00:00"), Kind::Document, 2},
        {"after an answered one, made an hour before the first went", Kept::AnsweredThenOpen, early, Kind::Document, 2},
        {"after an answered one, made after the second went", Kept::AnsweredThenOpen,
         QStringLiteral("2026-12-12T14:01:00"), Kind::Document, 2},
        {"both answered, made before the last answer", Kept::BothAnswered, QStringLiteral("2026-12-12T13:00:00"),
         Kind::Earlier, 2},
        {"both answered, made after the last answer", Kept::BothAnswered, QStringLiteral("2026-12-12T14:31:00"),
         Kind::Document, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        own().Execute(QStringLiteral("delete from SENT_DOC"));
        switch (c.kept) {
        case Kept::One: keep(1, kFirstHanded); break;
        case Kept::OneAfterAnUnkept: keep(2, kFirstHanded); break;
        case Kept::AnsweredThenOpen:
            keep(1, kFirstHanded, QStringLiteral("SDCA"), QStringLiteral("2026-12-12T10:30:00"));
            keep(2, kSecondHanded);
            break;
        case Kept::BothAnswered:
            keep(1, kFirstHanded, QStringLiteral("SDCA"), QStringLiteral("2026-12-12T10:30:00"));
            keep(2, kSecondHanded, QStringLiteral("SDCR"), QStringLiteral("2026-12-12T14:30:00"));
            break;
        }
        const SentDocuments::Answer a = SentDocuments::Match(own(), kRef, received(QStringLiteral("SDCA"), c.stamp));
        EXPECT_EQ(a.kind, c.kind);
        EXPECT_EQ(a.doc.seq, c.seq);
    }
}

// Each document's answer is told by its own record: its kept stamp with every digit it has, else
// (an answer recorded before stamps were kept) its response row, to the second. Answers are
// recorded here as the reader records them: the document taken keeps the answer, and every answer
// leaves its response row.
TEST_F(SentDocumentsTest, ARepeatIsToldByTheRecordOfItsOwnDocument)
{
    const auto record = [&](const QString& msgType, const QString& stamp) {
        const SentDocuments::Received r = received(msgType, stamp);
        const SentDocuments::Answer a = SentDocuments::Match(own(), kRef, r);
        SentDocuments::Take(own(), kRef, a, msgType, stamp);
        const int item = own().Query(QStringLiteral("select count(*) from response")).Field(0).toInt() + 1;
        responseRow(item, msgType, r.date, r.time);
        return a.kind;
    };
    const auto fresh = [&] {
        own().Execute(QStringLiteral("delete from SENT_DOC"));
        own().Execute(QStringLiteral("delete from response"));
    };
    const QString sdcr = QStringLiteral("SDCR");
    {
        SCOPED_TRACE("two rejections within one second, the only document handed over by a clock ahead");
        fresh();
        keep(1, QDateTime(QDate(2026, 12, 12), QTime(10, 45, 15)));
        EXPECT_EQ(record(sdcr, QStringLiteral("2026-12-12T10:32:00.250")), Kind::Document);
        EXPECT_EQ(record(sdcr, QStringLiteral("2026-12-12T10:32:00.750")), Kind::Document);
        EXPECT_EQ(record(sdcr, QStringLiteral("2026-12-12T10:32:00.750")), Kind::Repeat);
    }
    {
        SCOPED_TRACE("two rejections within one second after an answer recorded before stamps were kept");
        fresh();
        keep(1, kFirstHanded, QStringLiteral("SDCA"));
        responseRow(1, QStringLiteral("SDCA"), QDate(2026, 12, 12), QStringLiteral("09:00:00"));
        keep(2, kSecondHanded);
        EXPECT_EQ(record(sdcr, QStringLiteral("2026-12-12T13:00:00.250")), Kind::Document);
        EXPECT_EQ(record(sdcr, QStringLiteral("2026-12-12T13:00:00.750")), Kind::Document);
        EXPECT_EQ(record(sdcr, QStringLiteral("2026-12-12T13:00:00.750")), Kind::Repeat);
    }
    {
        SCOPED_TRACE("an answer recorded before stamps were kept, delivered after a later one kept its stamp");
        fresh();
        keep(1, kFirstHanded, sdcr);
        responseRow(1, sdcr, QDate(2026, 12, 12), QStringLiteral("11:00:00"));
        keep(2, QDateTime(QDate(2026, 12, 12), QTime(11, 5)));
        EXPECT_EQ(record(QStringLiteral("SDCA"), QStringLiteral("2026-12-12T11:20:00.500")), Kind::Document);
        EXPECT_EQ(record(sdcr, QStringLiteral("2026-12-12T11:00:00")), Kind::Repeat);
        EXPECT_EQ(own()
                      .Query(QStringLiteral("select ANSWER from SENT_DOC where TRANSNO=? and SEQ=2"), {kRef})
                      .Field(0)
                      .toString(),
                  QStringLiteral("SDCA"));
    }
}

// Customs' own stamps order two answers of the only document, whatever order they are read in: the
// later one stands, and of one moment (to the second) the acceptance.
TEST_F(SentDocumentsTest, TwoAnswersOfOneDocumentEndAlikeInEitherOrder)
{
    const QString sdca = QStringLiteral("SDCA");
    const QString sdcr = QStringLiteral("SDCR");
    const struct {
        const char* what;
        QString rejected;  // the rejection's stamp
        QString accepted;  // the acceptance's stamp
        QString stands;
    } cases[] = {
        {"one stamp", QStringLiteral("2026-12-12T10:32:00"), QStringLiteral("2026-12-12T10:32:00"), sdca},
        {"one second, the rejection's digits later", QStringLiteral("2026-12-12T10:32:00.750"),
         QStringLiteral("2026-12-12T10:32:00.250"), sdca},
        {"one second, the acceptance's digits later", QStringLiteral("2026-12-12T10:32:00.250"),
         QStringLiteral("2026-12-12T10:32:00.750"), sdca},
        {"the rejection a minute later", QStringLiteral("2026-12-12T10:33:00"), QStringLiteral("2026-12-12T10:32:00"),
         sdcr},
        {"the acceptance a minute later", QStringLiteral("2026-12-12T10:32:00"), QStringLiteral("2026-12-12T10:33:00"),
         sdca},
    };
    for (const auto& c : cases) {
        for (const bool rejectionFirst : {true, false}) {
            SCOPED_TRACE(std::string(c.what)
                         + (rejectionFirst ? ", the rejection read first" : ", the acceptance read first"));
            own().Execute(QStringLiteral("delete from SENT_DOC"));
            keep(1, kFirstHanded);
            const QString firstType = rejectionFirst ? sdcr : sdca;
            const QString firstStamp = rejectionFirst ? c.rejected : c.accepted;
            const SentDocuments::Answer first = SentDocuments::Match(own(), kRef, received(firstType, firstStamp));
            ASSERT_EQ(first.kind, Kind::Document);
            SentDocuments::Take(own(), kRef, first, firstType, firstStamp);
            const QString secondType = rejectionFirst ? sdca : sdcr;
            const QString secondStamp = rejectionFirst ? c.accepted : c.rejected;
            const SentDocuments::Answer second = SentDocuments::Match(own(), kRef, received(secondType, secondStamp));
            EXPECT_EQ(second.kind, secondType == c.stands ? Kind::Document : Kind::Earlier);
            SentDocuments::Take(own(), kRef, second, secondType, secondStamp);
            EXPECT_EQ(
                own().Query(QStringLiteral("select ANSWER from SENT_DOC where TRANSNO=?"), {kRef}).Field(0).toString(),
                c.stands);
        }
    }
}

// An answer that may be the one of a document that went unkept before the first kept one is held
// on the unkept one (a row without figures): the kept one keeps awaiting, and the next answer is
// its own whatever the clocks say.
TEST_F(SentDocumentsTest, AnAnswerHeldOnTheUnkeptDocumentAndTheNextTheKeptOnes)
{
    keep(2, kSecondHanded);
    const QString early = QStringLiteral("2026-12-12T13:00:00");
    const SentDocuments::Answer held = SentDocuments::Match(own(), kRef, received(QStringLiteral("SDCA"), early));
    ASSERT_EQ(held.kind, Kind::Held);
    EXPECT_EQ(held.doc.seq, 1);
    EXPECT_TRUE(held.doc.unkept);
    SentDocuments::Take(own(), kRef, held, QStringLiteral("SDCA"), early);
    platform::Recordset rs = own().Query(
        QStringLiteral("select SEQ,ANSWER,ANSWERSTAMP,STATE from SENT_DOC where TRANSNO=? order by SEQ"), {kRef});
    ASSERT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(rs.Field(0).toInt(), 1);
    EXPECT_EQ(rs.Field(1).toString(), QStringLiteral("SDCA"));
    EXPECT_EQ(rs.Field(2).toString(), early);
    EXPECT_EQ(rs.Field(3).toString(), SentDocuments::HeldLetter());
    rs.MoveNext();
    EXPECT_TRUE(platform::IsNull(rs.Field(1))) << "the kept document still awaits its answer";

    EXPECT_EQ(SentDocuments::Match(own(), kRef, received(QStringLiteral("SDCA"), early)).kind, Kind::Repeat);
    const SentDocuments::Answer next =
        SentDocuments::Match(own(), kRef, received(QStringLiteral("SDCR"), QStringLiteral("2026-12-12T13:01:00")));
    EXPECT_EQ(next.kind, Kind::Document) << "made before it went by the clocks, it is still the kept one's";
    EXPECT_EQ(next.doc.seq, 2);
    ASSERT_EQ(next.settled.size(), 1);
    EXPECT_TRUE(SentDocuments::Lines(own(), kRef, 1).IsEOF()) << "no figures are made up for the unkept document";
}

// Two answers of one moment of customs' clock about one document end as in one reading, whatever
// was sent between them: the one of the same second as the answer a document holds, of the other
// type, is that document's, and its acceptance stands.
TEST_F(SentDocumentsTest, AnAnswerOfTheMomentOfAHeldOneIsThatDocuments)
{
    const QString sdca = QStringLiteral("SDCA");
    const QString sdcr = QStringLiteral("SDCR");
    const QString moment = QStringLiteral("2026-12-12T10:05:00");
    const struct {
        const char* what;
        QString held;      // the first document's answer, stamped at the moment
        QString received;  // the answer read after the second document went, stamped at the moment
        Kind kind;
        bool moves;
    } cases[] = {
        {"the rejection read, then the acceptance", sdcr, sdca, Kind::Document, true},
        {"the acceptance read, then the rejection", sdca, sdcr, Kind::Earlier, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        own().Execute(QStringLiteral("delete from SENT_DOC"));
        keep(1, kFirstHanded, c.held, moment);
        keep(2, kSecondHanded);
        const SentDocuments::Answer a = SentDocuments::Match(own(), kRef, received(c.received, moment));
        EXPECT_EQ(a.kind, c.kind);
        EXPECT_EQ(a.doc.seq, 1) << "not the second document's";
        EXPECT_EQ(a.moves, c.moves);
        SentDocuments::Take(own(), kRef, a, c.received, moment);
        EXPECT_EQ(own()
                      .Query(QStringLiteral("select ANSWER from SENT_DOC where TRANSNO=? and SEQ=1"), {kRef})
                      .Field(0)
                      .toString(),
                  sdca);
        EXPECT_TRUE(platform::IsNull(
            own().Query(QStringLiteral("select ANSWER from SENT_DOC where TRANSNO=? and SEQ=2"), {kRef}).Field(0)));
    }
}

// A released document awaits its answer as any other; its answer settles a declaration left in the
// Outbox by the release when nothing went after it. A document still lying in the out folder,
// never taken, owns no answer.
TEST_F(SentDocumentsTest, AReleasedDocumentIsAnsweredAndOneInTheOutFolderIsNot)
{
    const QString out = path(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(out));
    own().Execute(QStringLiteral("update vorna set OUT_PATH=?"), {out});
    own().Execute(QStringLiteral("update short_hdr set STATUS='O'"));
    keep(1, kFirstHanded);
    own().Execute(QStringLiteral("update SENT_DOC set STATE=? where SEQ=1"), {SentDocuments::ReleasedLetter()});
    const auto match = [&] {
        return SentDocuments::Match(own(), kRef,
                                    received(QStringLiteral("SDCA"), QStringLiteral("2026-12-12T15:00:00")));
    };
    SentDocuments::Answer a = match();
    EXPECT_EQ(a.kind, Kind::Document);
    EXPECT_EQ(a.doc.seq, 1);
    EXPECT_TRUE(a.moves);
    EXPECT_TRUE(a.fromOutbox) << "released, nothing handed over since";

    // Sent again at once: the new document still lies in the out folder.
    keep(2, kSecondHanded);
    own().Execute(QStringLiteral("insert into SEND_PENDING (TRANSNO,FILENAME,SENDDATE,SENDTIME,LOGDAY,STATE,OUTPATH) "
                                 "values (?,?,?,?,?,?,?)"),
                  {kRef, QStringLiteral("doc2.xml"), kSecondHanded, QStringLiteral("14:00:00"),
                   QStringLiteral("20261212"), QStringLiteral("W"), QStringLiteral("doc2.xml")});
    QFile lying(out + QStringLiteral("/doc2.xml"));
    ASSERT_TRUE(lying.open(QIODevice::WriteOnly));
    lying.write("<x/>");
    lying.close();
    a = match();
    EXPECT_EQ(a.kind, Kind::Document) << "the released document's, not the one that never left";
    EXPECT_EQ(a.doc.seq, 1);
    EXPECT_TRUE(a.doc.newer);
    EXPECT_FALSE(a.moves);

    // Once taken, both await: which one customs answered cannot be told.
    ASSERT_TRUE(QFile::remove(out + QStringLiteral("/doc2.xml")));
    a = match();
    EXPECT_EQ(a.kind, Kind::Held);
    EXPECT_EQ(a.awaiting.size(), 2);
}

// The user's word on a held answer: customs received only one of the documents awaiting; the
// others never reached it and own no answer.
TEST_F(SentDocumentsTest, TheUserPlacesAHeldAnswer)
{
    const QString stamp = QStringLiteral("2026-12-12T15:00:00");
    for (const int to : {1, 2}) {
        SCOPED_TRACE(to);
        own().Execute(QStringLiteral("delete from SENT_DOC"));
        keep(1, kFirstHanded);
        keep(2, kSecondHanded);
        const SentDocuments::Answer held = SentDocuments::Match(own(), kRef, received(QStringLiteral("SDCA"), stamp));
        ASSERT_EQ(held.kind, Kind::Held);
        SentDocuments::Take(own(), kRef, held, QStringLiteral("SDCA"), stamp);
        EXPECT_FALSE(SentDocuments::Place(own(), kRef, 1, QStringLiteral("SDCR"), stamp, to)) << "not the answer shown";
        EXPECT_FALSE(SentDocuments::Place(own(), kRef, 1, QStringLiteral("SDCA"), stamp, 3)) << "no such document";
        EXPECT_TRUE(SentDocuments::Place(own(), kRef, 1, QStringLiteral("SDCA"), stamp, to));
        EXPECT_FALSE(SentDocuments::Place(own(), kRef, 1, QStringLiteral("SDCA"), stamp, to)) << "placed already";
        platform::Recordset rs =
            own().Query(QStringLiteral("select SEQ,ANSWER,STATE from SENT_DOC where TRANSNO=? order by SEQ"), {kRef});
        for (; !rs.IsEOF(); rs.MoveNext()) {
            const bool answered = rs.Field(0).toInt() == to;
            EXPECT_EQ(rs.Field(1).toString(), answered ? QStringLiteral("SDCA") : QString());
            EXPECT_EQ(rs.Field(2).toString(), answered ? QString() : SentDocuments::NeverReachedLetter());
        }
        const SentDocuments::Answer next =
            SentDocuments::Match(own(), kRef, received(QStringLiteral("SDCA"), QStringLiteral("2026-12-12T16:00:00")));
        EXPECT_EQ(next.kind, Kind::Document);
        EXPECT_EQ(next.doc.seq, to) << "the document that never reached customs owns no answer";
    }
}

}  // namespace
