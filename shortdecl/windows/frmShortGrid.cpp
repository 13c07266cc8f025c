// The editor's line grid: the check of an edited cell before it is stored, the line-number
// button that opens the export declaration's lines, the click, change and key events, and the
// keys that add a line under the last one or delete the selected lines.
#include "shortdecl/windows/frmShort.h"
#include "shortdecl/windows/frmDecData.h"

#include "shortdecl/CellChecks.h"
#include "shortdecl/windows/LineGrid.h"
#include "shortdecl/windows/LineGridDelegate.h"
#include "shortdecl/LinePick.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <algorithm>

using namespace shortdecl;

namespace {

// Keys of the grid itself (not of an open cell editor).
class GridKeys : public QObject {
public:
    GridKeys(frmShort* editor) : QObject(editor), mEditor(editor) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyRelease) {
            const auto* key = static_cast<QKeyEvent*>(event);
            mEditor->TDBGrid1_KeyUp(key->key(), int(key->modifiers()));
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Down && addLineBelowLast())
                return true;
            if (key == Qt::Key_Delete && deleteSelectedLines())
                return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Down on the last row (or in an empty grid) opens a new line, unless the last one has no
    // line number yet.
    bool addLineBelowLast()
    {
        QTableView* grid = mEditor->TDBGrid1;
        LineGridModel* model = mEditor->gridModel;
        const int rows = model->rowCount();
        if (rows > 0 && grid->currentIndex().row() != rows - 1)
            return false;
        if (rows > 0 && CellChecks::LeadingNumber(mEditor->arShortDet.at(rows - 1).value(kDecline)) <= 0)
            return false;
        if (!model->AddLine())
            return false;
        grid->setCurrentIndex(model->index(rows, kDecline));
        return true;
    }

    // Delete removes the lines whose whole rows are selected (from the grid only).
    bool deleteSelectedLines()
    {
        QTableView* grid = mEditor->TDBGrid1;
        QList<int> rows;
        for (const QModelIndex& i : grid->selectionModel()->selectedRows())
            rows.append(i.row());
        if (rows.isEmpty() || !mEditor->gridModel->AllowDelete)
            return false;
        std::sort(rows.begin(), rows.end(), std::greater<int>());
        for (int r : rows)
            mEditor->gridModel->removeRows(r, 1);
        return true;
    }

    frmShort* mEditor;
};

}  // namespace

void frmShort::wireLineGrid(QWidget* host)
{
    gridDelegate = new LineGridDelegate(TDBGrid1);
    gridDelegate->listRows = [this](int column) {
        return ListRows(column == kUnitPack ? QStringLiteral("TDataRFPKG") : QStringLiteral("adodc1"));
    };
    TDBGrid1->setItemDelegate(gridDelegate);
    gridModel->beforeColUpdate = [this](int row, int column, QVariant& value) {
        bool cancel = false;
        TDBGrid1_BeforeColUpdate(row, column, value, cancel);
        return !cancel;
    };
    connect(gridDelegate, &LineGridDelegate::buttonClicked, this, [this](int column) { TDBGrid1_ButtonClick(column); });
    connect(gridDelegate, &LineGridDelegate::textChanged, this, [this] { TDBGrid1_Change(); });
    connect(gridDelegate, &LineGridDelegate::keyReleased, this, [this] { TDBGrid1_KeyUp(0, 0); });
    connect(TDBGrid1, &QTableView::clicked, this, [this] { TDBGrid1_Click(); });
    TDBGrid1->installEventFilter(new GridKeys(this));

    // The heading over all the grid's columns.
    auto* heading = new QLabel(QStringLiteral(u"ส่งออกจริง"), host);
    heading->setObjectName(QStringLiteral("TDBGrid1Caption"));
    heading->setAlignment(Qt::AlignCenter);
    heading->setFrameShape(QFrame::StyledPanel);
    if (auto* box = qobject_cast<QBoxLayout*>(host->layout()))
        box->insertWidget(box->indexOf(TDBGrid1), heading);

    Label12 = new QLabel(host);
    Label12->setObjectName(QStringLiteral("Label12"));
    Label12->hide();
    if (auto* box = qobject_cast<QBoxLayout*>(host->layout()))
        box->addWidget(Label12);
}

void frmShort::TDBGrid1_BeforeColUpdate(int Row, int ColIndex, QVariant& Value, bool& Cancel)
{
    if (Row < 0 || Row >= arShortDet.size()) {
        Cancel = true;
        return;
    }
    Cancel = !CellChecks::BeforeColUpdate(arShortDet[Row], ColIndex, Value, {mExpRefno, &mChanged});
    TDBGrid1->viewport()->update();  // cells of the row filled or recomputed by the check
}

void frmShort::TDBGrid1_ButtonClick(int ColIndex)
{
    if (!LinePick::OpensLineWindow(mExpRefno, ColIndex))
        return;
    // The line window of the export declaration, modal; it lives for this pick only. A locked
    // record (sent, queued, filed) only shows it: nothing of the line is taken over.
    frmDecData::Open(mExpRefno, Text1->text(), this, mLocked);
    if (mLocked)
        return;
    mLastDecno.clear();
    bool cancel = false;
    Text1_Validate(cancel);
    const int row = TDBGrid1->currentIndex().row();
    ShortLine* line = row >= 0 && row < arShortDet.size() ? &arShortDet[row] : nullptr;
    LinePick::RefillAfterPick(line, mExpRefno, mChanged);
    TDBGrid1->viewport()->update();
}

void frmShort::TDBGrid1_Click()
{
    TDBGrid1->setFocus();
    mChanged = true;
}

void frmShort::TDBGrid1_KeyUp(int KeyCode, int Shift)
{
    Q_UNUSED(KeyCode);
    Q_UNUSED(Shift);
    const int row = TDBGrid1->currentIndex().row();
    if (row < 0 || row >= arShortDet.size())
        return;
    LinePick::UpperCaseUnits(arShortDet[row]);
    TDBGrid1->viewport()->update();
}

void frmShort::TDBGrid1_Change() { mChanged = true; }
