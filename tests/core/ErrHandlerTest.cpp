/*
 * Exercises the error reporter: how the report and version texts are built, what the two buttons
 * of the box do, and how reporting behaves when the box itself fails. The boxes are not shown but
 * recorded by a scripted prompter, and the tests compare the recorded text with ReportText or with
 * its opening words. OK lets the caller go on, while Cancel leaves through the ProgramExit
 * exception. Step wraps one statement of a procedure, so that a failure is reported and the next
 * statement still runs.
 */
#include "core/modAutoErrHandler.h"
#include "platform/ExitHook.h"
#include "support/TestEnv.h"

namespace {

using namespace modAutoErrHandler;
namespace mb = platform::mb;

class ErrHandlerTest : public testing_support::TestEnv {};

// A message box that fails the first `failures` times it is shown.
class FailingPrompter : public testing_support::ScriptedPrompter {
public:
    FailingPrompter(int failures, long number) : mFailures(failures), mNumber(number) {}
    int msgBox(const QString& text, int style, const QString& title) override
    {
        // The base class runs first, so a box that is about to fail is still recorded in prompts.
        // The tests count boxes that way.
        const int answer = ScriptedPrompter::msgBox(text, style, title);
        // The counter is tested before it is lowered: with failures = 1 the first box sees 1 and
        // throws, the second sees 0 and returns its answer.
        if (mFailures-- > 0)
            throw platform::Error(mNumber, QStringLiteral("Out of memory"));
        return answer;
    }

private:
    int mFailures;
    long mNumber;
};

TEST_F(ErrHandlerTest, ReportTextHasNumberProcedureLineProgramVersionAndDescription)
{
    EXPECT_EQ(
        ReportText(13, QStringLiteral("(Form) frmShort::Sub ReadExport1"), 10315, QStringLiteral("Type mismatch")),
        QStringLiteral("Error 13 in (Form) frmShort::Sub ReadExport1 (Line #: 10315)\r\n"
                       "while running WEXIL.exe v4.00 (Build 46)\r\n"
                       "\r\n"
                       "Error = 'Type mismatch'\r\n"
                       " ( Click 'OK' to continue)    "));
}

TEST_F(ErrHandlerTest, ReportTextEdgeCases)
{
    const QString proc = QStringLiteral("(Module) MyFunc::Function MakeStr");
    // Line 0: nothing after the procedure text.
    EXPECT_TRUE(ReportText(5, proc, 0, QStringLiteral("x"))
                    .startsWith(QStringLiteral("Error 5 in ") + proc + QStringLiteral("\r\n")));
    // A provider error keeps its minus sign.
    EXPECT_TRUE(ReportText(platform::err::DbErrorsInCommand, proc, 10005, QStringLiteral("x"))
                    .startsWith(QStringLiteral("Error -2147217900 in ")));
    // An empty description gives two apostrophes.
    EXPECT_TRUE(ReportText(5, proc, 0, QString()).contains(QStringLiteral("\r\n\r\nError = ''\r\n")));
}

TEST_F(ErrHandlerTest, VersionFormats)
{
    // The minor number is padded to two digits, so 4 and 7 with major 10 cannot be confused: 10, 7
    // gives "v10.07".
    struct Case {
        int major, minor, revision;
        const char* text;
    } cases[] = {
        {4, 0, 46, "v4.00 (Build 46)"},
        {0, 3, 1, "v.03 (Build 1)"},  // major 0 gives no digit
        {4, 12, 5, "v4.12 (Build 5)"},
        {10, 7, 0, "v10.07 (Build 0)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VersionText(c.major, c.minor, c.revision), QString::fromLatin1(c.text));
}

TEST_F(ErrHandlerTest, OkReturnsAndCancelEndsTheProgram)
{
    const platform::Error e(platform::err::TypeMismatch, QStringLiteral("Type mismatch"));
    // The answer is queued before the call, because the box is shown and answered inside it.
    prompter->answer(mb::OK);
    ProjectErrorHandler(QStringLiteral("(Form) frmLogin::Function CheckUser"), e, 10020);
    ASSERT_EQ(prompter->prompts.size(), 1);
    const testing_support::Prompt& p = prompter->prompts.first();
    EXPECT_EQ(p.title, QStringLiteral("Error"));
    EXPECT_EQ(p.buttons(), mb::OKCancel);
    EXPECT_EQ(p.icon(), mb::Critical);
    EXPECT_EQ(platform::DefaultAnswerOf(p.style), mb::OK);
    EXPECT_EQ(p.text, ReportText(13, QStringLiteral("(Form) frmLogin::Function CheckUser"), 10020,
                                 QStringLiteral("Type mismatch")));

    prompter->answer(mb::Cancel);
    EXPECT_THROW(ShowError(QStringLiteral("(Form) frmSend::Sub RecvCusRes_Short"), e), platform::ProgramExit);
    ASSERT_EQ(prompter->prompts.size(), 2);
    EXPECT_TRUE(prompter->prompts.last().text.startsWith(
        QStringLiteral("Error 13 in (Form) frmSend::Sub RecvCusRes_Short\r\n")));
}

TEST_F(ErrHandlerTest, StepReportsItsFailureAndTheProcedureGoesOn)
{
    const QString proc = QStringLiteral("(Form) frmShort::Sub ReadExport1");
    int done = 0;
    // Step returns false after reporting the failure instead of letting the error out. The second
    // call then runs its statement and returns true.
    const bool first =
        Step(proc, 10315, [] { throw platform::Error(platform::err::FileNotFound, QStringLiteral("File not found")); });
    const bool second = Step(proc, 10320, [&] { ++done; });
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
    EXPECT_EQ(done, 1);
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_TRUE(prompter->lastText().startsWith(QStringLiteral("Error 53 in ") + proc
                                                + QStringLiteral(" (Line #: 10315)\r\n")));
}

TEST_F(ErrHandlerTest, FailureInsideTheReporterIsReportedOnceUnderItsOwnName)
{
    // Every box fails: the report, then one nested report of that failure, and no more.
    auto failing = std::make_shared<FailingPrompter>(100, 7);
    platform::SetPrompter(failing);
    ProjectErrorHandler(QStringLiteral("(Form) frmShort::Sub GetData"), 13, QStringLiteral("Type mismatch"), 10100);
    ASSERT_EQ(failing->prompts.size(), 2);
    // The nested report carries number 7, from the failed box, not the 13 that was first to be
    // reported.
    EXPECT_TRUE(failing->prompts.at(1).text.startsWith(
        QStringLiteral("Error 7 in (Module) modAutoErrHandler::Sub ProjectErrorHandler (Line #: ")));

    // A failure with a negative number is not reported.
    auto negative = std::make_shared<FailingPrompter>(1, -2147467259);
    // Only the first box would fail here. A nested report would have succeeded and been recorded
    // as a second prompt, so a count of one shows that none was tried.
    platform::SetPrompter(negative);
    ProjectErrorHandler(QStringLiteral("(Form) frmShort::Sub GetData"), 13, QStringLiteral("Type mismatch"), 10100);
    EXPECT_EQ(negative->prompts.size(), 1);
}

}  // namespace
