// The VAN settings window, the VAN choice window and the manual XML save window.
#include "paperless/PaperlessFixture.h"
#include "core/ProgramState.h"
#include "decl/Module4.h"
#include "decl/VanSettings.h"
#include "paperless/windows/frmEDISetup.h"
#include "paperless/windows/frmPaperlessSetup.h"
#include "paperless/windows/frmSaveXml.h"
#include "platform/UserSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

using EdiSetup::VanField;
using paperless_test::PaperlessEnv;

// The setting is read again at each call, so a test can compare what is stored before and after a
// step of a window.
QString newVan()
{
    return platform::GetSetting(QStringLiteral("ZAZIDADI"), QStringLiteral("EDI"), QStringLiteral("NEWVAN"));
}

// Drives the windows by calling their slots directly and then checks three things: the widgets,
// the vorna and consedi tables, and the stored settings. Page i of the window, fields[i], belongs
// to the vorna row with rec_no i + 1.
class VanSettingsWindowTest : public PaperlessEnv {
protected:
    // Runs load and then activation by hand, in the order the window expects; the window is not
    // shown here. The returned pointer stays owned by the fixture and is good until the test ends.
    frmEDISetup* open()
    {
        auto* w = new frmEDISetup;
        // The unique_ptr below owns the window. If a close deleted it as well, it would be freed
        // twice.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->Form_Load();
        w->Form_Activate();
        windows.emplace_back(w);
        return w;
    }
    // An absent row gives the text "<no row>" and not Null, so a check for Null cannot pass just
    // because the row is not there.
    QVariant vorna(int recNo, const QString& column)
    {
        const platform::Recordset rs = own().Query(QStringLiteral("select * from vorna where rec_no=?"), {recNo});
        return rs.IsEOF() ? QVariant(QStringLiteral("<no row>")) : rs.Field(column);
    }
    // A list, because some tests open several windows; they all live until the fixture is
    // destroyed.
    std::vector<std::unique_ptr<frmEDISetup>> windows;
};

// Follows a first setup from an empty vorna table to a saved VAN, then checks every place where
// the choice is kept.
TEST_F(VanSettingsWindowTest, NewSiteIsMadeReadyToSave)
{
    // A database created from the schema: three VAN rows without any profile.
    own().Execute(QStringLiteral("delete from vorna"));
    // Opening the window is what puts the three rows back; nothing else runs between the delete
    // and the count.
    frmEDISetup* w = open();
    EXPECT_EQ(own().Query(QStringLiteral("select * from vorna")).RecordCount(), 3);
    EXPECT_TRUE(platform::IsNull(vorna(1, QStringLiteral("PROFILE"))));
    EXPECT_EQ(vorna(2, QStringLiteral("FILE_RES")).toString(), QStringLiteral("*.xml"));
    EXPECT_EQ(w->TDBCombo2->currentText(), QStringLiteral("CQFDZ/PDR"));

    w->txtTaxNo->setText(QStringLiteral("0105548012345"));
    // Typed in small letters on the chosen VAN's page; the save turns it into AB12. The ts1 typed
    // on the second page below keeps its case.
    w->fields[0][EdiSetup::Profile]->setText(QStringLiteral("ab12"));
    w->fields[0][EdiSetup::EdiUserId]->setText(QStringLiteral("USER01"));
    w->fields[0][EdiSetup::OutPath]->setText(path(QStringLiteral("out")));
    // Day first: 01/02/2026 is expected back as 1 February, not 2 January.
    w->fields[0][EdiSetup::StartDate]->setText(QStringLiteral("01/02/2026"));
    w->fields[0][EdiSetup::Rate]->setText(QStringLiteral("1.5"));
    w->fields[1][EdiSetup::Profile]->setText(QStringLiteral("ts1"));  // another VAN's page: as typed
    w->OKButton_Click();

    // A refusal would show a prompt, so an empty list means that the save went through; the last
    // text is printed if it did not.
    EXPECT_TRUE(prompter->prompts.isEmpty()) << prompter->lastText().toStdString();
    EXPECT_EQ(vorna(1, QStringLiteral("PROFILE")).toString(), QStringLiteral("AB12"));
    EXPECT_EQ(vorna(1, QStringLiteral("EDI_USERID")).toString(), QStringLiteral("USER01"));
    EXPECT_EQ(vorna(1, QStringLiteral("START_DATE")).toDate(), QDate(2026, 2, 1));
    EXPECT_DOUBLE_EQ(vorna(1, QStringLiteral("RATE")).toDouble(), 1.5);
    // USEVAN marks the chosen VAN: 1 in its own row, 0 in the row of the other page that was
    // filled in.
    EXPECT_EQ(vorna(1, QStringLiteral("USEVAN")).toInt(), 1);
    EXPECT_EQ(vorna(2, QStringLiteral("USEVAN")).toInt(), 0);
    EXPECT_EQ(vorna(2, QStringLiteral("PROFILE")).toString(), QStringLiteral("ts1"));
    EXPECT_EQ(vorna(2, QStringLiteral("FILE_RES")).toString(), QStringLiteral("*.xml"));
    EXPECT_TRUE(platform::IsNull(vorna(3, QStringLiteral("PROFILE"))));  // untouched stays Null
    // The choice is kept twice, in the consedi row and in the NEWVAN setting, and the two must
    // agree after a save.
    const platform::Recordset consedi = own().Query(QStringLiteral("select * from consedi"));
    EXPECT_EQ(consedi.Field(QStringLiteral("VANCODE")).toString(), QStringLiteral("CQFDZ/PDR"));
    EXPECT_EQ(consedi.Field(QStringLiteral("TAX_NO")).toString(), QStringLiteral("0105548012345"));
    EXPECT_EQ(VanSettings::CurrentVan(own()), QStringLiteral("CQFDZ/PDR"));
    EXPECT_EQ(newVan(), QStringLiteral("CQFDZ/PDR"));
    EXPECT_EQ(platform::GetSetting(QStringLiteral("ZAZIDADI"), QStringLiteral("EDI"), QStringLiteral("VAN")),
              QStringLiteral("VORNA"));
    // Ready to queue: the profile check now knows the VAN.
    EXPECT_TRUE(Module4::CheckVan(QStringLiteral("AB12000000001"), QStringLiteral("CQFDZ/PDR")));
}

// With the second VAN chosen, each OK meets the next unmet rule of that VAN's page: first the user
// id, then the length of the profile.
TEST_F(VanSettingsWindowTest, OkRefusalsForTheChosenVanOnly)
{
    own().Execute(QStringLiteral("update consedi set VANCODE='VORNA/TRADESIAM'"));
    frmEDISetup* w = open();
    // The stored VANCODE selects the page on opening: the second VAN has index 1.
    EXPECT_EQ(w->SSTab1->currentIndex(), 1);
    EXPECT_EQ(newVan(), QStringLiteral("VORNA/TRADESIAM"));

    // Four letters satisfy the length rule, so the empty user id is the only thing left to refuse.
    w->fields[1][EdiSetup::Profile]->setText(QStringLiteral("TSAB"));
    w->OKButton_Click();
    EXPECT_EQ(prompter->lastText(), QStringLiteral(u"ต้องใส่ USER ID ด้วย"));
    EXPECT_EQ(prompter->prompts.last().icon(), 0);

    // The user id is now given, so the check gets past it and reaches the three-letter profile.
    w->fields[1][EdiSetup::EdiUserId]->setText(QStringLiteral("U2"));
    w->fields[1][EdiSetup::Profile]->setText(QStringLiteral("ab1"));
    w->OKButton_Click();
    EXPECT_EQ(prompter->lastText(), QStringLiteral(u"รหัสนำหน้า Ref.no. ต้องเป็น 4 ตัวอักษร"));
    EXPECT_EQ(prompter->prompts.last().icon(), platform::mb::Critical);
    // U2 stood in the field when OK was refused, yet the column is still Null: the checks come
    // before any write.
    EXPECT_TRUE(platform::IsNull(vorna(2, QStringLiteral("EDI_USERID"))));  // nothing saved
}

// A stored code that is not one of the window's choices falls back to the first VAN on screen
// only. The setting must stay empty, or merely opening the window would change the choice.
TEST_F(VanSettingsWindowTest, OldVanCodesShowAsTheFirstVanWithoutStoringIt)
{
    // No round may store anything: a setting written for one code would make the checks of the
    // next codes fail too.
    for (const char* code : {"CAT", "VORNA", ""}) {
        own().Execute(QStringLiteral("update consedi set VANCODE=?"), {QLatin1String(code)});
        frmEDISetup* w = open();
        EXPECT_EQ(w->TDBCombo2->currentText(), QStringLiteral("CQFDZ/PDR")) << code;
        EXPECT_TRUE(newVan().isEmpty()) << code;
    }
    // The same rule without a window: no value gives the first VAN, and spaces around a known code
    // are cut off.
    EXPECT_EQ(EdiSetup::ActivationVanText(QVariant()), QStringLiteral("CQFDZ/PDR"));
    EXPECT_EQ(EdiSetup::ActivationVanText(QStringLiteral(" VORNA/NETBAY ")), QStringLiteral("VORNA/NETBAY"));
}

TEST_F(VanSettingsWindowTest, OnlyAdminChangesAnything)
{
    // The name must be set before the window opens, since opening is what locks the fields; the
    // ADMIN window further down is therefore a new one.
    core::state().mUserName = QStringLiteral("CLERK");
    frmEDISetup* w = open();
    EXPECT_FALSE(w->OKButton->isEnabled());
    EXPECT_FALSE(w->SSTab1->isEnabled());
    EXPECT_FALSE(w->TDBCombo2->isEnabled());
    EXPECT_FALSE(w->txtTaxNo->isEnabled());
    EXPECT_TRUE(w->CancelButton->isEnabled());
    EXPECT_TRUE(w->fields[0][EdiSetup::RunNo]->isReadOnly());
    core::state().mUserName = QStringLiteral("ADMIN");
    EXPECT_FALSE(open()->fields[0][EdiSetup::RunNo]->isReadOnly());
}

// A failure during activation is written to the log and not shown to the user.
TEST_F(VanSettingsWindowTest, ErrorsGoToTheErrorLog)
{
    // Activation needs the consedi row; without it the read fails inside Form_Activate.
    own().Execute(QStringLiteral("delete from consedi"));
    open();
    const QString log = QString::fromUtf8(readFile(QStringLiteral("ErrorHandle.log")));
    // The log ends its lines with CR LF; skipping empty parts drops the piece after the last one,
    // so two parts mean a header and one entry.
    const QStringList lines = log.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // An assert, because the lines below index both entries.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("[--------------Create Log File 12/12/2026 10:30:15------------]"));
    // Only the start and the end are compared; the error's own description between them is left
    // open.
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("\"frmEDISetup.Form_Activate | 3021 | ")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral(" | 12/12/2026 10:30:15\"")));
    EXPECT_TRUE(prompter->prompts.isEmpty());
}

// ---- VAN choice window ---------------------------------------------------------------------

TEST_F(VanSettingsWindowTest, ChoiceWindowFollowsTheCurrentVan)
{
    frmPaperlessSetup w;
    w.Form_Load();
    // Stored after the load, so it must be the activation that picks it up.
    testing_support::SetStoredVan(QStringLiteral("VORNA/NETBAY"));
    w.Form_Activate();
    EXPECT_EQ(w.TDBCombo2->currentText(), QStringLiteral("VORNA/NETBAY"));
    EXPECT_EQ(w.SSTab1->currentIndex(), 2);
    EXPECT_EQ(newVan(), QStringLiteral("VORNA/NETBAY"));

    w.TDBCombo2->setCurrentText(QStringLiteral("VORNA/TRADESIAM"));  // only the page changes
    EXPECT_EQ(w.SSTab1->currentIndex(), 1);
    EXPECT_EQ(newVan(), QStringLiteral("VORNA/NETBAY"));
    // The page picked by hand was not stored, so activating again goes back to the stored VAN.
    w.Form_Activate();
    EXPECT_EQ(w.TDBCombo2->currentText(), QStringLiteral("VORNA/NETBAY"));

    // A marker value: had the fallback for CAT written the setting, x would have been replaced by
    // CQFDZ/PDR.
    platform::SaveSetting(QStringLiteral("ZAZIDADI"), QStringLiteral("EDI"), QStringLiteral("NEWVAN"),
                          QStringLiteral("x"));
    testing_support::SetStoredVan(QStringLiteral("CAT"));
    w.Form_Activate();
    EXPECT_EQ(w.TDBCombo2->currentText(), QStringLiteral("CQFDZ/PDR"));
    EXPECT_EQ(newVan(), QStringLiteral("x"));
}

// ---- manual XML save -----------------------------------------------------------------------

class SaveXmlWindowTest : public PaperlessEnv {
protected:
    // Prepares one declaration that can be saved: a chosen VAN, a user id with spaces around it to
    // show that it is trimmed, and the number of the declaration the window works on.
    void SetUp() override
    {
        PaperlessEnv::SetUp();
        own().Execute(QStringLiteral("update consedi set VANCODE='VORNA/TRADESIAM'"));
        own().Execute(QStringLiteral("update vorna set EDI_USERID=' TSUSER ' where rec_no=2"));
        addDeclaration(QStringLiteral("TSAB000000001"), {{QStringLiteral("STATUS"), QStringLiteral("N")}});
        // The window is a member of the fixture and not on the heap, so a close must not delete
        // it.
        w.setAttribute(Qt::WA_DeleteOnClose, false);
        w.mTransno = QStringLiteral("TSAB000000001");
    }
    frmSaveXml w;
    // The digits at the end are the test clock, 12/12/2026 10:30:15, written as year, month, day
    // and time.
    const QString name = QStringLiteral("ebxml_SHORTDCL_TSAB000000001_20261212103015.xml");
};

TEST_F(SaveXmlWindowTest, EmptyFolderAsksForOne)
{
    w.txtPath->clear();
    w.btnSave_Click();
    EXPECT_EQ(prompter->texts(), QStringList{QStringLiteral(u"กรุณาระบุ Path ที่เก็บไฟล์")});
}

TEST_F(SaveXmlWindowTest, MissingFolderIsCreatedOnYesOnly)
{
    // The spaces around the path must be cut off, or the folder checked below would not be the one
    // created.
    w.txtPath->setText(QStringLiteral(" ") + path(QStringLiteral("A/B/C")) + QStringLiteral(" "));
    // Answers are queued in the order of the prompts: OK to the notice that the folder was not
    // found, then No to the question whether to create it.
    prompter->answer(platform::mb::OK);
    prompter->answer(platform::mb::No);
    w.btnSave_Click();
    EXPECT_FALSE(QDir(path(QStringLiteral("A"))).exists());

    // Forgets the prompts of the first run, so the list compared below holds only the second one.
    prompter->clear();
    prompter->answer(platform::mb::OK);
    prompter->answer(platform::mb::Yes);
    w.btnSave_Click();
    EXPECT_EQ(prompter->texts(), (QStringList{QStringLiteral(u"ไม่พบ Folder ที่เก็บ XML!"),
                                              QStringLiteral(u"คุณต้องการสร้าง Folder เพื่อเก็บ XML ใช่หรือไม่"),
                                              QStringLiteral(u"เสร็จสิ้นการสร้าง Folder สำหรับเก็บ XML"),
                                              QStringLiteral(u"เสร็จสิ้นการสร้าง XML ไฟล์ ชื่อ ") + name}));
    EXPECT_EQ(prompter->prompts[1].title, QStringLiteral(u"คำยืนยัน"));
    EXPECT_EQ(filesIn(QStringLiteral("A/B/C")), QStringList{name});
    EXPECT_TRUE(readFile(QStringLiteral("A/B/C/") + name).contains("<RegistrationID>TSUSER</RegistrationID>"));
    // The save also writes the trimmed user id into the declaration's header but leaves its STATUS
    // at N.
    EXPECT_EQ(hdr(QStringLiteral("TSAB000000001"), QStringLiteral("EDI_USERID")).toString(), QStringLiteral("TSUSER"));
    EXPECT_EQ(hdr(QStringLiteral("TSAB000000001"), QStringLiteral("STATUS")).toString(), QStringLiteral("N"));
}

TEST_F(SaveXmlWindowTest, EmptySettingsTablesAreRefused)
{
    w.txtPath->setText(makeDir(QStringLiteral("x")) + QLatin1Char('/'));
    // Only vorna is emptied first, so its message can appear. With consedi emptied too, the
    // message names CONSEDI, which shows that consedi is checked first.
    own().Execute(QStringLiteral("delete from vorna"));
    w.btnSave_Click();
    EXPECT_EQ(prompter->lastText(), QStringLiteral(u"ไม่มีข้อมูลใน Table : VORNA"));
    own().Execute(QStringLiteral("delete from consedi"));
    w.btnSave_Click();
    EXPECT_EQ(prompter->lastText(), QStringLiteral(u"ไม่มีข้อมูลใน Table : CONSEDI"));
    // Both refusals come before any file is written to the folder.
    EXPECT_TRUE(filesIn(QStringLiteral("x")).isEmpty());
}

}  // namespace

namespace {

// Each window must fit into 1024 by 700 pixels.
TEST_F(VanSettingsWindowTest, WindowsFitTheSmallestScreen)
{
    frmEDISetup* setup = open();
    frmPaperlessSetup choice;
    frmSaveXml save;
    for (QWidget* w : std::initializer_list<QWidget*>{setup, &choice, &save}) {
        // Takes the larger of the smallest possible size and the present size, separately for
        // width and height, so neither can hide the other.
        const QSize need = w->minimumSizeHint().expandedTo(w->size());
        EXPECT_LE(need.width(), 1024) << w->objectName().toStdString();
        EXPECT_LE(need.height(), 700) << w->objectName().toStdString();
    }
}

}  // namespace
