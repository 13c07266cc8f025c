// The editor's import of lines from a workbook (GetFile): the import (ImportLines) runs in the
// editor through its record, its New, its save and its copy of an export declaration header.
// While it runs the window is disabled, the wait cursor is shown and the progress line under the
// grid is repainted without taking any user input, so that no other command can start.
#include "shortdecl/windows/frmShort.h"

#include "platform/BusyWait.h"
#include "platform/Db.h"
#include "shortdecl/windows/EditorInputs.h"
#include "shortdecl/ImportLines.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>

using namespace shortdecl;

void frmShort::GetFile()
{
    class InEditor : public ImportLines::Editor {
    public:
        explicit InEditor(frmShort& editor) : e(editor) {}
        bool Changed() const override { return e.mChanged; }
        void SetChanged(bool changed) override { e.mChanged = changed; }
        bool SaveRecord() override { return e.SaveRecord(); }
        void NewRecord() override { e.SSCommand5_Click(); }
        QString Transno() const override { return e.mTransno; }
        void SetTransno(const QString& transno) override { e.mTransno = transno; }
        QString ExportRef() const override { return e.mExpRefno; }
        QString DecnoText() const override { return e.Text1->text(); }
        void SetDecno(const QString& decno) override
        {
            e.Text1->setText(decno);
            e.mLastDecno = decno;
        }
        void SetRefno(const QVariant& refno) override { e.mRefno = refno; }
        bool GetExpData() override { return e.GetExpData(); }
        void SetHeaderTotals(const ImportWorkbook::HeaderTotals& t) override
        {
            if (!platform::IsNull(t.numPack))
                e.TDBNumber36->setValue(t.numPack);
            if (!platform::IsNull(t.unitPack))
                e.TDBCombo37->setEditText(t.unitPack.toString());
            if (!platform::IsNull(t.netW))
                e.TDBNumber5->setValue(t.netW);
            if (!platform::IsNull(t.netWUnit))
                e.TDBComboNetWUnit->setEditText(t.netWUnit.toString());
            if (!platform::IsNull(t.grossW))
                e.TDBNumber2->setValue(t.grossW);
            if (!platform::IsNull(t.grossWUnit))
                e.TDBComboGWUnit->setEditText(t.grossWUnit.toString());
        }
        void ShowLines() override { e.GetShortDet(); }
        void ShowStored(const QString& transno) override
        {
            e.mChanged = false;
            if (transno.isEmpty() || transno == QLatin1String("New")) {
                e.SSCommand5_Click();
            } else {
                e.mTransno = transno;
                e.GetData();
            }
            e.mChanged = false;
        }
        void ShowTransno(const QString& transno) override { e.LABEL1->setText(transno); }
        void SetBusy(bool busy) override
        {
            e.setEnabled(!busy);
            if (busy)
                QApplication::setOverrideCursor(Qt::WaitCursor);
            else
                QApplication::restoreOverrideCursor();
        }
        void ShowProgress(const QString& text) override
        {
            e.Label12->setText(text);
            e.Label12->show();
            // Repainting takes longer than a line: the window is brought up to date a few times
            // a second, in the turn every piece of work makes (what another window would write
            // then is refused: the import's transaction is open).
            if (!mRepainted.isValid() || mRepainted.elapsed() >= 100) {
                platform::TurnEvents();
                mRepainted.start();
            }
        }
        void HideProgress() override
        {
            e.Label12->clear();
            e.Label12->hide();
        }

    private:
        frmShort& e;
        QElapsedTimer mRepainted;
    };

    if (ExcelFileName.isEmpty())
        return;
    commitGridEdit();
    InEditor editor(*this);
    ImportLines::GetFile(editor, ExcelFileName);
}
