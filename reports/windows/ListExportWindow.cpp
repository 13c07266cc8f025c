/*
 * Shows a list of declarations with a tick box in each row and a folder box below it, from which a
 * derived window saves the ticked rows. Form_Load fills the folder box from the user's settings,
 * and the first Form_Activate has the derived GetData fetch the rows, which setRows can put into
 * the table. The save itself belongs to the derived Command2_Click, with checkBeforeSave and
 * tickedRefNos there for it to call. The row methods rely on the tick being in the table's last
 * column and the reference number in its first.
 */
#include "reports/windows/ListExportWindow.h"

#include "core/modAutoErrHandler.h"
#include "platform/Prompter.h"
#include "platform/UserSettings.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
const QString kApp = QStringLiteral("VIZADAROD");
const QString kSection = QStringLiteral("SAVECSV");
}  // namespace

// The headings must include one for the tick column, since setRows puts the box in the last
// column. The setting key picks the entry that keeps the folder, so windows with different keys
// remember different folders.
ListExportWindow::ListExportWindow(const QString& formName, const QString& caption, const QString& settingKey,
                                   const QStringList& headings, QWidget* parent)
    : QWidget(parent), mFormName(formName), mSettingKey(settingKey)
{
    setObjectName(formName);
    setWindowTitle(caption);
    TDBGrid1 = new QTableWidget(0, int(headings.size()), this);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    TDBGrid1->setHorizontalHeaderLabels(headings);
    lblLabels = new QLabel(QStringLiteral(u"Path สำหรับเก็บ file"), this);
    lblLabels->setObjectName(QStringLiteral("lblLabels"));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setMaxLength(50);
    Command1 = new QPushButton(QStringLiteral("&Browse"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("&Save file"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    auto* row = new QHBoxLayout;
    row->addWidget(lblLabels);
    row->addWidget(Text1, 1);
    row->addWidget(Command1);
    row->addWidget(Command2);
    auto* main = new QVBoxLayout(this);
    main->addWidget(TDBGrid1, 1);
    main->addLayout(row);
    resize(900, 560);
    connect(Command1, &QPushButton::clicked, this, &ListExportWindow::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    // editingFinished comes on Enter or once the focus has gone, too late to stop the user
    // leaving, so a refused folder takes the focus back.
    connect(Text1, &QLineEdit::editingFinished, this, [this] {
        if (!Text1_Validate())
            Text1->setFocus();
    });
}

QString ListExportWindow::procText(const char* name) const
{
    // With the form name "frmSaveCSV", "GetData" gives "(Form) frmSaveCSV::Sub GetData".
    return QStringLiteral("(Form) %1::Sub %2").arg(mFormName, QLatin1String(name));
}

void ListExportWindow::Form_Load()
{
    Text1->setText(platform::GetSetting(kApp, kSection, mSettingKey));
    mActivated = false;
}

void ListExportWindow::Form_Activate()
{
    if (mActivated)
        return;
    // Set before the load, so that an activation arriving while GetData runs does not start a
    // second one. Loading again would also replace the tick items and lose the user's choices.
    mActivated = true;
    Step(procText("GetData"), 10005, [&] { GetData(); });
}

void ListExportWindow::setRows(const QVector<reports::ListRow>& rows)
{
    TDBGrid1->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        // The row's last value is skipped because its column holds the tick: with 6 values c runs
        // from 0 to 4 and column 5 gets the box.
        for (int c = 0; c + 1 < rows[r].size(); ++c) {
            auto* item = new QTableWidgetItem(rows[r][c].toString());
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            TDBGrid1->setItem(r, c, item);
        }
        auto* tick = new QTableWidgetItem;
        tick->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        tick->setCheckState(Qt::Unchecked);
        TDBGrid1->setItem(r, TDBGrid1->columnCount() - 1, tick);
    }
    // Each column as wide as its heading and its widest value, so that no value shows cut.
    TDBGrid1->resizeColumnsToContents();
}

void ListExportWindow::setTicked(int row, bool on)
{
    // The row must already be filled by setRows, because item() returns nullptr for an empty cell.
    TDBGrid1->item(row, TDBGrid1->columnCount() - 1)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

QStringList ListExportWindow::tickedRefNos() const
{
    QStringList out;
    // Reads the table itself, so the result keeps the order on screen, and a number ticked in two
    // rows comes twice.
    for (int r = 0; r < TDBGrid1->rowCount(); ++r)
        if (TDBGrid1->item(r, TDBGrid1->columnCount() - 1)->checkState() == Qt::Checked)
            out << TDBGrid1->item(r, 0)->text().trimmed();
    return out;
}

void ListExportWindow::Command1_Click()
{
    DirName = platform::prompter().folder(QStringLiteral(u"Path สำหรับเก็บ file"), Text1->text());
    if (DirName.isEmpty())
        return;
    if (!reports::IsFolder(DirName)) {
        platform::MsgBox(QStringLiteral(u"ชื่อ Path ไม่ถูกต้อง"), platform::mb::OKOnly | platform::mb::Information);
        return;
    }
    Text1->setText(DirName.left(50));
    platform::SaveSetting(kApp, kSection, mSettingKey, Text1->text());
}

bool ListExportWindow::Text1_Validate()
{
    Text1->setText(Text1->text().trimmed());
    // An empty box may be left, and the stored folder stays as it was; checkBeforeSave is what
    // refuses it.
    if (Text1->text().isEmpty())
        return true;
    if (!reports::IsFolder(Text1->text())) {
        platform::MsgBox(QStringLiteral(u"ชื่อ Path ไม่ถูกต้อง"), platform::mb::OKOnly | platform::mb::Information);
        return false;
    }
    platform::SaveSetting(kApp, kSection, mSettingKey, Text1->text());
    return true;
}

bool ListExportWindow::checkBeforeSave()
{
    if (Text1->text().trimmed().isEmpty()) {
        platform::MsgBox(QStringLiteral(u"ต้องใส่ Path ที่จะใช้เก็บ file ด้วย"), platform::mb::OKOnly);
        return false;
    }
    // Tested again at save time, as the folder can have been removed since the box was last
    // checked.
    if (!reports::IsFolder(Text1->text())) {
        platform::MsgBox(QStringLiteral(u"ชื่อ Path ไม่ถูกต้อง"), platform::mb::OKOnly | platform::mb::Information);
        return false;
    }
    TDBGrid1->setCurrentItem(nullptr);  // commits an edit in progress
    if (tickedRefNos().isEmpty()) {
        platform::MsgBox(QStringLiteral(u"ต้อง click เลือกรายการที่ต้องการ Save ด้วย"), platform::mb::OKOnly);
        return false;
    }
    return true;
}
