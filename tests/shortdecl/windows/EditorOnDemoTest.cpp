// The editor as a new user meets it on the demo, in the main window at 1280x800 and 1024x768: the
// sample workbook imported after its two declarations were picked by hand and saved (both are
// refused: the closing message says nothing was taken and names both, and the editor stays on
// the record it showed, which moves on to the next record without a word), and its print button.
#include "core/ProgramState.h"
#include "schema/DemoData.h"
#include "shell/windows/MDIForm1.h"
#include "decl/ShortRecord.h"
#include "shortdecl/ImportWorkbook.h"
#include "shortdecl/windows/frmGetExport.h"
#include "shortdecl/windows/frmShort.h"
#include "shortdecl/windows/ImportFixture.h"
#include "shortdecl/windows/MessageShots.h"
#include "support/windows/ProgramFontEnv.h"
#include "support/TestDatabases.h"
#include "support/windows/InView.h"
#include "support/windows/QtWarningsFail.h"
#include "ui/Icons.h"
#include "ui/ModalDialog.h"
#include "ui/WindowFit.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QMap>
#include <cstdio>
#include <functional>
#include <gtest/gtest-spi.h>
#include <memory>

namespace {

namespace mb = platform::mb;
using testing_support::Prompt;

const QString kCrLf = QStringLiteral("\r\n");

class EditorOnDemoTest : public testing_support::TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        mFont.emplace();
    }
    void TearDown() override
    {
        delete frmShort::Loaded();
        mMain.reset();
        testing_support::CloseTestDatabases();
        mFont.reset();
        TestEnv::TearDown();
    }

    // A fresh demo program folder with its sample workbook, as the program's folder.
    QString freshDemo(const QString& name)
    {
        const QString demo = path(name);
        DemoData::CreateDemoFolder(demo, QString());
        shortdecl::ImportWorkbook::WriteSampleWorkbook(demo + QStringLiteral("/sample-import.xlsx"));
        qputenv("WEXIL_HOME", QFile::encodeName(demo));
        testing_support::OpenTestDatabases(demo);
        testing_support::SetStoredVan(QStringLiteral("CQFDZ/PDR"));
        return demo;
    }

    // The editor in a main window maximized on the screen (less the task bar and title bar).
    frmShort* editorOn(const QSize& screen)
    {
        delete frmShort::Loaded();
        mMain = std::make_unique<MDIForm1>();
        mMain->resize(screen.width(), screen.height() - 70);
        mMain->show();
        frmShort* e = frmShort::OpenEditor(mMain->mdiArea);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        return e;
    }

    // New, the export declaration picked in the picker and saved, as a user does it; the Ref. No.
    QString pickAndSave(frmShort& e, const QString& decno)
    {
        ui::SetModalHook([decno](QDialog& d) {
            auto* picker = qobject_cast<frmGetExport*>(&d);
            if (!picker)
                return int(QDialog::Rejected);
            picker->Text1->setText(decno);
            picker->Command3_Click();
            return picker->result();
        });
        e.SSCommand5->click();
        e.Image3->click();
        e.SSCommand2->click();
        ui::SetModalHook([](QDialog&) { return int(QDialog::Rejected); });
        return e.mTransno;
    }

    void shot(const QString& name)
    {
        QApplication::processEvents();
        QDir().mkpath(QStringLiteral("smoke"));
        const QString file = QDir::current().absoluteFilePath(QStringLiteral("smoke/%1.png").arg(name));
        mMain->grab().save(file);
        std::printf("window shot: %s\n", qPrintable(file));
    }

    std::unique_ptr<MDIForm1> mMain;
    std::optional<testing_support::InProgramFont> mFont;
};

TEST_F(EditorOnDemoTest, SampleWorkbookAfterItsDeclarationsWerePickedTakesNothingAndTheEditorStaysOnItsRecord)
{
    const QString first = QStringLiteral("A2701691200005"), second = QStringLiteral("A2801691200011");
    QString lastFolder;
    for (const QSize& screen : {QSize(1280, 800), QSize(1024, 768)}) {
        SCOPED_TRACE(screen.width());
        const QString demo = freshDemo(QStringLiteral("demo-%1").arg(screen.width()));
        frmShort* e = editorOn(screen);
        ASSERT_NE(e, nullptr);
        prompter->clear();
        const QString firstRef = pickAndSave(*e, first);
        const QString secondRef = pickAndSave(*e, second);
        // (The save only warns of lines left as declared.)
        prompter->clear();
        ASSERT_EQ(firstRef.size(), 13);
        ASSERT_EQ(secondRef.size(), 13);
        const qsizetype lines = e->arShortDet.size();

        prompter->answerPath(demo + QStringLiteral("/sample-import.xlsx"));
        e->SSCommand14->click();
        // The picker starts in the program's folder (the demo) on a first run, then in the folder
        // chosen last, and offers workbooks first.
        ASSERT_FALSE(prompter->prompts.isEmpty());
        const Prompt& picker = prompter->prompts.first();
        EXPECT_EQ(picker.kind, Prompt::OpenFile);
        EXPECT_EQ(picker.text, QDir::toNativeSeparators(lastFolder.isEmpty() ? demo : lastFolder));
        lastFolder = demo;
        ASSERT_FALSE(picker.filters.isEmpty());
        EXPECT_TRUE(picker.filters.first().pattern.split(u';').contains(QStringLiteral("*.xlsx")));
        EXPECT_TRUE(picker.filters.first().pattern.split(u';').contains(QStringLiteral("*.xls")));
        // Each declaration is refused with its own message, and the run says that it took nothing.
        const QString notTaken = QStringLiteral(u" (ไม่ได้รับข้อมูล)");
        const QString closing = QStringLiteral(u"ไม่มีการรับข้อมูล") + kCrLf + QStringLiteral(u"Ref.no. : New เลขที่ใบขน : ")
                                + first + notTaken + kCrLf + QStringLiteral(u"Ref.no. : New เลขที่ใบขน : ") + second
                                + notTaken;
        ASSERT_EQ(prompter->prompts.size(), 4) << prompter->texts().join(u" | ").toStdString();
        EXPECT_TRUE(prompter->prompts[1].text.contains(firstRef)) << prompter->texts().join(u" | ").toStdString();
        EXPECT_TRUE(prompter->prompts[2].text.contains(secondRef));
        EXPECT_EQ(prompter->prompts[3].text, closing);
        EXPECT_EQ(prompter->prompts[3].icon(), mb::Exclamation);
        EXPECT_FALSE(prompter->texts().join(u'|').contains(QStringLiteral(u"รับข้อมูลเรียบร้อยแล้ว")));
        EXPECT_TRUE(
            core::state()
                .mConnOwn
                ->Query(QStringLiteral("select * from short_hdr where TRANSNO not in (?, ?) and DECNO in (?, ?)"),
                        {firstRef, secondRef, first, second})
                .IsEOF());

        // The editor shows the record it showed before, as stored.
        EXPECT_EQ(e->mTransno, secondRef);
        EXPECT_EQ(e->LABEL1->text(), secondRef);
        EXPECT_EQ(e->Text1->text(), second);
        EXPECT_EQ(e->arShortDet.size(), lines);
        EXPECT_FALSE(e->mChanged);
        EXPECT_TRUE(e->isEnabled());
        shot(QStringLiteral("import-demo-%1x%2").arg(screen.width()).arg(screen.height()));

        // Previous and Next move without a word.
        prompter->clear();
        e->SSCommand3->click();
        EXPECT_TRUE(prompter->prompts.isEmpty()) << prompter->texts().join(u" | ").toStdString();
        EXPECT_NE(e->mTransno, secondRef);
        e->SSCommand4->click();
        EXPECT_TRUE(prompter->prompts.isEmpty()) << prompter->texts().join(u" | ").toStdString();
        EXPECT_EQ(e->mTransno, secondRef);
        testing_support::CloseTestDatabases();
    }
}

// The import's saves come before their lines: the totals are compared once the lines are stored.
// The sample workbook, whose totals are those of its lines, warns of nothing; a workbook whose
// total packages truly differ from its lines is told once, after the import, naming the record.
TEST_F(EditorOnDemoTest, TheImportWarnsOfStoredTotalsOnlyWhereTheyDiffer)
{
    const QString rice = QStringLiteral("A2801691200011"), gloves = QStringLiteral("A2701691200005");
    const auto glovesWith = [&](double totNumPack) {
        return QList<QVariantList>{
            {QStringLiteral("DECNO"), QStringLiteral("DECLINE"), QStringLiteral("QTY"), QStringLiteral("QTY_U"),
             QStringLiteral("NUM_PACK"), QStringLiteral("UNIT_PACK"), QStringLiteral("WEIGHT"),
             QStringLiteral("WEIGHTU"), QStringLiteral("GROSSD_WGT"), QStringLiteral("TOTNUMPACK"),
             QStringLiteral("TOTUNITPACK"), QStringLiteral("TOTNETW"), QStringLiteral("TOTNETWUNITCODE"),
             QStringLiteral("TOTGROSSW"), QStringLiteral("TOTGROSSWUNITCODE")},
            {gloves, 1, 150000, QStringLiteral("PCE"), 150, QStringLiteral("CT"), 750, QStringLiteral("KGM"), 862.5,
             totNumPack, QStringLiteral("CT"), 750, QStringLiteral("KGM"), 862.5, QStringLiteral("KGM")}};
    };
    const struct {
        const char* what;
        std::function<void(const QString& file)> write;
        QMap<QString, double> storedPackages;  // by declaration number, in the import's order
        QStringList differing;                 // the warning's lines, by record in its order
    } cases[] = {
        {"the sample workbook",
         [](const QString& f) { shortdecl::ImportWorkbook::WriteSampleWorkbook(f); },
         {{gloves, 150}, {rice, 540}},
         {}},
        {"total packages that differ from the lines",
         [&](const QString& f) { editor_test::writeXlsx(f, glovesWith(999)); },
         {{gloves, 150}},
         {QStringLiteral(u"    จำนวนหีบห่อรวม 999 ไม่เท่ากับยอดรวมจากรายการ 150")}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString demo = freshDemo(QStringLiteral("warn-%1").arg(++n));
        frmShort* e = editorOn(QSize(1280, 800));
        ASSERT_NE(e, nullptr);
        const QString file = demo + QStringLiteral("/import.xlsx");
        c.write(file);
        prompter->clear();
        prompter->answerPath(file);
        e->SSCommand14->click();
        QStringList texts = prompter->texts();
        ASSERT_FALSE(texts.isEmpty());
        texts.removeFirst();  // the file picker
        platform::Connection& own = *core::state().mConnOwn;
        QStringList summary;
        for (auto stored = c.storedPackages.cbegin(); stored != c.storedPackages.cend(); ++stored) {
            const platform::Recordset rs =
                own.Query(QStringLiteral("select h.TRANSNO, sum(d.NUM_PACK) from short_hdr h, short_det d where "
                                         "h.TRANSNO=d.TRANSNO and h.DECNO=? group by h.TRANSNO"),
                          {stored.key()});
            ASSERT_FALSE(rs.IsEOF()) << stored.key().toStdString();
            EXPECT_DOUBLE_EQ(shortdecl::CellValue(rs.Field(1)), stored.value()) << stored.key().toStdString();
            summary << QStringLiteral(u"Ref.no. : ") + rs.Field(0).toString() + QStringLiteral(u" เลขที่ใบขน : ")
                           + stored.key();
        }
        QStringList expected;
        if (!c.differing.isEmpty()) {
            expected << QStringLiteral(u"คำเตือน: ยอดรวมที่หน้า header ไม่เท่ากับยอดรวมจากรายการที่บันทึกไว้") + kCrLf
                            + summary.first() + kCrLf + c.differing.join(kCrLf) + kCrLf
                            + QStringLiteral(u"โปรดเปิดใบขนนี้ ตรวจยอดรวมหรือรายการ แก้ให้ตรงกันแล้วบันทึก");
        }
        expected << QStringLiteral(u"รับข้อมูลเรียบร้อยแล้ว") + kCrLf + summary.join(kCrLf);
        EXPECT_EQ(texts, expected) << texts.join(QStringLiteral("\n----\n")).toStdString();
        if (!c.differing.isEmpty())
            message_shots::Save(QStringLiteral("import-totals-warning"), {texts.first()});
        testing_support::CloseTestDatabases();
    }
}

// A line edited as a user does it: the cell opened, a figure typed and Enter pressed, then the
// workbook import. The grid ends each edit once: a view warning of an editor it no longer owns
// fails the test (support/windows/QtWarningsFail.h).
TEST_F(EditorOnDemoTest, GridEditEndedWithEnterThenTheImportEndTheEditorOnce)
{
    for (const QSize& screen : {QSize(1280, 800), QSize(1024, 768)}) {
        SCOPED_TRACE(screen.width());
        const QString demo = freshDemo(QStringLiteral("demo-%1").arg(screen.width()));
        frmShort* e = editorOn(screen);
        ASSERT_NE(e, nullptr);
        mMain->activateWindow();
        QApplication::setActiveWindow(mMain.get());
        pickAndSave(*e, QStringLiteral("A2801691200011"));
        ASSERT_EQ(e->arShortDet.size(), 2);
        for (const int column : {shortdecl::kQty, shortdecl::kNumPack}) {
            QTableView* grid = e->TDBGrid1;
            const QModelIndex cell = grid->model()->index(0, column);
            grid->setFocus();
            grid->setCurrentIndex(cell);
            grid->edit(cell);
            QApplication::processEvents();
            auto* edit = qobject_cast<QLineEdit*>(grid->indexWidget(cell));
            ASSERT_NE(edit, nullptr);
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, QStringLiteral("150"));
            QTest::keyClick(edit, Qt::Key_Return);
            for (int i = 0; i < 3; ++i)
                QApplication::processEvents();
            EXPECT_EQ(grid->indexWidget(cell), nullptr);
            EXPECT_DOUBLE_EQ(e->arShortDet[0][column].toDouble(), 150);
            EXPECT_TRUE(grid->isAncestorOf(QApplication::focusWidget()) || grid->hasFocus())
                << "Enter in a cell stays in the grid";
        }
        e->SSCommand2->click();
        prompter->clear();
        prompter->answerPath(demo + QStringLiteral("/sample-import.xlsx"));
        e->SSCommand14->click();
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        testing_support::CloseTestDatabases();
    }
}

// The window tests fail while a view warns of an editor it does not own.
TEST(QtWarningsFail, AViewToldOfAnEditorItDoesNotOwnFailsTheRunningTest)
{
    QStandardItemModel model(2, 2);
    QTableView view;
    view.setModel(&model);
    QLineEdit foreign;
    EXPECT_NONFATAL_FAILURE(QMetaObject::invokeMethod(&view, "commitData", Q_ARG(QWidget*, &foreign)),
                            "commitData called with an editor that does not belong to this view");
    EXPECT_NONFATAL_FAILURE(
        QMetaObject::invokeMethod(&view, "closeEditor", Q_ARG(QWidget*, &foreign),
                                  Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint)),
        "closeEditor called with an editor that does not belong to this view");
    EXPECT_FALSE(testing_support::IsFailingQtWarning(QStringLiteral("QFont::setPointSize: Point size <= 0 (0)")));
}

// The print button shows a printer, as the previews' print buttons do, not the picture of the
// toolbar's "Short declaration".
TEST_F(EditorOnDemoTest, PrintButtonShowsAPrinter)
{
    for (const QSize& screen : {QSize(1280, 800), QSize(1024, 768)}) {
        SCOPED_TRACE(screen.width());
        freshDemo(QStringLiteral("demo-%1").arg(screen.width()));
        frmShort* e = editorOn(screen);
        ASSERT_NE(e, nullptr);
        const int size = e->Command1->iconSize().height();
        const QImage shown = e->Command1->icon().pixmap(size).toImage();
        EXPECT_EQ(shown, ui::PrinterIcon().pixmap(size).toImage());
        const QAction* list = mMain->ToolbarButton(QStringLiteral("B1"));
        ASSERT_NE(list, nullptr);
        EXPECT_NE(shown, list->icon().pixmap(size).toImage());
        EXPECT_EQ(e->Command1->toolTip(), QStringLiteral(u"พิมพ์ (Print)"));
        EXPECT_TRUE(e->Command1->isVisibleTo(mMain.get()));
        shot(QStringLiteral("editor-print-button-%1x%2").arg(screen.width()).arg(screen.height()));
        testing_support::CloseTestDatabases();
    }
}

}  // namespace

namespace {

// A record with its lines loaded, as the demo shows it: the sums line stands whole above the
// command buttons, and at 1280x800 the header, grid and sums fit without a scroll bar.
TEST_F(EditorOnDemoTest, ALoadedRecordShowsItsSumsWholeAboveTheCommands)
{
    for (const QSize& screen : {QSize(1280, 800), QSize(1024, 768)}) {
        SCOPED_TRACE(screen.width());
        freshDemo(QStringLiteral("demo-%1").arg(screen.width()));
        frmShort* e = editorOn(screen);
        ASSERT_NE(e, nullptr);
        pickAndSave(*e, QStringLiteral("A2801691200011"));
        ASSERT_EQ(e->arShortDet.size(), 2);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        for (const char* name : {"Label13", "lbl_SumInv", "Label15", "lbl_SumQty", "Label17", "lbl_Sumpack", "Label19",
                                 "lbl_SumWeight", "Label21", "lbl_SumFOB"}) {
            auto* w = e->findChild<QLabel*>(QLatin1String(name));
            ASSERT_NE(w, nullptr) << name;
            EXPECT_TRUE(testing_support::WholeInView(*e, *e->mScroll, w)) << name;
        }
        EXPECT_EQ(e->lbl_SumFOB->text(), QStringLiteral("25,200.00"));
        if (screen.width() == 1280) {
            EXPECT_FALSE(e->mScroll->verticalScrollBar()->isVisible());
        }
        shot(QStringLiteral("editor-loaded-%1x%2").arg(screen.width()).arg(screen.height()));
        testing_support::CloseTestDatabases();
    }
}

}  // namespace
