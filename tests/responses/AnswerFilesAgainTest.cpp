// Two response files are one answer only where customs wrote the same in them (message type,
// message, stamp as written); the seconds their names carry tell them apart only where both names
// carry one. ABCD000000001's first document is accepted in one file; a second document is handed over
// since; a second file is read. The same answer delivered again is a repeat; one that nothing tells
// from customs' answer to the second document is held for the user's word (it may be the first one
// again), never placed on the second document by its name; any other is customs' answer to the second
// document.
#include "responses/ResponseFixture.h"

#include "core/ProgramState.h"
#include "decl/SentDocuments.h"
#include "paperless/ResponseFiles.h"
#include "paperless/ResponseReader.h"
#include "support/ResponseDocuments.h"

#include <QFile>

namespace {

using namespace responses_test;

enum class Is { One, Held, Two };

struct Case {
    const char* what;
    const char* firstSecond;  // the 14 digits' time its name carries (nullptr: a name without them)
    const char* firstStamp;   // its Timestamp as customs wrote it
    const char* secondSecond;
    const char* secondStamp;
    Is is;
    bool otherMessage = false;  // the second file's message another
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

// The files as a VAN names them: eight fields, the seventh customs' moment, or, delivered again, a
// name with a field more (which carries no moment).
QString NameOf(int n, const char* second)
{
    return second ? QStringLiteral("ebxml_SHORTDCLRES_%1_SDCA_%2_R_20261212%3_1.xml")
                        .arg(kRef1)
                        .arg(n)
                        .arg(QLatin1String(second))
                  : QStringLiteral("ebxml_SHORTDCLRES_%1_SDCA_%2_again_R_20261212103040_1.xml").arg(kRef1).arg(n);
}

class AnswerFilesAgain : public ResponseDb, public testing::WithParamInterface<Case> {
protected:
    void SetUp() override
    {
        ResponseDb::SetUp();
        ResponseFiles::SetRetryWait([] {});
    }
    void TearDown() override
    {
        ResponseFiles::SetRetryWait({});
        ResponseDb::TearDown();
    }
    void arrives(const QString& name, const char* stamp, bool otherMessage)
    {
        QByteArray content = testing_support::AcceptanceDocument(kRef1, kDec1, QLatin1String(stamp));
        if (otherMessage)
            content.replace("SHORT DECLARATION ACCEPTED", "SHORT DECLARATION ACCEPTED AGAIN");
        QFile f(ResponseFiles::JoinPath(inbound(), name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    void read()
    {
        ResponseReader reader;
        ResponseReport host;
        reader.RecvCusres_Short(1, QString(), host);
    }
    int answers()
    {
        return ownValue(QStringLiteral("select count(*) from SENT_ANSWER where TRANSNO=?"), {kRef1}).toInt();
    }
    QString answerOf(int seq)
    {
        return ownValue(QStringLiteral("select ANSWER from SENT_DOC where TRANSNO=? and SEQ=?"), {kRef1, seq})
            .toString();
    }
};

TEST_P(AnswerFilesAgain, AreOneAnswerByWhatCustomsWrote)
{
    const Case c = GetParam();
    SentDocuments::Keep(own(), kRef1, QStringLiteral("doc1.xml"), QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
    arrives(NameOf(1, c.firstSecond), c.firstStamp, false);
    read();
    ASSERT_EQ(answerOf(1), QStringLiteral("SDCA"));
    ASSERT_EQ(status(kRef1), QStringLiteral("A"));
    // Corrected and handed over again.
    own().Execute(QStringLiteral("update short_det set WEIGHT=250 where TRANSNO=? and DECLINE=2"), {kRef1});
    own().Execute(QStringLiteral("update short_hdr set STATUS='W' where TRANSNO=?"), {kRef1});
    SentDocuments::Keep(own(), kRef1, QStringLiteral("doc2.xml"), QDateTime(QDate(2026, 12, 12), QTime(11, 0)));

    arrives(NameOf(2, c.secondSecond), c.secondStamp, c.otherMessage);
    read();
    EXPECT_EQ(responses(kRef1), 2) << "each file leaves its response row";
    const SentDocuments::Answer held = SentDocuments::HeldAnswer(own(), kRef1);
    switch (c.is) {
    case Is::One:
        EXPECT_EQ(answers(), 1);
        EXPECT_EQ(held.kind, SentDocuments::Answer::Kind::None);
        EXPECT_TRUE(answerOf(2).isEmpty());
        break;
    case Is::Held:
        EXPECT_EQ(answers(), 2);
        EXPECT_EQ(held.kind, SentDocuments::Answer::Kind::Held);
        EXPECT_EQ(held.againOf, 1);
        EXPECT_TRUE(answerOf(2).isEmpty()) << "never placed on the second document by a name";
        EXPECT_EQ(SentDocuments::WrittenDoc(own(), kRef1), 1);
        break;
    case Is::Two:
        EXPECT_EQ(answers(), 2);
        EXPECT_EQ(held.kind, SentDocuments::Answer::Kind::None);
        EXPECT_EQ(answerOf(2), QStringLiteral("SDCA"));
        EXPECT_EQ(SentDocuments::WrittenDoc(own(), kRef1), 2);
        break;
    }
}

const Case kCases[] = {
    {"TheSameFileAgain", "103040", "", "103040", "", Is::One},
    {"AgainUnderANameWithoutTheSecond", "103040", "", nullptr, "", Is::Held},
    {"ADayAloneAgainUnderANameWithoutTheSecond", "103040", "2026-12-12", nullptr, "2026-12-12", Is::Held},
    {"AMinuteAgainUnderANameWithoutTheSecond", "103040", "2026-12-12T10:30", nullptr, "2026-12-12T10:30", Is::Held},
    {"OnlyTheNextNameCarriesASecond", nullptr, "", "114030", "", Is::Held},
    {"ADayAloneOnlyTheNextNameCarriesASecond", nullptr, "2026-12-12", "114030", "2026-12-12", Is::Held},
    {"NeitherNameCarriesASecond", nullptr, "", nullptr, "", Is::Held},
    {"BothNamesCarryThatSecond", "103040", "2026-12-12", "103040", "2026-12-12", Is::One},
    {"CustomsSecondInBoth", nullptr, "2026-12-12T10:30:40", nullptr, "2026-12-12T10:30:40", Is::One},
    {"BothNamesCarryASecondAnother", "103040", "", "114030", "", Is::Two},
    {"CustomsSecondsAnother", nullptr, "2026-12-12T10:30:40", nullptr, "2026-12-12T11:40:30", Is::Two},
    {"AnotherDay", "103040", "2026-12-12", nullptr, "2026-12-13", Is::Two},
    {"AnotherMinute", "103040", "2026-12-12T10:30", nullptr, "2026-12-12T10:31", Is::Two},
    {"AnotherMessage", "103040", "", nullptr, "", Is::Two, true},
};

INSTANTIATE_TEST_SUITE_P(NamesAndStamps, AnswerFilesAgain, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.what); });

}  // namespace
