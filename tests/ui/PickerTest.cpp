// The folder and file pickers and their answers.
#include "platform/UserSettings.h"
#include "ui/frmGetDirName.h"
#include "ui/frmGetFileName.h"
#include "support/TestEnv.h"

#include <QDir>
#include <optional>

namespace {

using testing_support::Prompt;

// Drives the folder and file pickers without a real dialog. The prompter from TestEnv records each
// prompt and hands out the paths queued with answerPath in order; with none left, the prompt
// counts as cancelled. ShowModal runs the whole loop of prompt, check and prompt again, while
// other tests set Dir1 and File1 themselves and call the click handlers to reach one check
// directly. Either way the result is read from Answer, which stays empty until a path has passed.
// The file picker also stores the chosen folder as a setting, and a later picker reads it when
// constructed.
class PickerTest : public testing_support::TestEnv {
protected:
    // The folder tree must exist before a picker is built, since the pickers test paths against
    // the disk. The workbook holds a single byte: the tests need it to exist, not to be readable
    // as Excel.
    void SetUp() override
    {
        TestEnv::SetUp();
        QDir(folder()).mkpath(QStringLiteral("data/sub"));
        writeFile(QStringLiteral("data/lines.xlsx"), "x");
    }
    // The pickers answer with the platform's separators, so expected paths are converted too; on
    // Windows data/sub becomes data\sub. Paths handed in through the prompter stay with forward
    // slashes, which also tests the conversion.
    QString native(const QString& name) const { return QDir::toNativeSeparators(path(name)); }
    // Reads the setting directly and not through a picker, so a test can tell what was stored from
    // what a picker makes of it. It comes back empty when nothing has been saved.
    QString storedFolder() const
    {
        return platform::GetSetting(QStringLiteral("VIZADAROD"), QStringLiteral("ZUVUVA"),
                                    QStringLiteral("DATAEXPORTPATH"));
    }
};

// ---- folder picker -------------------------------------------------------------------------

TEST_F(PickerTest, FolderPickerWritesAnExistingFolder)
{
    prompter->answerPath(path(QStringLiteral("data/sub")));
    frmGetDirName picker;
    EXPECT_EQ(picker.ShowModal(), native(QStringLiteral("data/sub")));
    // The picker must have unloaded itself by the time ShowModal returns.
    EXPECT_FALSE(picker.IsLoaded());
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_EQ(prompter->prompts.first().kind, Prompt::Folder);
}

TEST_F(PickerTest, FolderPickerRefusesAMissingFolderAndStaysOpen)
{
    const QString missing = path(QStringLiteral("nowhere"));
    // The queue serves the folder prompts alone: the message between them takes no path, so the
    // second one reaches the reopened picker.
    prompter->answerPath(missing);
    prompter->answerPath(path(QStringLiteral("data")));
    frmGetDirName picker;
    const std::optional<QString> chosen = picker.ShowModal();
    ASSERT_EQ(prompter->prompts.size(), 3);  // folder, message, folder again
    EXPECT_EQ(prompter->prompts[1].kind, Prompt::Message);
    EXPECT_EQ(prompter->prompts[1].text, QStringLiteral(u"ไม่พบ Directory ") + QDir::toNativeSeparators(missing));
    // An OK button only: the message leaves nothing to decide, and the picker opens again by
    // itself.
    EXPECT_EQ(prompter->prompts[1].style, platform::mb::OKOnly);
    EXPECT_EQ(chosen, native(QStringLiteral("data")));
}

// The picker opens where the caller's box points: its folder, the folder of its file (an archive
// to write), else the working folder.
TEST_F(PickerTest, FolderPickerOpensAtThePathInTheBox)
{
    // Were the working folder the same as data, the cases that fall back to it could not be told
    // from those that find the folder of the file.
    ASSERT_NE(QDir::currentPath(), path(QStringLiteral("data")));
    // The path is trimmed and tried as a folder, then as a file in a folder. own.zip need not
    // exist: data/own.zip opens at data because data is there. With nowhere/own.zip the parent is
    // missing too, and a bare own.zip names no folder, so both open at the working folder, as an
    // empty box does.
    const struct {
        QString box;
        QString start;
    } cases[] = {
        {native(QStringLiteral("data/sub")), native(QStringLiteral("data/sub"))},
        {path(QStringLiteral("data/sub")) + QStringLiteral("/"), native(QStringLiteral("data/sub"))},
        {native(QStringLiteral("data/own.zip")), native(QStringLiteral("data"))},
        {native(QStringLiteral("data/lines.xlsx")), native(QStringLiteral("data"))},
        {QStringLiteral("  ") + native(QStringLiteral("data")) + QStringLiteral(" "), native(QStringLiteral("data"))},
        {native(QStringLiteral("nowhere/own.zip")), QDir::toNativeSeparators(QDir::currentPath())},
        {QStringLiteral("own.zip"), QDir::toNativeSeparators(QDir::currentPath())},
        {QString(), QDir::toNativeSeparators(QDir::currentPath())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box.toStdString());
        // The prompter is shared by the cases, so the record is emptied to keep prompts[0] the one
        // made by this case.
        prompter->clear();
        // No path is queued, so the picker is cancelled at once; the start folder is in the
        // recorded prompt whatever the outcome.
        EXPECT_EQ(frmGetDirName(c.box).ShowModal(), std::nullopt);
        ASSERT_EQ(prompter->prompts.size(), 1);
        EXPECT_EQ(QDir::toNativeSeparators(QDir::cleanPath(prompter->prompts[0].text)), c.start);
    }
}

TEST_F(PickerTest, FolderPickerCancelAnswersNothing)
{
    frmGetDirName picker;
    EXPECT_EQ(picker.ShowModal(), std::nullopt);  // no answer queued: the user cancels
    EXPECT_FALSE(picker.IsLoaded());
    // Cancel after a folder was taken takes it back.
    picker.Dir1.Path = native(QStringLiteral("data"));
    // The handlers work on a picker that is not open, so taking and cancelling can be tried one
    // after the other. Command1_Click accepts the path in Dir1, and Command2_Click must clear that
    // answer, or a caller would act on a folder the user had turned down.
    picker.Command1_Click();
    ASSERT_TRUE(picker.Answer());
    picker.Command2_Click();
    EXPECT_EQ(picker.Answer(), std::nullopt);
}

TEST_F(PickerTest, FolderPickerHandlersDirectly)
{
    frmGetDirName picker;
    // The path exists on disk, so a check for existence alone would let it through; the picker has
    // to ask for a folder.
    picker.Dir1.Path = native(QStringLiteral("data/lines.xlsx"));  // a file is no folder
    picker.Command1_Click();
    EXPECT_EQ(picker.Answer(), std::nullopt);
    EXPECT_EQ(prompter->lastText(), QStringLiteral(u"ไม่พบ Directory ") + native(QStringLiteral("data/lines.xlsx")));
    // The refusal leaves the picker usable: a valid path set afterwards is accepted by the same
    // object.
    picker.Dir1.Path = native(QStringLiteral("data"));
    picker.Command1_Click();
    EXPECT_EQ(picker.fn, native(QStringLiteral("data")));
    EXPECT_EQ(picker.Answer(), native(QStringLiteral("data")));
}

// ---- file picker ---------------------------------------------------------------------------

TEST_F(PickerTest, FilePickerAnswersFolderNameAndPathAndRemembersTheFolder)
{
    prompter->answerPath(path(QStringLiteral("data/lines.xlsx")));
    frmGetFileName picker;
    const std::optional<frmGetFileName::Chosen> chosen = picker.ShowModal();
    ASSERT_TRUE(chosen);
    // The three parts must agree: the folder without a closing separator, the bare name, and the
    // two joined.
    EXPECT_EQ(chosen->DirName, native(QStringLiteral("data")));
    EXPECT_EQ(chosen->FileName, QStringLiteral("lines.xlsx"));
    EXPECT_EQ(chosen->ExcelFileName, native(QStringLiteral("data/lines.xlsx")));
    // Accepting the file is what writes the setting; the cancel and refusal tests find it still
    // empty.
    EXPECT_EQ(storedFolder(), native(QStringLiteral("data")));
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_EQ(prompter->prompts.first().kind, Prompt::OpenFile);
    EXPECT_EQ(prompter->prompts.first().title, QStringLiteral(u"รับข้อมูลจาก Excel file"));

    // The next picker, in this run or after a restart, starts in that folder.
    frmGetFileName next;
    // The folder is already set by the constructor, before any ShowModal.
    EXPECT_EQ(next.Dir1.Path, native(QStringLiteral("data")));
}

TEST_F(PickerTest, FilePickerCancelAnswersNothing)
{
    frmGetFileName picker;
    EXPECT_FALSE(picker.ShowModal());
    EXPECT_FALSE(picker.Answer());
    EXPECT_EQ(storedFolder(), QString());
}

TEST_F(PickerTest, FilePickerRefusesAMissingFileAndStaysOpen)
{
    // The middle case joins the folder with an empty name, so the message shows the folder with a
    // separator at its end. In the last one, sub exists but is a folder, so being on disk is not
    // enough to be accepted as a file.
    const struct {
        const char* name;
        QString folder, file, shownPath;
    } cases[] = {
        {"missing file", native(QStringLiteral("data")), QStringLiteral("gone.xlsx"),
         native(QStringLiteral("data/gone.xlsx"))},
        {"no file highlighted", native(QStringLiteral("data")), QString(),
         native(QStringLiteral("data")) + QDir::separator()},
        {"a folder", native(QStringLiteral("data")), QStringLiteral("sub"), native(QStringLiteral("data/sub"))},
    };
    for (const auto& c : cases) {
        prompter->clear();
        frmGetFileName picker;
        picker.Dir1.Path = c.folder;
        picker.File1.FileName = c.file;
        picker.Command1_Click();
        EXPECT_EQ(prompter->lastText(), QStringLiteral(u"ไม่พบแฟ้ม ") + c.shownPath) << c.name;
        EXPECT_EQ(prompter->prompts.last().style, platform::mb::OKOnly) << c.name;
        EXPECT_FALSE(picker.Answer()) << c.name;
        // The folder data is valid in all three cases, yet it must not be remembered, because no
        // file was taken from it.
        EXPECT_EQ(storedFolder(), QString()) << c.name;
    }
}

TEST_F(PickerTest, FilePickerJoinsAFolderEndingInASeparatorWithoutASecondOne)
{
    frmGetFileName picker;
    // The folder already ends in a separator, as a drive root does. Joining must not add another,
    // or the path would differ from the one expected below.
    picker.Dir1.Path = native(QStringLiteral("data")) + QDir::separator();
    picker.File1.FileName = QStringLiteral("lines.xlsx");
    // A double click on a file takes it in one step, with no message and no further prompt.
    picker.File1_DblClick();
    EXPECT_EQ(picker.fn, native(QStringLiteral("data/lines.xlsx")));
    ASSERT_TRUE(picker.Answer());
    EXPECT_EQ(picker.Answer()->ExcelFileName, native(QStringLiteral("data/lines.xlsx")));
    EXPECT_FALSE(prompter->prompts.size() > 0);
}

TEST_F(PickerTest, FilePickerIgnoresARememberedFolderThatIsGone)
{
    // The folder named here is never created. The picker has to test the stored path before using
    // it and otherwise falls back to the program's folder.
    platform::SaveSetting(QStringLiteral("VIZADAROD"), QStringLiteral("ZUVUVA"), QStringLiteral("DATAEXPORTPATH"),
                          path(QStringLiteral("removed")));
    frmGetFileName picker;
    EXPECT_EQ(picker.Dir1.Path, QDir::toNativeSeparators(folder()));
}

// On a first run the picker starts in the program's folder (where the demo keeps its sample
// workbook), then in the folder chosen last; workbooks are the first filter.
TEST_F(PickerTest, FilePickerStartsInTheProgramFolderThenInTheFolderChosenLastWithWorkbooksFirst)
{
    // With the two folders the same, a picker starting in the working folder would pass by
    // accident.
    ASSERT_NE(QDir::currentPath(), folder());
    prompter->answerPath(path(QStringLiteral("data/lines.xlsx")));
    frmGetFileName picker;
    picker.ShowModal();
    frmGetFileName next;
    // The queue is empty by now, so this one is cancelled; it is run for the start folder that its
    // prompt records.
    next.ShowModal();
    ASSERT_EQ(prompter->prompts.size(), 2);
    EXPECT_EQ(prompter->prompts[0].text, QDir::toNativeSeparators(folder()));
    EXPECT_EQ(prompter->prompts[1].text, native(QStringLiteral("data")));
    for (const Prompt& p : prompter->prompts) {
        ASSERT_EQ(p.filters.size(), 2);
        // One filter holds both workbook endings, separated by a semicolon. Being first makes it
        // the one in force when the dialog opens.
        EXPECT_EQ(p.filters[0].pattern, QStringLiteral("*.xlsx;*.xls"));
        EXPECT_EQ(p.filters[0].description, QStringLiteral(u"แฟ้ม Excel"));
        EXPECT_EQ(p.filters[1].description, QStringLiteral(u"ทุกแฟ้ม"));
    }
}

TEST_F(PickerTest, FilePickerRetriesAfterAMissingFile)
{
    prompter->answerPath(path(QStringLiteral("data/gone.xlsx")));
    prompter->answerPath(path(QStringLiteral("data/lines.xlsx")));
    frmGetFileName picker;
    const std::optional<frmGetFileName::Chosen> chosen = picker.ShowModal();
    // Index 1 is the message between the two file prompts, which shows that the missing file was
    // reported before the picker opened again.
    EXPECT_EQ(prompter->texts().at(1), QStringLiteral(u"ไม่พบแฟ้ม ") + native(QStringLiteral("data/gone.xlsx")));
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->ExcelFileName, native(QStringLiteral("data/lines.xlsx")));
    EXPECT_FALSE(picker.IsLoaded());
}

}  // namespace
