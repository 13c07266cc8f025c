/*
 * Runs MyInputBox through its window, frmAddText, with nobody at the keyboard. A hook set with
 * ui::SetModalHook receives the dialog, reads what it shows, types, closes it and hands back its
 * result; the test then compares the answer with the way the window was closed. The fixture resets
 * the program state around each test and takes the hook away afterwards.
 */
#include "ui/MyFuncWindows.h"
#include "ui/MyFuncInput.h"
#include "core/ProgramState.h"
#include "ui/ModalDialog.h"
#include "ui/frmAddText.h"
#include "support/TestEnv.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

using MyFunc::MyInputBox;

namespace {

class InputBoxTest : public testing_support::TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        core::ResetState();
    }
    void TearDown() override
    {
        // The hooks capture locals of their test by reference, so none may outlast it.
        ui::SetModalHook({});
        core::ResetState();
        TestEnv::TearDown();
    }
};

TEST_F(InputBoxTest, WindowAsDesigned)
{
    // Built directly, so it still shows the title and label it was designed with; MyInputBox puts
    // the caller's text in both.
    frmAddText window;
    EXPECT_EQ(window.objectName(), "frmAddText");
    EXPECT_EQ(window.windowTitle(), QStringLiteral(u"เพิ่มข้อความ"));
    EXPECT_EQ(window.size(), QSize(502, 164));
    EXPECT_EQ(window.findChild<QLabel*>("LABEL1"), window.LABEL1);
    EXPECT_EQ(window.LABEL1->text(), QStringLiteral(u"ข้อความ"));
    EXPECT_EQ(window.findChild<QLineEdit*>("Text1"), window.Text1);
    EXPECT_EQ(window.Text1->geometry(), QRect(8, 40, 489, 25));
    EXPECT_EQ(window.findChild<QPushButton*>("OKButton")->text(), "OK");
    EXPECT_EQ(window.findChild<QPushButton*>("CancelButton")->text(), "Cancel");
}

TEST_F(InputBoxTest, AnswerDependsOnHowTheWindowCloses)
{
    enum Close { Ok, Cancel, CloseBox };
    const struct {
        const char* typed;  // nullptr: the box is left as shown
        Close how;
        // Cancel alone gives none: the close box returns the text the box was opened with,
        // dropping what was typed, and OK on an emptied box returns an empty string.
        std::optional<QString> answer;  // none: no answer
    } cases[] = {
        {nullptr, Ok, "ข้อความเดิม"},         {"", Ok, ""},
        {"  ใหม่ new  ", Ok, "  ใหม่ new  "}, {"anything", Cancel, std::nullopt},
        {nullptr, Cancel, std::nullopt},    {"typed", CloseBox, "ข้อความเดิม"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer.value_or(QStringLiteral("<none>")).toStdString());
        QString caption, label, shown;
        // Starts as true so that the check below fails if the hook is never called.
        bool wasVisible = true;
        ui::SetModalHook([&](QDialog& dialog) {
            auto& w = static_cast<frmAddText&>(dialog);
            w.show();
            caption = w.windowTitle();
            label = w.LABEL1->text();
            shown = w.Text1->text();
            if (c.typed)
                w.Text1->setText(QString::fromUtf8(c.typed));
            switch (c.how) {
            case Ok: w.OKButton->click(); break;
            case Cancel: w.CancelButton->click(); break;
            case CloseBox: w.close(); break;
            }
            wasVisible = w.isVisible();
            return dialog.result();
        });
        // The first argument serves as both title and label, the second as the text already in the
        // box.
        EXPECT_EQ(MyInputBox(QStringLiteral(u"พิมพ์ข้อความ"), QStringLiteral(u"ข้อความเดิม")), c.answer);
        EXPECT_EQ(caption, QStringLiteral(u"พิมพ์ข้อความ"));
        EXPECT_EQ(label, QStringLiteral(u"พิมพ์ข้อความ"));
        EXPECT_EQ(shown, QStringLiteral(u"ข้อความเดิม"));
        EXPECT_FALSE(wasVisible);
    }
}

TEST_F(InputBoxTest, EachQuestionLoadsTheWindowAfresh)
{
    // These pointers are only counted, since no window is left once its question is answered.
    QList<frmAddText*> seen;
    ui::SetModalHook([&](QDialog& dialog) {
        auto& w = static_cast<frmAddText&>(dialog);
        seen << &w;
        EXPECT_EQ(w.Text1->text(), "second");  // nothing typed before shows again
        w.Text1->setText("typed " + QString::number(seen.size()));
        w.OKButton_Click();
        return dialog.result();
    });
    EXPECT_EQ(MyInputBox("a", "second"), QStringLiteral("typed 1"));
    EXPECT_EQ(MyInputBox("b", "second"), QStringLiteral("typed 2"));
    EXPECT_EQ(seen.size(), 2);
    EXPECT_EQ(MyFunc::LoadedWindow("frmAddText"), nullptr);
}

}  // namespace
