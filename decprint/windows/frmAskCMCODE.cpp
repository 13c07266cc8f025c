/*
 * Asks for a customer code and accepts it only if the customer file has it. The constructor builds
 * the widgets and then loads the list; leaving the field and pressing OK both check the text
 * through the same lookup. The caller reads the answer from mRet after the dialog closes, and
 * since only a successful OK fills it, empty text means no choice was made.
 */
#include "decprint/windows/frmAskCMCODE.h"

#include "core/MyFuncSql.h"
#include "core/ProgramState.h"
#include "core/modAutoErrHandler.h"
#include "decprint/DeclarationPrint.h"
#include "decprint/windows/DialogButton.h"
#include "decprint/windows/PrintSettingsCopy.h"
#include "platform/Prompter.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>

namespace {

QString sub(const char* name) { return QStringLiteral("(Form) frmAskCMCODE::Sub ") + QLatin1String(name); }

}  // namespace

frmAskCMCODE::frmAskCMCODE(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAskCMCODE"));
    setWindowTitle(QStringLiteral(u"เลือกรหัสบริษัท"));
    LABEL1_2 = new QLabel(QStringLiteral(u"รหัสบริษัท"), this);
    LABEL1_2->setObjectName(QStringLiteral("LABEL1_2"));
    TDBCombo1 = new QComboBox(this);
    TDBCombo1->setObjectName(QStringLiteral("TDBCombo1"));
    TDBCombo1->setEditable(true);
    TDBCombo1->setInsertPolicy(QComboBox::NoInsert);
    TDBCombo1->setMinimumWidth(260);
    // The combo box shows column 0 in its edit line, so picking a row yields the code; the name in
    // column 1 is there only to help the choice.
    auto* model = new QStandardItemModel(0, 2, TDBCombo1);
    model->setHorizontalHeaderLabels({QStringLiteral(u"รหัส"), QStringLiteral(u"ชื่อบริษัท")});
    TDBCombo1->setModel(model);
    auto* view = new QTableView(TDBCombo1);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setStretchLastSection(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setMinimumWidth(480);
    TDBCombo1->setView(view);
    OKButton = decprint::DialogButton(this, "OKButton", QStringLiteral("OK"), QStyle::SP_DialogOkButton,
                                      QStringLiteral(u"คัดลอกการตั้งค่าไปยังบริษัทนี้ (OK)"));
    CancelButton = decprint::DialogButton(this, "CancelButton", QStringLiteral("Cancel"), QStyle::SP_DialogCancelButton,
                                          QStringLiteral(u"ยกเลิก (Cancel)"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(LABEL1_2, 0, 0);
    grid->addWidget(TDBCombo1, 0, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    grid->addLayout(buttons, 1, 0, 1, 2);

    // editingFinished also fires on Enter, when the editor still has focus; that case is skipped,
    // as is a dialog no longer visible, so the check runs only when the user really leaves the
    // field.
    connect(TDBCombo1->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        if (TDBCombo1->lineEdit()->hasFocus() || !isVisible())
            return;
        TDBCombo1_Validate();
    });
    connect(OKButton, &QPushButton::clicked, this, &frmAskCMCODE::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &frmAskCMCODE::CancelButton_Click);
    // Must come last: it fills the model and clears the editor created above.
    Form_Load();
}

void frmAskCMCODE::Form_Load()
{
    Step(sub("Form_Load"), 10000, [&] {
        platform::Recordset rs =
            core::ExportConn().Query(QStringLiteral("select CMCODE,ENGDESCR from company order by cmcode"));
        auto* model = static_cast<QStandardItemModel*>(TDBCombo1->model());
        for (; !rs.IsEOF(); rs.MoveNext())
            model->appendRow(
                {new QStandardItem(MyFunc::dfStr(rs.Field(0))), new QStandardItem(MyFunc::dfStr(rs.Field(1)))});
    });
    // Filling an empty combo box makes its first row current. Without this reset the dialog would
    // open with the first customer already chosen, and OK would accept it.
    TDBCombo1->setCurrentIndex(-1);
    TDBCombo1->setEditText(QString());
}

QString frmAskCMCODE::code() const { return TDBCombo1->currentText().trimmed(); }

bool frmAskCMCODE::known(const QString& text)
{
    bool found = false;
    // A failed lookup and an unknown code both return false, but the invalid-code message is shown
    // only when the query really ran.
    const bool read = Step(sub("TDBCombo1_Validate"), 10005,
                           [&] { found = decprint::StoredCustomerCode(core::ExportConn(), text).has_value(); });
    if (read && !found)
        platform::MsgBox(QStringLiteral(u"รหัสบริษัทไม่ถูกต้อง"), platform::mb::Critical);
    return read && found;
}

bool frmAskCMCODE::TDBCombo1_Validate()
{
    const QString text = code();
    // An empty field may be left without complaint; OK is where it is refused.
    if (text.isEmpty())
        return true;
    if (known(text))
        return true;
    TDBCombo1->setFocus();
    return false;
}

void frmAskCMCODE::OKButton_Click()
{
    const QString text = code();
    if (text.isEmpty()) {
        platform::MsgBox(QStringLiteral(u"ต้องใส่ ") + LABEL1_2->text() + QStringLiteral(u" ด้วย"),
                         platform::mb::Critical);
        TDBCombo1->setFocus();
        return;
    }
    // Checked again here because the check on leaving the field does not stop the user from
    // reaching OK.
    if (!known(text)) {
        TDBCombo1->setFocus();
        return;
    }
    // Holds the text as typed and trimmed, not the stored spelling, so letter case may differ from
    // the customer file.
    mRet = text;
    done(QDialog::Accepted);
}

void frmAskCMCODE::CancelButton_Click() { done(QDialog::Rejected); }
