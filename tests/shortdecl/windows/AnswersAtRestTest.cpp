// A press reads an answer stamped after every answer kept of its declaration from the rest those
// answers left (SENT_SETTLED), reading only what it may change; an answer out of customs' order,
// one that names no second, a user's word or a document taken back is weighed with all of them.
// Whichever way it was read, the declaration is left as the whole rule gives it: nothing pending
// (no answer to tell, no figures to write back), each document's standing answer as the rule has
// it, and a rest kept only where the answers are at rest, as they are.
#include "shortdecl/windows/HandOverFixture.h"

#include "decl/SentDocuments.h"
#include "paperless/StatusBrowser.h"
#include "platform/Clock.h"

#include <utility>

namespace {

using namespace handover_test;

struct Scenario {
    const char* name;
    // Steps: "s" a corrected document sent again (put back into the Outbox first), "w" the same, with
    // no VAN program to take it, then withdrawn from the out folder (the declaration back in the
    // Outbox; the VAN program set again), "a<doc>@<hh:mm:ss>" or "r<doc>@<hh:mm:ss>" customs' answer
    // put in the inbound folder (the same file again when repeated), "p" a press of Send/Receive.
    std::vector<const char*> steps;
    QString status;  // the status at the end
    int activityRows;
    bool fromRest;  // some press reads from the answers' rest
};

void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }

class AnswersAtRest : public OwnAnswersOnTheDemo, public testing::WithParamInterface<Scenario> {
protected:
    static void aFewMinutesLater() { platform::Clock::set(platform::Clock::now().addSecs(5 * 60)); }
    int restAnswers()
    {
        const platform::Recordset rs =
            own().Query(QStringLiteral("select ANSWERS from SENT_SETTLED where TRANSNO=?"), {kX});
        return rs.IsEOF() ? -1 : rs.Field(0).toInt();
    }
    int answersKept()
    {
        return own().Query(QStringLiteral("select count(*) from SENT_ANSWER where TRANSNO=?"), {kX}).Field(0).toInt();
    }
    // The declaration as the whole rule leaves it; `lastBound`: the documents that had gone when the
    // latest answer was read, as the steps played tell it.
    void expectAsTheWholeRule(const std::string& where, int lastBound)
    {
        const SentDocuments::Settlement whole = SentDocuments::Settle(own(), kX);
        EXPECT_TRUE(whole.changes.tell.isEmpty()) << where << ": answers left untold\n" << told().toStdString();
        EXPECT_EQ(whole.changes.writeBack, 0) << where << ": figures left unwritten";
        for (const SentDocuments::Document& d : whole.docs) {
            const int standing = whole.assignment.standingOn(d.seq);
            EXPECT_EQ(d.answer, standing < 0 ? QString() : whole.answers.at(standing).msgType)
                << where << ": the standing answer of document " << d.seq;
        }
        AnswerRule::Applied applied;
        for (const SentDocuments::Evidence& e : whole.answers)
            applied.told << e.told;
        applied.figuresDoc = whole.written;
        const std::optional<AnswerRule::Quiet> rest =
            AnswerRule::QuietOf(whole.ruleDocs, whole.ruleAnswers, whole.assignment, applied);
        const platform::Recordset kept =
            own().Query(QStringLiteral("select ANSWERS,OWNEDSEQ,STATUSNO,ACCEPTEDNO,FIGURESSEQ,LASTMOMENT,LASTBOUND "
                                       "from SENT_SETTLED where TRANSNO=?"),
                        {kX});
        ASSERT_EQ(!kept.IsEOF(), rest.has_value())
            << where << ": a rest kept where the answers are not at rest, or none";
        if (!rest)
            return;
        const auto no = [&](int index) { return index < 0 ? 0 : whole.answers.at(index).no; };
        EXPECT_EQ(kept.Field(0).toInt(), whole.answers.isEmpty() ? 0 : whole.answers.last().no) << where;
        EXPECT_EQ(kept.Field(1).toInt(), rest->owned) << where;
        EXPECT_EQ(kept.Field(2).toInt(), no(rest->status)) << where;
        EXPECT_EQ(kept.Field(3).toInt(), no(rest->accepted)) << where;
        EXPECT_EQ(kept.Field(4).toInt(), rest->figures) << where;
        // The latest moment, as its UTC second.
        EXPECT_EQ(kept.Field(5).toString().trimmed(),
                  rest->last.isValid() ? rest->last.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) : QString())
            << where;
        // The highest bound among the answers, as a workstation of the table's first program reads
        // it for its guard; never Null: the documents gone when the latest answer was read.
        EXPECT_FALSE(platform::IsNull(kept.Field(6))) << where;
        EXPECT_EQ(kept.Field(6).toInt(), lastBound) << where;
    }
};

TEST_P(AnswersAtRest, EachPressLeavesTheDeclarationAsTheWholeRuleGivesIt)
{
    const Scenario& scenario = GetParam();
    sendReceive();
    ASSERT_EQ(status(), QStringLiteral("W")) << told().toStdString();
    int presses = 0, fromRest = 0;
    // The documents handed over, counted from the steps: the first press hands one over, each "s"
    // and "w" one, and the press after a "w" one (the declaration is back in the Outbox). A press
    // reads the answers put in before it, before it hands its own over: those are read with the
    // documents gone before it.
    int gone = 1, lastBound = 0;
    bool answersWaiting = false, outboxAgain = false;
    const auto pressed = [&](bool handsOver) {
        if (answersWaiting)
            lastBound = gone;
        answersWaiting = false;
        gone += handsOver ? 1 : 0;
    };
    for (const char* step : scenario.steps) {
        const QString s = QString::fromLatin1(step);
        if (s == QLatin1String("s")) {
            pressed(true);
            int icon = 0;
            const QString was = status();
            ASSERT_EQ(StatusBrowser::SendToOutbox(kX, was, &icon, nullptr), QString()) << step;
            correctTheWeight();
            aFewMinutesLater();
            sendReceive();
        } else if (s == QLatin1String("w")) {
            pressed(true);
            outboxAgain = true;
            const QVariant program = own().Query(QStringLiteral("select SEND_RCV from vorna")).Field(0);
            own().Execute(QStringLiteral("update vorna set SEND_RCV=NULL"));
            int icon = 0;
            ASSERT_EQ(StatusBrowser::SendToOutbox(kX, status(), &icon, nullptr), QString()) << step;
            aFewMinutesLater();
            sendReceive();
            ASSERT_TRUE(shortdecl::HandOver::SetStatus(own(), kX, status(), shortdecl::Status::Outbox).changed())
                << told().toStdString();
            ASSERT_EQ(own()
                          .Query(QStringLiteral("select STATE from SENT_DOC where TRANSNO=? and SEQ=(select max(SEQ) "
                                                "from SENT_DOC where TRANSNO=?)"),
                                 {kX, kX})
                          .Field(0)
                          .toString(),
                      SentDocuments::WithdrawnLetter());
            own().Execute(QStringLiteral("update vorna set SEND_RCV=?"), {program});
            // A document taken back may have been read or not: no rest of the answers stands.
            expectAsTheWholeRule(std::string(scenario.name) + " after the withdrawal", lastBound);
        } else if (s == QLatin1String("p")) {
            const int restBefore = restAnswers();
            const int keptBefore = answersKept();
            pressed(std::exchange(outboxAgain, false));
            sendReceive();
            ++presses;
            fromRest += restBefore >= 0 && restBefore == keptBefore && answersKept() > keptBefore ? 1 : 0;
            expectAsTheWholeRule(std::string(scenario.name) + " after press " + std::to_string(presses), lastBound);
        } else {
            const qsizetype at = s.indexOf(QLatin1Char('@'));
            answer(s.at(0) == QLatin1Char('a'), s.mid(1, at - 1).toInt(),
                   QStringLiteral("2026-12-12T") + s.mid(at + 1));
            answersWaiting = true;
        }
    }
    EXPECT_EQ(status(), scenario.status) << told().toStdString();
    EXPECT_EQ(activity().size(), scenario.activityRows) << told().toStdString();
    EXPECT_EQ(fromRest > 0, scenario.fromRest) << "presses that read from the answers' rest: " << fromRest;
}

INSTANTIATE_TEST_SUITE_P(
    Readings, AnswersAtRest,
    testing::Values(
        Scenario{"InOrder", {"r1@11:00:00", "p", "s", "r2@12:00:00", "p", "s", "a3@13:00:00", "p"}, "A", 3, true},
        Scenario{"AcceptedThenALaterDocumentRejected",
                 {"r1@11:00:00", "p", "s", "a2@12:00:00", "p", "s", "r3@13:00:00", "p"},
                 "A",
                 2,
                 true},
        Scenario{"AcceptedThenAnotherRejected", {"s", "a1@11:00:00", "p", "r2@12:00:00", "p"}, "A", 1, false},
        Scenario{"BothAnsweredInOnePress", {"s", "r1@11:00:00", "a2@12:00:00", "p", "p"}, "A", 1, false},
        Scenario{"HeldThenSettled", {"s", "r1@11:00:00", "p", "a2@12:00:00", "p"}, "A", 1, false},
        Scenario{"OutOfCustomsOrder", {"r1@11:00:00", "p", "s", "a2@13:00:00", "p", "r2@12:00:00", "p"}, "A", 3, true},
        // Stamped minutes before the latest answer kept, read after it.
        Scenario{"OutOfCustomsOrderByMinutes",
                 {"r1@11:00:00", "p", "s", "a2@12:30:00", "p", "r2@12:20:00", "p"},
                 "A",
                 3,
                 true},
        // A document withdrawn may have reached customs: a lone acceptance read after the next one
        // went is held between the two.
        Scenario{"WithdrawnAfterAnswersAtRest", {"r1@11:00:00", "p", "w", "p", "a3@12:00:00", "p"}, "W", 1, false},
        // Customs' acceptance of the second its rejection of document 1 named, read once document 2
        // had gone: one answer of document 1, at rest with a bound above it.
        Scenario{"OneMomentAcrossAHandOver", {"r1@11:00:00", "p", "s", "a1@11:00:00", "p"}, "A", 2, true},
        Scenario{"DeliveredAgain", {"r1@11:00:00", "p", "r1@11:00:00", "p", "s", "a2@12:00:00", "p"}, "A", 2, true},
        // Stamps of minutes only, each minute its own: at rest as stamps to the second are.
        Scenario{
            "MinutesOnlyBetween", {"r1@11:00", "p", "s", "a2@12:00:00", "p", "s", "r3@13:00:00", "p"}, "A", 2, true},
        Scenario{"MinutesOnly", {"r1@11:00", "p", "s", "r2@11:01", "p", "s", "a3@11:02", "p"}, "A", 3, true},
        // A minute that holds another answer's second: it may be that answer delivered again, and
        // their order is open.
        Scenario{"AMinuteHoldingAnothersSecond",
                 {"r1@11:00:10", "p", "s", "r2@11:00", "p", "s", "a3@13:00:00", "p"},
                 "A",
                 2,
                 true}),
    [](const testing::TestParamInfo<Scenario>& info) { return std::string(info.param.name); });

}  // namespace
