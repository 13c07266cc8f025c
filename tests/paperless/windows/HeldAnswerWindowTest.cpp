// The choice of the document a held answer is of (frmHeldAnswer) among many documents, with the
// line that asks a word again, long texts and a document differing in many figures: drawn with the
// program's font, the window stays within a 1024x768 screen less its task bar, and everything in it
// is read whole: the question, every row (scrolling to it), what each choice does (scrolling where it
// is long), and the OK and Cancel buttons.
#include "support/windows/ProgramFontEnv.h"
#include "support/TestEnv.h"
#include "support/windows/WindowShots.h"
#include "decl/HandOver.h"
#include "paperless/windows/frmHeldAnswer.h"
#include "ui/QtPrompter.h"
#include "ui/WindowFit.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTextLayout>

namespace {

const QString kRef = QStringLiteral("DEMO000000001");

// Each document handed over five minutes after the one before, from 10:30:15.
SentDocuments::Document documentOf(int seq)
{
    SentDocuments::Document doc;
    doc.seq = seq;
    doc.handed = QDateTime(QDate(2026, 12, 12), QTime(10, 30, 15)).addSecs(300 * (seq - 1));
    doc.fileName =
        QStringLiteral("ebxml_SHORTDCL_%1_%2.xml").arg(kRef, doc.handed.toString(QStringLiteral("yyyyMMddHHmmss")));
    doc.newer = true;
    return doc;
}

struct Case {
    const char* name;
    int documents;
    int askedAgain;   // the document a word named before that is asked again (0: none)
    int figureLines;  // the figures the documents differ in (a line's net weight each)
};

// The held answer and the choices the window is given, as the Outbox makes them: what choosing a
// document does names every other document.
struct Held {
    SentDocuments::Answer answer;
    QVector<OutboxRows::Choice> choices;
};

Held heldAmong(const Case& c)
{
    Held held;
    held.answer.kind = SentDocuments::Answer::Kind::Held;
    held.answer.doc.answer = QStringLiteral("SDCA");
    held.answer.doc.answerStamp = QStringLiteral("2026-12-12T15:00:00");
    held.answer.askedAgain = c.askedAgain;
    for (int seq = 1; seq <= c.documents; ++seq)
        held.answer.awaiting << documentOf(seq);
    for (const SentDocuments::Document& doc : std::as_const(held.answer.awaiting)) {
        OutboxRows::Choice choice;
        choice.doc = doc;
        for (int line = 1; line <= c.figureLines; ++line)
            choice.figures << QStringLiteral(u"รายการที่ %1 น้ำหนักสุทธิ %2")
                                  .arg(line + 1)
                                  .arg(SentDocuments::FigureShown(QString::number(6000 + 111.5 * doc.seq + line), 5));
        choice.figures << QStringLiteral(u"น้ำหนักรวม 7,200.000 น้ำหนักสุทธิรวม 6,000.000 จำนวนหีบห่อรวม 2,000");
        choice.follows << QStringLiteral(u"สถานะเปลี่ยนเป็นตอบรับ (A)")
                       << QStringLiteral(u"ใบขนขาออกถูกปรับตามตัวเลขของ%1 และทำ PDF ของใบขนที่ปรับแล้วกับสำเนา XML ของลูกค้า "
                                         u"(ถ้ากำหนดไว้) ใหม่ตามตัวเลขนั้น")
                              .arg(SentDocuments::Described(doc));
        for (const SentDocuments::Document& other : std::as_const(held.answer.awaiting))
            if (other.seq != doc.seq)
                choice.follows << QStringLiteral(u"%1 ยังรอผลของตัวเองจากกรมศุลฯ").arg(SentDocuments::Described(other));
        choice.follows << QStringLiteral(u"ไม่มีการส่งข้อมูลใดไปกรมศุลฯ จากการเลือกนี้");
        held.choices << choice;
    }
    return held;
}

// The widget's rectangle in the window's coordinates.
QRect inWindow(const QWidget& w, const QWidget& window) { return QRect(w.mapTo(&window, QPoint(0, 0)), w.size()); }

// What of the window is not read whole as drawn, each with why.
QStringList unseen(frmHeldAnswer& window)
{
    QStringList faults;
    const QRect all = window.rect();
    // Within a 1024x768 screen with its frame and title bar, less a task bar.
    const QSize size = window.size().expandedTo(window.minimumSizeHint());
    if (size.width() > 1000 || size.height() > 680)
        faults << QStringLiteral("window %1x%2").arg(size.width()).arg(size.height());
    for (QPushButton* button : {window.OKButton, window.CancelButton})
        if (!button->isVisible() || !all.contains(inWindow(*button, window)))
            faults << button->text() + QStringLiteral(" out of the window");
    const QLabel* question = window.lblQuestion;
    if (!all.contains(inWindow(*question, window)) || question->height() < question->heightForWidth(question->width()))
        faults << QStringLiteral("question cut");
    // The list: above what a choice does, every row reachable by scrolling, each row's figures and
    // when its document went whole.
    const QTableWidget* list = window.TDBGrid1;
    const QRect listRect = inWindow(*list, window);
    if (!all.contains(listRect))
        faults << QStringLiteral("list out of the window");
    int rows = 0;
    for (int r = 0; r < list->rowCount(); ++r)
        rows += list->rowHeight(r);
    const int viewport = list->viewport()->height();
    if (viewport < list->rowHeight(0) && viewport < 100)
        faults << QStringLiteral("list shows no row whole (%1 pixels)").arg(viewport);
    const QScrollBar* bar = list->verticalScrollBar();
    const int reach = list->verticalScrollMode() == QAbstractItemView::ScrollPerPixel
                          ? bar->maximum() + viewport
                          : rows - list->rowHeight(list->rowCount() - 1) + viewport;  // the last row at the top
    if (reach < rows)
        faults << QStringLiteral("rows out of reach: %1 of %2 pixels").arg(reach).arg(rows);
    for (int r = 0; r < list->rowCount(); ++r)
        if (list->rowHeight(r) > viewport && list->verticalScrollMode() != QAbstractItemView::ScrollPerPixel)
            faults << QStringLiteral("row %1 higher than the list and scrolled by rows").arg(r);
    if (list->horizontalHeader()->length() > list->viewport()->width())
        faults << QStringLiteral("columns wider than the list");
    const QFontMetrics listFont(list->font());
    for (int r = 0; r < list->rowCount(); ++r) {
        if (listFont.horizontalAdvance(list->item(r, 0)->text()) > list->columnWidth(0))
            faults << QStringLiteral("row %1 when cut").arg(r);
        const auto* figures = qobject_cast<QLabel*>(list->cellWidget(r, 1));
        if (!figures)
            continue;
        const QFontMetrics fm(figures->font());
        for (const QString& line : figures->text().split(QLatin1Char('\n')))
            if (fm.horizontalAdvance(line) > figures->contentsRect().width())
                faults << QStringLiteral("row %1 figure cut: ").arg(r) + line;
        if (figures->height() < figures->sizeHint().height())
            faults << QStringLiteral("row %1 figures cut").arg(r);
    }
    // What the choice does: between the list and the buttons, read whole or by scrolling.
    const auto* area = window.findChild<QScrollArea*>(QStringLiteral("scrFollows"));
    const QLabel* follows = window.lblFollows;
    const QRect followsRect = area ? inWindow(*area, window) : inWindow(*follows, window);
    if (!all.contains(followsRect) || followsRect.top() < listRect.bottom()
        || followsRect.bottom() >= inWindow(*window.OKButton, window).top())
        faults << QStringLiteral("what the choice does out of its place");
    if (follows->height() < follows->heightForWidth(follows->width()))
        faults << QStringLiteral("what the choice does cut: ") + follows->text();
    const int shown = area ? area->viewport()->height() + area->verticalScrollBar()->maximum() : follows->height();
    if (shown < follows->height() || (area && follows->width() > area->viewport()->width()))
        faults << QStringLiteral("what the choice does out of reach");
    return faults;
}

class HeldAnswerWindowTest : public testing_support::TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        mFont.emplace();
    }
    void TearDown() override
    {
        mFont.reset();
        TestEnv::TearDown();
    }
    std::optional<testing_support::InProgramFont> mFont;
};

TEST_F(HeldAnswerWindowTest, ManyDocumentsReadWholeWithinTheScreen)
{
    const Case cases[] = {
        {"three", 3, 0, 1},
        {"fourteen", 14, 0, 1},
        {"fourteen-asked-again", 14, 14, 1},
        {"twenty-asked-again", 20, 7, 1},
        {"many-figures", 14, 3, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Held held = heldAmong(c);
        frmHeldAnswer window(kRef, held.answer, held.choices);
        window.show();
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        if (c.askedAgain != 0) {
            EXPECT_TRUE(window.lblQuestion->text().contains(QStringLiteral(u"จึงถามอีกครั้ง")));
        }
        QStringList faults = unseen(window);
        for (const int r : {0, c.documents - 1}) {
            window.TDBGrid1->setCurrentCell(r, 0);
            QApplication::processEvents();
            for (const QString& fault : unseen(window))
                faults << QStringLiteral("row %1 chosen: ").arg(r) + fault;
        }
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'|').toStdString();
        testing_support::SaveWindowShots(window, QStringLiteral("held-answer-") + QLatin1String(c.name));
        window.close();
    }
}

}  // namespace
