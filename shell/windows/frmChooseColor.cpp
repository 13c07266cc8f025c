/*
 * Lets the user pick a colour and writes it to that user's row, without ever showing a window of
 * its own. ShowModal builds the object and calls Form_Activate directly, which goes through the
 * colour dialog, the connection string, the write and the closing message in that order. The
 * object mainly serves as parent for the settings dialog and as holder of the user name and dialog
 * result.
 */
#include "shell/windows/frmChooseColor.h"

#include "core/MyFuncConn.h"
#include "core/modAutoErrHandler.h"
#include "platform/Db.h"
#include "platform/Prompter.h"
#include "shell/Session.h"
#include "shell/UserMaintenance.h"
#include "shell/windows/frmSetup.h"

namespace {
const QString kProc = QStringLiteral("(Form) frmChooseColor::Sub Form_Activate");
}

frmChooseColor::frmChooseColor(const QString& userName, QWidget* parent) : QDialog(parent), mUserName(userName)
{
    setObjectName(QStringLiteral("frmChooseColor"));
    setWindowTitle(QStringLiteral("Choose Color"));
}

void frmChooseColor::ShowModal(const QString& userName, QWidget* parent)
{
    frmChooseColor w(userName, parent);
    w.Form_Activate();
}

void frmChooseColor::Form_Activate()
{
    // Stays empty when the dialog is cancelled or the step fails; both end here with nothing
    // written.
    std::optional<QColor> chosen;
    Step(kProc, 10000, [&] { chosen = platform::prompter().colour(QColor(0, 0, 0)); });
    if (!chosen) {
        done(QDialog::Rejected);
        return;
    }
    // Orange with red 255, green 128 and blue 0 becomes 255 + 256 * 128 = 33023.
    const qint64 colour = UserMaintenance::ColourValue(*chosen);

    QString connStr = MyFunc::GetConnStr();
    // Asks again until a connection string exists or the user cancels. Closing the settings dialog
    // without a usable entry simply leads back to the question.
    while (connStr.isEmpty()) {
        const int answer = platform::MsgBox(QStringLiteral(u"ไม่สามารถติดต่อ Server ได้, กรุณาใส่ชื่อ Server name ที่ถูกต้องด้วย"),
                                            platform::mb::OKCancel);
        if (answer != platform::mb::OK) {
            done(QDialog::Rejected);
            return;
        }
        frmSetup::ShowModal(this);
        connStr = MyFunc::GetConnStr();
    }

    platform::Connection conn;
    int changed = 0;
    bool newer = false;
    const bool stored = Step(kProc, 10005, [&] {
        conn.Open(connStr);
        // Nothing is written on a structure a later program updated the database to.
        newer = shell::RefuseNewerStructure(conn);
        if (!newer)
            changed = UserMaintenance::SetUserColour(conn, mUserName, colour);
    });
    // Tested before stored, because a refused structure is no error: the step succeeds although
    // nothing was written.
    if (newer) {
        conn.Close();
        done(QDialog::Rejected);
        return;
    }
    if (stored) {
        if (changed > 0)
            platform::MsgBox(QStringLiteral(u"สีใหม่ ถูกบันทึกเรียบร้อยแล้ว"), platform::mb::Information);
        else
            platform::MsgBox(QStringLiteral(u"ไม่พบรหัสผู้ใช้ ") + mUserName + QStringLiteral(u" สีใหม่ไม่ได้ถูกบันทึก"),
                             platform::mb::Exclamation);
    }
    conn.Close();
    // A user name that matches no row still counts as accepted; only a failed step gives Rejected.
    done(stored ? QDialog::Accepted : QDialog::Rejected);
}
