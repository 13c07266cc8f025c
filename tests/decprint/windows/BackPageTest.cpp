// The back page: activation, header and bottom blocks, status entries.
#include "decprint/DeclPrintFixture.h"

#include "core/ProgramState.h"
#include "decprint/windows/frmPrnDecBackEX.h"
#include "platform/UserSettings.h"

#include <QLineEdit>
#include <cmath>

using namespace decprint;
using namespace decprint_test;
using testing_support::FindPageText;
using testing_support::HasTextAt;
using testing_support::PageTexts;
using testing_support::PageTextsStarting;

namespace {

// Rows with this message text supply the release times in the column at x 13.1. The accepted
// message below supplies the port printed in front of those times: "280" in the message comes out
// as "0280".
const QString kTransition = QStringLiteral("GOODS TRANSITION CONTROL ALREADY CHECKED");
const QString kAccepted = QStringLiteral("DECLARATION ACCEPTED");

// Each test fills the export database first and opens a session afterwards, because the window
// reads its options on loading and its declaration on activation. A change made to the tables
// later shows only in a new session.
class BackPageTest : public DeclPrintDb {
protected:
    // The back pages of ref composed in the back-page window's own document.
    PrnDecBackEX& compose(DecPrintSession& s, const QString& ref)
    {
        // The reference number has to be in place before activation, which reads the declaration
        // and composes the pages. The returned reference belongs to the session, so use it only
        // while that session is alive.
        PrnDecBackEX& b = s.backWindow();
        b.txtRefNo = ref;
        b.Form_Activate();
        return b;
    }
    // Texts of the item column (x 1.5) below the headings, in order.
    QStringList rows(const platform::PageDocument& doc, int page = 0)
    {
        // Page 0 takes the texts of the whole document, and a number from 1 upwards takes one
        // page. The headings of this column stand at y 10.3 and 10.7 and the first row at 11.1, so
        // the limit of 11 separates them. Positions are doubles, hence the tolerance instead of an
        // equality test.
        QStringList out;
        for (const auto& t : PageTexts(doc, page))
            if (t.box && std::abs(t.x - 1.5) < 1e-9 && t.y > 11)
                out << t.text;
        return out;
    }
    // Release texts of the rows, picked by their column at x 13.1 over the whole document. A row
    // without a release time still adds an entry made of blanks, so the entries stay in step with
    // those of rows().
    QStringList releases(const platform::PageDocument& doc)
    {
        QStringList out;
        for (const auto& t : PageTexts(doc))
            if (t.box && std::abs(t.x - 13.1) < 1e-9)
                out << t.text;
        return out;
    }
    // Every text, line and rectangle of a document with its page, place and font, in drawing order.
    static QStringList drawn(const platform::PageDocument& doc)
    {
        // Turns a document into plain strings so that two compositions can be compared with one
        // equality check. The drawing order is kept within the texts, within the lines and within
        // the rectangles, but not between these kinds.
        QStringList out;
        // The text is filled in last because a chained arg() replaces the lowest place marker left
        // in the string. A printed text that itself held something like "%1" would otherwise
        // swallow a later value.
        for (const auto& t : PageTexts(doc))
            out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
                       .arg(t.page)
                       .arg(t.box)
                       .arg(t.x)
                       .arg(t.y)
                       .arg(t.size)
                       .arg(t.bold)
                       .arg(t.alignment)
                       .arg(t.text);
        for (int page = 1; page <= doc.pageCount(); ++page) {
            for (const auto& l : testing_support::PageLines(doc, page))
                out << QStringLiteral("%1 line %2 %3 %4 %5").arg(page).arg(l.x1Cm).arg(l.y1Cm).arg(l.x2Cm).arg(l.y2Cm);
            for (const auto& r : testing_support::PageRects(doc, page))
                out << QStringLiteral("%1 rect %2 %3 %4 %5").arg(page).arg(r.x1Cm).arg(r.y1Cm).arg(r.x2Cm).arg(r.y2Cm);
        }
        return out;
    }
};

// Pins how stored option strings become fields. Card option "4" is kept, while "3" and an empty
// string both give 0. The card number is printed unless "1" is stored, whereas the first release
// option is on only with "1". An empty load option counts as 1.
TEST_F(BackPageTest, OptionsAreReadFromTheUserStoreWhenTheWindowLoads)
{
    struct Case {
        const char *cardOpt, *cardId, *rele1, *releLoad;
        int mCardOpt;
        bool printCardId, printRele1;
        int mReleLoad;
    } cases[] = {{"4", "1", "1", "2", 4, false, true, 2},
                 {"3", "0", "0", "1", 0, true, false, 1},
                 {"", "", "", "", 0, true, false, 1}};
    for (const Case& c : cases) {
        // Every case writes the four settings again, empty ones included, so no case inherits a
        // value from the one before it.
        platform::SaveSetting(QStringLiteral("VIZADAROD"), QStringLiteral("DECL"), QStringLiteral("PRINTCSCARDOPT"),
                              QLatin1String(c.cardOpt));
        platform::SaveSetting(QStringLiteral("VIZADAROD"), QStringLiteral("DECL"), QStringLiteral("PRINTCARDID"),
                              QLatin1String(c.cardId));
        platform::SaveSetting(QStringLiteral("VIZADAROD"), QStringLiteral("DECL"), QStringLiteral("PRINTDECBACKRELE1"),
                              QLatin1String(c.rele1));
        platform::SaveSetting(QStringLiteral("VIZADAROD"), QStringLiteral("DECL"), QStringLiteral("PRINTRELELOAD"),
                              QLatin1String(c.releLoad));
        // The settings are read while the window loads, so a new session has to be opened after
        // they are saved. A window that was already loaded would keep the options of the previous
        // case.
        auto s = session();
        const BackPagePrint& b = s->backWindow().b;
        EXPECT_EQ(b.opt.mCardOpt, c.mCardOpt) << c.cardOpt;
        EXPECT_EQ(b.opt.mPrintCardId, c.printCardId);
        EXPECT_EQ(b.opt.mPrintDecBackRele1, c.printRele1);
        EXPECT_EQ(b.opt.mPrintReleLoad, c.mReleLoad);
        // Loading alone composes nothing: the page count stays 0 until the window is activated.
        EXPECT_EQ(b.page.TPage, 0);
        EXPECT_TRUE(b.opt.mPrintMemo);
    }
}

TEST_F(BackPageTest, ActivationCountsFrontPagesThroughAnUnseenPrintWindow)
{
    // Nine items fill three front pages, so the single back page is sheet 3 + 1 = 4.
    addDeclaration(QStringLiteral("EX1"), 9);
    auto s = session();
    PrnDecBackEX& b = compose(*s, QStringLiteral("EX1"));
    EXPECT_EQ(b.b.page.mDecTotPage, 3);
    EXPECT_EQ(b.b.opt.mPrintStatus, 1);
    EXPECT_FALSE(s->printLoaded()) << "the print window it loaded is unloaded again";
    EXPECT_EQ(b.b.page.TPage, 1);
    EXPECT_EQ(b.b.page.mDecBackTotPage, 1);
    const platform::PageDocument& doc = b.vp3.document();
    EXPECT_EQ(doc.name, QStringLiteral("Export Declaration (Back)"));
    EXPECT_TRUE(HasTextAt(doc, 1, QStringLiteral("4"), 18.9, 1.2)) << "sheet number after three front pages";
    EXPECT_TRUE(b.b.log.issues.isEmpty());

    // A second activation composes only after TPage = 0, and does not count again.
    b.Form_Activate();
    EXPECT_EQ(b.b.page.TPage, 1);
    // TPage = 0 is what lets activation compose again. The front page count is changed to 2 to
    // tell the outcomes apart: keeping it gives sheet 2 + 1 = 3, while a new count would bring
    // back 3 front pages and sheet 4.
    b.b.page.TPage = 0;
    b.b.page.mDecTotPage = 2;
    b.Form_Activate();
    EXPECT_TRUE(HasTextAt(b.vp3.document(), 1, QStringLiteral("3"), 18.9, 1.2));
}

// When no declaration has the reference number, activation leaves no pages and no open record set,
// and unloads the window. The session still holds the window object, so its state can be read
// afterwards.
TEST_F(BackPageTest, MissingDeclarationShowsOneMessageAndUnloads)
{
    auto s = session();
    s->env.getOption1 = nullptr;
    PrnDecBackEX& b = compose(*s, QStringLiteral("NONE"));
    EXPECT_FALSE(b.loaded());
    EXPECT_FALSE(b.rsPrnOpen);
    EXPECT_EQ(b.vp3.pageCount(), 0);
    EXPECT_EQ(s->env.messages.last(), QStringLiteral(u"ไม่พบข้อมูลใบขนฯ Ref. No. : NONE"));
}

TEST_F(BackPageTest, HeaderAndBottomBlock)
{
    addDeclaration(QStringLiteral("EX1"), 1);
    // Type 8 is printed as the bare code, unlike type 4, which gets a description as the direct
    // calls at the end of this test show.
    exportDb().Execute(QStringLiteral("update hdec set CARGOPACKTYPE='8' where refno='EX1'"));
    auto s = session();
    PrnDecBackEX& b = compose(*s, QStringLiteral("EX1"));
    const platform::PageDocument& doc = b.vp3.document();
    EXPECT_TRUE(HasTextAt(doc, 1, QStringLiteral(u"กศก. 101/1"), 18.5, 0.8));
    EXPECT_TRUE(HasTextAt(doc, 1, QStringLiteral(u"บันทึกการรับบรรทุก"), 1.5, 10.3));
    EXPECT_EQ(testing_support::PageLines(doc, 1).size(), 11) << "the blank form's rules";
    EXPECT_EQ(testing_support::PageRects(doc, 1).size(), 1) << "its frame";
    // The column headings are not part of the blank form: they are printed on preprinted paper
    // too, as the next test checks.
    EXPECT_TRUE(HasTextAt(doc, 1, QStringLiteral("Container No."), 1.5, 10.7));
    EXPECT_TRUE(HasTextAt(doc, 1, QStringLiteral("Yes"), 4.5, 2.5));
    EXPECT_TRUE(HasTextAt(doc, 1, QStringLiteral("No"), 4.5, 3));
    EXPECT_TRUE(HasTextAt(doc, 1, QStringLiteral("8"), 4.5, 3.5));
    EXPECT_TRUE(HasTextAt(doc, 1, QStringLiteral(u"STATUS=0409  14-06-2550 13:45:00"), 2, 26.5));
    EXPECT_TRUE(HasTextAt(doc, 1, QStringLiteral(u"เลขที่ใบขน  A0011691200123"), 11, 1.17));
    EXPECT_TRUE(HasTextAt(doc, 1, QStringLiteral(u"10-12-2569"), 11.7, 27.8));
    // Not signed through the network: option 2, broker name empty -> the card holder.
    EXPECT_EQ(b.b.opt.mCardOpt, 2);
    EXPECT_TRUE(HasTextAt(doc, 1, QStringLiteral("SOMCHAI"), 11.7, 27));
    EXPECT_TRUE(HasTextAt(doc, 1, QStringLiteral("3100000000001"), 11.7, 27.4));
    // The code is matched exactly. "4" gets its description, but " 4" with a leading blank is
    // returned unchanged, and an empty code stays empty.
    EXPECT_EQ(back::CargoPackText(QStringLiteral("4")), QStringLiteral("4 - Palletized"));
    EXPECT_EQ(back::CargoPackText(QStringLiteral(" 4")), QStringLiteral(" 4"));
    EXPECT_EQ(back::CargoPackText(QString()), QString());
}

TEST_F(BackPageTest, PreprintedFormLeavesOutOnlyTheBlankForm)
{
    addDeclaration(QStringLiteral("EX1"), 1);
    auto s = session();
    PrnDecBackEX& b = s->backWindow();
    b.txtRefNo = QStringLiteral("EX1");
    // The option is set between loading and activation, because activation composes the pages at
    // once. That is why this test does not go through compose().
    b.b.road.mPrintPreForm = true;
    b.Form_Activate();
    const platform::PageDocument& doc = b.vp3.document();
    EXPECT_FALSE(FindPageText(doc, QStringLiteral(u"กศก. 101/1")));
    EXPECT_TRUE(FindPageText(doc, QStringLiteral("Container No.")));
    EXPECT_TRUE(testing_support::PageRects(doc, 1).isEmpty());
}

// Which messages make a row and which only add data to one. Any message other than the accepted
// one makes a row for the container it names, so CONT2 gets a row from "OTHER" and CONT4 gets
// none. Rows follow the container number, not the order in which the messages came in.
TEST_F(BackPageTest, ContainersMakeOneRowEachInContainerOrder)
{
    addDeclaration(QStringLiteral("EX1"), 1);
    const QString ref = QStringLiteral("EX1");
    // An accepted message without a container supplies the release port for the rows of the whole
    // declaration.
    addResponse(ref, kAccepted, QString(), QString(), QStringLiteral("280"), QString(), 1);
    addResponse(ref, QStringLiteral("GOODS LOADED"), QString(), QStringLiteral("2026/12/11 16:00:00"), QString(),
                QStringLiteral("2801"), 2);
    // This loading is later but has no port. The page keeps the earlier one, 2801 at 16:00, and
    // prints it once beside the first row instead of once for each container.
    addResponse(ref, QStringLiteral("GOODS LOADED"), QString(), QStringLiteral("2026/12/11 17:00:00"), QString(),
                QString(), 3);
    addResponse(ref, kTransition, QStringLiteral("CONT3"), QStringLiteral("2026/12/11 09:00:00"), QString(), QString(),
                4);
    addResponse(ref, kTransition, QStringLiteral("CONT1"), QStringLiteral("2026/12/11 08:00:00"), QString(), QString(),
                5);
    // A second transition of the same container adds no row. The later time replaces the earlier
    // one, so CONT1 shows 08:30 and not 08:00.
    addResponse(ref, kTransition, QStringLiteral("CONT1"), QStringLiteral("2026/12/11 08:30:00"), QString(), QString(),
                6);
    addResponse(ref, QStringLiteral("OTHER"), QStringLiteral("CONT2"), QString(), QString(), QString(), 7);
    addResponse(ref, kAccepted, QStringLiteral("CONT4"), QString(), QStringLiteral("280"), QString(), 8);
    // A transition that names no container makes no row here, and its time of 07:00 appears
    // nowhere in the release column.
    addResponse(ref, kTransition, QString(), QStringLiteral("2026/12/11 07:00:00"), QString(), QString(), 9);
    auto s = session();
    PrnDecBackEX& b = compose(*s, ref);
    const platform::PageDocument& doc = b.vp3.document();
    EXPECT_EQ(rows(doc),
              (QStringList{QStringLiteral("1. CONT1"), QStringLiteral("2. CONT2"), QStringLiteral("3. CONT3")}));
    // CONT2 has no transition message, so its release text is 42 blanks rather than being left
    // out.
    const QString blanks(42, QLatin1Char(' '));
    // Years are printed in the Buddhist era, 543 ahead of the stored ones: 2026/12/11 becomes
    // 11-12-2569.
    EXPECT_EQ(releases(doc), (QStringList{QStringLiteral("0280 11-12-2569 08:30:00"), blanks,
                                          QStringLiteral("0280 11-12-2569 09:00:00")}));
    EXPECT_TRUE(HasTextAt(doc, 1, QStringLiteral("/ 2801 11-12-2569 16:00:00"), 16.5, 11.1));
    EXPECT_TRUE(HasTextAt(doc, 1, QStringLiteral("SIAM STAR / 2612E"), 8.5, 11.5));
    // The memo starts one row height below the last row: three rows of 0.4 cm from 11.1 end at
    // 12.3, and a further 0.4 gives 12.7.
    EXPECT_DOUBLE_EQ(b.b.page.mMemoY, 11.1 + 3 * 0.4 + 0.4);
}

// A container's messages may carry its number in other letter cases or with blanks around it:
// one row a container, with the release time of its transition whichever way that message wrote
// the number.
TEST_F(BackPageTest, AContainerNumberInAnotherCaseOrWithBlanksIsTheSameContainer)
{
    struct Case {
        const char* name;
        const char* transitionWay;  // the number as the transition message writes it
        const char* otherWay;       // ... and as another message of the container writes it
        int otherOrder;             // the other message before (1) or after (9) the transition
    };
    const Case cases[] = {
        {"lower case after", "CONT001", "cont001", 9},         {"lower case before", "CONT001", "cont001", 1},
        {"transition in lower case", "cont001", "CONT001", 9}, {"mixed case", "Cont001", "cONT001", 9},
        {"trailing blank after", "CONT001", "CONT001 ", 9},    {"trailing blank before", "CONT001", "CONT001 ", 1},
        {"leading blank", "CONT001", " CONT001", 9},           {"transition with blanks", " cont001  ", "CONT001", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one reference number, so the rows of the previous case must go first.
        // Otherwise its messages would be merged into the containers of this one.
        exportDb().Execute(QStringLiteral("delete from response"));
        exportDb().Execute(QStringLiteral("delete from hdec"));
        exportDb().Execute(QStringLiteral("delete from inv_hdr"));
        exportDb().Execute(QStringLiteral("delete from ddec"));
        addDeclaration(QStringLiteral("EX1"), 1);
        const QString ref = QStringLiteral("EX1");
        addResponse(ref, kAccepted, QString(), QString(), QStringLiteral("280"), QString(), 0);
        addResponse(ref, kTransition, QString::fromLatin1(c.transitionWay), QStringLiteral("2026/12/11 08:30:00"),
                    QString(), QString(), 5);
        // The order number puts this message on either side of the transition, which has 5. The
        // release time must be found whether the group of a container begins with its transition
        // or with another message.
        addResponse(ref, QStringLiteral("OTHER"), QString::fromLatin1(c.otherWay), QString(), QString(), QString(),
                    c.otherOrder);
        // a second container the same way
        addResponse(ref, kTransition, QStringLiteral("CONT002"), QStringLiteral("2026/12/11 09:00:00"), QString(),
                    QString(), 6);
        addResponse(ref, QStringLiteral("OTHER"), QStringLiteral("CONT002 "), QString(), QString(), QString(), 7);
        auto s = session();
        PrnDecBackEX& b = compose(*s, ref);
        const platform::PageDocument& doc = b.vp3.document();
        const QStringList items = rows(doc);
        // Stops the test here on a wrong row count, because the checks below index both rows.
        ASSERT_EQ(items.size(), 2) << items.join(u'|').toStdString();
        EXPECT_TRUE(items[0].startsWith(QStringLiteral("1. "))) << items[0].toStdString();
        // Which spelling gets printed is left open: the number is compared after trimming and
        // upper-casing. The second container needs no upper-casing, since both of its messages
        // write it in capitals.
        EXPECT_EQ(items[0].mid(3).simplified().toUpper(), QStringLiteral("CONT001"));
        EXPECT_EQ(items[1].mid(3).simplified(), QStringLiteral("CONT002"));
        EXPECT_EQ(releases(doc), (QStringList{QStringLiteral("0280 11-12-2569 08:30:00"),
                                              QStringLiteral("0280 11-12-2569 09:00:00")}));
    }
}

TEST_F(BackPageTest, AirShipmentPrintsOneRowOnTwoLinesWhenWide)
{
    // Made with "4", the declaration prints as an air shipment: the heading names air waybills,
    // and the row shows master and house bill instead of containers. The two transitions below
    // therefore share one row.
    addDeclaration(QStringLiteral("AIR"), 1, QStringLiteral("4"));
    exportDb().Execute(QStringLiteral("update inv_hdr set mawb='MAWB-12345678901', fbl_n='HAWB-99' where refno='AIR'"));
    addResponse(QStringLiteral("AIR"), kTransition, QString(), QStringLiteral("2026/12/11 08:00:00"), QString(),
                QString(), 1);
    addResponse(QStringLiteral("AIR"), kTransition, QString(), QStringLiteral("2026/12/11 09:00:00"), QString(),
                QString(), 2);
    auto s = session();
    PrnDecBackEX& b = compose(*s, QStringLiteral("AIR"));
    const platform::PageDocument& doc = b.vp3.document();
    EXPECT_TRUE(HasTextAt(doc, 1, QStringLiteral("AWB. No."), 1.5, 10.7));
    // "1. MAWB-12345678901 / HAWB-99" measures 5.8 cm at 0.2 cm a character: one line.
    EXPECT_EQ(rows(doc), QStringList{QStringLiteral("1. MAWB-12345678901 / HAWB-99")});
    EXPECT_DOUBLE_EQ(b.b.page.mCurY, 11.5);

    // Written on one line, this master bill and the house bill would take 43 characters, or 8.6
    // cm, which is too wide. The house bill moves to a second line, indented by three blanks to
    // stand under the text after "1. ".
    exportDb().Execute(QStringLiteral("update inv_hdr set mawb='MAWB-1234567890123456789012345' where refno='AIR'"));
    auto s2 = session();
    PrnDecBackEX& b2 = compose(*s2, QStringLiteral("AIR"));
    EXPECT_EQ(rows(b2.vp3.document()),
              (QStringList{QStringLiteral("1. MAWB-1234567890123456789012345"), QStringLiteral("   HAWB-99")}));
    // The second line takes a row height of its own: 11.1 + 2 * 0.4 = 11.9, against 11.5 for the
    // one-line row above.
    EXPECT_DOUBLE_EQ(b2.b.page.mCurY, 11.9);
}

TEST_F(BackPageTest, WithoutResponsesTheFallbackRowTakesTheBillAndTheStatusLoading)
{
    addDeclaration(QStringLiteral("EX1"), 1);
    // With the time emptied, the loading taken from the status is printed as a date alone, with no
    // clock time after it.
    exportDb().Execute(QStringLiteral("update hdec set status_time='' where refno='EX1'"));
    auto s = session();
    PrnDecBackEX& b = compose(*s, QStringLiteral("EX1"));
    const platform::PageDocument& doc = b.vp3.document();
    EXPECT_EQ(rows(doc), QStringList{QStringLiteral("1. BL-778")});
    EXPECT_TRUE(HasTextAt(doc, 1, QStringLiteral("/ 2801 14-06-2550"), 16.5, 11.1));
    EXPECT_TRUE(HasTextAt(doc, 1, QStringLiteral(" "), 13.1, 11.1)) << "no release port, no transition time";
}

// A back page holds 38 rows. They start at 11.1 and are 0.4 cm apart, so the last one stands at
// 11.1 + 37 * 0.4 = 25.9, above the status line at 26.5. Numbering runs on over the page break,
// while the row position starts again at 11.1.
TEST_F(BackPageTest, ThirtyNinthRowStartsTheNextBackPage)
{
    addDeclaration(QStringLiteral("EX1"), 1);
    // The numbers are padded to two digits so that sorting them as text gives the counting order.
    // Without the zero, C10 would come before C2 and row 39 would not be C39.
    for (int i = 1; i <= 40; ++i)
        addResponse(QStringLiteral("EX1"), kTransition, QStringLiteral("C%1").arg(i, 2, 10, QLatin1Char('0')),
                    QStringLiteral("2026/12/11 08:00:00"), QString(), QString(), i % 60);
    auto s = session();
    PrnDecBackEX& b = compose(*s, QStringLiteral("EX1"));
    const platform::PageDocument& doc = b.vp3.document();
    EXPECT_EQ(b.b.page.TPage, 2);
    EXPECT_EQ(rows(doc, 1).size(), 38);
    EXPECT_EQ(rows(doc, 2), (QStringList{QStringLiteral("39. C39"), QStringLiteral("40. C40")}));
    EXPECT_TRUE(HasTextAt(doc, 2, QStringLiteral("39. C39"), 1.5, 11.1));
    EXPECT_EQ(PageTextsStarting(doc, QStringLiteral("STATUS="), 1).size(), 1);
    EXPECT_EQ(PageTextsStarting(doc, QStringLiteral("STATUS="), 2).size(), 1);
    // Sheet numbers follow the one front page.
    EXPECT_TRUE(HasTextAt(doc, 1, QStringLiteral("2"), 18.9, 1.2));
    EXPECT_TRUE(HasTextAt(doc, 2, QStringLiteral("3"), 18.9, 1.2));
}

TEST_F(BackPageTest, UserTextsGoToTheirBackPageAlsoAfterFrontPages)
{
    addDeclaration(QStringLiteral("EX1"), 9);
    // Positions are stored in twips, 1440 to the inch: 1440 becomes 2.54 cm and 2880 becomes 5.08
    // cm. The page number counts back pages only, so this text belongs on sheet 4 of the shared
    // document.
    Insert(exportDb(), "dec_prn3", {{"refno", "EX1"}, {"page_no", 1}, {"posx", 1440}, {"posy", 2880}, {"txt", "MINE"}});
    // There is no second back page, so this text must not appear. Were the number taken as a sheet
    // of the whole document, it would land on the second front page.
    Insert(exportDb(), "dec_prn3", {{"refno", "EX1"}, {"page_no", 2}, {"posx", 1440}, {"posy", 2880}, {"txt", "NOPE"}});
    auto s = session();
    PrintDecEX& p = s->printWindow();
    p.w.data.refno = QStringLiteral("EX1");
    p.w.road.mPrinter = true;
    p.Form_Activate();
    p.vp.startDoc();
    // Each pass ends with a new page, so after the last front page an empty fourth page is waiting
    // for the back page to be drawn on.
    for (int page = 1; page <= p.w.page.TPage; ++page) {
        p.vp.textBox(QStringLiteral("FRONT %1").arg(page), 1, 1, 5, 1);
        p.vp.newPage();
    }
    PrnDecBackEX& b = s->backWindow();
    // Given a canvas of another window, the back page draws there instead of in its own document.
    // It has to be set before activation, and the owner of the canvas starts and ends the
    // document.
    b.mForm = &p.vp;
    b.txtRefNo = QStringLiteral("EX1");
    b.b.road.mPrinter = true;
    b.Form_Activate();
    p.vp.endDoc();
    const platform::PageDocument& doc = p.vp.document();
    ASSERT_EQ(doc.pages.size(), 4);
    // On a shared canvas the front pages are not counted separately. They are already among its
    // pages, so the canvas page number serves as the sheet number.
    EXPECT_EQ(b.b.page.mDecTotPage, 0);
    EXPECT_EQ(b.b.page.mDecBackTotPage, 4) << "counts the front pages on a shared canvas";
    EXPECT_TRUE(HasTextAt(doc, 4, QStringLiteral("4"), 18.9, 1.2));
    const auto mine = FindPageText(doc, QStringLiteral("MINE"));
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->page, 4);
    EXPECT_NEAR(mine->x, 2.54, 1e-9);
    EXPECT_NEAR(mine->y, 5.08, 1e-9);
    EXPECT_FALSE(FindPageText(doc, QStringLiteral("NOPE")));
}

// Options 1 and 3 print the card holder, 2 the broker, and 4 the name from the declaration with
// its prefix, whose surrounding blanks are trimmed down to a single separating one. With option 2
// the card holder steps in when the broker name is empty, as the header test shows.
TEST_F(BackPageTest, SignerNameByCardOption)
{
    addDeclaration(QStringLiteral("EX1"), 1);
    exportDb().Execute(QStringLiteral("update hdec set prefix_th='  คุณ ', broker_name='BROKER CO' where refno='EX1'"));
    const std::pair<int, QString> cases[] = {{1, QStringLiteral("SOMCHAI")},
                                             {2, QStringLiteral("BROKER CO")},
                                             {3, QStringLiteral("SOMCHAI")},
                                             {4, QStringLiteral(u"คุณ สยามไรซ์ จำกัด")}};
    for (const auto& [opt, name] : cases) {
        auto s = session();
        PrnDecBackEX& b = s->backWindow();
        // Set only after the window is loaded, because loading fills this field from the user
        // store and would overwrite it.
        b.b.opt.mCardOpt = opt;
        b.txtRefNo = QStringLiteral("EX1");
        b.Form_Activate();
        EXPECT_TRUE(HasTextAt(b.vp3.document(), 1, name, 11.7, 27)) << opt;
        EXPECT_EQ(b.b.opt.mCardOpt, opt);
    }
}

TEST_F(BackPageTest, PagesAreComposedAgainFromWhatWasReadWithoutReadingTheDatabase)
{
    addDeclaration(QStringLiteral("EX1"), 1);
    exportDb().Execute(QStringLiteral("update inv_hdr set INVMEMO='MEMO LINE' where refno='EX1'"));
    addResponse(QStringLiteral("EX1"), kTransition, QStringLiteral("CONT1"), QStringLiteral("2026/12/11 08:00:00"));
    Insert(exportDb(), "dec_prn3", {{"refno", "EX1"}, {"page_no", 1}, {"posx", 1440}, {"posy", 2880}, {"txt", "MINE"}});
    auto s = session();
    PrnDecBackEX& b = compose(*s, QStringLiteral("EX1"));
    // Snapshot of the first composition. The checks after it make sure that memo, user text and
    // container row are really there, since two pages lacking them would compare equal as well.
    const QStringList first = drawn(b.vp3.document());
    ASSERT_TRUE(FindPageText(b.vp3.document(), QStringLiteral("MEMO LINE")));
    ASSERT_TRUE(FindPageText(b.vp3.document(), QStringLiteral("MINE")));
    ASSERT_EQ(rows(b.vp3.document()), QStringList{QStringLiteral("1. CONT1")});

    // What the pages print changes in the database: composing again draws what was read.
    exportDb().Execute(QStringLiteral("delete from response"));
    exportDb().Execute(QStringLiteral("delete from dec_prn3"));
    exportDb().Execute(QStringLiteral("update inv_hdr set INVMEMO='OTHER' where refno='EX1'"));
    exportDb().Execute(QStringLiteral("update hdec set dec_no='X' where refno='EX1'"));
    // Called directly, because a further activation would compose nothing while TPage is not 0.
    b.Compose();
    EXPECT_EQ(drawn(b.vp3.document()), first);
    EXPECT_TRUE(b.b.log.issues.isEmpty());
}

// Draws the same back page by two routes, through an activated window and through AppendBackPages,
// and requires identical output. A change to how one route prepares its data has to reach the
// other as well.
TEST_F(BackPageTest, PrintingAndSavingAppendTheSamePagesTheWindowComposes)
{
    addDeclaration(QStringLiteral("EX1"), 1);
    exportDb().Execute(QStringLiteral("update inv_hdr set INVMEMO='MEMO LINE' where refno='EX1'"));
    addResponse(QStringLiteral("EX1"), kAccepted, QString(), QString(), QStringLiteral("280"), QString(), 1);
    addResponse(QStringLiteral("EX1"), kTransition, QStringLiteral("CONT1"), QStringLiteral("2026/12/11 08:00:00"),
                QString(), QString(), 2);
    Insert(exportDb(), "dec_prn3", {{"refno", "EX1"}, {"page_no", 1}, {"posx", 1440}, {"posy", 2880}, {"txt", "MINE"}});
    // Gives both canvases the same beginning, a front page followed by an empty page. Without it
    // the page and sheet numbers of the two routes could not agree.
    auto frontPage = [](platform::PageCanvas& vp) {
        vp.startDoc();
        vp.textBox(QStringLiteral("FRONT"), 1, 1, 5, 1);
        vp.newPage();
    };
    auto s = session();
    platform::PageCanvas viaWindow(s->env.measurer);
    frontPage(viaWindow);
    PrnDecBackEX& b = s->backWindow();
    b.mForm = &viaWindow;
    b.txtRefNo = QStringLiteral("EX1");
    // Status and front page count are filled in beforehand, so activation has no need to load the
    // print window and count.
    b.b.opt.mPrintStatus = 1;
    b.b.page.mDecTotPage = 1;
    b.b.road.mPrinter = true;
    b.Form_Activate();
    viaWindow.endDoc();

    platform::PageCanvas appended(s->env.measurer);
    frontPage(appended);
    QVector<ComposeIssue> issues;
    EXPECT_TRUE(AppendBackPages(s->env, exportDb(), QStringLiteral("EX1"), 1, true, appended, issues));
    appended.endDoc();
    EXPECT_TRUE(issues.isEmpty());
    EXPECT_EQ(drawn(appended.document()), drawn(viaWindow.document()));
    EXPECT_TRUE(FindPageText(appended.document(), QStringLiteral("MINE")));

    // A missing declaration is reported by the return value and by the same message the window
    // shows.
    EXPECT_FALSE(AppendBackPages(s->env, exportDb(), QStringLiteral("NONE"), 1, true, appended, issues));
    EXPECT_EQ(s->env.messages.last(), QStringLiteral(u"ไม่พบข้อมูลใบขนฯ Ref. No. : NONE"));
}

TEST_F(BackPageTest, AFailedReadIsReportedWhereItsValueIsUsed)
{
    addDeclaration(QStringLiteral("EX1"), 1);
    // Renaming the table makes the read of the responses fail while the declaration itself can
    // still be read. The pages are composed all the same, with the row that is used when there are
    // no responses.
    exportDb().Execute(QStringLiteral("alter table response rename to response_gone"));
    auto s = session();
    PrnDecBackEX& b = s->backWindow();
    b.txtRefNo = QStringLiteral("EX1");
    // A count that is already set also keeps the front page pass from running, so the single issue
    // expected below can only come from the back page.
    b.b.page.mDecTotPage = 1;  // the front pages are not composed
    b.Form_Activate();
    ASSERT_EQ(b.b.log.issues.size(), 1);
    EXPECT_EQ(b.b.log.issues[0].section, QStringLiteral("(Form) frmPrnDecBack::Sub DoDocument"));
    EXPECT_EQ(rows(b.vp3.document()), QStringList{QStringLiteral("1. BL-778")}) << "the fallback row";
    // The failed read is remembered rather than repeated. Each composition reports it where the
    // value is needed, and the log is not emptied in between, so it grows from 1 to 2.
    b.Compose();
    EXPECT_EQ(b.b.log.issues.size(), 2) << "reported again by every composition";
    // Gives the table its name back for whatever uses the database after this test.
    exportDb().Execute(QStringLiteral("alter table response_gone rename to response"));
}

TEST_F(BackPageTest, WindowClosesWithCommand1)
{
    addDeclaration(QStringLiteral("EX1"), 1);
    // This test goes through the real form, which owns its session and takes the reference number
    // from a line edit. Activation has to carry that text over to the logic object before
    // composing.
    frmPrnDecBackEX window;
    window.session.env.unattended = true;
    window.txtRefNo->setText(QStringLiteral("EX1"));
    window.Form_Activate();
    EXPECT_EQ(window.logic().b.page.TPage, 1);
    window.Command1_Click();
    // The button unloads the back page in the session as well, so a later request for it starts
    // from a freshly loaded window.
    EXPECT_FALSE(window.session.backLoaded());
}

}  // namespace
