// What an answer is taken for: the oldest document without one, unless the answer is recorded
// already (its message type and time stamp in a response row) or was made, beyond the tolerance of
// clocks that differ, before that document was handed over.
#include "core/ProgramState.h"
#include "decl/SentDocuments.h"
#include "support/TestDatabases.h"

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

// Answers recorded before their time stamps were kept are known by their response rows.
TEST_F(SentDocumentsTest, AnAnswerIsTakenForTheDocumentItCanAnswer)
{
    keep(1, kFirstHanded, QStringLiteral("SDCA"));
    keep(2, kSecondHanded);
    responseRow(1, QStringLiteral("SDCA"), QDate(2026, 12, 12), QStringLiteral("11:00:00"));
    const int tolerance = int(SentDocuments::kClockToleranceSeconds);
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
        {"a rejection of that moment", QStringLiteral("SDCR"), QStringLiteral("2026-12-12T11:00:00"), Kind::Earlier, 2},
        {"made an hour before the second went", QStringLiteral("SDCA"), QStringLiteral("2026-12-12T13:00:00"),
         Kind::Earlier, 2},
        {"made just outside the tolerance", QStringLiteral("SDCA"),
         kSecondHanded.addSecs(-tolerance - 1).toString(Qt::ISODate), Kind::Earlier, 2},
        {"made within the tolerance", QStringLiteral("SDCA"), kSecondHanded.addSecs(-tolerance).toString(Qt::ISODate),
         Kind::Document, 2},
        {"made after the second went", QStringLiteral("SDCR"), kSecondHanded.addSecs(60).toString(Qt::ISODate),
         Kind::Document, 2},
        {"a stamp with its offset from UTC", QStringLiteral("SDCA"),
         kSecondHanded.addSecs(-2 * tolerance).toOffsetFromUtc(3600).toString(Qt::ISODate), Kind::Earlier, 2},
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

TEST_F(SentDocumentsTest, TheOldestOpenDocumentThenTheLastAndNoneWithoutKeptFigures)
{
    const auto match = [&](const QString& stamp) {
        return SentDocuments::Match(own(), kRef, received(QStringLiteral("SDCA"), stamp));
    };
    EXPECT_EQ(match(QStringLiteral("2026-12-12T15:00:00")).kind, Kind::NoDocument);

    keep(1, kFirstHanded);
    keep(2, kSecondHanded);
    SentDocuments::Answer a = match(QStringLiteral("2026-12-12T15:00:00"));
    EXPECT_EQ(a.kind, Kind::Document);
    EXPECT_EQ(a.doc.seq, 1);
    EXPECT_TRUE(a.doc.newer);

    SentDocuments::SetAnswer(own(), kRef, 1, QStringLiteral("SDCR"), QStringLiteral("2026-12-12T11:00:00"));
    SentDocuments::SetAnswer(own(), kRef, 2, QStringLiteral("SDCR"), QStringLiteral("2026-12-12T14:30:00"));
    a = match(QStringLiteral("2026-12-12T15:00:00"));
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
        {QStringLiteral("SDCA"), QStringLiteral("2026-12-12T11:00:00.750"), Kind::Earlier},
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

}  // namespace
