// Customs' answers read in any order and split into any presses of Send/Receive end the same. On
// the demo (DEMO000000001, line 2 at the stored weight; each further document corrected, to 6,111
// and then 6,112, and sent again while the first waited), the answer files are put into the VAN's
// inbound folder one press at a time, all in one press, the first alone and then the rest, or the
// first two and then the third, in every order (a file's name decides its place in a press's
// reading): the status, the figures in the export declaration, the response rows and the activity
// rows are those of reading them all at once in customs' order, whatever form customs' stamp takes.
#include "shortdecl/windows/HandOverFixture.h"

#include "decl/HandOver.h"
#include "support/ResponseDocuments.h"

#include <algorithm>
#include <numeric>

namespace {

using namespace handover_test;

struct Delivered {
    bool accepted;
    const char* stamp;
    const char* row = nullptr;  // its response row's date and time, when the stamp is not written so
};

enum class Split { EachItsOwnPress, AllInOnePress, FirstAloneThenTheRest, FirstTwoThenTheRest };

struct Case {
    const char* name;
    int documents;
    QVector<Delivered> answers;  // in customs' order; a repeat is the same answer again
    const char* status;
    int figures;           // 0: the export declaration untouched, else the document whose figures it holds
    QStringList activity;  // sorted
};

const Case kCases[] = {
    {"RejectedThenAccepted", 2, {{false, "2026-12-12T10:00:00"}, {true, "2026-12-12T11:00:00"}}, "A", 2, {"9809"}},
    // Customs' acceptance is final: a later rejection of another document changes nothing.
    {"AcceptedThenRejected", 2, {{true, "2026-12-12T10:00:00"}, {false, "2026-12-12T11:00:00"}}, "A", 1, {"9809"}},
    {"OneMoment", 1, {{false, "2026-12-12T10:05:00"}, {true, "2026-12-12T10:05:00"}}, "A", 1, {"9801", "9809"}},
    {"OneMomentThenTheSecond",
     2,
     {{false, "2026-12-12T10:00:00"}, {true, "2026-12-12T10:00:00"}, {true, "2026-12-12T11:00:00"}},
     "A",
     2,
     {"9809"}},
    {"OneAnswerTwiceOfTwoDocuments", 2, {{true, "2026-12-12T11:00:00"}, {true, "2026-12-12T11:00:00"}}, "W", 0, {}},
    // A stamp written without seconds names its minute: the rejection of the first document.
    {"RejectionStampedWithoutSecondsThenAccepted",
     2,
     {{false, "2026-12-12T10:00", "2026-12-12 10:00:00"}, {true, "2026-12-12T11:00:00"}},
     "A",
     2,
     {"9809"}},
    {"ThreeDocumentsRejectedTwiceThenAccepted",
     3,
     {{false, "2026-12-12T10:00:00"}, {false, "2026-12-12T11:00:00"}, {true, "2026-12-12T12:00:00"}},
     "A",
     3,
     {"9809"}},
    {"ThreeDocumentsAcceptedThenRejectedTwice",
     3,
     {{true, "2026-12-12T10:00:00"}, {false, "2026-12-12T11:00:00"}, {false, "2026-12-12T12:00:00"}},
     "A",
     1,
     {"9809"}},
    {"ThreeDocumentsStampsInOtherForms",
     3,
     {{false, "12/12/2026 10:00:00", "2026-12-12 10:00:00"},
      {true, "2026-12-12 11:00", "2026-12-12 11:00:00"},
      {false, "20261212120000", "2026-12-12 12:00:00"}},
     "A",
     2,
     {"9809"}},
};

struct Param {
    int c = 0;
    QVector<int> order;  // the answers' places in the order of arrival
    Split split = Split::EachItsOwnPress;
};

std::vector<Param> params()
{
    std::vector<Param> all;
    for (int c = 0; c < int(std::size(kCases)); ++c) {
        QVector<int> order(kCases[c].answers.size());
        std::iota(order.begin(), order.end(), 0);
        do {
            for (const Split split : {Split::EachItsOwnPress, Split::AllInOnePress, Split::FirstAloneThenTheRest,
                                      Split::FirstTwoThenTheRest})
                if ((split != Split::FirstAloneThenTheRest && split != Split::FirstTwoThenTheRest) || order.size() > 2)
                    all.push_back({c, order, split});
        } while (std::next_permutation(order.begin(), order.end()));
    }
    return all;
}

class AnswersInAnyOrder : public OwnAnswersOnTheDemo, public testing::WithParamInterface<Param> {
protected:
    // The first document sent; each further one corrected and sent again while the first waited.
    void documents(int n)
    {
        sendReceive();
        ASSERT_EQ(status(), QStringLiteral("W")) << told().toStdString();
        for (int k = 2; k <= n; ++k) {
            own().Execute(QStringLiteral("update short_det set WEIGHT=? where TRANSNO=? and DECLINE=?"),
                          {weightOf(k), kX, kEditedLine});
            ASSERT_TRUE(
                shortdecl::HandOver::SetStatus(own(), kX, QStringLiteral("W"), shortdecl::Status::Outbox).changed());
            sendReceive();
            ASSERT_EQ(status(), QStringLiteral("W")) << told().toStdString();
        }
        ASSERT_EQ(sentDocuments().size(), n);
    }
    // Line 2's weight in the document k (the first: as stored).
    double weightOf(int k) const { return k == 1 ? sentWeight : kEditedWeight + (k - 2); }
    // An answer delivered at place `place` of its press's reading.
    void deliver(int place, const Delivered& a)
    {
        const QString stamp = QString::fromLatin1(a.stamp);
        arrives(QStringLiteral("ebxml_SHORTDCLRES_%1_%2_%3.xml")
                    .arg(place)
                    .arg(kX, a.accepted ? QStringLiteral("SDCA") : QStringLiteral("SDCR")),
                a.accepted ? testing_support::AcceptanceDocument(kX, decNo(), stamp)
                           : testing_support::RejectionDocument(kX, stamp));
    }
    QStringList responseRows()
    {
        QStringList rows;
        for (platform::Recordset rs =
                 own().Query(QStringLiteral("select MSGTYPE,SENDDATE,SENDTIME from response where REFNO=?"), {kX});
             !rs.IsEOF(); rs.MoveNext())
            rows << rs.Field(0).toString() + QLatin1Char(' ') + rs.Field(1).toDate().toString(Qt::ISODate)
                        + QLatin1Char(' ') + rs.Field(2).toString();
        rows.sort();
        return rows;
    }
};

TEST_P(AnswersInAnyOrder, EndAsReadAllAtOnceInCustomsOrder)
{
    const Case& c = kCases[GetParam().c];
    documents(c.documents);
    if (HasFatalFailure())
        return;
    int place = 0;
    for (const int a : GetParam().order) {
        deliver(++place, c.answers.at(a));
        if (GetParam().split == Split::EachItsOwnPress
            || (GetParam().split == Split::FirstAloneThenTheRest && place == 1)
            || (GetParam().split == Split::FirstTwoThenTheRest && place == 2))
            sendReceive();
    }
    if (GetParam().split != Split::EachItsOwnPress)
        sendReceive();
    EXPECT_EQ(status(), QString::fromLatin1(c.status)) << told().toStdString();
    const double figures = c.figures == 0 ? exportWeight : weightOf(c.figures);
    EXPECT_EQ(writtenBackWeight(), figures);
    QStringList expectedRows;
    for (const Delivered& a : c.answers) {
        const QString stamp = QString::fromLatin1(a.row ? a.row : a.stamp);
        expectedRows << (a.accepted ? QStringLiteral("SDCA ") : QStringLiteral("SDCR ")) + stamp.left(10)
                            + QLatin1Char(' ') + stamp.mid(11, 8);
    }
    expectedRows.sort();
    EXPECT_EQ(responseRows(), expectedRows);
    QStringList rows = activity();
    rows.sort();
    EXPECT_EQ(rows, c.activity);
    EXPECT_TRUE(queuedNow().isEmpty()) << "nothing is sent again";
}

INSTANTIATE_TEST_SUITE_P(EveryOrderAndSplit, AnswersInAnyOrder, testing::ValuesIn(params()),
                         [](const testing::TestParamInfo<Param>& info) {
                             std::string name = kCases[info.param.c].name;
                             for (const int a : info.param.order)
                                 name += "_" + std::to_string(a + 1);
                             switch (info.param.split) {
                             case Split::EachItsOwnPress: return name + "_EachItsOwnPress";
                             case Split::AllInOnePress: return name + "_AllInOnePress";
                             case Split::FirstAloneThenTheRest: return name + "_FirstAloneThenTheRest";
                             case Split::FirstTwoThenTheRest: break;
                             }
                             return name + "_FirstTwoThenTheRest";
                         });

}  // namespace
