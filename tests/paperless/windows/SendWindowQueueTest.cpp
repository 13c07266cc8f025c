// The send window shows what is queued whenever it comes to the front, and Send/Receive sends what
// is queued at the moment it is pressed: a declaration queued in the editor while the window is
// open is listed and sent.
#include "paperless/PaperlessFixture.h"
#include "core/ProgramState.h"
#include "paperless/OutboxRows.h"
#include "paperless/windows/frmSend.h"
#include "platform/Clock.h"
#include "support/SendKillChild.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableWidget>
#include <QTreeWidget>
#include <functional>

namespace {

using paperless_test::PaperlessEnv;

using paperless_test::refOf;

class SendWindowQueueTest : public PaperlessEnv {
protected:
    void SetUp() override
    {
        PaperlessEnv::SetUp();
        useStandInVan(QStringLiteral(WEXIL_VAN_CLIENT), QStringLiteral("RESPONSE=none\r\n"));
        core::state().mCheckLog = QStringLiteral("Y");
        testing_support::SetStoredVan(QStringLiteral("CQFDZ/PDR"));
        platform::Clock::reset();
        for (int i = 1; i <= 3; ++i) {
            addDeclaration(refOf(i), {{QStringLiteral("DECNO"), QStringLiteral("A0011691200123")},
                                      {QStringLiteral("CMCODE"), QStringLiteral("CUST01")},
                                      {QStringLiteral("STATUS"), QStringLiteral("N")}});
            addLine(refOf(i), 1, {{QStringLiteral("WEIGHT"), 1}});
        }
        area.resize(1200, 800);
        editor = area.addSubWindow(new QWidget);
        editor->show();
        area.show();
    }
    void TearDown() override
    {
        {
            const testing_support::ClientIdle idle(path(QStringLiteral("van/client")));
        }
        area.closeAllSubWindows();
        PaperlessEnv::TearDown();
    }
    // The editor queues a declaration (Yes to "ต้องการส่งไป Outbox"): the same statement as the
    // window's own move into the Outbox.
    void queue(const QString& ref)
    {
        ASSERT_TRUE(OutboxRows::SetStatus(own(), ref, shortdecl::Status::Outbox).changed());
    }
    static QStringList refs(const QVector<OutboxRows::Row>& rows)
    {
        QStringList out;
        for (const OutboxRows::Row& r : rows)
            out << r.transno;
        return out;
    }
    static QStringList gridRefs(const QTableWidget* grid)
    {
        QStringList out;
        for (int r = 0; r < grid->rowCount(); ++r)
            out << grid->item(r, 0)->text();
        return out;
    }
    QMdiArea area;
    QMdiSubWindow* editor = nullptr;
};

TEST_F(SendWindowQueueTest, ADeclarationQueuedWhileTheWindowIsOpenIsListedWhenItComesToTheFront)
{
    frmSend* window = frmSend::Open(&area);
    auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(window->OutboxArray().isEmpty());
    struct Case {
        const char* how;
        std::function<void()> toFront;
    };
    const Case cases[] = {
        {"the toolbar button", [&] { frmSend::Open(&area); }},
        {"a click on its frame", [&] { area.setActiveSubWindow(frame); }},
    };
    QStringList queued;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        area.setActiveSubWindow(editor);  // the user goes to the editor and queues one more
        ASSERT_EQ(area.activeSubWindow(), editor);
        queued << refOf(int(queued.size()) + 1);
        queue(queued.last());
        c.toFront();
        ASSERT_EQ(area.activeSubWindow(), frame);
        EXPECT_EQ(refs(window->OutboxArray()), queued);
        EXPECT_EQ(gridRefs(window->TDBGrid1), queued);
        EXPECT_FALSE(refs(window->NotSentArray()).contains(queued.last()));
    }
}

TEST_F(SendWindowQueueTest, SendReceiveSendsWhatIsQueuedWhenItIsPressed)
{
    frmSend* window = frmSend::Open(&area);
    queue(refOf(1));
    frmSend::Open(&area);
    ASSERT_EQ(refs(window->OutboxArray()), QStringList{refOf(1)});
    // Queued while the window stays in front (in the editor of another workstation).
    queue(refOf(3));
    window->SSCommand2_Click();
    EXPECT_EQ(prompter->texts(), QStringList{QStringLiteral(u"ส่ง/รับ ข้อมูลเรียบร้อยแล้ว")});
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(refOf(i).toStdString());
        const bool sent = i != 2;
        EXPECT_EQ(hdr(refOf(i), QStringLiteral("STATUS")).toString(), sent ? QStringLiteral("W") : QStringLiteral("N"));
        EXPECT_EQ(
            filesIn(QStringLiteral("van/sent"), QStringLiteral("ebxml_SHORTDCL_") + refOf(i) + QStringLiteral("_*"))
                .size(),
            sent ? 1 : 0);
    }
    EXPECT_TRUE(window->OutboxArray().isEmpty());
}

// At 1024x768 the user works with maximized windows: the toolbar button pressed while the send
// window is open brings it to the front as it is, the windows staying maximized and the send
// window filling the area.
TEST_F(SendWindowQueueTest, TheSendWindowOpenedAgainKeepsItsWindowState)
{
    area.resize(1024, 768 - 120);  // the main window's area under its menu, toolbar and status line
    editor->showMaximized();
    frmSend* window = frmSend::Open(&area);
    auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->isMaximized()) << "opened in an area of maximized windows";
    // Pressed with the send window in front, and from the editor.
    for (const bool fromEditor : {false, true, false}) {
        SCOPED_TRACE(fromEditor ? "from the editor" : "the send window in front");
        if (fromEditor) {
            area.setActiveSubWindow(editor);
            EXPECT_TRUE(editor->isMaximized());
        }
        frmSend::Open(&area);
        EXPECT_EQ(area.activeSubWindow(), frame);
        EXPECT_TRUE(frame->isMaximized());
        EXPECT_EQ(frame->geometry(), area.viewport()->rect());
    }
    // A minimized send window comes back.
    frame->showMinimized();
    frmSend::Open(&area);
    EXPECT_FALSE(frame->isMinimized());
    EXPECT_TRUE(window->isVisible());
}

// The answer tree of the run before is gone once Send/Receive is pressed: what the pane shows at the
// run's start, and after a run that read no answer, is of this run only.
TEST_F(SendWindowQueueTest, TheAnswerTreeOfTheRunBeforeIsClearedWhenARunStarts)
{
    frmSend* window = frmSend::Open(&area);
    queue(refOf(1));
    new QTreeWidgetItem(window->tvwXMLDoc, {QStringLiteral("ResponseOfTheRunBefore")});
    int atStart = -1;
    const QMetaObject::Connection watch =
        QObject::connect(&window->mRun, &SendReceive::Context::runningChanged, window, [&](bool running) {
            if (running && atStart < 0)
                atStart = window->tvwXMLDoc->topLevelItemCount();
        });
    window->SSCommand2_Click();
    QObject::disconnect(watch);
    EXPECT_EQ(atStart, 0) << "the tree of the run before shown while this one works";
    EXPECT_EQ(window->tvwXMLDoc->topLevelItemCount(), 0) << "this run read no answer";
}

TEST(SendListTest, WhatIsQueuedAndWhatTheWindowShowedInRefNoOrder)
{
    const auto rows = [](std::initializer_list<const char*> refs) {
        QVector<OutboxRows::Row> out;
        for (const char* r : refs)
            out.append({QLatin1String(r), {}, {}, 0});
        return out;
    };
    struct Case {
        const char* what;
        QVector<OutboxRows::Row> shown, queued;
        QStringList sent;
    };
    const Case cases[] = {
        {"as shown", rows({"A1", "A2"}), rows({"A1", "A2"}), {"A1", "A2"}},
        {"queued since", rows({"A2"}), rows({"A1", "A2", "A3"}), {"A1", "A2", "A3"}},
        {"gone since: the run tells why", rows({"A1", "A2"}), rows({"A2"}), {"A1", "A2"}},
        {"nothing shown", rows({}), rows({"A3", "A1"}), {"A1", "A3"}},
        {"nothing", rows({}), rows({}), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OutboxRows::SendList(c.shown, c.queued), c.sent) << c.what;
}

}  // namespace
