// Message boxes wrap their text: a report with long addresses and paths stays inside the box
// and the screen instead of being cut at the right.
#include "support/TestEnv.h"
#include "support/windows/LabelLines.h"
#include "support/windows/ProgramFontEnv.h"
#include "support/windows/WindowShots.h"
#include "platform/ProgramFolder.h"
#include "ui/QtPrompter.h"
#include "ui/UnbrokenStamps.h"
#include "ui/WindowFit.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextLayout>

namespace {

class MessageBoxWrapTest : public testing_support::TestEnv {};

TEST_F(MessageBoxWrapTest, LongReportWrapsInsideTheBox)
{
    QString report = QStringLiteral(u"รับข้อมูลเรียบร้อยแล้ว\n\n");
    for (const char* file : {"RFUNT.TXT", "RFPKG.TXT", "RFARS.TXT", "RFICU.TXT"})
        report += QStringLiteral("http://127.0.0.1:8874/Download/File/reference/tables/current/") + QLatin1String(file)
                  + QStringLiteral(u": download แล้ว\n");
    report += QStringLiteral(u"rfunt: รับข้อมูล 2 รายการ");
    QMessageBox box;
    ui::PrepareMessageBox(box, report, platform::mb::OKOnly | platform::mb::Information, QString());
    box.addButton(QMessageBox::Ok);
    box.show();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->wordWrap());
    EXPECT_LE(box.width(), 1024);
    EXPECT_TRUE(box.rect().contains(label->geometry()));
    // Every line fits the label: the longest unbroken piece is narrower than it.
    QString longest;
    for (const QString& piece : label->text().split(QRegularExpression(QStringLiteral("[\\s\\x{200B}]+"))))
        if (label->fontMetrics().horizontalAdvance(piece) > label->fontMetrics().horizontalAdvance(longest))
            longest = piece;
    EXPECT_LE(label->fontMetrics().horizontalAdvance(longest), label->contentsRect().width()) << longest.toStdString();
    // What is read is the report itself.
    EXPECT_EQ(testing_support::ReadText(*label), report);
    box.close();
    // Short texts are left as they are.
    EXPECT_EQ(ui::WrappableText(QStringLiteral("C:\\RF\\a.txt")), QStringLiteral("C:\\RF\\a.txt"));
}

// A box with a short message is still wide enough for its title bar to show the title whole (with
// the machine's name a window manager of another screen adds): the end of a run's "ส่ง/รับ ข้อมูล
// เรียบร้อยแล้ว" under the program's title, a box titled by its window.
TEST_F(MessageBoxWrapTest, AShortMessageKeepsItsTitleWhole)
{
    const struct {
        QString text;
        int icon;
        QString title;
    } cases[] = {
        {QStringLiteral(u"ส่ง/รับ ข้อมูลเรียบร้อยแล้ว"), 0, QString()},
        {QStringLiteral("OK"), platform::mb::Information, QString()},
        {QStringLiteral(u"ไม่พบข้อมูล"), platform::mb::Exclamation, QStringLiteral("Transaction Short Report")},
        {QStringLiteral(u"ไม่พบข้อมูล"), 0, QStringLiteral("Transaction Short Report")},
    };
    for (const auto& c : cases) {
        QMessageBox box;
        ui::PrepareMessageBox(box, c.text, platform::mb::OKOnly | c.icon, c.title);
        box.addButton(QMessageBox::Ok);
        box.show();
        QApplication::processEvents();
        const QString title = c.title.isEmpty() ? platform::ProgramTitle() : c.title;
        EXPECT_EQ(box.windowTitle(), title);
        EXPECT_GE(box.width(), ui::TitleBarWidth(title, box.font())) << title.toStdString();
        EXPECT_LE(box.width(), 1024 - 40) << title.toStdString();
        box.close();
    }
}

// A box listing many lines (the lines of a declaration not edited) stays on a screen of 1024x768
// and of 1280x800, less the task bar: its text scrolls, its OK button shows. A short list is shown
// whole, without scrolling.
TEST_F(MessageBoxWrapTest, AListOfManyLinesScrollsInsideTheScreen)
{
    constexpr int kTaskBar = 40, kTitleBar = 30;
    const auto listOf = [](int lines) {
        QStringList text;
        for (int i = 1; i <= lines; ++i)
            text << QString::fromUtf16(u"ลำดับที่ใบขน %1 ยังไม่มีการแก้ไขค่าปริมาณตาม ใบขนฯ").arg(i);
        return text.join(QStringLiteral("\r\n"));
    };
    const struct {
        QSize screen;
        int lines;
        bool scrolls;
    } cases[] = {
        {{1024, 768}, 40, true},  {{1280, 800}, 40, true},  {{1024, 768}, 200, true},
        {{1024, 768}, 12, false}, {{1280, 800}, 12, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.lines) + " lines on " + std::to_string(c.screen.width()));
        const QRect available(QPoint(0, 0), c.screen - QSize(0, kTaskBar));
        const QString text = listOf(c.lines);
        QMessageBox box;
        ui::PrepareMessageBox(box, text, platform::mb::OKOnly | platform::mb::Exclamation, QString(), available);
        QAbstractButton* ok = box.addButton(QMessageBox::Ok);
        box.show();
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        EXPECT_LE(box.height() + kTitleBar, available.height());
        EXPECT_LE(box.width(), available.width());
        EXPECT_TRUE(box.rect().contains(QRect(ok->mapTo(&box, QPoint(0, 0)), ok->size())));
        auto* area = box.findChild<QScrollArea*>();
        EXPECT_EQ(area != nullptr, c.scrolls);
        // What is read is the whole list, in the scrolling area or in the box's own label.
        const QLabel* shown =
            area ? qobject_cast<QLabel*>(area->widget()) : box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->isVisible());
        EXPECT_EQ(testing_support::ReadText(*shown), text);
        if (area) {
            EXPECT_GT(area->verticalScrollBar()->maximum(), 0);
            // The list is not cut at the right: the widest line fits the area.
            EXPECT_LE(shown->width(), area->viewport()->width());
            EXPECT_GE(shown->width(), shown->fontMetrics().horizontalAdvance(text.section(QStringLiteral("\r\n"), -1)));
        }
        testing_support::SaveWindowShots(box, QStringLiteral("message-list-%1").arg(c.lines), {c.screen});
        box.close();
    }
}

// A box never breaks a stamp inside: a date, a time, a date with its time, a document number or an
// amount after or among Thai text stays on one line (the toolkit's Thai line breaking would break
// it after "/" or ":"), while the Thai around it wraps at its words, in the program's font, at the
// box widths of screens of 1024 and 1280 wide, wherever in the line the stamp falls. The box
// stays on the screen and reads the whole text in order.
TEST_F(MessageBoxWrapTest, AStampIsNeverBrokenInside)
{
    const testing_support::InProgramFont font;
    const QString stamps[] = {
        QStringLiteral("12/12/2026 11:30:15"), QStringLiteral("12/12/2026"),     QStringLiteral("11:30:15"),
        QStringLiteral("9,999,999.99"),        QStringLiteral("A0011234567890"), QStringLiteral("2026-12-12 08:05"),
    };
    const QString before = QStringLiteral(u"ส่งข้อมูลเรียบร้อยแล้ว ใบขนสินค้าขาออกได้รับการตอบรับจากกรมศุลกากรเมื่อ");
    const QString after = QStringLiteral(u" กรุณาตรวจสอบสถานะของใบขนสินค้าอีกครั้ง");
    int checked = 0;
    for (const QSize screen : {QSize(1024, 768), QSize(1280, 800)}) {
        for (const QString& stamp : stamps) {
            // The stamp moves along the line, a word (a Thai letter or two) at a time.
            for (int cut = 0; cut <= before.size(); cut += 7) {
                const QString text = QStringLiteral(u"งานส่ง ") + before.right(cut) + QLatin1Char(' ') + stamp + after
                                     + QStringLiteral(u" (ยอด ") + stamps[3] + QStringLiteral(u" บาท)");
                SCOPED_TRACE(QStringLiteral("%1 on %2").arg(text).arg(screen.width()).toStdString());
                const QRect available(QPoint(0, 0), screen);
                QMessageBox box;
                ui::PrepareMessageBox(box, text, platform::mb::OKOnly | platform::mb::Information, QString(),
                                      available);
                box.addButton(QMessageBox::Ok);
                box.show();
                QApplication::processEvents();
                auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
                ASSERT_NE(label, nullptr);
                EXPECT_EQ(testing_support::ReadText(*label), text);
                EXPECT_LE(box.width(), available.width());
                EXPECT_TRUE(box.rect().contains(label->geometry()));
                const QList<int> ends = testing_support::LineEndsOf(*label);
                for (const QString& inText : {stamp, stamps[3]}) {
                    const int at = int(text.indexOf(inText, stamp == stamps[3] ? 0 : 1));
                    for (const int end : ends)
                        EXPECT_FALSE(end > at && end < at + inText.size())
                            << inText.toStdString() << " broken at " << end - at;
                }
                // The Thai still wraps: a text wider than the box takes more than one line.
                if (label->fontMetrics().horizontalAdvance(text) > label->contentsRect().width())
                    EXPECT_GT(ends.size(), 1);
                if (cut == 14 && stamp == stamps[0])
                    testing_support::SaveWindowShots(box, QStringLiteral("message-stamp"), {screen});
                box.close();
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 100);
}

// A label of a window that shows such texts keeps its stamps whole the same way at whatever width
// its window gives it, reads its whole text, and asks the height its lines take.
TEST_F(MessageBoxWrapTest, AStampLabelKeepsItsStampsWholeAtEveryWidth)
{
    const testing_support::InProgramFont font;
    const QString stamp = QStringLiteral("12/12/2026 11:30:15");
    const QString text =
        QStringLiteral(u"ผลตอบรับของกรมศุลฯ ลงเวลา %1 ของ Ref. No. A0011234567890 อาจเป็นผลของข้อมูลที่ส่งไปเมื่อ %1 "
                       u"ก็ได้\n- ยอดรวม 9,999,999.99 บาท")
            .arg(stamp);
    QWidget window;
    ui::StampLabel label(&window);
    label.setText(text);
    window.resize(800, 600);
    window.show();
    int checked = 0;
    for (int width = 160; width <= 700; width += 9) {
        SCOPED_TRACE(width);
        label.resize(width, label.heightForWidth(width));
        EXPECT_EQ(label.text(), text);
        EXPECT_EQ(testing_support::ReadText(label), text);
        const QList<int> ends = testing_support::LineEndsOf(label);
        EXPECT_GE(label.height(), int(ends.size()) * label.fontMetrics().lineSpacing());
        for (const QString& inText : {stamp, QStringLiteral("A0011234567890"), QStringLiteral("9,999,999.99")})
            for (qsizetype at = text.indexOf(inText); at != -1; at = text.indexOf(inText, at + 1))
                for (const int end : ends)
                    EXPECT_FALSE(end > at && end < at + inText.size())
                        << inText.toStdString() << " broken at " << end - at;
        ++checked;
    }
    EXPECT_GT(checked, 50);
}

// A title bar shows " (on <machine>)" after the title only where a window manager adds it: an X11
// display on another machine. On Windows and on a display of this machine the title is all.
TEST(TitleBar, TheMachinesNameOnlyWhereAWindowManagerAddsIt)
{
    const QString title = QStringLiteral(u"ส่ง/รับ ข้อมูล");
    const struct {
        const char* platform;
        const char* display;
        bool named;
    } cases[] = {
        {"windows", "", false}, {"windows", "pc2:0", false},     {"xcb", ":0", false},
        {"xcb", ":1.0", false}, {"xcb", "unix:0", false},        {"xcb", "", false},
        {"xcb", "pc2:0", true}, {"xcb", "localhost:10.0", true}, {"offscreen", "pc2:0", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.platform) + " " + c.display);
        EXPECT_EQ(ui::ShownTitle(title, QLatin1String(c.platform), QLatin1String(c.display), QStringLiteral("PC1")),
                  c.named ? title + QStringLiteral(" (on PC1)") : title);
    }
}

}  // namespace
