/*
 * Gives each test the same starting rows and hands it an editor already loaded and activated on a
 * new record. The helpers lean on those rows: the header stored by addShort and the one typed by
 * typeHeader use the same declaration number, customer, port and units, which SetUp has put into
 * the export and reference databases. A test adds its own rows through own() or the add helpers,
 * then sets mTransno and calls GetData on the editor from open(). Windows are tracked so that
 * TearDown can destroy them before the base class undoes its own set-up.
 */
#pragma once
// The editor on the test databases: a VAN profile, customers, code lists, a goods transport
// document and an export declaration, and the editor window loaded and activated (not shown).
// Rows of short declarations are added by the tests with addShort / addLine.
#include "core/ProgramState.h"
#include "shortdecl/windows/EditorInputs.h"
#include "shortdecl/windows/LineGrid.h"
#include "shortdecl/windows/frmRefNo.h"
#include "shortdecl/windows/frmShort.h"
#include "support/TestDatabases.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <gtest/gtest.h>
#include <memory>

namespace editor_test {

// Change the seeded values with care: tests derived from this class expect numbers that follow
// from them, such as the first Ref. No. saved.
class EditorEnv : public testing_support::DbEnv {
protected:
    void SetUp() override
    {
        DbEnv::SetUp();
        // The counter stands at 41, so the first record saved under this profile becomes
        // ABCD000000042: the prefix, then the next number padded to nine digits.
        own().Execute("update vorna set PROFILE='ABCD', RUNNO=41, EDI_USERID='EDI1' where REC_NO=1");
        own().Execute("update vorna set PROFILE='WXYZ', RUNNO=7 where REC_NO=2");
        testing_support::SetStoredVan(QStringLiteral("CQFDZ/PDR"));
        exportDb().Execute("insert into company (CMCODE, TAX_ID, BRANCH_NO, THAIDESCR, DIVISION) values "
                           "('C001', '0105551234567', 0, 'บริษัท หนึ่ง', 'DIV1')");
        exportDb().Execute("insert into company (CMCODE, TAX_ID, BRANCH_NO, THAIDESCR, DIVISION) values "
                           "('C002', '0105559999999', 3, 'บริษัท สอง', 'DIV2')");
        exportDb().Execute("insert into M3PL (M3PL_CODE, M3PL_NAME) values ('P1', 'Logistic One')");
        // The relation to P2 has no matching M3PL row, and it is inserted before P1, so insertion
        // order is not code order.
        exportDb().Execute("insert into M3PL_RELATION (cmcode, M3PL_CODE) values ('C001', 'P2')");
        exportDb().Execute("insert into M3PL_RELATION (cmcode, M3PL_CODE) values ('C001', 'P1')");
        // The number is the one addShort and typeHeader give by default, so loading such a record
        // finds export reference R1.
        exportDb().Execute("insert into hdec (refno, dec_no, Cancel) values ('R1', 'A0011234567890', 0)");
        exportDb().Execute("insert into ddec (refno, item, invqty, qty) values ('R1', 1, 10, 10)");
        ref().Execute("insert into rfunt (G_UNITC, G_UNITN) values ('PCE', 'PIECE')");
        ref().Execute("insert into rfunt (G_UNITC, G_UNITN) values ('KGM', 'KILOGRAM')");
        ref().Execute("insert into rfpkg (G_UNITC, G_UNITN) values ('CT', 'CARTON')");
        ref().Execute("insert into rfars (ar_code, ar_name) values ('2801', 'ท่าเรือกรุงเทพ')");
        ref().Execute("insert into rfprovince (province, descr) values ('10', 'กรุงเทพมหานคร')");
        ref().Execute("insert into rfvsl (VES_NAME, VES_REG) values ('SEA STAR', 'R1')");
        // The same vessel a second time on purpose: the vessel list must show it once.
        ref().Execute("insert into rfvsl (VES_NAME, VES_REG) values ('SEA STAR', 'R1')");
        goods().Execute(
            "insert into cont_hdr (goodsno, conttype, contno, contcode, TRANTYPE, flightno, carlicense, "
            "carprovince, CARFLAG, cartype, vessel, voy, load_port) values ('G001', 2, 'CONT1', '22G1', '1', "
            "'', 'AB123', '10', '1', 'TRUCK', 'SEA STAR', 'V1', '2801')");
    }

    // The Ref. No. change dialogs the editor opened (modeless windows of their own).
    static QList<frmRefNo*> refNoDialogs()
    {
        // Callers get a list of their own, so they can delete the dialogs while walking through
        // it.
        QList<frmRefNo*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dlg = qobject_cast<frmRefNo*>(w))
                out << dlg;
        return out;
    }
    // The Ref. No.s of the open change dialogs; closes them.
    static QStringList takeRefNoDialogs()
    {
        QStringList asked;
        for (frmRefNo* dlg : refNoDialogs()) {
            asked << dlg->mTransno;
            delete dlg;
        }
        return asked;
    }

    void TearDown() override
    {
        // A test may have closed its editor already. The QPointer is then null, and deleting null
        // does nothing.
        for (const QPointer<frmShort>& e : mEditors)
            delete e.data();
        // Catches an editor that was not made by open(), for example one from OpenEditor, which
        // mEditors does not know.
        delete frmShort::Loaded();
        qDeleteAll(refNoDialogs());
        DbEnv::TearDown();
    }

    // The editor as the main window opens it: loaded and activated (a new record).
    frmShort& open()
    {
        auto* e = new frmShort;
        mEditors << e;
        e->Form_Load();
        e->Form_Activate();
        // Drops what loading and activation asked or reported, so a test that expects no prompts
        // sees only those of its own steps.
        prompter->clear();
        return *e;
    }

    // A stored short declaration header that passes the save's checks.
    void addShort(const QString& transno, const QString& status,
                  const QString& decno = QStringLiteral("A0011234567890"),
                  const QString& cmcode = QStringLiteral("C001"))
    {
        // An empty status is stored as NULL. The totals fit exactly one line from addLine: net
        // weight 8 and 1 package. With two lines the packages add up to 2 while the header still
        // says 1.
        own().Execute("insert into short_hdr (TRANSNO, STATUS, DECNO, CMCODE, TRANTYPE, LOAD_PORT, TOTUNITPACK, "
                      "GROWU, TOTNETWUNIT, TOTNETW, GROSSWGT, TOTNUMPACK, USEMANUAL) values (?, ?, ?, ?, '1', '2801', "
                      "'CT', 'KGM', 'KGM', 8, 10, 1, 0)",
                      {transno, status.isEmpty() ? QVariant() : QVariant(status), decno, cmcode});
    }

    // A complete stored line.
    void addLine(const QString& transno, int decline, double qty = 5)
    {
        // The one quantity goes into both QTY and DECL_QTY; weight, packages and FOB values are
        // the same for each line added, so expected sums are multiples of them.
        own().Execute("insert into short_det (TRANSNO, DECLINE, TARCL, TARST, QTY, QTY_U, DECL_QTY, DECL_QTYU, "
                      "NUM_PACK, UNIT_PACK, WEIGHT, WEIGHTU, FOB_VF, FOB_VB, INVDATE) values "
                      "(?, ?, '01012100', '000', ?, 'PCE', ?, 'KGM', 1, 'CT', 8, 'KGM', 100, 3500, NULL)",
                      {transno, decline, qty, qty});
    }

    QString status(const QString& transno)
    {
        platform::Recordset rs = own().Query("select STATUS from short_hdr where TRANSNO=?", {transno});
        return rs.IsEOF() ? QStringLiteral("<none>") : rs.Field(0).toString();
    }

    // Fills the header of a new record so that it passes the save's checks.
    static void typeHeader(frmShort& e)
    {
        e.Text1->setText(QStringLiteral("A0011234567890"));
        e.txtCmcode->setEditText(QStringLiteral("C001"));
        // setEditText changes the text without choosing a list item, so the handler for a chosen
        // customer is called by hand.
        e.txtCmcode_ItemChange();
        e.TDBCombo9->setEditText(QStringLiteral("1"));
        e.TDBCombo24->setEditText(QStringLiteral("2801"));
        e.TDBCombo37->setEditText(QStringLiteral("CT"));
        e.TDBNumber36->setText(QStringLiteral("1"));
        e.TDBNumber2->setText(QStringLiteral("10"));
        e.TDBComboGWUnit->setEditText(QStringLiteral("KGM"));
        e.TDBNumber5->setText(QStringLiteral("8"));
        e.TDBComboNetWUnit->setEditText(QStringLiteral("KGM"));
    }

    // Looks at the widget's own hidden flag. isVisible() would also require the window around it
    // to be on screen, and open() does not show it.
    static bool shown(const QWidget* w) { return !w->isHidden(); }

    QList<QPointer<frmShort>> mEditors;
};

}  // namespace editor_test
