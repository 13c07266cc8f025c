// Windows that fit and explain themselves: the editor in the main window at 1280x800 and
// 1024x768, every window within a 1024x768 screen, tooltips of the picture buttons, the program's
// icon, read-only fields, grid headings, the edit-reason dialog and where dialogs open.
#include "core/ProgramState.h"
#include "shell/windows/MDIForm1.h"
#include "shell/windows/frmAbout.h"
#include "shell/windows/frmBackup.h"
#include "shell/windows/frmChgPass.h"
#include "shell/windows/frmChooseColor.h"
#include "shell/windows/frmLogin.h"
#include "shell/windows/frmSetup.h"
#include "shell/windows/frmUser.h"
#include "shortdecl/windows/EditorInputs.h"
#include "ui/ElidedLabel.h"
#include "shortdecl/windows/frmChangeTran.h"
#include "shortdecl/windows/frmDecData.h"
#include "shortdecl/windows/frmGetExport.h"
#include "shortdecl/windows/frmRefNo.h"
#include "shortdecl/windows/frmShort.h"
#include "support/TestDatabases.h"
#include "support/windows/InView.h"
#include "support/windows/ProgramFontEnv.h"
#include "support/windows/WindowsFit.h"
#include "ui/MFormDeluxe.h"
#include "ui/WindowFit.h"
#include "ui/frmAddText.h"
#include "ui/frmWait.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>
#include <functional>
#include <memory>

namespace {

// The main window maximized on a screen: the screen less a task bar (40 pixels) and the window's
// title bar (30).
QSize mainWindowOn(int screenWidth, int screenHeight) { return {screenWidth, screenHeight - 70}; }

class WindowFitTest : public testing_support::ProgramFontEnv {
protected:
    void TearDown() override
    {
        delete frmShort::Loaded();
        mMain.reset();
        ProgramFontEnv::TearDown();
    }

    // The editor opened in a main window of the given size.
    frmShort* editorIn(const QSize& mainSize)
    {
        delete frmShort::Loaded();
        mMain = std::make_unique<MDIForm1>();
        mMain->resize(mainSize);
        mMain->show();
        frmShort* e = frmShort::OpenEditor(mMain->mdiArea);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        EXPECT_EQ(mMain->size(), mainSize);
        return e;
    }

    // True when the whole of w shows: inside the editor, inside the scroll area's viewport when
    // it scrolls with the header, and under none of the other command buttons.
    static bool inView(frmShort& e, QWidget* w) { return testing_support::WholeInView(e, *e.mScroll, w); }

    // The command buttons; the Edit button shows for sent records only, here it is shown too.
    // Command3 (the VAN choice) stays hidden.
    static QList<QWidget*> commandButtons(frmShort& e)
    {
        e.SSCommand13->show();
        QApplication::processEvents();
        return {e.SSCommand5,  e.SSCommand2,  e.SSCommand6, e.SSCommand7, e.SSCommand3, e.SSCommand4,  e.SSCommand12,
                e.SSCommand13, e.SSCommand10, e.Command1,   e.Command2,   e.SSCommand9, e.SSCommand14, e.SSCommand1};
    }
    static QList<QWidget*> reportedFields(frmShort& e)
    {
        return {static_cast<QWidget*>(e.TDBNumber5), e.TDBComboNetWUnit, e.Option3, e.Check1};
    }

    std::unique_ptr<MDIForm1> mMain;
};

TEST_F(WindowFitTest, EditorShowsEverythingAt1280x800)
{
    frmShort* e = editorIn(mainWindowOn(1280, 800));
    ASSERT_NE(e, nullptr);
    EXPECT_FALSE(e->mScroll->verticalScrollBar()->isVisible());
    EXPECT_FALSE(e->mScroll->horizontalScrollBar()->isVisible());
    for (QWidget* w : commandButtons(*e) + reportedFields(*e))
        EXPECT_TRUE(inView(*e, w)) << w->objectName().toStdString();
    // Every other header field as well.
    for (QWidget* w : e->mScroll->widget()->findChildren<QWidget*>()) {
        if (w->isVisibleTo(e) && (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w))
            && !w->objectName().isEmpty()) {
            EXPECT_TRUE(inView(*e, w)) << w->objectName().toStdString();
        }
    }
}

// The editor's header filled with the longest values of the demo: the widest customer code, the
// widest transport-mode name, port and province names. At 1280x800 and 1024x768 no two of its
// controls overlap, no caption or mode name is cut and the customer code shows whole.
TEST_F(WindowFitTest, EditorHeaderNeitherOverlapsNorCuts)
{
    auto rectText = [](const QWidget* w) {
        const QRect r = w->geometry();
        const auto* l = qobject_cast<const QLabel*>(w);
        return QStringLiteral("(%1,%2 %3x%4%5)")
            .arg(r.x())
            .arg(r.y())
            .arg(r.width())
            .arg(r.height())
            .arg(l ? QStringLiteral(" \"") + l->text() + QStringLiteral("\"") : QString())
            .toStdString();
    };
    for (const QSize& screen : {QSize(1280, 800), QSize(1024, 768)}) {
        SCOPED_TRACE(screen.width());
        frmShort* e = editorIn(mainWindowOn(screen.width(), screen.height()));
        ASSERT_NE(e, nullptr);
        e->txtCmcode->setEditText(QStringLiteral("ANDAMANRUBBER"));
        e->Label5->setText(QStringLiteral(u"อันดามันยางพารา จำกัด (มหาชน)"));
        e->TDBCombo9->setEditText(QStringLiteral("4"));
        e->Label9->setText(QStringLiteral(u"เครื่องบิน"));
        e->TDBCombo24->setEditText(QStringLiteral("2701"));
        e->Label7->setText(QStringLiteral(u"ท่าอากาศยานสุวรรณภูมิ"));
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        QWidget* host = e->Label9->parentWidget();
        QList<QWidget*> shown;
        for (QWidget* w : host->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w->isVisibleTo(e) && !w->isWindow())
                shown << w;
        for (qsizetype i = 0; i < shown.size(); ++i)
            for (qsizetype j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry()))
                    << shown[i]->objectName().toStdString() << " " << rectText(shown[i]) << " overlaps "
                    << shown[j]->objectName().toStdString() << " " << rectText(shown[j]);
        for (QWidget* w : shown) {
            auto* l = qobject_cast<QLabel*>(w);
            if (!l || l->text().isEmpty())
                continue;
            if (l == e->Label5 || l == e->Label7 || l == e->Label8) {
                // The names that take what the row leaves end in "…" where the room is short,
                // never cut at the border.
                auto* name = qobject_cast<ui::ElidedLabel*>(l);
                ASSERT_NE(name, nullptr) << l->objectName().toStdString() << " is drawn cut";
                EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(name->shownText()))
                    << "cut: " << name->shownText().toStdString();
                if (name->elided()) {
                    EXPECT_TRUE(name->shownText().endsWith(QChar(0x2026)));
                }
                continue;
            }
            EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(l->text())) << "cut: " << l->text().toStdString();
        }
        QLineEdit* code = e->txtCmcode->lineEdit();
        ASSERT_NE(code, nullptr);
        EXPECT_GE(code->width(), code->fontMetrics().horizontalAdvance(code->text()) + 4) << "customer code cut";
    }
}

TEST_F(WindowFitTest, EditorAt1024x768KeepsItsCommandsInViewAndScrollsBelow)
{
    frmShort* e = editorIn(mainWindowOn(1024, 768));
    ASSERT_NE(e, nullptr);
    for (QWidget* w : commandButtons(*e) + reportedFields(*e))
        EXPECT_TRUE(inView(*e, w)) << w->objectName().toStdString();

    // A smaller frame: the header and grid scroll, the commands stay in view, and every field can
    // be brought into view.
    e = editorIn(QSize(800, 520));
    EXPECT_TRUE(e->mScroll->verticalScrollBar()->isVisible() || e->mScroll->horizontalScrollBar()->isVisible());
    for (QWidget* w : commandButtons(*e))
        EXPECT_TRUE(inView(*e, w)) << w->objectName().toStdString();
    for (QWidget* w : reportedFields(*e)) {
        QApplication::processEvents();
        ui::ScrollIntoView(*e->mScroll, *w);
        QApplication::processEvents();
        EXPECT_TRUE(inView(*e, w)) << w->objectName().toStdString();
    }
}

TEST_F(WindowFitTest, PictureButtonsNameTheirCommands)
{
    std::vector<std::unique_ptr<QWidget>> windows;
    windows.emplace_back(std::make_unique<MDIForm1>());
    auto* editor = new frmShort;
    editor->Form_Load();
    windows.emplace_back(editor);
    windows.emplace_back(std::make_unique<frmUser>());
    windows.emplace_back(std::make_unique<frmSetup>());
    windows.emplace_back(std::make_unique<frmBackup>());
    windows.emplace_back(std::make_unique<frmAbout>());
    windows.emplace_back(std::make_unique<frmChgPass>(QStringLiteral("ADMIN")));
    windows.emplace_back(std::make_unique<frmChooseColor>(QStringLiteral("ADMIN")));
    windows.emplace_back(std::make_unique<frmDecData>());
    windows.emplace_back(std::make_unique<frmGetExport>());
    windows.emplace_back(std::make_unique<frmChangeTran>());
    windows.emplace_back(std::make_unique<frmAddText>());
    auto* refNo = new frmRefNo;
    refNo->setAttribute(Qt::WA_DeleteOnClose, false);
    windows.emplace_back(refNo);
    int pictures = 0;
    for (const auto& w : windows) {
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
            // Qt's own parts (the toolbar's extension button) carry names beginning with "qt_".
            if (!b->text().isEmpty() || b->icon().isNull() || b->objectName().startsWith(QLatin1String("qt_")))
                continue;
            ++pictures;
            EXPECT_FALSE(b->toolTip().isEmpty())
                << w->objectName().toStdString() << "." << b->objectName().toStdString();
        }
    }
    EXPECT_GE(pictures, 16);
    EXPECT_EQ(editor->SSCommand2->toolTip(), QStringLiteral(u"บันทึก (Save)"));
    EXPECT_EQ(editor->SSCommand12->toolTip(), QStringLiteral(u"ส่งไป Outbox"));
}

TEST_F(WindowFitTest, EveryWindowFitsA1024x768And1280x800Screen)
{
    const QList<std::function<QWidget*()>> makers = {
        [] { return new frmUser; },
        [] { return new frmSetup; },
        [] { return new frmBackup; },
        [] { return new frmAbout; },
        [] { return new frmChgPass(QStringLiteral("ADMIN")); },
        [] { return new frmChooseColor(QStringLiteral("ADMIN")); },
        [] { return new frmDecData; },
        [] { return new frmGetExport; },
        [] { return new frmChangeTran; },
        [] { return new frmAddText; },
        [] { return new frmWait; },
        [] { return new frmLogin; },
        [] {
            auto* w = new frmRefNo;
            w->setAttribute(Qt::WA_DeleteOnClose, false);
            return w;
        },
    };
    testing_support::ExpectEachFitsTheSmallerScreens(makers);
}

TEST_F(WindowFitTest, DialogsOpenCentredOnTheirParent)
{
    // The geometry rule.
    const QRect screen(0, 0, 1024, 728);
    EXPECT_EQ(ui::PlacedGeometry({200, 100}, QRect(100, 100, 600, 400), screen), QRect(300, 250, 200, 100));
    EXPECT_EQ(ui::PlacedGeometry({200, 100}, QRect(), screen).center(), screen.center());
    EXPECT_EQ(ui::PlacedGeometry({400, 300}, QRect(800, 600, 200, 100), screen), QRect(624, 428, 400, 300));
    EXPECT_EQ(ui::PlacedGeometry({2000, 1000}, QRect(), screen), screen);
    // With its frame: the frame is centred and kept on the screen, the window inside it.
    const QMargins frame(4, 30, 4, 4);
    EXPECT_EQ(ui::PlacedGeometry({900, 692}, screen, screen, frame), QRect(62, 31, 900, 692));
    EXPECT_EQ(ui::PlacedGeometry({200, 100}, QRect(800, 600, 200, 100), screen, frame), QRect(800, 613, 200, 100));
    EXPECT_EQ(ui::PlacedGeometry({2000, 1000}, QRect(), screen, frame), screen.marginsRemoved(frame));

    // A dialog over its parent window.
    QWidget owner;
    owner.setGeometry(QRect(50, 60, 700, 500));
    owner.show();
    frmBackup dialog(&owner);
    ui::PlaceOnParent(dialog);
    const QPoint centre = dialog.geometry().center();
    const QPoint ownerCentre = owner.frameGeometry().center();
    EXPECT_LE(std::abs(centre.x() - ownerCentre.x()), 2);
    EXPECT_LE(std::abs(centre.y() - ownerCentre.y()), 2);
}

TEST_F(WindowFitTest, ProgramHasItsOwnIcon)
{
    const QIcon icon = ui::ProgramIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_TRUE(icon.availableSizes().contains(QSize(32, 32)));
    EXPECT_TRUE(icon.availableSizes().contains(QSize(64, 64)));
    const QImage picture = icon.pixmap(32, 32).toImage();
    EXPECT_EQ(picture.size(), QSize(32, 32));
    EXPECT_EQ(QColor(picture.pixel(16, 5)).rgb(), QColor(24, 64, 140).rgb());  // our blue tile
    MDIForm1 main;
    EXPECT_EQ(main.windowIcon().pixmap(32, 32).toImage(), picture);
}

TEST_F(WindowFitTest, ReadOnlyFieldsLookReadOnly)
{
    QLineEdit edit;
    edit.ensurePolished();
    const QColor editing = edit.palette().color(QPalette::Base);
    edit.setReadOnly(true);
    EXPECT_EQ(edit.palette().color(QPalette::Base), edit.palette().color(QPalette::Window));
    EXPECT_NE(edit.palette().color(QPalette::Base), editing);
    edit.setReadOnly(false);
    EXPECT_EQ(edit.palette().color(QPalette::Base), editing);

    // A field of the Ref. No. change dialog that only shows.
    frmRefNo refNo;
    refNo.setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_EQ(refNo.Text1->palette().color(QPalette::Base), refNo.Text1->palette().color(QPalette::Window));
    EXPECT_EQ(refNo.Text3->palette().color(QPalette::Base), editing);
}

TEST_F(WindowFitTest, GridHeadingsAreNotCut)
{
    frmShort editor;
    editor.Form_Load();
    QHeaderView* header = editor.TDBGrid1->horizontalHeader();
    for (int c = 0; c < header->count(); ++c) {
        if (!editor.TDBGrid1->isColumnHidden(c)) {
            EXPECT_GE(editor.TDBGrid1->columnWidth(c), header->sectionSizeHint(c)) << c;
        }
    }
}

TEST_F(WindowFitTest, EditReasonDialogIsWideEnoughForItsNoteAndList)
{
    frmChangeTran dialog;
    dialog.show();
    QApplication::processEvents();
    for (QLabel* note : dialog.findChildren<QLabel*>())
        EXPECT_LE(note->sizeHint().width(), note->width()) << note->text().toStdString();
    QHeaderView* header = dialog.TDBGrid1->horizontalHeader();
    for (int c = 1; c < 4; ++c)
        EXPECT_GE(header->sectionSize(c), header->sectionSizeHint(c)) << c;
    EXPECT_GE(header->sectionSize(0), dialog.fontMetrics().averageCharWidth() * 40);
    EXPECT_GE(dialog.Text1->width(), dialog.fontMetrics().averageCharWidth() * 50);
    EXPECT_LE(dialog.width(), 1024);
}

}  // namespace
