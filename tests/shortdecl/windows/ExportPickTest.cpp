// The export declaration picker: its statement per database kind, the default date, the search
// while typing and the take buttons on the test export database.
#include "core/ProgramState.h"
#include "shortdecl/ExportPick.h"
#include "shortdecl/windows/frmGetExport.h"
#include "support/TestDatabases.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

using ExportPick::SearchOutcome;

// Adds declarations with the columns the list reads; each test chooses the dates, vessels and
// cancel flags that decide which rows appear and in what order.
class ExportPickTest : public testing_support::DbEnv {
protected:
    void addDeclaration(const char* refno, const char* decno, const char* vessel, const char* date, int cancel = 0)
    {
        // A null pointer becomes a null dec_no, not an empty text, so that both kinds of
        // unnumbered declaration can be tested.
        exportDb().Execute(
            "insert into hdec (refno, dec_no, cmcode, ves_name, depar_date, Cancel) values (?,?,?,?,?,?)",
            {refno, decno ? QVariant(decno) : QVariant(), "C001", vessel, date, cancel});
    }
};

TEST(ExportPickSql, StatementPerKind)
{
    core::ResetState();
    // Month and day have one digit, so each literal below also shows the padding with zeros:
    // 2024/03/05.
    const QDate date(2024, 3, 5);
    const QString head = QStringLiteral("select dec_no as EXDECNO,CMCODE,VES_NAME,DEPAR_DATE,REFNO from hdec where ");
    const QString tail = QStringLiteral(" order by depar_date desc,ves_name");
    const QString plain =
        head + "(dec_no<>'' and dec_no is not null) and (cancel=0 or cancel is null) and depar_date>=";
    const QString ru2000 = QStringLiteral(
        "select dclno as EXDECNO,exptrcode as CMCODE,vslname as VES_NAME,exdate as DEPAR_DATE,jobno as REFNO "
        "from HEXENT where dclno<>'' and dclno is not null order by exdate desc,vslname");
    struct Case {
        const char* kind;
        const char* ru2000;
        QString sql;
    };
    // The kinds differ in the date literal. Oracle also compares dec_no with '0', since it treats
    // an empty text as null and a comparison with '' would match no row. With the RU2000 setting
    // the statement is the same for both kinds tried and has no date limit.
    const Case cases[] = {
        {"MS SQL", "N", plain + "CONVERT(DATETIME,'2024/03/05',111)" + tail},
        {"MS ACCESS", "N", plain + "#2024/03/05#" + tail},
        {"SQLITE", "N", plain + "'2024-03-05'" + tail},
        {"ORACLE", "N",
         head
             + "(dec_no >= '0' and dec_no is not null) and (cancel=0 or cancel is null) and depar_date >= "
               "to_date('2024, 03, 05' , 'yyyy, mm, dd') order by depar_date desc,ves_name"},
        {"MS SQL", "Y", ru2000},
        {"ORACLE", "Y", ru2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.ru2000);
        core::state().mDBFormat = QLatin1String(c.kind);
        core::state().mUseExportRU2000 = QLatin1String(c.ru2000);
        EXPECT_EQ(ExportPick::ListSql(date), c.sql);
    }
    core::ResetState();
}

// Two calendar months back, not sixty days. A day the target month doesn't have falls back to its
// last one: 30 April gives 29 February in 2024 and 28 February in 2023. January 2025 goes back
// into 2024.
TEST(ExportPickSql, DefaultDateIsTwoMonthsBack)
{
    const std::pair<QDate, QDate> cases[] = {
        {QDate(2024, 5, 31), QDate(2024, 3, 31)},  {QDate(2024, 4, 30), QDate(2024, 2, 29)},
        {QDate(2023, 4, 30), QDate(2023, 2, 28)},  {QDate(2026, 12, 12), QDate(2026, 10, 12)},
        {QDate(2025, 1, 15), QDate(2024, 11, 15)}, {QDate(2024, 7, 31), QDate(2024, 5, 31)},
    };
    for (const auto& [today, expected] : cases)
        EXPECT_EQ(ExportPick::DefaultFromDate(today), expected) << today.toString(Qt::ISODate).toStdString();
}

TEST(ExportPickSql, SearchWhileTyping)
{
    QVector<ExportPick::ListRow> rows(3);
    rows[0].EXDECNO = "A0011111";
    rows[1].EXDECNO = "A0012222";
    rows[2].EXDECNO = "B001";
    struct Case {
        const char* text;
        SearchOutcome::Kind kind;
        int row;
    };
    // A case-sensitive match on the beginning of the number, without trimming, where the first
    // match wins: A001 fits rows 0 and 1 and gives row 0. No match is PastEnd, which differs from
    // Untouched for an empty text.
    const Case cases[] = {
        {"", SearchOutcome::Untouched, -1},    {"A001", SearchOutcome::Found, 0},
        {"A0012", SearchOutcome::Found, 1},    {"B", SearchOutcome::Found, 2},
        {" A001", SearchOutcome::PastEnd, -1}, {"A001 ", SearchOutcome::PastEnd, -1},
        {"a001", SearchOutcome::PastEnd, -1},  {"C", SearchOutcome::PastEnd, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const SearchOutcome found = ExportPick::Search(rows, QLatin1String(c.text));
        EXPECT_EQ(found.kind, c.kind);
        EXPECT_EQ(found.row, c.row);
    }
    // With no rows there is nothing to move in, so the outcome is Untouched even though a text was
    // typed.
    EXPECT_EQ(ExportPick::Search({}, "A").kind, SearchOutcome::Untouched);
}

TEST_F(ExportPickTest, ListsFromTheDefaultDateNewestFirst)
{
    // The clock stands at 2026-12-12: the list starts at 2026-10-12.
    addDeclaration("R1", "A001", "ZED", "2026-10-12 00:00:00");
    addDeclaration("R2", "A002", "ALPHA", "2026-11-01 00:00:00");
    addDeclaration("R3", "A003", "BETA", "2026-11-01 00:00:00");
    addDeclaration("R4", "A004", "OLD", "2026-10-11 00:00:00");      // before the date
    addDeclaration("R5", "A005", "GONE", "2026-11-05 00:00:00", 1);  // cancelled
    addDeclaration("R6", "", "EMPTY", "2026-11-05 00:00:00");        // no number
    addDeclaration("R7", nullptr, "NULL", "2026-11-05 00:00:00");
    frmGetExport picker;
    EXPECT_EQ(picker.windowTitle(), QString::fromUtf16(u"รับข้อมูลจากโปรแกรมขาออก"));
    EXPECT_EQ(picker.TDBDate1->date(), QDate(2026, 10, 12));
    QStringList refnos;
    for (const auto& r : picker.Rows())
        refnos << r.REFNO;
    // R2 and R3 share a date and are ordered by vessel, ALPHA before BETA. R1 lies exactly on the
    // starting date and is included.
    EXPECT_EQ(refnos, QStringList({"R2", "R3", "R1"}));
    EXPECT_EQ(picker.TData1->index(0, 3).data().toString(), "01/11/2026");
    EXPECT_TRUE(picker.Text1->isEnabled());
    EXPECT_TRUE(prompter->prompts.isEmpty());

    // Leaving the date box queries again; an empty list disables the search box.
    picker.TDBDate1->setDate(QDate(2027, 1, 1));
    bool cancel = false;
    // Called directly, in place of moving the focus out of the date box.
    picker.TDBDate1_Validate(cancel);
    EXPECT_TRUE(picker.Rows().isEmpty());
    EXPECT_FALSE(picker.Text1->isEnabled());
    picker.TDBDate1->setDate(QDate(2026, 1, 1));
    picker.TDBDate1_Validate(cancel);
    // The earlier date brings in R4 as well; the cancelled declaration and the two without a
    // number stay out whatever the date.
    EXPECT_EQ(picker.Rows().size(), 4);
    EXPECT_TRUE(picker.Text1->isEnabled());
}

TEST_F(ExportPickTest, TakeButtonsWriteTheResult)
{
    addDeclaration("R1", "A001", "ZED", "2026-11-01 00:00:00");
    addDeclaration("R2", "B002", "ALPHA", "2026-11-02 00:00:00");
    struct Case {
        void (frmGetExport::*button)();
        const char* search;  // typed before the button
        bool unloaded;
        const char* refno;
        qint16 ret;
    };
    // R2 is the newer declaration and so the first row, taken when nothing is typed. The result is
    // 1 for the header and 2 for header and lines. A search past the end leaves no current row, so
    // the button does nothing and the picker stays open; Command2 closes it without an answer.
    const Case cases[] = {
        {&frmGetExport::Command1_Click, nullptr, true, "R2", 1},  // first row is current
        {&frmGetExport::Command3_Click, "A0", true, "R1", 2},
        {&frmGetExport::Command1_Click, "X", false, "", 0},  // past the last row
        {&frmGetExport::Command2_Click, "A0", true, "", 0},  // take nothing
    };
    for (const Case& c : cases) {
        // A new picker for each case, because the buttons may unload it and the search moves its
        // current row.
        frmGetExport picker;
        if (c.search)
            picker.Text1->setText(QLatin1String(c.search));
        (picker.*c.button)();
        EXPECT_EQ(picker.IsUnloaded(), c.unloaded);
        const auto taken = picker.Answer();
        // No answer is read as an empty reference and 0, the values the table gives for the cases
        // that take nothing.
        EXPECT_EQ(taken ? taken->refno : QString(), QLatin1String(c.refno));
        EXPECT_EQ(taken ? taken->what : 0, c.ret);
    }
}

TEST_F(ExportPickTest, EmptyListAndUnreadableDatabase)
{
    {
        frmGetExport picker;  // nothing to list: the search box stays enabled at opening
        EXPECT_TRUE(picker.Rows().isEmpty());
        EXPECT_TRUE(picker.Text1->isEnabled());
        picker.Text1->setText("A");
        picker.Command1_Click();
        picker.Command3_Click();
        // Neither take button closes the picker without a row to take, so the caller can't receive
        // an empty reference.
        EXPECT_FALSE(picker.IsUnloaded());
        EXPECT_FALSE(picker.Answer());
    }
    // Without an export connection the picker still opens: one message names the failing
    // procedure, the list is empty and there is no answer.
    core::state().mConnExport.reset();
    frmGetExport picker;
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_TRUE(prompter->prompts[0].text.contains("(Form) frmGetExport::Sub SetTdata1"));
    EXPECT_TRUE(picker.Rows().isEmpty());
    EXPECT_FALSE(picker.Answer());
}

}  // namespace
