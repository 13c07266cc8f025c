/*
 * Puts a password check and a written reason in front of an edit. AskReason builds the dialog,
 * runs it modally and returns mRecorded, which OKButton_Click sets once RecordReason has
 * succeeded. Earlier reasons are read at the first show, not in the constructor. mInPassword says
 * whether the password must still pass before the user may go on: the event filter sets it on
 * focus-in, and leavePasswordBox, shared by the focus-out path and both buttons, clears it after a
 * successful check.
 */
#include "shortdecl/windows/frmChangeTran.h"

#include "core/MyFuncFormat.h"
#include "core/modAutoErrHandler.h"
#include "platform/Prompter.h"
#include "shortdecl/EditReason.h"
#include "ui/ModalDialog.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int kLineFormLoad = 10000;
}  // namespace

frmChangeTran::frmChangeTran(const QString& transno, QWidget* parent, bool sent) : QDialog(parent), mTransno(transno)
{
    setObjectName(QStringLiteral("frmChangeTran"));
    setWindowTitle(QStringLiteral(u"แก้ไข"));
    setModal(true);

    auto* note1 = new QLabel(QStringLiteral(u"* * * รายการนี้ได้ถูกส่งไปกรมศุลแล้ว"), this);
    auto* note2 = new QLabel(QStringLiteral(u"* * * ถ้าจะแก้ไข จะต้องส่งไปกรมศุลอีกคร้้งด้วย"), this);
    note1->setObjectName(QStringLiteral("Label1"));
    // The first note depends on sent; the second is shown in either case.
    note1->setVisible(sent);
    note2->setObjectName(QStringLiteral("Label2"));

    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setMaxLength(10);
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setMaxLength(200);

    TDBGrid1 = new QTableWidget(0, 4, this);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    TDBGrid1->setHorizontalHeaderLabels(
        {QStringLiteral(u"รายละเอียด"), QStringLiteral(u"วันที่"), QStringLiteral(u"เวลา"), QStringLiteral(u"ผู้ใช้โปรแกรม")});
    TDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The reason takes what the date, time and user leave; the dialog is wide enough for the notes,
    // a reason of some sixty characters and the other three columns.
    TDBGrid1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int c = 1; c < 4; ++c)
        TDBGrid1->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    TDBGrid1->verticalHeader()->hide();
    const QFontMetrics fm(font());
    // The minimum applies to each column, so none can be dragged narrower than a date plus 12
    // pixels.
    TDBGrid1->horizontalHeader()->setMinimumSectionSize(fm.horizontalAdvance(QStringLiteral("00/00/00")) + 12);
    const int reasonWidth = fm.averageCharWidth() * 60;
    int others = 0;
    // The grid is still empty, so the widths come from the header captions. With an average
    // character of 7 pixels and captions of 50, 40 and 90, the reason gets 420, the others 180 +
    // 36 = 216, and the grid at least 420 + 216 + 4 = 640.
    for (int c = 1; c < 4; ++c)
        others += TDBGrid1->horizontalHeader()->sectionSizeHint(c) + 12;
    TDBGrid1->setMinimumWidth(reasonWidth + others + 4);
    Text1->setMinimumWidth(fm.averageCharWidth() * 60);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    for (QPushButton* b : {OKButton, CancelButton}) {
        // Buttons in a QDialog are auto-default unless told otherwise, and Enter in a text box
        // would then click one.
        b->setAutoDefault(false);
        b->setDefault(false);
        // Clicking a button therefore sends no focus-out to the password box, which is why both
        // click handlers call leavePasswordBox themselves.
        b->setFocusPolicy(Qt::TabFocus);  // a click leaves the focus where it is
    }

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral(u"รหัสผ่าน"), this), 0, 0);
    fields->addWidget(txtPassword, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral(u"สาเหตุที่แก้ไข"), this), 1, 0);
    fields->addWidget(Text1, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    layout->addWidget(note1);
    layout->addWidget(note2);
    layout->addLayout(fields);
    layout->addWidget(TDBGrid1);
    layout->addLayout(buttons);

    setTabOrder(txtPassword, Text1);
    setTabOrder(Text1, TDBGrid1);
    setTabOrder(TDBGrid1, OKButton);
    setTabOrder(OKButton, CancelButton);
    txtPassword->installEventFilter(this);

    // textEdited reports typing but not setText, so the handler can rewrite the text without
    // calling itself again.
    connect(txtPassword, &QLineEdit::textEdited, this, [this] { txtPassword_KeyPress(); });
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
}

// The data is loaded once, but the focus goes to the password box at each show.
void frmChangeTran::showEvent(QShowEvent* event)
{
    if (!mLoaded)
        Form_Load();
    QDialog::showEvent(event);
    txtPassword->setFocus(Qt::OtherFocusReason);
}

void frmChangeTran::Form_Load()
{
    // Set before the read, so a failed read is not repeated at a later show.
    mLoaded = true;
    mInPassword = true;
    TDBGrid1->setRowCount(0);
    try {
        // If this throws, the row count is still 0 and the grid stays empty.
        const auto rows = shortdecl::EditReason::ReadReasons(mTransno);
        TDBGrid1->setRowCount(int(rows.size()));
        for (int r = 0; r < rows.size(); ++r) {
            const auto& row = rows.at(r);
            // The order must match the header labels set in the constructor.
            const QStringList cells = {row.descr, MyFunc::FormatDate32(row.upddate), row.updtime, row.username};
            for (int c = 0; c < cells.size(); ++c)
                TDBGrid1->setItem(r, c, new QTableWidgetItem(cells.at(c)));
        }
    } catch (const platform::Error& e) {
        modAutoErrHandler::ProjectErrorHandler(QStringLiteral("(Form) frmChangeTran::Sub Form_Load"), e, kLineFormLoad);
    }
}

bool frmChangeTran::Chkpass()
{
    const bool ok = shortdecl::EditReason::PasswordMatches(txtPassword->text(),
                                                           QStringLiteral("(Form) frmChangeTran::Function Chkpass"));
    if (!ok)
        platform::MsgBox(QStringLiteral(u"รหัสผ่านไม่ถูกต้อง"), platform::mb::OKOnly);
    return ok;
}

void frmChangeTran::txtPassword_KeyPress()
{
    const QString raised = shortdecl::EditReason::UpperAscii(txtPassword->text());
    if (raised == txtPassword->text())
        return;
    // setText moves the cursor to the end, so the position is kept and put back. Typing b between
    // A and C gives "AbC" with the cursor at 2; after setText it would be at 3.
    const int pos = txtPassword->cursorPosition();
    txtPassword->setText(raised);
    txtPassword->setCursorPosition(pos);
}

void frmChangeTran::txtPassword_GotFocus() { mInPassword = true; }

void frmChangeTran::txtPassword_Validate(bool& Cancel)
{
    // Cancel is only ever raised here, so the caller must pass it in as false.
    if (!Chkpass())
        Cancel = true;
}

bool frmChangeTran::leavePasswordBox()
{
    // With the flag down the password is not looked at again. A failed check leaves the flag up,
    // so the next attempt to leave tests once more.
    if (!mInPassword)
        return true;
    bool cancel = false;
    txtPassword_Validate(cancel);
    if (cancel)
        return false;
    mInPassword = false;
    return true;
}

bool frmChangeTran::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtPassword) {
        if (event->type() == QEvent::FocusIn) {
            txtPassword_GotFocus();
        } else if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // Only moves to another control of the dialog count. Switching windows, or the message
            // box that Chkpass opens, takes the focus for a different reason and must not start
            // another check.
            const bool toOtherControl = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
                                        || reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason;
            if (toOtherControl && isVisible() && !leavePasswordBox())
                QTimer::singleShot(0, txtPassword, [box = txtPassword] { box->setFocus(Qt::OtherFocusReason); });
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool frmChangeTran::AskReason(const QString& transno, QWidget* parent, bool sent)
{
    frmChangeTran dlg(transno, parent, sent);
    ui::ExecDialog(dlg);
    // The answer comes from mRecorded, not from the dialog's result code.
    return dlg.Recorded();
}

void frmChangeTran::OKButton_Click()
{
    if (!leavePasswordBox())
        return;
    // leavePasswordBox passes untested once the focus has left the box, so the text as it stands
    // now is tested here. If the focus was still there, the password is compared twice.
    if (!Chkpass())
        return;
    if (Text1->text().isEmpty()) {
        platform::MsgBox(QStringLiteral(u"ต้องใส่สาเหตุที่แก้ไขด้วย"), platform::mb::OKOnly | platform::mb::Critical);
        return;
    }
    // When recording fails the dialog stays open with the typed reason, and mRecorded stays false.
    if (!shortdecl::EditReason::RecordReason(mTransno, Text1->text(),
                                             QStringLiteral("(Form) frmChangeTran::Sub OKButton_Click")))
        return;
    mRecorded = true;
    accept();
}

void frmChangeTran::CancelButton_Click()
{
    // Cancel takes the same route as any other move out of the password box: while the focus is
    // there, a password that fails keeps the dialog open.
    if (!leavePasswordBox())
        return;
    reject();
}

void frmChangeTran::keyPressEvent(QKeyEvent* event)
{
    // Neither Enter nor Esc answers the dialog.
    switch (event->key()) {
    // QDialog would reject on Esc and click a default button on Enter; accepting the event here
    // ends it.
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter: event->accept(); return;
    default: QDialog::keyPressEvent(event);
    }
}
