/*
 * Copies one customer's print settings to another in guarded stages: right, target code,
 * same-customer check, lookup in the customer file, then the copy. Each database stage runs inside
 * Step, whose false result ends the handler as Failed, while refusals have results of their own.
 * Three connections take part: own for the right, export for customers, and the window's data
 * connection for the settings.
 */
#include "decprint/windows/PrintSettingsCopy.h"

#include "core/MyFuncSql.h"
#include "core/ProgramState.h"
#include "core/modAutoErrHandler.h"
#include "decprint/PrintSettings.h"
#include "decprint/windows/frmAskCMCODE.h"
#include "platform/Prompter.h"
#include "ui/ModalDialog.h"

namespace decprint {

bool HasPrintSettingsRight(platform::Connection& own, const QString& userName)
{
    platform::Recordset rs = own.Query(QStringLiteral("select p12 from username where uname=?"), {userName});
    if (rs.IsEOF())
        return false;
    return MyFunc::dfNumber(rs.Field(0)).toDouble() != 0;
}

std::optional<QString> StoredCustomerCode(platform::Connection& exportConn, const QString& code)
{
    platform::Recordset rs =
        exportConn.Query(QStringLiteral("select CMCODE from company where ")
                             + exportConn.dialect().EqualsIgnoringCase(QStringLiteral("CMCODE"), QStringLiteral("?")),
                         {code});
    if (rs.IsEOF())
        return std::nullopt;
    // Returns the spelling in the table, not the caller's, because the match ignores letter case.
    return MyFunc::dfStr(rs.Field(0));
}

int CopyCustomerSettings(platform::Connection& conn, const QString& from, const QString& to, const QString& userName,
                         const QDateTime& stamp)
{
    // The commit comes after the last row, so an exception from any upsert leaves the function
    // before it.
    platform::Transaction tx(conn);
    platform::Recordset rs = conn.Query(
        QStringLiteral("select settingmain, settinggroup, settingitem, settingvalue from tblSettings where cmcode=?"),
        {from});
    int copied = 0;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        UpsertPrintSetting(conn, to, MyFunc::dfStr(rs.Field(0)), MyFunc::dfStr(rs.Field(1)), MyFunc::dfStr(rs.Field(2)),
                           MyFunc::dfStr(rs.Field(3)), userName, stamp);
        // Counts source rows, whether the target's key was added or overwritten.
        ++copied;
    }
    tx.Commit();
    return copied;
}

SettingsCopyResult Command7_Click(DeclarationPrint& w, QWidget* parent)
{
    const QString proc = QStringLiteral("(Form) frmPrintDec1::Sub Command7_Click");
    const core::ProgramState& st = core::state();
    // Kept apart from Step's result so that a failed query gives Failed and a plain refusal gives
    // NoRight.
    bool allowed = false;
    if (!Step(proc, 10000, [&] { allowed = HasPrintSettingsRight(core::OwnConn(), st.mUserName); }))
        return SettingsCopyResult::Failed;
    if (!allowed)
        return SettingsCopyResult::NoRight;

    QString chosen;
    {
        // The block destroys the dialog once its answer is copied out, before any message below
        // appears.
        frmAskCMCODE ask(parent);
        ui::ExecDialog(ask);
        chosen = ask.mRet;
    }
    if (chosen.isEmpty())
        return SettingsCopyResult::Cancelled;
    if (chosen.compare(w.data.mCmcode, Qt::CaseInsensitive) == 0) {
        platform::MsgBox(QStringLiteral(u"รหัสบริษัทเดียวกัน"), platform::mb::Critical);
        return SettingsCopyResult::SameCustomer;
    }

    // The lookup also supplies the key to write under: typing abc01 for a stored ABC01 copies to
    // ABC01.
    std::optional<QString> target;
    if (!Step(proc, 10005, [&] { target = StoredCustomerCode(core::ExportConn(), chosen); }))
        return SettingsCopyResult::Failed;
    if (!target) {
        platform::MsgBox(QStringLiteral(u"รหัสบริษัทไม่ถูกต้อง"), platform::mb::Critical);
        return SettingsCopyResult::UnknownCustomer;
    }
    const bool copied = Step(proc, 10010, [&] {
        // Thrown inside Step so a missing connection takes the same route as a failed statement.
        if (!w.db.mConnData)
            throw platform::Error(platform::err::ObjectRequired, QStringLiteral("Object required"));
        CopyCustomerSettings(*w.db.mConnData, w.data.mCmcode, *target, st.mUserName, SettingsStamp(*w.db.mConnData));
    });
    if (!copied)
        return SettingsCopyResult::Failed;
    platform::MsgBox(QStringLiteral(u"บันทึกการตั้งค่าไปยังบริษัท ") + *target + QStringLiteral(u" เรียบร้อยแล้ว"));
    return SettingsCopyResult::Copied;
}

}  // namespace decprint
