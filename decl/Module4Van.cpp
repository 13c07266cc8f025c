// VAN profile check, profile lookup, the useshort probe, the connection error box and the
// one-line file writer.
#include "decl/Module4.h"
#include "decl/VanSettings.h"

#include "core/MyFuncSql.h"
#include "core/ProgramState.h"
#include "core/modAutoErrHandler.h"
#include "platform/Codec874.h"
#include "platform/Prompter.h"

#include <QFile>
#include <QFileInfo>

namespace Module4 {
namespace {

// Looks up VAN profiles, probes the export database for a column, shows connection errors and
// writes one-line files. The profile routines differ in where the VAN name comes from and meet in
// ProfileOfVan, which lets database errors through; its callers turn them into false or "". So a
// caller cannot tell a failed read from a plain no.
constexpr long kCancelledOperation = -2147217842;  // 80040E4E
constexpr int kLineShowADOError = 10000;

const QString kCrLf = QStringLiteral("\r\n");

// PROFILE of a VAN's settings row, "" when the name is none of the three or the row is missing.
QString ProfileOfVan(const QString& vanName)
{
    const int recNo = VanSettings::VanRecNo(vanName);
    if (recNo == 0)
        return QString();
    // The number put into the statement comes from VanRecNo, not from the caller's text.
    const platform::Recordset rs =
        core::OwnConn().Query(QStringLiteral("select * from vorna where rec_no = %1").arg(recNo));
    if (rs.IsEOF())
        return QString();
    return MyFunc::dfStr(rs.Field(QStringLiteral("PROFILE")));
}

}  // namespace

bool CheckVan(const QString& refNo, const QString& vanName)
{
    try {
        // Needed because ProfileOfVan gives "" for an unknown name, which would equal the start of
        // an empty Ref. No.
        if (VanSettings::VanRecNo(vanName) == 0)
            return false;
        return ProfileOfVan(vanName) == refNo.left(4);
    } catch (const platform::Error&) {
        return false;
    }
}

bool CheckVan(const QString& refNo)
{
    try {
        // CurrentVan runs before the inner CheckVan is entered, so its errors need the catch here.
        return CheckVan(refNo, VanSettings::CurrentVan(core::OwnConn()));
    } catch (const platform::Error&) {
        return false;
    }
}

QString GetVanProfile()
{
    try {
        // Reads VANCODE directly, while RenumberVanProfile goes through CurrentVan, the same call
        // CopyRefNo makes.
        const platform::Recordset rs = core::OwnConn().Query(QStringLiteral("select * from consedi"));
        const QString vanName = rs.IsEOF() ? QString() : MyFunc::dfStr(rs.Field(QStringLiteral("VANCODE")));
        if (vanName.isEmpty())
            return QString();
        return ProfileOfVan(vanName);
    } catch (const platform::Error&) {
        return QString();
    }
}

QString RenumberVanProfile()
{
    try {
        return ProfileOfVan(VanSettings::CurrentVan(core::OwnConn()));
    } catch (const platform::Error&) {
        return QString();
    }
}

QString FieldMissSql(const QString& dbFormat)
{
    return platform::Dialect(dbFormat).AnyRow(QStringLiteral("useshort"), QStringLiteral("hdec"));
}

bool CheckFieldMiss()
{
    try {
        const platform::ConnectionPtr& conn = core::state().mConnExport;
        // The export connection may not be set; this must come before it is dereferenced.
        if (!conn)
            return false;
        // A missing column makes the statement itself fail, which ends in the catch; an empty hdec
        // ends in IsEOF.
        return !conn->Query(FieldMissSql(core::state().mDBFormat)).IsEOF();
    } catch (const platform::Error&) {
        return false;
    }
}

QString ADOErrorText(const QList<platform::DbErrorEntry>& errors, long number, const QString& description)
{
    QString text;
    for (const platform::DbErrorEntry& e : errors)
        text += QString::number(e.number) + QStringLiteral(" - ") + e.description + kCrLf;
    // The failure's own number counts only when the list gave no text, so a cancelled operation
    // with provider entries is still shown. A lone 3021 gives "3021 - " and its description,
    // without a line break.
    if (text.isEmpty() && number != kCancelledOperation)
        text = QString::number(number) + QStringLiteral(" - ") + description;
    return text;
}

void ShowADOError(const platform::Error& failure, const QList<platform::DbErrorEntry>& errors)
{
    Step(QStringLiteral("(Module) Module4::Sub ShowADOError"), kLineShowADOError, [&] {
        // A write refused on a database a later program updated: told as it is, in Thai, not as a
        // fault of the database.
        if (failure.number() == platform::err::NewerStructure) {
            // Decided before the error list is looked at, so the user sees the description alone,
            // without number or provider lines.
            platform::MsgBox(failure.description(), platform::mb::OKOnly | platform::mb::Exclamation);
            return;
        }
        const QString text = ADOErrorText(errors, failure.number(), failure.description());
        if (!text.isEmpty())
            platform::MsgBox(text, platform::mb::OKOnly);
    });
}

void ShowADOError(const platform::Error& failure) { ShowADOError(failure, failure.providerErrors()); }

bool create_File(const QString& path, const QString& line)
{
    {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            // The file is opened without text mode, so the CR LF added here reaches the disk as it
            // stands.
            file.write(platform::ToAnsi(line + kCrLf));
            file.close();
        }
    }
    // Tells that the path exists, not that the line was written: an older file that could not be
    // opened also gives true.
    return QFileInfo::exists(path);
}

}  // namespace Module4
