// The Outbox window: its two lists, the moves between them and the refusal to close during a run.
#include "paperless/PaperlessFixture.h"
#include "core/ProgramState.h"
#include "paperless/windows/frmSend.h"

#include <QPushButton>
#include <QTableWidget>

namespace {

using paperless_test::PaperlessEnv;

// Drives the send window against a small set of stored declarations and checks which of its two
// lists each one lands in, how a row's button moves it across, and when a move or a close is
// refused. The fixture stores the declarations first, then loads and activates the window, so
// every test starts with filled lists. The tests check both the window's arrays and the STATUS
// stored for the declaration, since a move has to change the two together. Grid rows are addressed
// by position, which relies on the lists being ordered by Ref. No.
class OutboxWindowTest : public PaperlessEnv {
protected:
    void SetUp() override
    {
        PaperlessEnv::SetUp();
        own().Execute(QStringLiteral("update vorna set PROFILE='ABCD' where rec_no=1"));
        testing_support::SetStoredVan(QStringLiteral("CQFDZ/PDR"));
        // Added out of Ref. No. order, so the sorted lists cannot come from insertion order. No
        // STATUS is given here, and the tests expect this row in the Outbox.
        addDeclaration(QStringLiteral("ABCD000000003"),
                       {{QStringLiteral("DECNO"), QStringLiteral("D3")}, {QStringLiteral("TOTNUMPACK"), 5}});
        // A null STATUS counts as not sent, just like N.
        addDeclaration(QStringLiteral("ABCD000000001"), {{QStringLiteral("STATUS"), QVariant()}});
        addDeclaration(QStringLiteral("ABCD000000005"), {{QStringLiteral("STATUS"), QStringLiteral("N")}});
        addDeclaration(QStringLiteral("XYZW000000001"), {{QStringLiteral("STATUS"), QStringLiteral("N")}});
        // Declarations in states such as W, E or A belong to neither list; the exact list
        // comparisons in the tests would fail if one slipped in.
        for (const char* status : {"W", "E", "A", "U", "X", "D", ""})
            addDeclaration(QStringLiteral("ABCD00000009") + QLatin1String(status).left(1) + QLatin1Char('0'),
                           {{QStringLiteral("STATUS"), QLatin1String(status)}});
        window = new frmSend;
        window->Form_Load();
        window->Form_Activate();
    }
    void TearDown() override
    {
        // The window goes before the environment it was opened in is torn down.
        delete window;
        PaperlessEnv::TearDown();
    }
    static QStringList refs(const QVector<OutboxRows::Row>& rows)
    {
        QStringList out;
        for (const OutboxRows::Row& r : rows)
            out << r.transno;
        return out;
    }
    frmSend* window = nullptr;
};

TEST_F(OutboxWindowTest, ListsByStatusInRefNoOrder)
{
    EXPECT_EQ(refs(window->OutboxArray()), QStringList{QStringLiteral("ABCD000000003")});
    EXPECT_EQ(refs(window->NotSentArray()),
              (QStringList{QStringLiteral("ABCD000000001"), QStringLiteral("ABCD000000005"),
                           QStringLiteral("XYZW000000001")}));
    EXPECT_EQ(window->TDBGrid1->item(0, 1)->text(), QStringLiteral("D3"));
    EXPECT_EQ(window->TDBGrid1->item(0, 3)->text(), QStringLiteral("5"));
    EXPECT_EQ(window->TDBGrid1->item(0, 4)->text(), QStringLiteral(u"click ไม่ส่ง"));
    EXPECT_EQ(window->TDBGrid2->item(0, 4)->text(), QStringLiteral(u"click ส่ง"));
    EXPECT_TRUE(window->TDBGrid1->isColumnHidden(5));
}

TEST_F(OutboxWindowTest, MovesBetweenTheLists)
{
    // Into the Outbox, placed by Ref. No.
    window->TDBGrid2->setCurrentCell(1, 0);
    // The handler acts on the grid's current row: row 1 of the unsent list is ABCD000000005,
    // between ABCD000000001 and XYZW000000001.
    window->TDBGrid2_ButtonClick(4);
    EXPECT_EQ(refs(window->OutboxArray()),
              (QStringList{QStringLiteral("ABCD000000003"), QStringLiteral("ABCD000000005")}));
    EXPECT_EQ(hdr(QStringLiteral("ABCD000000005"), QStringLiteral("STATUS")).toString(), QStringLiteral("O"));

    // Out of the Outbox, through the row's button.
    auto* button = qobject_cast<QPushButton*>(window->TDBGrid1->cellWidget(0, 4));
    ASSERT_NE(button, nullptr);
    button->click();
    EXPECT_EQ(refs(window->OutboxArray()), QStringList{QStringLiteral("ABCD000000005")});
    EXPECT_EQ(refs(window->NotSentArray()),
              (QStringList{QStringLiteral("ABCD000000001"), QStringLiteral("ABCD000000003"),
                           QStringLiteral("XYZW000000001")}));
    EXPECT_EQ(hdr(QStringLiteral("ABCD000000003"), QStringLiteral("STATUS")).toString(), QStringLiteral("N"));

    // Another column's button does nothing.
    window->TDBGrid1->setCurrentCell(0, 0);
    // Row 0 now holds ABCD000000005, which column 4 would move out; column 3 must leave it there
    // without a message.
    window->TDBGrid1_ButtonClick(3);
    EXPECT_EQ(window->OutboxArray().size(), 1);
    EXPECT_TRUE(prompter->prompts.isEmpty());
}

TEST_F(OutboxWindowTest, ForeignProfileIsRefused)
{
    // Row 2 is XYZW000000001, whose prefix differs from the ABCD profile stored in SetUp.
    window->TDBGrid2->setCurrentCell(2, 0);
    window->TDBGrid2_ButtonClick(4);
    EXPECT_EQ(prompter->lastText(), QStringLiteral(u"Profile:XYZW ไม่ถูกต้อง ไม่ตรงกับใน Paperless Setup"));
    EXPECT_EQ(prompter->prompts.last().icon(), platform::mb::Information);
    EXPECT_EQ(hdr(QStringLiteral("XYZW000000001"), QStringLiteral("STATUS")).toString(), QStringLiteral("N"));
    EXPECT_EQ(window->NotSentArray().size(), 3);

    // A VAN name that is none of the three refuses every row.
    testing_support::SetStoredVan(QStringLiteral("OTHER"));
    // Row 0 has the matching ABCD profile, so only the VAN name can cause this refusal. The window
    // is not reloaded, so the click must see the newly stored name.
    window->TDBGrid2->setCurrentCell(0, 0);
    window->TDBGrid2_ButtonClick(4);
    EXPECT_EQ(prompter->lastText(), QStringLiteral(u"Profile:ABCD ไม่ถูกต้อง ไม่ตรงกับใน Paperless Setup"));
}

TEST_F(OutboxWindowTest, RefusesToCloseDuringARun)
{
    window->show();
    window->mRunning = true;
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    window->mRunning = false;
    // TearDown deletes the window, so the close accepted below must not make Qt delete it as well.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_TRUE(window->close());
}

TEST_F(OutboxWindowTest, SendButtonRunsAndRefills)
{
    // No VAN folders: the run stops at its first check; the lists are kept.
    window->SSCommand2_Click();
    EXPECT_TRUE(prompter->lastText().startsWith(QStringLiteral(u"Path ที่เก็บข้อมูล Paperless Inbound ไม่ถูกต้อง : ")));
    // A run that stops early must still clear the flag, or the window would go on refusing to
    // close.
    EXPECT_FALSE(window->mRunning);
    EXPECT_TRUE(window->SSCommand2->isEnabled());
}

}  // namespace
