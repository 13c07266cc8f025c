// The kept summary of answers at rest (SENT_SETTLED) as a workstation still on the program that made
// the table reads it (same structure): its statement and its guard, reimplemented here as that
// program's reading had them. It settles a new answer from the row only where the answer was read
// when no fewer documents had gone than LASTBOUND says (a Null read as 0); an answer read before the
// last answered document went is weighed with all the answers there, which give it the earlier
// document. The row this program writes keeps that guard.
#include "core/ProgramState.h"
#include "decl/AnswerRule.h"
#include "decl/SentDocuments.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

#include <QTimeZone>
#include <optional>
#include <vector>

namespace {

using testing_support::DbEnv;

const QString kRef = QStringLiteral("ABCD000000001");

class RestForTheEarlierProgram : public DbEnv {
protected:
    platform::Connection& own() { return *core::state().mConnOwn; }
    void keep(int seq)
    {
        own().Execute(QStringLiteral("insert into SENT_DOC (TRANSNO,SEQ,FILENAME,HANDED) values (?,?,?,?)"),
                      {kRef, seq, QStringLiteral("doc%1.xml").arg(seq), QDateTime(QDate(2026, 12, 12), QTime(9, seq))});
    }
    // An answer read as a reading reads it: kept, settled from the rest where there is one, stored.
    void read(const QString& msgType, const QString& stamp)
    {
        const QDateTime at = SentDocuments::MadeAt(stamp);
        const SentDocuments::Received r{msgType, stamp, at.date(), at.toString(QStringLiteral("HH:mm:ss")), {}};
        ASSERT_FALSE(SentDocuments::Repeat(own(), kRef, r));
        SentDocuments::AddEvidence(own(), kRef, r, 0);
        SentDocuments::Store(own(), kRef, SentDocuments::SettleRead(own(), kRef));
    }

    // The earlier program's reading of a new answer `x` from the row: the document it gives it, or
    // nullopt where its guard weighs it with all the answers (the whole rule).
    std::optional<int> earlierProgramReads(const AnswerRule::Answer& x)
    {
        // Its statement, and the columns as it takes them.
        const platform::Recordset mark =
            own().Query(QStringLiteral("select ANSWERS,LASTMOMENT,LASTBOUND,OWNEDSEQ,STATUSNO,ACCEPTEDNO,FIGURESSEQ "
                                       "from SENT_SETTLED where TRANSNO=?"),
                        {kRef});
        if (mark.IsEOF())
            return std::nullopt;
        const int answers = mark.Field(0).toInt();
        const QDateTime parsed =
            QDateTime::fromString(mark.Field(1).toString().trimmed(), QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
        const QDateTime last = parsed.isValid() ? QDateTime(parsed.date(), parsed.time(), QTimeZone::utc()) : parsed;
        const int bound = mark.Field(2).toInt();  // a Null reads as 0
        const int owned = mark.Field(3).toInt();
        if (answers > 0 && !last.isValid())
            return std::nullopt;
        // Its guard (the head of its Extend).
        if (!x.made.isValid() || x.word != 0 || x.bound < bound
            || (answers > 0 && x.made.toSecsSinceEpoch() <= last.toSecsSinceEpoch()))
            return std::nullopt;
        // The documents after the last answered one that had gone when it was read: one is its own;
        // none: a further answer of the last answered one.
        QVector<int> docs;
        for (platform::Recordset rs = own().Query(
                 QStringLiteral("select SEQ from SENT_DOC where TRANSNO=? and SEQ>? order by SEQ"), {kRef, owned});
             !rs.IsEOF(); rs.MoveNext())
            if (rs.Field(0).toInt() <= x.bound)
                docs << rs.Field(0).toInt();
        if (docs.isEmpty())
            return owned;
        return docs.size() == 1 ? docs.first() : 0;
    }
};

// A new answer with its stamp (read when the documents up to `bound` had gone): the document the
// whole rule gives it, and whether the earlier program settles it from the row (there, as the whole
// rule does).
struct Case {
    const char* what;
    const char* msgType;
    const char* stamp;
    int bound;        // the last document handed over when it was read
    int wholeRule;    // the document the whole rule gives it
    bool fromTheRow;  // the earlier program settles it from the row
};

class RestForTheEarlierProgramCases : public RestForTheEarlierProgram {
protected:
    void expectEach(const std::vector<Case>& cases)
    {
        const int kept =
            own().Query(QStringLiteral("select count(*) from SENT_ANSWER where TRANSNO=?"), {kRef}).Field(0).toInt();
        ASSERT_EQ(
            own().Query(QStringLiteral("select ANSWERS from SENT_SETTLED where TRANSNO=?"), {kRef}).Field(0).toInt(),
            kept)
            << "the answers are at rest and their row kept";
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            const QString stamp = QString::fromLatin1(c.stamp);
            own().Execute(
                QStringLiteral("insert into SENT_ANSWER (TRANSNO,ANSWERNO,MSGTYPE,STAMP,ITEM,BOUND,USERWORD,TOLD) "
                               "values (?,?,?,?,0,?,0,0)"),
                {kRef, kept + 1, QString::fromLatin1(c.msgType), stamp, c.bound});
            const SentDocuments::Settlement whole = SentDocuments::Settle(own(), kRef);
            ASSERT_EQ(whole.answers.size(), kept + 1);
            int wholeDoc = -1;
            for (const AnswerRule::Group& g : whole.assignment.groups)
                if (g.answers.contains(kept))
                    wholeDoc = g.doc();
            EXPECT_EQ(wholeDoc, c.wholeRule);

            const std::optional<int> fromRow =
                earlierProgramReads({QString::fromLatin1(c.msgType), SentDocuments::MadeAt(stamp), c.bound});
            EXPECT_EQ(fromRow.has_value(), c.fromTheRow)
                << "settled from the row as of document " << fromRow.value_or(-1) << "; LASTBOUND "
                << own()
                       .Query(QStringLiteral("select LASTBOUND from SENT_SETTLED where TRANSNO=?"), {kRef})
                       .Field(0)
                       .toString()
                       .toStdString();
            if (fromRow) {
                EXPECT_EQ(*fromRow, wholeDoc);
            }
            own().Execute(QStringLiteral("delete from SENT_ANSWER where TRANSNO=? and ANSWERNO=?"), {kRef, kept + 1});
        }
    }
};

// Two documents, each answered at rest; then a rejection stamped later, read when only the first had
// gone or when both had. Wherever the earlier program settles it from the row this program wrote,
// it gives it the document the whole rule gives it.
TEST_F(RestForTheEarlierProgramCases, ItsGuardHoldsOnTheRowThisProgramWrites)
{
    keep(1);
    read(QStringLiteral("SDCR"), QStringLiteral("2026-12-12T10:00:00"));
    keep(2);
    read(QStringLiteral("SDCA"), QStringLiteral("2026-12-12T11:00:00"));
    expectEach({
        {"read when only the first had gone", "SDCR", "2026-12-12T12:00:00", 1, 1, false},
        {"read when both had gone", "SDCR", "2026-12-12T12:00:00", 2, 2, true},
    });
}

// Answers stamped to their minute alone, at rest: the row keeps the last second of the latest
// minute, so the earlier program (which settles only answers naming a later second) weighs with all
// an answer whose second may come before the acceptance, and settles one after it as the whole rule.
TEST_F(RestForTheEarlierProgramCases, ItsGuardHoldsOnARowOfMinutes)
{
    keep(1);
    read(QStringLiteral("SDCR"), QStringLiteral("2026-12-12T10:00"));
    keep(2);
    read(QStringLiteral("SDCA"), QStringLiteral("2026-12-12T11:00"));
    expectEach({
        {"a rejection within the acceptance's minute", "SDCR", "2026-12-12T11:00:30", 2, 2, false},
        {"a rejection at the minute's last second", "SDCR", "2026-12-12T11:00:59", 2, 2, false},
        {"a rejection in the next minute", "SDCR", "2026-12-12T11:01:00", 2, 2, true},
    });
}

}  // namespace
