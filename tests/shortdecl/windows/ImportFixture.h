#pragma once
// Workbooks made for the import of lines (.xlsx written here), and the editor over test databases
// that hold an export declaration the import can take (R1, A0011234567890).
#include "shortdecl/windows/EditorFixture.h"
#include "platform/Db.h"

#include <QDate>
#include <QFile>
#include <QList>
#include <QVariant>
#include <gtest/gtest.h>
#include <xlsxwriter.h>

namespace editor_test {

// Writes an .xlsx whose first row holds the headers: QString cells as text, numbers as numbers,
// QDate as date cells, Null cells left empty.
inline void writeXlsx(const QString& file, const QList<QVariantList>& rows)
{
    lxw_workbook* wb = workbook_new(QFile::encodeName(file).constData());
    ASSERT_NE(wb, nullptr);
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Lines");
    lxw_format* date = workbook_add_format(wb);
    format_set_num_format(date, "dd/mm/yyyy");
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size(); ++c) {
            const QVariant& v = rows[r][c];
            if (platform::IsNull(v))
                continue;
            if (v.typeId() == QMetaType::QString) {
                worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), v.toString().toUtf8().constData(), nullptr);
            } else if (v.typeId() == QMetaType::QDate) {
                const QDate d = v.toDate();
                lxw_datetime dt = {d.year(), d.month(), d.day(), 0, 0, 0};
                worksheet_write_datetime(ws, lxw_row_t(r), lxw_col_t(c), &dt, date);
            } else {
                worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), v.toDouble(), nullptr);
            }
        }
    }
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
}

// The import through the editor window: its import button, its save, New and export declaration
// copy, the grid shown afterwards.
class EditorImportTest : public EditorEnv {
protected:
    void SetUp() override
    {
        EditorEnv::SetUp();
        exportDb().Execute("update hdec set tran_mode='1', voy='V1', GROSSWGT=10, comp_tax='0105551234567', "
                           "comp_branc=0, broker_brh=0 where refno='R1'");
        exportDb().Execute(
            "insert into inv_hdr (refno, cmcode, doctype, totpack, packu, GROWU, TOTNETW, NETWU, "
            "rele_port, vesname1) values ('R1', 'C001', '0', 1, 'CT', 'KGM', 8, 'KGM', '2801', 'SEA STAR')");
        exportDb().Execute("update ddec set tar_cl='01012100', tar_st='000', invqty_u='PCE', qty_u='KGM', Weight=8, "
                           "weight_u='KGM', num_pack=1, unit_pack='CT', fob_vf=100, fob_vb=3500, exch_r=35 "
                           "where refno='R1'");
    }

    // The import button with the file chosen in the picker (the prompter's open-file dialog,
    // which is then taken out of the prompts so that they hold the import's own messages).
    void importFile(frmShort& e, const QString& file)
    {
        const qsizetype before = prompter->prompts.size();
        prompter->answerPath(file);
        e.SSCommand14_Click();
        ASSERT_GT(prompter->prompts.size(), before);
        ASSERT_EQ(prompter->prompts[before].kind, testing_support::Prompt::OpenFile);
        prompter->prompts.removeAt(before);
    }
};

}  // namespace editor_test
