// The send run and the reading of customs' answers on a database kind without savepoints (MS ACCESS,
// stood in by the demo's files) end as they do on the embedded kind: the pieces of work begun inside
// another (a document's part of its batch, a withdrawal inside a unit of the run) join it. A part
// that fails takes back the whole it joined: the database stays as before it, the user is told the
// failure, and the next press does the work.
#include "shortdecl/windows/HandOverFixture.h"

#include "platform/BusyWait.h"

namespace {

namespace mb = platform::mb;
using namespace handover_test;
using platform::DbKind;

// The demo with the program's connections of a kind: the embedded kind's own, or a kind without
// savepoints stood in by the same files.
class OnKind : public AnswersOnTheDemo {
public:
    void press() { sendReceive(); }
    void queueAgain()
    {
        ASSERT_TRUE(shortdecl::HandOver::SetStatus(own(), kX, status(), shortdecl::Status::Outbox).changed());
    }
    using AnswersOnTheDemo::answer;
    using AnswersOnTheDemo::correctTheWeight;
    // The user's word on the answer held among the documents: the later one had it (the last
    // document's rejection: the status it gives, told).
    void placeHeldOnTheLater() { ASSERT_TRUE(placeHeldAnswer({mb::Yes})); }

protected:
    virtual DbKind kind() const = 0;
    void SetUp() override
    {
        AnswersOnTheDemo::SetUp();
        if (HasFatalFailure())
            return;
        core::state().bZODProj = true;
        if (kind() != DbKind::Sqlite)
            ReopenAsKind(kind());
    }
    void TearDown() override
    {
        platform::SetStatementHooks({}, {});
        AnswersOnTheDemo::TearDown();
    }
    int pendingMarks()
    {
        return own().Query(QStringLiteral("select count(*) from SEND_PENDING where TRANSNO=?"), {kX}).Field(0).toInt();
    }
    QStringList outFolder()
    {
        return QDir(shortdecl::HandOver::OutFolder(own())).entryList({QStringLiteral("*") + kX + QStringLiteral("*")});
    }
    // Whether a box of a failure was shown.
    bool failureTold() const { return told().contains(QStringLiteral("Error")); }
    testing_support::KindStandIn standIn;
};

std::string KindName(DbKind kind) { return platform::FormatOfKind(kind).remove(QLatin1Char(' ')).toStdString(); }

// A road of presses on the demo and how it ends.
struct Road {
    const char* name;
    std::function<void(OnKind&)> presses;
    QString status;
    int documents;  // documents the VAN program took
    QStringList activity;
    bool writtenBack;  // the export declaration holds the figures customs accepted
    QString notice;    // a part of what the user was told of the answers ("" for none)
};

class RoadsWithoutSavepoints : public OnKind, public testing::WithParamInterface<std::tuple<DbKind, const Road*>> {
protected:
    DbKind kind() const override { return std::get<0>(GetParam()); }
};

const Road kRoads[] = {
    {"Send", [](OnKind& t) { t.press(); }, QStringLiteral("W"), 1, {}, false, QString()},
    {"Acceptance",
     [](OnKind& t) {
         t.press();
         t.correctTheWeight();
         t.answer(true, 1, QStringLiteral("2026-12-12T11:00:00"));
         t.press();
     },
     QStringLiteral("A"),
     1,
     {QStringLiteral("9809")},
     true,
     QStringLiteral(u"ใบขนขาออกถูกปรับตามข้อมูลที่กรมศุลฯ รับนั้น")},
    {"Rejection",
     [](OnKind& t) {
         t.press();
         t.answer(false, 1, QStringLiteral("2026-12-12T11:00:00"));
         t.press();
     },
     QStringLiteral("E"),
     1,
     {QStringLiteral("9801")},
     false,
     QString()},
    {"HeldAndTheUsersWord",
     [](OnKind& t) {
         t.press();
         t.queueAgain();
         t.press();
         t.answer(false, 2, QStringLiteral("2026-12-13T10:00:00"));
         t.press();
         t.placeHeldOnTheLater();
     },
     QStringLiteral("E"),
     2,
     {QStringLiteral("9801")},
     false,
     QStringLiteral(u"บันทึกเป็นผลของข้อมูลที่ส่งไปเมื่อ")},
};

TEST_P(RoadsWithoutSavepoints, EndAsOnTheEmbeddedKind)
{
    const Road& road = *std::get<1>(GetParam());
    road.presses(*this);
    if (HasFatalFailure())
        return;
    EXPECT_FALSE(failureTold()) << told().toStdString();
    EXPECT_EQ(status(), road.status) << told().toStdString();
    EXPECT_EQ(sentDocuments().size(), road.documents);
    EXPECT_EQ(activity(), road.activity);
    EXPECT_DOUBLE_EQ(writtenBackWeight(), road.writtenBack ? sentWeight : exportWeight);
    if (!road.notice.isEmpty()) {
        EXPECT_TRUE(told().contains(road.notice)) << told().toStdString();
    }
    EXPECT_EQ(pendingMarks(), 0);
}

// A document whose writing fails after its mark was written (inside its part of the batch): nothing
// of it stays, the user is told the failure and that it stays in the Outbox, and the next press
// sends it.
class PartFailsWithoutSavepoints : public OnKind, public testing::WithParamInterface<DbKind> {
protected:
    DbKind kind() const override { return GetParam(); }
};

TEST_P(PartFailsWithoutSavepoints, ADocumentThatFailsLeavesTheDatabaseAsBefore)
{
    const QString why = QStringLiteral("disk I/O error");
    bool failed = false;
    platform::SetStatementHooks(
        [&](platform::Connection& conn, const QString& sql) {
            if (!failed && conn.InTransaction()
                && sql.startsWith(QStringLiteral("update short_hdr set edi_userid"), Qt::CaseInsensitive)) {
                failed = true;
                throw platform::Error(platform::err::DbGenericError, why);
            }
        },
        {});
    press();
    platform::SetStatementHooks({}, {});
    ASSERT_TRUE(failed);
    EXPECT_EQ(status(), QStringLiteral("O"));
    EXPECT_EQ(pendingMarks(), 0);
    EXPECT_EQ(own().Query(QStringLiteral("select count(*) from SENT_DOC where TRANSNO=?"), {kX}).Field(0).toInt(), 0);
    EXPECT_EQ(outFolder(), QStringList());
    EXPECT_EQ(sentDocuments(), QStringList());
    EXPECT_TRUE(told().contains(why)) << told().toStdString();
    EXPECT_TRUE(told().contains(QStringLiteral(u"ยังอยู่ใน Outbox"))) << told().toStdString();

    press();
    EXPECT_FALSE(failureTold()) << told().toStdString();
    EXPECT_EQ(status(), QStringLiteral("W"));
    EXPECT_EQ(sentDocuments().size(), 1);
}

std::string RoadName(const testing::TestParamInfo<std::tuple<DbKind, const Road*>>& info)
{
    return KindName(std::get<0>(info.param)) + "_" + std::get<1>(info.param)->name;
}

std::vector<const Road*> roads()
{
    std::vector<const Road*> all;
    for (const Road& r : kRoads)
        all.push_back(&r);
    return all;
}

INSTANTIATE_TEST_SUITE_P(Kinds, RoadsWithoutSavepoints,
                         testing::Combine(testing::Values(DbKind::Sqlite, DbKind::Access), testing::ValuesIn(roads())),
                         RoadName);
INSTANTIATE_TEST_SUITE_P(Kinds, PartFailsWithoutSavepoints, testing::Values(DbKind::Sqlite, DbKind::Access),
                         [](const testing::TestParamInfo<DbKind>& info) { return KindName(info.param); });

}  // namespace
