// The Outbox in the main window at 1024x768 and 1280x800: what each row's state says (taken by the
// VAN program, being sent from a workstation, stopped before its result) reads whole in the
// visible part of the list, wrapped within its column where the column is narrower than it.
#include "paperless/PaperlessFixture.h"
#include "decl/HandOver.h"
#include "paperless/SendHandOver.h"
#include "paperless/windows/frmSend.h"
#include "shell/windows/MDIForm1.h"
#include "support/windows/ProgramFontEnv.h"
#include "support/SilentLock.h"
#include "ui/WindowFit.h"

#include <QApplication>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>

#include <memory>

namespace {

using paperless_test::PaperlessEnv;

// The main window maximized on a screen: the screen less a task bar (40 pixels) and the window's
// title bar (30).
QSize mainWindowOn(const QSize& screen) { return {screen.width(), screen.height() - 70}; }

// A workstation name as long as a Windows computer's name may be.
const QString kStation = QStringLiteral("DESKTOP-7QK2M3L");

class OutboxFitTest : public PaperlessEnv {
protected:
    void SetUp() override
    {
        PaperlessEnv::SetUp();
        mFont.emplace();
        own().Execute(QStringLiteral("update vorna set PROFILE='ABCD', OUT_PATH=? where rec_no=1"),
                      {makeDir(QStringLiteral("van/out"))});
        testing_support::SetStoredVan(QStringLiteral("CQFDZ/PDR"));
        const auto doc = [](int i) {
            return QStringLiteral("ebxml_SHORTDCL_%1_20261212103015.xml").arg(paperless_test::refOf(i));
        };
        const auto mark = [&](int i, const QString& state) {
            SendHandOver::AddPending(own(),
                                     {paperless_test::refOf(i), doc(i), QDateTime(QDate(2026, 12, 12), QTime(0, 0)),
                                      QStringLiteral("10:30:15"), QStringLiteral("20261212"), state, doc(i)});
        };
        for (int i = 1; i <= 5; ++i)
            addDeclaration(paperless_test::refOf(i), {{QStringLiteral("DECNO"), QStringLiteral("A0011691200123")},
                                                      {QStringLiteral("CMCODE"), QStringLiteral("CUST01")},
                                                      {QStringLiteral("TOTNUMPACK"), 1250}});
        mark(1, QStringLiteral("W"));  // taken by the VAN program: not in the out folder
        mark(2, QStringLiteral("U"));  // ... and no day log told of it: releasable
        mark(3, QString());            // held by a send run of another workstation
    }
    // The other workstation's send run, giving a sign of life now.
    void otherRunWorks(int run)
    {
        const QDateTime now = QDateTime::currentDateTime();
        own().Execute(QStringLiteral("delete from SEND_LOCK"));
        own().Execute(QStringLiteral("insert into SEND_LOCK (LOCKNAME,WORKSTATION,PID,STARTED,BEAT,RUNID,STALESECONDS) "
                                     "values ('SEND',?,1,?,?,?,2)"),
                      {kStation, now, now, QStringLiteral("THEIRS%1").arg(run)});
    }
    void TearDown() override
    {
        mMain.reset();
        mFont.reset();
        PaperlessEnv::TearDown();
    }

    // The state texts of the Outbox that do not read whole in its visible part, each with why.
    static QStringList cutTexts(const QTableWidget& grid)
    {
        QStringList cut;
        const int margin = grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1;
        const QRect visible = grid.viewport()->rect();
        for (int r = 0; r < grid.rowCount(); ++r) {
            const QTableWidgetItem* item = grid.item(r, 4);
            if (!item || grid.cellWidget(r, 4))
                continue;
            const QString text = item->text();
            const QRect cell = grid.visualItemRect(item);
            if (cell.left() < visible.left() || cell.right() > visible.right())
                cut << QStringLiteral("%1: its cell (%2 to %3) past the visible width %4")
                           .arg(text)
                           .arg(cell.left())
                           .arg(cell.right())
                           .arg(visible.width());
            // Laid out as the list draws it: wrapped at word boundaries within the cell's margins.
            const QRect inside = cell.adjusted(margin, 0, -margin, 0);
            const QRect needs =
                grid.fontMetrics().boundingRect(QRect(0, 0, inside.width(), 100000), Qt::TextWordWrap, text);
            if (needs.width() > inside.width() || needs.height() > inside.height())
                cut << QStringLiteral("%1: needs %2x%3, has %4x%5")
                           .arg(text)
                           .arg(needs.width())
                           .arg(needs.height())
                           .arg(inside.width())
                           .arg(inside.height());
        }
        return cut;
    }

    std::unique_ptr<MDIForm1> mMain;
    std::optional<testing_support::InProgramFont> mFont;
};

TEST_F(OutboxFitTest, TheStateTextsReadWholeAt1024x768And1280x800)
{
    const struct {
        QSize screen;
        bool stopped;  // the other workstation's run stopped giving a sign of life
    } cases[] = {
        {{1024, 768}, false},
        {{1024, 768}, true},
        {{1280, 800}, false},
        {{1280, 800}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1x%2%3")
                         .arg(c.screen.width())
                         .arg(c.screen.height())
                         .arg(c.stopped ? QStringLiteral(", stopped") : QString())
                         .toStdString());
        delete frmSend::Loaded();
        otherRunWorks(int(&c - cases));
        mMain = std::make_unique<MDIForm1>();
        mMain->resize(mainWindowOn(c.screen));
        mMain->show();
        // Activated, the main window opens the editor, maximized, as its first window.
        QApplication::setActiveWindow(mMain.get());
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        ASSERT_EQ(mMain->mdiArea->subWindowList().size(), 1) << "the editor";
        mMain->Toolbar1_ButtonClick(QStringLiteral("B2"));
        frmSend* window = frmSend::Loaded();
        ASSERT_NE(window, nullptr);
        if (c.stopped) {
            testing_support::WatchLockGoSilent(own());
            window->SetData();
        }
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        const QTableWidget& grid = *window->TDBGrid1;
        ASSERT_EQ(grid.rowCount(), 5);
        const QStringList states = {OutboxRows::TakenCaption(),
                                    c.stopped ? QStringLiteral(u"ส่งจากเครื่อง %1 หยุดก่อนทราบผล").arg(kStation)
                                              : QStringLiteral(u"กำลังส่งจากเครื่อง %1").arg(kStation)};
        EXPECT_EQ(grid.item(0, 4)->text(), states[0]);
        EXPECT_EQ(grid.item(2, 4)->text(), states[1]);
        // The window shows whole in the width of the main window's area.
        auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
        ASSERT_NE(frame, nullptr);
        EXPECT_LE(frame->geometry().right(), mMain->mdiArea->viewport()->width());
        const QStringList cut = cutTexts(grid);
        EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
        EXPECT_EQ(grid.horizontalScrollBar()->maximum(), 0) << "the list scrolls sideways";
        if (const QByteArray shot = qgetenv("WEXIL_SHOT"); !shot.isEmpty())
            mMain->grab().save(
                QString::fromLocal8Bit(shot).arg(QStringLiteral("%1x%2%3")
                                                     .arg(c.screen.width())
                                                     .arg(c.screen.height())
                                                     .arg(c.stopped ? QStringLiteral("-stopped") : QString())));
    }
    delete frmSend::Loaded();
}

}  // namespace
