// Renumbering an unsent short declaration: the counter, chosen numbers, refusals and the one
// transaction around the counter, the header and the lines.
#include "core/ProgramState.h"
#include "decl/Module4.h"
#include "support/TestDatabases.h"

namespace {

using testing_support::DbEnv;

// Drives Module4::CopyRefNo, which gets the wanted number, the current one and whether to number
// automatically, and returns the new number or an empty string when refused. The fixture stores
// declaration kOld with two lines and a log row, and two VAN rows with different profiles and
// counters. Tests compare the returned number, the recorded prompt and the stored rows. Refusals
// end in expectUnchanged, which shows that header, lines and counter stayed together as they were.
const QString kOld = QStringLiteral("ABCD000000010");
const QString kNoProfile = QStringLiteral(u"ต้องใส่รหัสนำหน้า Ref. no. ใน PAPERLESS SETUP ก่อน");

QString doneText(const QString& refNo)
{
    return QStringLiteral(u"เปลี่ยน Ref.no. ไปเป็น ") + refNo + QStringLiteral(u" เรียบร้อยแล้ว");
}
// The same text serves for a number held by another declaration and for the declaration's own
// current number.
QString existsText(const QString& refNo)
{
    return QStringLiteral("Ref.no. : ") + refNo + QStringLiteral(u" มีอยู่แล้ว เปลี่ยนไม่ได้");
}

class RefNoTest : public DbEnv {
protected:
    // Row 2 has its own profile and counter, so numbering from the wrong VAN row would show in the
    // result. The log row under kOld is there to prove that renumbering leaves the log alone.
    void SetUp() override
    {
        DbEnv::SetUp();
        own().Execute(QStringLiteral("update vorna set PROFILE='ABCD', RUNNO=41 where rec_no=1"));
        own().Execute(QStringLiteral("update vorna set PROFILE='TSXX', RUNNO=7 where rec_no=2"));
        addDeclaration(kOld, QStringLiteral("N"));
        own().Execute(QStringLiteral("insert into tblLogSent (TRANSNO, ITEM, REMARK) values (?, 1, 'Manual')"), {kOld});
    }

    // The send and receive columns are filled so that a test can see them cleared by a renumbering
    // or kept by a refusal. The status is a QVariant so that it can be Null.
    void addDeclaration(const QString& transno, const QVariant& status)
    {
        own().Execute(
            QStringLiteral("insert into short_hdr (TRANSNO, DECNO, STATUS, SENDDATE, SENDTIME, RCVDATE, RCVTIME) "
                           "values (?, 'D1', ?, '2026-12-01 00:00:00', '10:00:00', '2026-12-02', '11:00:00')"),
            {transno, status});
        for (int line : {1, 2})
            own().Execute(QStringLiteral("insert into short_det (TRANSNO, DECLINE, QTY) values (?, ?, 5)"),
                          {transno, line});
    }
    int headers(const QString& transno)
    {
        return own().Query(QStringLiteral("select * from short_hdr where transno=?"), {transno}).RecordCount();
    }
    int lines(const QString& transno)
    {
        return own().Query(QStringLiteral("select * from short_det where transno=?"), {transno}).RecordCount();
    }
    // Reads the committed or current counter of one VAN row by its rec_no; row 1 starts at 41 and
    // row 2 at 7.
    qint64 runNo(int recNo)
    {
        platform::Recordset rs = own().Query(QStringLiteral("select RUNNO from vorna where rec_no=?"), {recNo});
        return rs.Field(0).toLongLong();
    }
    // The declaration is still where it was, with its lines and counter untouched.
    void expectUnchanged(qint64 runNo1 = 41)
    {
        // Checks the header and its lines separately, since a half-done renumbering could move one
        // without the other.
        EXPECT_EQ(headers(kOld), 1);
        EXPECT_EQ(lines(kOld), 2);
        EXPECT_EQ(runNo(1), runNo1);
        platform::Recordset rs = own().Query(QStringLiteral("select * from short_hdr where transno=?"), {kOld});
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_FALSE(rs.IsEOF());
        // SENDTIME is cleared by a successful renumbering, so its old value shows that the header
        // was not touched.
        EXPECT_EQ(rs.Field(QStringLiteral("SENDTIME")).toString(), QStringLiteral("10:00:00"));
    }
};

TEST(RefNoForm, RunningNumbersArePaddedToNineDigits)
{
    struct Case {
        const char* in;
        const char* out;
    };
    // The first four characters are kept as they are, case included, and the rest is padded if it
    // is a number: "ABCD57" gives ABCD plus 000000057. A rest that is no number, or no rest at
    // all, leaves the text unchanged. Of the ten digits in the last case nine are kept.
    const Case cases[] = {
        {"ABCD123", "ABCD000000123"},
        {"ABCD000000123", "ABCD000000123"},
        {"ABCD57", "ABCD000000057"},
        {"abcd57", "abcd000000057"},
        {"ABCDxyz", "ABCDxyz"},
        {"ABCD", "ABCD"},
        {"AB", "AB"},
        {"ABCD1234567890", "ABCD123456789"},  // characters 5 to 13 only
    };
    for (const Case& c : cases)
        EXPECT_EQ(Module4::NormaliseRefNo(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
    EXPECT_EQ(Module4::RunNoText(44), QStringLiteral("000000044"));
}

// A record still called "New" has no number to replace, so the call returns empty without a
// message and takes nothing from the counter.
TEST_F(RefNoTest, NewRecordIsLeftAloneSilently)
{
    EXPECT_EQ(Module4::CopyRefNo(QStringLiteral("New"), QStringLiteral("New"), true), QString());
    EXPECT_TRUE(prompter->prompts.isEmpty());
    expectUnchanged();
}

TEST_F(RefNoTest, AutomaticTakesTheNextFreeNumberOfTheVanInConsedi)
{
    // 42 and 43 are held, one by a declaration with status A: a number is taken whatever the
    // status of its holder. Starting from 41, the result is therefore 44.
    addDeclaration(QStringLiteral("ABCD000000042"), QStringLiteral("A"));
    addDeclaration(QStringLiteral("ABCD000000043"), QStringLiteral("N"));
    own().Execute(QStringLiteral("insert into response (REFNO, ITEM) values (?, 1)"), {kOld});
    testing_support::SetStoredVan(QStringLiteral("CQFDZ/PDR"));

    const QString got = Module4::CopyRefNo(kOld, kOld, true);

    EXPECT_EQ(got, QStringLiteral("ABCD000000044"));
    EXPECT_EQ(runNo(1), 44);
    // The declaration is moved, not copied: nothing may remain under the old number, in the header
    // or the lines.
    EXPECT_EQ(headers(kOld), 0);
    EXPECT_EQ(lines(kOld), 0);
    EXPECT_EQ(lines(got), 2);
    platform::Recordset rs = own().Query(QStringLiteral("select * from short_hdr where transno=?"), {got});
    ASSERT_EQ(rs.RecordCount(), 1);
    // The renumbered declaration has not been sent under its new number, so the dates and times of
    // sending and receiving must be Null.
    for (const char* column : {"SENDDATE", "SENDTIME", "RCVDATE", "RCVTIME"})
        EXPECT_TRUE(platform::IsNull(rs.Field(QLatin1String(column)))) << column;
    EXPECT_EQ(rs.Field(QStringLiteral("STATUS")).toString(), QStringLiteral("N"));
    // Send log and responses keep the old number.
    EXPECT_EQ(own().Query(QStringLiteral("select * from tblLogSent where transno=?"), {kOld}).RecordCount(), 1);
    EXPECT_EQ(own().Query(QStringLiteral("select * from response where refno=?"), {kOld}).RecordCount(), 1);

    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_EQ(prompter->prompts[0].text, doneText(got));
    EXPECT_EQ(prompter->prompts[0].icon(), platform::mb::Information);
}

// The number comes from the VAN now in use, not from the declaration's old prefix: the result is
// 42 from row 1, and the counter of row 2 stays at 7.
TEST_F(RefNoTest, AutomaticMovesADeclarationOfAnotherVanUnderTheCurrentProfile)
{
    const QString other = QStringLiteral("TSXX000000007");
    addDeclaration(other, QVariant());  // Null status counts as not sent
    EXPECT_EQ(Module4::CopyRefNo(other, other, true), QStringLiteral("ABCD000000042"));
    EXPECT_EQ(runNo(2), 7);
    EXPECT_EQ(lines(QStringLiteral("ABCD000000042")), 2);
}

// With the last argument false, the first argument is the number wanted and the second the current
// one. ABCD123 is padded before it is stored, and the counter stays at 41 because no running
// number was drawn.
TEST_F(RefNoTest, ChosenNumberIsPaddedAndLeavesTheCounter)
{
    const QString got = Module4::CopyRefNo(QStringLiteral("ABCD123"), kOld, false);
    EXPECT_EQ(got, QStringLiteral("ABCD000000123"));
    EXPECT_EQ(runNo(1), 41);
    EXPECT_EQ(headers(got), 1);
    EXPECT_EQ(lines(got), 2);
    EXPECT_EQ(headers(kOld), 0);
    EXPECT_EQ(prompter->lastText(), doneText(got));
}

// ABCD10 becomes ABCD000000010, which is kOld, so the comparison must be made on the padded form;
// the raw texts differ.
TEST_F(RefNoTest, ChosenNumberEqualToTheCurrentOneIsRefused)
{
    EXPECT_EQ(Module4::CopyRefNo(QStringLiteral("ABCD10"), kOld, false), QString());
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_EQ(prompter->prompts[0].text, existsText(kOld));
    EXPECT_EQ(prompter->prompts[0].icon(), platform::mb::Information);
    expectUnchanged();
}

TEST_F(RefNoTest, ChosenNumberHeldByAnotherDeclarationIsRefused)
{
    addDeclaration(QStringLiteral("ABCD000000020"), QStringLiteral("N"));
    EXPECT_EQ(Module4::CopyRefNo(QStringLiteral("ABCD000000020"), kOld, false), QString());
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_EQ(prompter->prompts[0].text, existsText(QStringLiteral("ABCD000000020")));
    EXPECT_EQ(prompter->prompts[0].icon(), platform::mb::Information);
    expectUnchanged();
    // Neither declaration may have gained or lost lines; merging the two would leave four here.
    EXPECT_EQ(lines(QStringLiteral("ABCD000000020")), 2);
}

// The quote is one of the first four characters, so AB'D is kept as the prefix and 1 is padded to
// 000000001. The quote would end a spliced SQL string early; here it must be stored as part of the
// number.
TEST_F(RefNoTest, ChosenNumberIsAValueNotSql)
{
    const QString odd = QStringLiteral("AB'D1");
    EXPECT_EQ(Module4::CopyRefNo(odd, kOld, false), QStringLiteral("AB'D000000001"));
    EXPECT_EQ(headers(QStringLiteral("AB'D000000001")), 1);
}

TEST_F(RefNoTest, EmptyProfileIsRefusedWithTheCriticalMessage)
{
    // A Null and an empty profile are different values in the database but must get the same
    // refusal.
    for (const QVariant& profile : {QVariant(), QVariant(QString(""))}) {
        // Each round expects exactly one prompt, so those of the round before are removed.
        prompter->clear();
        own().Execute(QStringLiteral("update vorna set PROFILE=? where rec_no=1"), {profile});
        EXPECT_EQ(Module4::CopyRefNo(kOld, kOld, true), QString());
        ASSERT_EQ(prompter->prompts.size(), 1);
        EXPECT_EQ(prompter->prompts[0].text, kNoProfile);
        EXPECT_EQ(prompter->prompts[0].icon(), platform::mb::Critical);
        // Also proves that the counter did not move, although automatic numbering was asked for.
        expectUnchanged();
    }
}

TEST_F(RefNoTest, OnlyUnsentDeclarationsAreRenumbered)
{
    struct Case {
        QVariant status;
        bool changed;
    };
    // Only N, an empty status and Null count as unsent; each of the other seven letters is
    // refused.
    const Case cases[] = {
        {QStringLiteral("N"), true},  {QString(""), true},          {QVariant(), true},
        {QStringLiteral("O"), false}, {QStringLiteral("W"), false}, {QStringLiteral("E"), false},
        {QStringLiteral("A"), false}, {QStringLiteral("U"), false}, {QStringLiteral("X"), false},
        {QStringLiteral("D"), false},
    };
    for (const Case& c : cases) {
        // A Null status has no text of its own, so it gets a name for the failure messages.
        const std::string name = c.status.isNull() ? "Null" : c.status.toString().toStdString();
        // A changed case leaves its declaration under 42 and the counter at 42. Without the reset
        // the next case would start from there and expect the wrong number.
        own().Execute(QStringLiteral("delete from short_hdr"));
        own().Execute(QStringLiteral("delete from short_det"));
        own().Execute(QStringLiteral("update vorna set RUNNO=41 where rec_no=1"));
        addDeclaration(kOld, c.status);
        prompter->clear();
        const QString got = Module4::CopyRefNo(kOld, kOld, true);
        ASSERT_EQ(prompter->prompts.size(), 1) << name;
        if (c.changed) {
            EXPECT_EQ(got, QStringLiteral("ABCD000000042")) << name;
            EXPECT_EQ(runNo(1), 42) << name;
        } else {
            EXPECT_EQ(got, QString()) << name;
            // The refusal comes as an error box whose text starts with its number, with an OK
            // button and no icon, unlike the information box used for a number already held.
            EXPECT_TRUE(prompter->prompts[0].text.startsWith(QStringLiteral("3021 - "))) << name;
            EXPECT_EQ(prompter->prompts[0].style, platform::mb::OKOnly) << name;
            expectUnchanged();  // the counter too
        }
    }
}

// The trigger makes the update of short_det fail in the middle of the renumbering. The header and
// the counter must then be as before, which holds only if all three are written in one
// transaction.
TEST_F(RefNoTest, AFailureInTheMiddleLeavesNothingChanged)
{
    own().Execute(QStringLiteral("create trigger fail_lines before update on short_det "
                                 "begin select raise(abort, 'lines are locked'); end"));
    EXPECT_EQ(Module4::CopyRefNo(kOld, kOld, true), QString());
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_TRUE(prompter->prompts[0].text.contains(QStringLiteral("lines are locked")));
    // No header may be left under the number that was about to be given.
    EXPECT_EQ(headers(QStringLiteral("ABCD000000042")), 0);
    expectUnchanged();
}

TEST_F(RefNoTest, UnknownOrMissingVanEndsInTheConnectionErrorBox)
{
    // A VAN code that is not known ends in a different error from a known code whose vorna row is
    // missing, tested below.
    own().Execute(QStringLiteral("update consedi set VANCODE='CAT'"));
    EXPECT_EQ(Module4::CopyRefNo(kOld, kOld, true), QString());
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_TRUE(prompter->prompts[0].text.startsWith(QStringLiteral("3704 - ")));
    expectUnchanged();

    prompter->clear();
    own().Execute(QStringLiteral("update consedi set VANCODE='VORNA/NETBAY'"));
    // The code now leads to row 3, which is deleted here, so the lookup finds no record.
    own().Execute(QStringLiteral("delete from vorna where rec_no=3"));
    EXPECT_EQ(Module4::CopyRefNo(kOld, kOld, true), QString());
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_TRUE(prompter->prompts[0].text.startsWith(QStringLiteral("3021 - ")));
    expectUnchanged();
}

// Without a stored VAN code, row 1 is used: its profile ABCD and counter 41 give 42, where row 2
// would give a TSXX number.
TEST_F(RefNoTest, EmptyVanCodeCountsAsTheFirstVan)
{
    own().Execute(QStringLiteral("update consedi set VANCODE=null"));
    EXPECT_EQ(Module4::CopyRefNo(kOld, kOld, true), QStringLiteral("ABCD000000042"));
}

}  // namespace
