// Figures a line goes without. One the export declaration never had (no package count, no net
// weight) goes to customs as it stands at the first Send/Receive; one a workbook cell could not give
// holds its declaration, named with its line and figure, until the user fills it in through the
// editor. The editor shows an empty figure empty, and a save of a record shown read-only tells why
// nothing was stored.
#include "shortdecl/windows/ImportFixture.h"

#include "core/ProgramState.h"
#include "decl/QueueRules.h"
#include "decl/ShortRecord.h"
#include "paperless/SendRun.h"
#include "platform/Clock.h"
#include "schema/DemoData.h"
#include "support/SendKillChild.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QTableView>

namespace {

using editor_test::EditorImportTest;
using editor_test::writeXlsx;
using namespace shortdecl;

const QString kRef = QStringLiteral("ABCD000000001");
const QString kDone = QStringLiteral(u"ส่ง/รับ ข้อมูลเรียบร้อยแล้ว");

class FiguresNotGivenTest : public EditorImportTest {
protected:
    void SetUp() override
    {
        EditorImportTest::SetUp();
        // The stand-in VAN client over the test's folders, VAN row 1 of the profile ABCD.
        for (const char* sub : {"van/out", "van/in", "van/log", "van/sent"})
            QDir(folder()).mkpath(QLatin1String(sub));
        const QString client = DemoData::InstallVanClient(folder(), QStringLiteral(WEXIL_VAN_CLIENT));
        writeFile(QStringLiteral("van/client/van-client.ini"),
                  QStringLiteral("OUT_PATH=%1\r\nLOG_PATH=%2\r\nIN_PATH=%3\r\nSENT_PATH=%4\r\nRESPONSE=none\r\n")
                      .arg(path(QStringLiteral("van/out")), path(QStringLiteral("van/log")),
                           path(QStringLiteral("van/in")), path(QStringLiteral("van/sent")))
                      .toUtf8());
        own().Execute(
            QStringLiteral("update vorna set OUT_PATH=?, IN_PATH=?, LOG_PATH=?, SEND_RCV=?, "
                           "FILE_RES='*.xml' where rec_no=1"),
            {path(QStringLiteral("van/out")), path(QStringLiteral("van/in")), path(QStringLiteral("van/log")), client});
        core::state().mCheckLog = QStringLiteral("Y");
        platform::Clock::reset();
    }
    void TearDown() override
    {
        {
            const testing_support::ClientIdle idle(path(QStringLiteral("van/client")));
        }
        EditorImportTest::TearDown();
    }
    // The declaration queued and Send/Receive pressed once: what the run told at its end.
    QString queueAndSend(const QString& ref)
    {
        own().Execute(QStringLiteral("update short_hdr set STATUS='O' where TRANSNO=?"), {ref});
        prompter->clear();
        SendRun::Run({ref}, QString(), testing_support::SendingOnly());
        return prompter->texts().isEmpty() ? QString() : prompter->texts().last();
    }
    QString status(const QString& ref)
    {
        return own().Query(QStringLiteral("select STATUS from short_hdr where TRANSNO=?"), {ref}).Field(0).toString();
    }
    // The documents of a declaration the VAN client sent.
    QStringList sent(const QString& ref)
    {
        return QDir(path(QStringLiteral("van/sent")))
            .entryList({QStringLiteral("ebxml_SHORTDCL_") + ref + QStringLiteral("_*")}, QDir::Files);
    }
    QString document(const QString& ref)
    {
        const QStringList names = sent(ref);
        return names.size() == 1 ? QString::fromUtf8(readFile(QStringLiteral("van/sent/") + names.first())) : QString();
    }
    // The editor on a stored record.
    frmShort& editorOn(const QString& ref)
    {
        frmShort& e = open();
        e.mTransno = ref;
        e.GetData();
        e.mChanged = false;
        prompter->clear();
        return e;
    }
    static QString shown(frmShort& e, int row, int column)
    {
        QAbstractItemModel* model = e.TDBGrid1->model();
        return model->index(row, column).data().toString();
    }
};

// The line of a document from its line number to its end.
QString lineOf(const QString& doc, int decline)
{
    const QString start =
        QStringLiteral("<DeclarationLineNumber>%1</DeclarationLineNumber>").arg(decline, 4, 10, QLatin1Char('0'));
    const qsizetype from = doc.indexOf(start);
    if (from < 0)
        return QString();
    return doc.mid(from, doc.indexOf(QStringLiteral("</GoodsShipment>"), from) - from);
}

// Goods in bulk (the export declaration has no package count) taken by the editor's pick, and a net
// weight the export declaration never had left empty by a workbook that changed the quantity: each
// goes at the first press, as the document has it: no Package block, an empty Weight.
TEST_F(FiguresNotGivenTest, AFigureTheExportDeclarationNeverHadGoesAtTheFirstPress)
{
    {
        SCOPED_TRACE("no package count, taken by the pick");
        exportDb().Execute("update ddec set num_pack=NULL, unit_pack=NULL where refno='R1'");
        frmShort& e = open();
        e.mRefno = QStringLiteral("R1");
        e.mRet1 = 2;
        e.ReadExport1();
        const QString ref = e.mTransno;
        ASSERT_EQ(ref, QStringLiteral("ABCD000000042"));
        ASSERT_TRUE(platform::IsNull(
            own().Query(QStringLiteral("select NUM_PACK from short_det where TRANSNO=?"), {ref}).Field(0)));
        EXPECT_EQ(shown(e, 0, kNumPack), QString()) << "shown empty, not 0";

        EXPECT_EQ(queueAndSend(ref), kDone);
        EXPECT_EQ(status(ref), QStringLiteral("W"));
        const QString line = lineOf(document(ref), 1);
        ASSERT_FALSE(line.isEmpty()) << document(ref).toStdString();
        EXPECT_FALSE(line.contains(QStringLiteral("<Package>"))) << line.toStdString();
        EXPECT_TRUE(line.contains(QStringLiteral("<Weight>8.000</Weight>"))) << line.toStdString();
    }
    {
        SCOPED_TRACE("no net weight, the quantity changed by a workbook");
        exportDb().Execute("update ddec set num_pack=1, unit_pack='CT', Weight=NULL where refno='R1'");
        addShort(kRef, QStringLiteral("N"));
        frmShort& e = editorOn(kRef);
        const QString file = path(QStringLiteral("weight.xlsx"));
        writeXlsx(file, {{QStringLiteral("DECLINE"), QStringLiteral("QTY"), QStringLiteral("NUM_PACK")}, {1, 6, 2}});
        importFile(e, file);
        ASSERT_TRUE(platform::IsNull(
            own().Query(QStringLiteral("select WEIGHT from short_det where TRANSNO=?"), {kRef}).Field(0)));
        EXPECT_EQ(shown(e, 0, kWeight), QString()) << "shown empty, not 0.000";

        EXPECT_EQ(queueAndSend(kRef), kDone);
        EXPECT_EQ(status(kRef), QStringLiteral("W"));
        const QString line = lineOf(document(kRef), 1);
        ASSERT_FALSE(line.isEmpty()) << document(kRef).toStdString();
        EXPECT_TRUE(line.contains(QStringLiteral("<NetWeight>\r\n\t\t\t<Weight></Weight>"))) << line.toStdString();
        EXPECT_TRUE(line.contains(QStringLiteral("<Amount>2</Amount>"))) << line.toStdString();
    }
}

// Cells of a workbook that are no numbers (packages "1,5", a gross weight "x"): the declaration stays
// in the Outbox at every press, named with the lines and figures and how to change it, until the
// user has taken it out of the Outbox, filled each of them in the editor and saved; then it goes.
TEST_F(FiguresNotGivenTest, ACellThatIsNoNumberHoldsItsDeclarationUntilCorrected)
{
    exportDb().Execute("insert into ddec (refno, item, tar_cl, tar_st, invqty, invqty_u, qty, qty_u, Weight, "
                       "weight_u, num_pack, unit_pack, fob_vf, fob_vb, exch_r) values ('R1', 2, '01012100', '000', "
                       "10, 'PCE', 10, 'KGM', 8, 'KGM', 1, 'CT', 100, 3500, 35)");
    addShort(kRef, QStringLiteral("N"));
    frmShort& e = editorOn(kRef);
    const QString file = path(QStringLiteral("cells.xlsx"));
    const QString pce = QStringLiteral("PCE"), kgm = QStringLiteral("KGM"), ct = QStringLiteral("CT");
    writeXlsx(file, {{QStringLiteral("DECLINE"), QStringLiteral("QTY"), QStringLiteral("NUM_PACK"),
                      QStringLiteral("GROSSD_WGT"), QStringLiteral("QTY_U"), QStringLiteral("DECL_QTYU"),
                      QStringLiteral("UNIT_PACK"), QStringLiteral("WEIGHTU")},
                     {1, 6, QStringLiteral("1,5"), 2, pce, kgm, ct, kgm},
                     {2, 4, 1, QStringLiteral("x"), pce, kgm, ct, kgm}});
    importFile(e, file);
    ASSERT_EQ(e.arShortDet.size(), 2);
    EXPECT_EQ(shown(e, 0, kNumPack), QString());
    EXPECT_EQ(shown(e, 1, kGrossdWgt), QString());

    const QString packages = QueueRules::LineCaption(kNumPack);
    const QString gross = QueueRules::LineCaption(kGrossdWgt);
    for (int press = 1; press <= 2; ++press) {
        SCOPED_TRACE(press);
        const QString end = queueAndSend(kRef);
        EXPECT_EQ(status(kRef), QStringLiteral("O"));
        EXPECT_TRUE(sent(kRef).isEmpty());
        EXPECT_TRUE(end.contains(kRef + QStringLiteral(u" รายการที่ 1 (") + packages + QStringLiteral(u"), รายการที่ 2 (")
                                 + gross + QLatin1Char(')')))
            << end.toStdString();
        EXPECT_TRUE(end.contains(QStringLiteral(u"\"click ไม่ส่ง\""))) << end.toStdString();
        EXPECT_FALSE(end.contains(kDone)) << end.toStdString();
    }

    // Taken out of the Outbox and opened in the editor: one figure filled, saved; the other waits.
    own().Execute(QStringLiteral("update short_hdr set STATUS='N' where TRANSNO=?"), {kRef});
    frmShort& again = editorOn(kRef);
    ASSERT_FALSE(again.mLocked);
    EXPECT_EQ(shown(again, 0, kNumPack), QString());
    again.arShortDet[0][kNumPack] = 2;
    again.mChanged = true;
    ASSERT_TRUE(again.SaveRecord()) << prompter->texts().join(QStringLiteral(" | ")).toStdString();
    QString end = queueAndSend(kRef);
    EXPECT_EQ(status(kRef), QStringLiteral("O"));
    EXPECT_TRUE(end.contains(kRef + QStringLiteral(u" รายการที่ 2 (") + gross + QLatin1Char(')'))) << end.toStdString();
    EXPECT_FALSE(end.contains(QStringLiteral(u"รายการที่ 1 ("))) << end.toStdString();

    own().Execute(QStringLiteral("update short_hdr set STATUS='N' where TRANSNO=?"), {kRef});
    again.GetData();
    again.arShortDet[1][kGrossdWgt] = 3;
    again.mChanged = true;
    ASSERT_TRUE(again.SaveRecord()) << prompter->texts().join(QStringLiteral(" | ")).toStdString();

    end = queueAndSend(kRef);
    EXPECT_EQ(end, kDone);
    EXPECT_EQ(status(kRef), QStringLiteral("W"));
    EXPECT_TRUE(lineOf(document(kRef), 1).contains(QStringLiteral("<Amount>2</Amount>")));
    EXPECT_TRUE(lineOf(document(kRef), 2).contains(QStringLiteral("<GrossWeight>3.000</GrossWeight>")));
}

// A line stored with empty figures is shown with those cells empty, and a save stores them empty
// again, never as 0.
TEST_F(FiguresNotGivenTest, TheEditorShowsAnEmptyFigureEmpty)
{
    addShort(kRef, QStringLiteral("N"));
    own().Execute("insert into short_det (TRANSNO, DECLINE, TARCL, TARST, QTY, QTY_U, DECL_QTY, DECL_QTYU, UNIT_PACK, "
                  "WEIGHTU) values (?, 1, '01012100', '000', 5, 'PCE', 5, 'KGM', 'CT', 'KGM')",
                  {kRef});
    frmShort& e = editorOn(kRef);
    for (int column : {int(kNumPack), int(kWeight), int(kFobVf), int(kFobVb), int(kGrossdWgt)}) {
        SCOPED_TRACE(LineColumnNames().at(column).toStdString());
        EXPECT_EQ(shown(e, 0, column), QString());
    }
    EXPECT_EQ(shown(e, 0, kQty), QStringLiteral("5.000"));
    e.arShortDet[0][kQty] = 4;
    e.mChanged = true;
    ASSERT_TRUE(e.SaveRecord()) << prompter->texts().join(QStringLiteral(" | ")).toStdString();
    const platform::Recordset rs = own().Query(
        QStringLiteral("select NUM_PACK,WEIGHT,FOB_VF,FOB_VB,GROSSD_WGT from short_det where TRANSNO=?"), {kRef});
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(platform::IsNull(rs.Field(i))) << i;
}

// A save of a declaration shown read-only (in the Outbox, sent) stores nothing and tells why and how
// to change it.
TEST_F(FiguresNotGivenTest, ASaveOfAReadOnlyDeclarationTellsWhy)
{
    struct Case {
        const char* status;
        const char16_t* how;
    };
    const Case cases[] = {{"O", u"\"click ไม่ส่ง\""}, {"W", u"\"ต้องการแก้ไขข้อมูล\""}, {"U", u"แก้ไขไม่ได้"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        own().Execute(QStringLiteral("delete from short_hdr"));
        own().Execute(QStringLiteral("delete from short_det"));
        addShort(kRef, QLatin1String(c.status));
        addLine(kRef, 1);
        frmShort& e = editorOn(kRef);
        ASSERT_TRUE(e.mLocked);
        EXPECT_FALSE(e.SaveRecord());
        ASSERT_EQ(prompter->texts().size(), 1);
        const QString told = prompter->texts().first();
        EXPECT_TRUE(told.contains(QStringLiteral(u"บันทึกไม่ได้ : Ref. No. ABCD000000001"))) << told.toStdString();
        EXPECT_TRUE(told.contains(QString::fromUtf16(c.how))) << told.toStdString();
        EXPECT_EQ(status(kRef), QLatin1String(c.status));
    }
}

}  // namespace
