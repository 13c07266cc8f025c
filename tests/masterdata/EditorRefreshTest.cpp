// An open short declaration editor lists what the customer file and the package list saved.
#include "masterdata/windows/frmCompany.h"
#include "masterdata/windows/frmRFPKG.h"
#include "shell/windows/WindowWiring.h"
#include "shortdecl/EditorFixture.h"

namespace {

class EditorRefreshTest : public editor_test::EditorEnv {};

TEST_F(EditorRefreshTest, SavedCustomerAndPackageUnitReachTheOpenEditor)
{
    // The windows must be wired before anything is saved, for the saves below have to reach an
    // editor that is already open.
    shell::WireWindows();
    frmShort& editor = open();
    // NEWCO must be absent first, or finding it later would prove nothing.
    ASSERT_EQ(editor.txtCmcode->findText(QStringLiteral("NEWCO")), -1);

    frmCompany company;
    ASSERT_TRUE(company.Form_Load());
    company.txtCmcode->setEditText(QStringLiteral("newco"));
    bool cancel = false;
    company.txtCmcode_Validate(cancel);
    company.SSCommand2_Click();
    EXPECT_GE(editor.txtCmcode->findText(QStringLiteral("NEWCO")), 0);

    frmRFPKG packages;
    ASSERT_TRUE(packages.Form_Load());
    packages.SSCommand5_Click();
    // The row count is the index just past the last row, so the cell starts a new row.
    const int line = int(packages.adodc1->rows().size());
    ASSERT_TRUE(packages.adodc1->SetCell(line, 0, QStringLiteral("BX")));
    // Typing the unit isn't enough; the editor lists BX only after the save.
    ASSERT_EQ(editor.TDBCombo37->findText(QStringLiteral("BX")), -1);
    packages.SSCommand2_Click();
    EXPECT_GE(editor.TDBCombo37->findText(QStringLiteral("BX")), 0);
    EXPECT_TRUE(prompter->prompts.isEmpty());
}

}  // namespace
