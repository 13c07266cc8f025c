// Every export declaration of a fresh demo is taken into a new short declaration through the
// editor's picker, header and every line, as a new user does it: no error box, every line copied.
// (The one the demo's own short declaration took already is refused, as any taken declaration.)
#include "core/ProgramState.h"
#include "schema/DemoData.h"
#include "shortdecl/windows/frmGetExport.h"
#include "shortdecl/windows/frmShort.h"
#include "support/TestDatabases.h"
#include "ui/ModalDialog.h"

#include <QLineEdit>
#include <memory>

namespace {

class DemoPickTest : public testing_support::TestEnv {
protected:
    void TearDown() override
    {
        delete frmShort::Loaded();
        testing_support::CloseTestDatabases();
        TestEnv::TearDown();
    }
};

TEST_F(DemoPickTest, EveryDemoDeclarationIsTakenWithItsLinesWithoutAnErrorBox)
{
    const QString demo = path(QStringLiteral("demo"));
    DemoData::CreateDemoFolder(demo, QString());
    testing_support::OpenTestDatabases(demo);
    core::ProgramState& s = core::state();
    testing_support::SetStoredVan(QStringLiteral("CQFDZ/PDR"));

    QString pick;
    ui::SetModalHook([&pick](QDialog& d) {
        auto* picker = qobject_cast<frmGetExport*>(&d);
        if (!picker)
            return int(QDialog::Rejected);
        picker->Text1->setText(pick);
        picker->Command3_Click();
        return picker->result();
    });

    platform::Recordset decls = s.mConnExport->Query(
        QStringLiteral("select h.dec_no, (select count(*) from ddec d where d.refno = h.refno) from hdec h "
                       "order by h.dec_no"));
    QStringList taken;
    for (platform::Recordset rs = s.mConnOwn->Query(QStringLiteral("select DECNO from short_hdr")); !rs.IsEOF();
         rs.MoveNext())
        taken << rs.Field(0).toString();
    int seen = 0;
    for (; !decls.IsEOF(); decls.MoveNext()) {
        pick = decls.Field(0).toString();
        if (taken.contains(pick))
            continue;
        ++seen;
        const int lines = decls.Field(1).toInt();
        SCOPED_TRACE(pick.toStdString());
        auto e = std::make_unique<frmShort>();
        e->Form_Load();
        e->Form_Activate();
        e->SSCommand5_Click();
        prompter->clear();
        e->Image3_Click();
        EXPECT_TRUE(prompter->prompts.isEmpty()) << prompter->texts().join(u" | ").toStdString();
        EXPECT_EQ(e->Text1->text(), pick);
        EXPECT_EQ(e->arShortDet.size(), lines);
        e.reset();
    }
    EXPECT_EQ(seen, 3) << "the demo's export declarations not taken yet";
}

}  // namespace
