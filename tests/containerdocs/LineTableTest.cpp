// The line table of the container documents: seven rows a page, the page break, running totals
// and units, the exporter of each line, positions and offsets, and the loading rules (bound
// values, missing columns and tables reported once, declarations without lines).
#include "containerdocs/ContainerFixture.h"
#include "containerdocs/PortChangeRequest.h"
#include "containerdocs/TransferSlip.h"
#include "containerdocs/VesselChangeRequest.h"

#include <gtest/gtest.h>

using namespace cont_test;
using containerdocs::ContainerDocument;
using testing_support::FindPageText;
using testing_support::PageTexts;

namespace {

class LineTableTest : public ContEnv {
protected:
    containerdocs::VesselChangeRequest form{vp};
    // The totals row of a page: packages and weight.
    std::pair<QString, QString> totals(int page) const { return {textAt(page, 14, 25.1), textAt(page, 16.7, 25.1)}; }
    // Line numbers drawn on a page, in order.
    QStringList items(int page) const
    {
        QStringList out;
        for (const auto& t : PageTexts(doc(), page))
            if (t.box && std::abs(t.x - 1.0) < 1e-6)
                out << t.text;
        return out;
    }
};

TEST_F(LineTableTest, SevenRowsAPageAndTheBreakRule)
{
    struct Case {
        int lines;
        int tpage, pages;
    };
    const Case cases[] = {{1, 1, 1}, {7, 1, 1}, {8, 2, 2}, {14, 2, 2}, {15, 3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        const QString ref = QStringLiteral("N%1").arg(c.lines);
        addDeclaration(ref, ContainerHeader(), Lines(c.lines));
        compose(form, ref);
        EXPECT_EQ(form.TPage, c.tpage);
        EXPECT_EQ(vp.pageCount(), c.pages);
        EXPECT_EQ(form.CurPage, c.pages);
        for (int p = 1; p <= c.pages; ++p) {
            const int first = (p - 1) * 7 + 1, last = std::min(c.lines, p * 7);
            QStringList expected;
            for (int i = first; i <= last; ++i)
                expected << QString::number(i);
            EXPECT_EQ(items(p), expected) << "page " << p;
            EXPECT_EQ(textAt(p, 18, 2.0), QStringLiteral("%1 / %2").arg(p).arg(c.tpage));
            // Rows start at 10.6 on every page, 2 cm apart.
            EXPECT_EQ(textAt(p, 0.2, 10.6), QString::number(first));
            // One totals row per page.
            EXPECT_EQ(textsAt(p, 14, 25.1).size(), 1);
        }
    }
}

TEST_F(LineTableTest, TotalsRunOverThePagesAndFooterOfEveryPage)
{
    addDeclaration(QStringLiteral("T15"), ContainerHeader(), Lines(15));
    compose(form, QStringLiteral("T15"));
    EXPECT_EQ(totals(1), std::make_pair(QStringLiteral("35 CT"), QStringLiteral("703.500 KGM")));
    EXPECT_EQ(totals(2), std::make_pair(QStringLiteral("70 CT"), QStringLiteral("1,407.000 KGM")));
    EXPECT_EQ(totals(3), std::make_pair(QStringLiteral("75 CT"), QStringLiteral("1,507.500 KGM")));
    // Rows and totals of later pages are drawn at 12 points like the first.
    for (int p : {1, 3}) {
        for (const auto& t : PageTexts(doc(), p))
            if (t.box && (std::abs(t.y - 25.1) < 1e-6 || std::abs(t.x - 1.0) < 1e-6)) {
                EXPECT_EQ(t.size, 12) << t.text.toStdString();
            }
    }
    const auto total = FindPageText(doc(), QStringLiteral("75 CT"), 3);
    ASSERT_TRUE(total);
    EXPECT_EQ(total->alignment, 1);
    EXPECT_DOUBLE_EQ(total->width, 2.7);
    const auto weight = FindPageText(doc(), QStringLiteral("1,507.500 KGM"), 3);
    ASSERT_TRUE(weight);
    EXPECT_EQ(weight->alignment, 2);
    EXPECT_DOUBLE_EQ(weight->width, 3);
}

TEST_F(LineTableTest, WithoutLinesOnePageWithZeroTotals)
{
    addDeclaration(QStringLiteral("E0"), ContainerHeader(), {});
    compose(form, QStringLiteral("E0"));
    EXPECT_EQ(form.TPage, 0);
    EXPECT_EQ(vp.pageCount(), 1);
    EXPECT_EQ(totals(1), std::make_pair(QStringLiteral("0 "), QStringLiteral("0.000 KGM")));
    EXPECT_EQ(textAt(1, 18, 2.0), QStringLiteral("1 / 0"));
    EXPECT_TRUE(items(1).isEmpty());
}

TEST_F(LineTableTest, RowShowsNumberDeclarationExporterPackagesAndWeight)
{
    QVector<Line> lines = Lines(1);
    lines[0].packs = 1234;
    lines[0].weight = 1234.5678;
    lines[0].unitPack = QStringLiteral(" PK ");
    addDeclaration(QStringLiteral("R1"), ContainerHeader(), lines);
    compose(form, QStringLiteral("R1"));
    const double y = 10.6;
    EXPECT_EQ(textAt(1, 0.2, y), QStringLiteral("1"));
    EXPECT_EQ(textAt(1, 1.1, y), QStringLiteral("A2801691200011"));
    EXPECT_EQ(textAt(1, 3.8, y), QStringLiteral(u"บริษัท ตัวอย่าง จำกัด"));
    EXPECT_EQ(textAt(1, 3.8, y + 0.5), QStringLiteral("SAMPLE CO., LTD."));
    // A one-letter address with the other parts empty: the letter, five blanks, the telephone.
    EXPECT_EQ(textAt(1, 3.8, y + 1), QStringLiteral(u"A     โทร. 02"));
    EXPECT_EQ(textAt(1, 14, y), QStringLiteral("1,234 PK"));
    EXPECT_EQ(textAt(1, 16.7, y), QStringLiteral("1,234.568 KGM"));
    // Widths, alignment, wrapping and the address's spacing.
    const auto texts = PageTexts(doc(), 1);
    auto at = [&](double x, double yy) {
        for (const auto& t : texts)
            if (t.box && std::abs(t.x - x - 0.8) < 1e-6 && std::abs(t.y - yy) < 1e-6)
                return t;
        return testing_support::PageText{};
    };
    EXPECT_EQ(at(0.2, y).alignment, 1);
    EXPECT_DOUBLE_EQ(at(0.2, y).width, 0.8);
    EXPECT_EQ(at(1.1, y).alignment, 0);
    EXPECT_DOUBLE_EQ(at(1.1, y).width, 2.9);
    EXPECT_DOUBLE_EQ(at(3.8, y + 1).height, 3);
    EXPECT_TRUE(at(3.8, y + 1).wrap);
    EXPECT_EQ(at(14, y).alignment, 1);
    EXPECT_EQ(at(16.7, y).alignment, 2);
    for (const platform::PageOp& op : doc().pages[0].ops)
        if (const auto* b = std::get_if<platform::TextBoxOp>(&op); b && b->text() == QStringLiteral(u"A     โทร. 02")) {
            EXPECT_NEAR(b->layout->pitch(), 0.8 * b->layout->lineHeight(), 1e-6);
        }
    // The document ends at full line spacing and left alignment.
    EXPECT_EQ(vp.lineSpacing(), 100);
    EXPECT_EQ(vp.textAlign(), 0);
}

TEST_F(LineTableTest, UnitsOfTheTotals)
{
    struct Case {
        QStringList packUnits, weightUnits;
        QStringList rowWeights;  // weight text of each row
        QString packTotal, weightTotal;
    };
    const Case cases[] = {
        {{"CT", "CT", "PK"},
         {"KGM", "KGM", "KGM"},
         {"100.500 KGM", "100.500 KGM", "100.500 KGM"},
         "15 ",
         "301.500 KGM"},
        {{"CT", "ct"}, {"", ""}, {"100.500 KGM", "100.500 KGM"}, "10 CT", "201.000 KGM"},
        {{"CT", "CT"}, {"", "KGM"}, {"100.500 KGM", "100.500 KGM"}, "10 CT", "201.000 KGM"},
        {{"CT", "CT"}, {"KGM", ""}, {"100.500 KGM", "100.500 KGM"}, "10 CT", "201.000 "},
        {{"", "CT"}, {"kgm", "KGM"}, {"100.500 kgm", "100.500 KGM"}, "10 CT", "201.000 kgm"},
        {{"CT", ""}, {"TNE", "KGM"}, {"100.500 TNE", "100.500 KGM"}, "10 ", "201.000 "},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        const QString ref = QStringLiteral("U%1").arg(++n);
        QVector<Line> lines = Lines(int(c.packUnits.size()));
        for (int i = 0; i < lines.size(); ++i) {
            lines[i].unitPack = c.packUnits[i];
            lines[i].weightU = c.weightUnits[i];
        }
        addDeclaration(ref, ContainerHeader(), lines);
        compose(form, ref);
        for (int i = 0; i < lines.size(); ++i)
            EXPECT_EQ(textAt(1, 16.7, 10.6 + 2 * i), c.rowWeights[i]);
        EXPECT_EQ(totals(1), std::make_pair(c.packTotal, c.weightTotal));
    }
}

TEST_F(LineTableTest, MixedUnitsStayMixedOnLaterPages)
{
    QVector<Line> lines = Lines(9);
    lines[2].unitPack = QStringLiteral("PK");
    addDeclaration(QStringLiteral("M9"), ContainerHeader(), lines);
    compose(form, QStringLiteral("M9"));
    EXPECT_EQ(totals(1).first, QStringLiteral("35 "));
    EXPECT_EQ(totals(2).first, QStringLiteral("45 "));
}

TEST_F(LineTableTest, ExporterFromTheSecondExportSystemWithAnyLetterCase)
{
    exportDb().Execute(QStringLiteral("create table exporter (code text, tname text, TEL text)"));
    exportDb().Execute(QStringLiteral("insert into exporter values ('C001', ' EXPORTER NAME ', ' 0-2 ')"));
    core::state().mUseExportRU2000 = QStringLiteral("y");
    addDeclaration(QStringLiteral("X1"), ContainerHeader(), Lines(1));
    compose(form, QStringLiteral("X1"));
    EXPECT_EQ(textAt(1, 3.9, 10.6), QStringLiteral("EXPORTER NAME / 0-2"));
    EXPECT_EQ(textAt(1, 3.8, 10.6), QString());
    EXPECT_TRUE(prompter->prompts.isEmpty());
}

// An exporter's texts wrap inside their cell (3.8 to 13.8); the row grows to hold them and the
// next row starts under them, on the next page when the row would reach the totals rule. Texts
// that no page could hold even at 6 points are cut in their last line and listed.
TEST_F(LineTableTest, ExporterTextsWrapAndTheirRowGrows)
{
    struct Case {
        int words;    // of the address, five letters and a blank each (1.2 cm a word at 12 points)
        int pages;    // for three lines
        double size;  // of the exporter's texts
        bool cut;
    };
    int n = 0;
    for (const Case& c : {Case{1, 1, 12, false}, Case{100, 2, 12, false}, Case{3000, 3, 6, true}}) {
        SCOPED_TRACE(c.words);
        QString address;
        for (int i = 0; i < c.words; ++i)
            address += QStringLiteral("abcde ");
        address = address.trimmed();
        exportDb().Execute(QStringLiteral("update company set addrl1=?"), {address});
        const QString ref = QStringLiteral("W%1").arg(++n);
        addDeclaration(ref, ContainerHeader(), Lines(3));
        compose(form, ref);
        EXPECT_EQ(form.TPage, c.pages);
        EXPECT_EQ(vp.pageCount(), c.pages);
        // The address boxes: inside the cell, above the totals rule, each row under the one before.
        for (int p = 1; p <= vp.pageCount(); ++p) {
            double previousFoot = 0;
            for (const platform::PageOp& op : doc().pages[size_t(p - 1)].ops) {
                const auto* b = std::get_if<platform::TextBoxOp>(&op);
                if (!b)
                    continue;
                if (std::abs(b->leftCm - 1.0) < 1e-6 && previousFoot > 0) {
                    EXPECT_GT(b->topCm, previousFoot) << "row " << b->text().toStdString() << " on page " << p;
                }
                if (!b->text().startsWith(QStringLiteral("abcde")))
                    continue;
                EXPECT_EQ(b->font.points, c.size);
                EXPECT_TRUE(b->wrap);
                EXPECT_NEAR(b->leftCm, 3.8 + 0.8, 1e-9);
                EXPECT_LE(b->leftCm + b->widthCm, 13.8 + 0.8 + 1e-9);
                const double foot = b->topCm + platform::TwipsToCm(b->layout->textHeight());
                EXPECT_LE(foot, 25.0) << "page " << p;
                EXPECT_GE(b->heightCm + 1e-9, foot - b->topCm);
                EXPECT_EQ(b->text().endsWith(QChar(0x2026)), c.cut);
                previousFoot = foot;
            }
        }
        // Each cut text named in Thai by the page its row stands on, the row's item and the column,
        // with what was printed of it.
        EXPECT_EQ(form.warnings.size(), c.cut ? 3 : 0) << form.warnings.join(u'\n').toStdString();
        for (int k = 0; c.cut && k < form.warnings.size(); ++k) {
            const QString w = form.warnings[k];
            EXPECT_TRUE(w.startsWith(
                QStringLiteral(u"หน้า %1 ช่อง \"ลำดับ %2 ชื่อผู้ส่งออก/ที่อยู่\" ข้อความยาวเกินช่อง พิมพ์ได้เพียง \"abcde abcde")
                    .arg(k + 1)
                    .arg(k + 1)))
                << w.toStdString();
            EXPECT_TRUE(w.endsWith(QStringLiteral(u"…\""))) << w.toStdString();
        }
    }
}

TEST_F(LineTableTest, UnknownExporterLeavesItsTextsOut)
{
    QVector<Line> lines = Lines(2);
    lines[0].cmcode = QStringLiteral("NOBODY'S");
    addDeclaration(QStringLiteral("X2"), ContainerHeader(), lines);
    compose(form, QStringLiteral("X2"));
    EXPECT_EQ(textAt(1, 3.8, 10.6), QString());
    EXPECT_EQ(textAt(1, 14, 10.6), QStringLiteral("5 CT"));
    EXPECT_EQ(textAt(1, 3.8, 12.6), QStringLiteral(u"บริษัท ตัวอย่าง จำกัด"));
    EXPECT_EQ(totals(1).first, QStringLiteral("10 CT"));
    EXPECT_TRUE(prompter->prompts.isEmpty());
}

TEST_F(LineTableTest, PositionsAndThePreprintedFormOffset)
{
    addDeclaration(QStringLiteral("O1"), ContainerHeader(), Lines(1));
    form.mTransno = QStringLiteral("O1");
    ASSERT_EQ(form.Load(), ContainerDocument::LoadResult::Loaded);
    EXPECT_EQ(form.SetX(14), QStringLiteral("14.8cm"));
    EXPECT_EQ(form.SetY(25.1), QStringLiteral("25.1cm"));
    const auto xOf = [&](const QString& text) {
        const auto t = FindPageText(doc(), text);
        return t ? t->x : -100.0;
    };
    struct Case {
        bool printer, preForm;
        double shift;
    };
    for (const Case& c :
         {Case{false, false, 0.8}, Case{true, false, 0.8}, Case{false, true, 0.8}, Case{true, true, 0}}) {
        form.mPrinter = c.printer;
        form.mPrintPreForm = c.preForm;
        form.DoDocument();
        EXPECT_NEAR(xOf(QStringLiteral(u"คำร้องขอเปลี่ยนชื่อเรือ/เที่ยวเรือ")), 0 + c.shift, 1e-9);
        EXPECT_NEAR(xOf(QStringLiteral("1")), 0.2 + c.shift, 1e-9);
        EXPECT_NEAR(xOf(QStringLiteral("5 CT")), 14 + c.shift, 1e-9);
        EXPECT_NEAR(xOf(QStringLiteral(u"รวม/ยกไป")), 11.5 + c.shift, 1e-9);
        EXPECT_NEAR(FindPageText(doc(), QStringLiteral("1"))->y, 10.6, 1e-9);
    }
}

TEST_F(LineTableTest, RefNoPortsAndCodesAreBoundValues)
{
    // A Ref. No. with quotes finds nothing and fails nothing.
    addDeclaration(QStringLiteral("Q1"), ContainerHeader(), Lines(1));
    form.mTransno = QStringLiteral("Q1' or '1'='1");
    EXPECT_EQ(form.Load(), ContainerDocument::LoadResult::NotFound);
    // Quotes in the Ref. No., the ports and the exporter code reach the lookups unchanged.
    Columns header = ContainerHeader();
    header << std::pair{QStringLiteral("load_port"), QVariant(QStringLiteral("28'01"))};
    header.removeIf(
        [](const auto& c) { return c.first == QLatin1String("load_port") && c.second == QStringLiteral("2801"); });
    header.removeIf([](const auto& c) { return c.first == QLatin1String("DISCHARGEPORT"); });
    header << std::pair{QStringLiteral("DISCHARGEPORT"), QVariant(QStringLiteral("U'L'A"))};
    QVector<Line> lines = Lines(1);
    lines[0].cmcode = QStringLiteral("C'01");
    addDeclaration(QStringLiteral("Q'2"), header, lines);
    ref().Execute(QStringLiteral("insert into rfars (ar_code, ar_name) values (?, 'QUOTED PORT')"),
                  {QStringLiteral("28'01")});
    ref().Execute(QStringLiteral("insert into rfipc (coun_code, iso_port, port_name) values (?, ?, 'QUOTED')"),
                  {QStringLiteral("U'"), QStringLiteral("L'A")});
    exportDb().Execute(QStringLiteral("insert into company (cmcode, prefix_th, thaidescr) values (?, 'P', 'QUOTE CO')"),
                       {QStringLiteral("C'01")});
    addChange(QStringLiteral("Q'2"), QStringLiteral("NEW'VESSEL"), QStringLiteral("9'9"), QVariant());
    compose(form, QStringLiteral("Q'2"));
    EXPECT_EQ(textAt(1, 11, 5.4), QStringLiteral("QUOTED PORT (28'01)"));
    EXPECT_EQ(textAt(1, 2.6, 7.0), QStringLiteral("QUOTED (U'L'A)"));
    EXPECT_EQ(textAt(1, 3.8, 10.6), QStringLiteral("P QUOTE CO"));
    EXPECT_EQ(textAt(1, 1.8, 8.6), QStringLiteral("NEW'VESSEL"));
    EXPECT_TRUE(prompter->prompts.isEmpty()) << prompter->texts().join(u'\n').toStdString();
}

TEST_F(LineTableTest, MissingColumnsAndTablesAreReportedOnceAndLeaveBlanks)
{
    own().Execute(QStringLiteral("alter table short_hdr drop column compname"));
    own().Execute(QStringLiteral("drop table cont_chg"));
    addDeclaration(QStringLiteral("MC"), {{QStringLiteral("comptax"), QStringLiteral("TAX")}}, Lines(15));
    compose(form, QStringLiteral("MC"));
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_TRUE(prompter->lastText().contains(QStringLiteral("short_hdr.compname, cont_chg")))
        << prompter->lastText().toStdString();
    EXPECT_EQ(prompter->prompts.last().title, QStringLiteral("Error"));
    EXPECT_EQ(form.Missing(), (QStringList{QStringLiteral("short_hdr.compname"), QStringLiteral("cont_chg")}));
    form.DoDocument();
    form.DoDocument();
    EXPECT_EQ(prompter->prompts.size(), 1);
    EXPECT_EQ(vp.pageCount(), 3);
    for (int p = 1; p <= 3; ++p) {
        EXPECT_EQ(textAt(p, 2.5, 3.0), QString());
        EXPECT_EQ(textAt(p, 16.62, 3.0), QStringLiteral("TAX"));
        EXPECT_EQ(textAt(p, 1.8, 8.6), QString());
        EXPECT_TRUE(hasLine(p, 1.8, 9.24, 14.8, 9.24));
    }
}

TEST_F(LineTableTest, MissingLineColumnEndsWithTheLineCountMessage)
{
    own().Execute(QStringLiteral("alter table short_det drop column weight_u"));
    addDeclaration(QStringLiteral("ML"), ContainerHeader(), {});
    form.mTransno = QStringLiteral("ML");
    EXPECT_EQ(form.Load(), ContainerDocument::LoadResult::NoLineCount);
    EXPECT_EQ(form.LineCountMessage(), QStringLiteral(u"ไม่พบข้อมูลใบกำกับการขนย้าย Ref. no. :  ML"));
}

TEST_F(LineTableTest, AFigureThatIsNoNumberIsReportedOnceAndAddsNothing)
{
    QVector<Line> lines = Lines(9);
    lines[1].weight = QStringLiteral("abc");
    lines[8].weight = QStringLiteral("xyz");
    addDeclaration(QStringLiteral("NN"), ContainerHeader(), lines);
    compose(form, QStringLiteral("NN"));
    ASSERT_GE(prompter->prompts.size(), 1);
    const int reports = int(prompter->prompts.size());
    EXPECT_LE(reports, 2);  // the row's weight and the total's addition, once each
    EXPECT_TRUE(prompter->lastText().contains(QStringLiteral("(Form) frmPrnDoc2::Sub DoDocument")));
    EXPECT_EQ(textAt(1, 16.7, 12.6), QString());
    EXPECT_EQ(textAt(1, 14, 12.6), QStringLiteral("5 CT"));
    EXPECT_EQ(totals(2), std::make_pair(QStringLiteral("45 CT"), QStringLiteral("703.500 KGM")));
    form.DoDocument();
    EXPECT_EQ(int(prompter->prompts.size()), reports);
}

TEST_F(LineTableTest, TransferSlipRowsFollowItsHeader)
{
    containerdocs::TransferSlip slip{vp};
    addDeclaration(QStringLiteral("S8"), ContainerHeader(), Lines(8));
    compose(slip, QStringLiteral("S8"));
    EXPECT_EQ(vp.pageCount(), 2);
    EXPECT_DOUBLE_EQ(slip.mFirstLineY, 10.7);
    EXPECT_EQ(textAt(1, 0.2, 10.7), QStringLiteral("1"));
    EXPECT_EQ(textAt(1, 0.2, 22.7), QStringLiteral("7"));
    EXPECT_EQ(textAt(2, 0.2, 10.7), QStringLiteral("8"));
    EXPECT_EQ(vp.lineSpacing(), 50);
    containerdocs::PortChangeRequest port{vp};
    compose(port, QStringLiteral("S8"));
    EXPECT_EQ(textAt(2, 0.2, 10.6), QStringLiteral("8"));
    EXPECT_EQ(vp.lineSpacing(), 100);
}

// ---- drawing helpers

TEST_F(LineTableTest, AdjFontTakesTheLargestSizeThatFits)
{
    vp.startDoc();
    struct Case {
        int chars;
        int size;
    };
    // With x 0 and right 10 a text fits when (0.8 + chars x size / 60) x 0.98425 < 10.8.
    for (const Case& c : {Case{0, 14}, Case{40, 14}, Case{45, 12}, Case{52, 11}, Case{58, 10}, Case{65, 9}, Case{72, 8},
                          Case{300, 8}}) {
        QVariant text = QString(c.chars, QLatin1Char('x'));
        EXPECT_EQ(form.AdjFont(0, 1, text, 10), c.size) << c.chars;
        EXPECT_EQ(vp.fontSize(), c.size);
    }
    QVariant null;
    EXPECT_EQ(form.AdjFont(0, 1, null, 10), 14);
    EXPECT_FALSE(platform::IsNull(null));
    EXPECT_EQ(null.toString(), QString());
}

TEST_F(LineTableTest, DispTextBoxFitsDrawsAndRestoresTheSize)
{
    vp.startDoc();
    vp.setFontSize(10.5);
    EXPECT_EQ(form.DispTextBox(QVariant(), 1, 2, 5, 1), 1);
    EXPECT_EQ(vp.pageCount(), 0);  // nothing drawn
    EXPECT_EQ(form.DispTextBox(QString(45, QLatin1Char('x')), 0, 2, 10, 1), 1);
    vp.endDoc();
    EXPECT_EQ(vp.fontSize(), 10);  // 10.5 taken to the even neighbour
    const auto t = PageTexts(doc(), 1);
    ASSERT_EQ(t.size(), 1);
    EXPECT_TRUE(t[0].box);
    EXPECT_NEAR(t[0].x, 0 - 0.3 + 0.8, 1e-9);
    EXPECT_NEAR(t[0].width, 10.3, 1e-9);
    EXPECT_NEAR(t[0].height, 1, 1e-9);
    EXPECT_EQ(t[0].size, 12);
}

}  // namespace
