// The Outbox list shows a declaration whose document the VAN program took, and whose day log has
// not told the result yet, as taken and waiting for its log: not as ready to send, and without a
// button to move it.
#include "paperless/PaperlessFixture.h"
#include "paperless/OutboxRows.h"
#include "paperless/SendHandOver.h"
#include "paperless/windows/frmSend.h"
#include "decl/HandOver.h"
#include "platform/Prompter.h"
#include "paperless/windows/SendWindowOverAnEditor.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>

namespace {

class OutboxTakenRowTest : public paperless_test::PaperlessEnv {
protected:
    // A declaration whose document the VAN program took and no day log told of ("U"): releasable.
    void addReleasable(const QString& ref, const QString& doc)
    {
        own().Execute(QStringLiteral("update vorna set PROFILE='ABCD', OUT_PATH=? where rec_no=1"),
                      {makeDir(QStringLiteral("van/out"))});
        testing_support::SetStoredVan(QStringLiteral("CQFDZ/PDR"));
        addDeclaration(ref);
        SendHandOver::AddPending(own(),
                                 {ref, doc, QDateTime(QDate(2026, 12, 12), QTime(0, 0)), QStringLiteral("10:30:15"),
                                  QStringLiteral("20261212"), QStringLiteral("U"), doc});
    }
};

TEST_F(OutboxTakenRowTest, ADocumentTakenByTheVanProgramIsShownAsWaitingForItsLog)
{
    const QString doc = QStringLiteral("ebxml_SHORTDCL_ABCD000000001_20261212103015.xml");
    own().Execute(QStringLiteral("update vorna set PROFILE='ABCD', OUT_PATH=? where rec_no=1"),
                  {makeDir(QStringLiteral("van/out"))});
    testing_support::SetStoredVan(QStringLiteral("CQFDZ/PDR"));
    addDeclaration(QStringLiteral("ABCD000000001"));
    addDeclaration(QStringLiteral("ABCD000000002"));
    const auto leaveWaiting = [&](const QString& ref, const QString& name) {
        SendHandOver::AddPending(own(),
                                 {ref, name, QDateTime(QDate(2026, 12, 12), QTime(0, 0)), QStringLiteral("10:30:15"),
                                  QStringLiteral("20261212"), QStringLiteral("W"), name});
    };
    leaveWaiting(QStringLiteral("ABCD000000001"), doc);  // taken: no longer in the out folder
    const QString waiting = QStringLiteral("ebxml_SHORTDCL_ABCD000000002_20261212103015.xml");
    writeFile(QStringLiteral("van/out/") + waiting, "<x/>");
    leaveWaiting(QStringLiteral("ABCD000000002"), waiting);  // still there

    frmSend window;
    window.Form_Load();
    window.Form_Activate();
    ASSERT_EQ(window.TDBGrid1->rowCount(), 2);
    EXPECT_EQ(window.TDBGrid1->item(0, 4)->text(), OutboxRows::TakenCaption());
    EXPECT_EQ(window.TDBGrid1->item(0, 4)->toolTip(), OutboxRows::TakenTip());
    EXPECT_EQ(window.TDBGrid1->cellWidget(0, 4), nullptr) << "nothing to move";
    // The caption shows whole in its column, not cut to "VAN รับไปแล้..." with the rest in the tooltip.
    const QTableWidget& grid = *window.TDBGrid1;
    const int margin = 2 * grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 2;
    EXPECT_GE(grid.columnWidth(4), grid.fontMetrics().horizontalAdvance(OutboxRows::TakenCaption()) + margin);
    EXPECT_EQ(window.TDBGrid1->item(1, 4)->text(), QStringLiteral(u"click ไม่ส่ง"));
    EXPECT_NE(window.TDBGrid1->cellWidget(1, 4), nullptr);
}

// A taken document every day log was read about without a word ("U"): the row offers its release,
// which asks first (customs may already have it); answered No nothing changes, answered Yes the
// declaration is the user's again and the row is an ordinary queued row.
TEST_F(OutboxTakenRowTest, ATakenDocumentNoLogToldOfIsReleasedAfterTheQuestion)
{
    const QString ref = QStringLiteral("ABCD000000001");
    const QString doc = QStringLiteral("ebxml_SHORTDCL_ABCD000000001_20261212103015.xml");
    addReleasable(ref, doc);

    frmSend window;
    window.Form_Load();
    window.Form_Activate();
    window.resize(1024, 768);
    ASSERT_EQ(window.TDBGrid1->rowCount(), 1);
    auto* button = qobject_cast<QPushButton*>(window.TDBGrid1->cellWidget(0, 4));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), OutboxRows::ReleaseCaption());
    if (const QByteArray shot = qgetenv("WEXIL_SHOT"); !shot.isEmpty())
        window.grab().save(QString::fromLocal8Bit(shot));

    prompter->answer(platform::mb::No);
    button->click();
    EXPECT_EQ(prompter->texts(), QStringList{shortdecl::HandOver::ReleaseQuestion(ref, doc)});
    EXPECT_TRUE(shortdecl::HandOver::HeldBy(own(), ref)) << "answered No: still handed over";

    prompter->clear();
    prompter->answer(platform::mb::Yes);
    qobject_cast<QPushButton*>(window.TDBGrid1->cellWidget(0, 4))->click();
    EXPECT_EQ(prompter->texts(),
              (QStringList{shortdecl::HandOver::ReleaseQuestion(ref, doc), frmSend::ReleasedText(ref)}));
    EXPECT_FALSE(shortdecl::HandOver::HeldBy(own(), ref));
    ASSERT_EQ(window.TDBGrid1->rowCount(), 1);
    EXPECT_EQ(window.TDBGrid1->item(0, 4)->text(), QStringLiteral(u"click ไม่ส่ง"));
    EXPECT_EQ(own().Query(QStringLiteral("select count(*) from LOG1 where TRANSNO=?"), {ref}).Field(0).toInt(), 1);
}

// The release as the user meets it, the editor open behind the send window: the button pressed
// (it has the focus) goes with the row it released, and the send window stays in front with the
// focus, its list read again; the user is told that the release was done, in a message of its own
// after the question. So too for a row's button that takes it out of the Outbox.
TEST_F(OutboxTakenRowTest, TheSendWindowStaysInFrontAfterAReleaseAndTellsItWasDone)
{
    const QString ref = QStringLiteral("ABCD000000001");
    const QString doc = QStringLiteral("ebxml_SHORTDCL_ABCD000000001_20261212103015.xml");
    addReleasable(ref, doc);
    addDeclaration(QStringLiteral("ABCD000000002"));

    paperless_test::SendWindowOverAnEditor shown;
    ASSERT_NO_FATAL_FAILURE(shown.open({1024, 698}));
    QMdiArea& area = shown.area;
    const auto& boxes = shown.boxes;
    frmSend* window = shown.window;
    QMdiSubWindow* frame = shown.frame;

    const struct {
        const char* button;
        int row;
        QStringList told;
        int outbox;  // the rows of the Outbox after it
    } cases[] = {
        {"release", 0, {shortdecl::HandOver::ReleaseQuestion(ref, doc), frmSend::ReleasedText(ref)}, 2},
        {"out of the Outbox", 1, {}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        auto* button = qobject_cast<QPushButton*>(window->TDBGrid1->cellWidget(c.row, 4));
        ASSERT_NE(button, nullptr);
        button->setFocus(Qt::MouseFocusReason);  // pressed with the mouse
        ASSERT_TRUE(button->hasFocus());

        QStringList behind;  // the moments the send window was not in front
        const auto check = [&](const QString& when) {
            behind << paperless_test::NotInFront(area, frame, when) << paperless_test::FocusOutside(window, when);
        };
        boxes->clear();
        boxes->closed = [&] { check(QStringLiteral("after the message ") + boxes->texts().last().left(30)); };
        boxes->answer(platform::mb::Yes);
        button->click();
        check(QStringLiteral("after the click"));
        // The button pressed is gone once the click has ended.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        check(QStringLiteral("once the button pressed is gone"));
        // The user comes back to the program from another one.
        QWidget other;
        other.show();
        QApplication::setActiveWindow(&other);
        QApplication::setActiveWindow(&area);
        check(QStringLiteral("back from another program"));

        EXPECT_EQ(boxes->texts(), c.told);
        if (!c.told.isEmpty()) {
            EXPECT_EQ(boxes->prompts.last().icon(), platform::mb::Information);
        }
        EXPECT_TRUE(behind.isEmpty()) << behind.join(u'\n').toStdString();
        EXPECT_EQ(window->TDBGrid1->rowCount(), c.outbox);
    }
    EXPECT_FALSE(shortdecl::HandOver::HeldBy(own(), ref)) << "released";
    EXPECT_EQ(window->TDBGrid1->item(0, 4)->text(), QStringLiteral(u"click ไม่ส่ง"));
    EXPECT_EQ(hdr(QStringLiteral("ABCD000000002"), QStringLiteral("STATUS")).toString(), QStringLiteral("N"));
    platform::SetPrompter(prompter);
}

}  // namespace
