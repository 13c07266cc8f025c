/*
 * Fills the program-wide state from the settings file during start-up, in two passes.
 * LoadDatabaseSettings comes first, since the connection to the own database is built from the
 * server, names, format and credentials it stores; LoadMainSettings adds the export, printing and
 * sending options. Both go through the ini helper, which gives each key its default, so a key that
 * is not in the file still leaves a defined value in core::state(). LeadingNumberToInt16 turns
 * stored text into the 16-bit numbers the state keeps. The remaining functions supply the settings
 * path, the screen width and the texts of messages.
 */
#include "shell/StartupSettings.h"

#include "core/ProgramState.h"
#include "core/mdINIBas.h"
#include "core/modAES.h"
#include "platform/Error.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "platform/UserSettings.h"

#include <QDir>
#include <QFileInfo>

#include <QRegularExpression>
#include <cmath>

namespace shell {
namespace {

QString ini(const QString& file, const char* section, const char* key, const QString& def)
{
    return mdINIBas::GetPrivateProfileString(QLatin1String(section), QLatin1String(key), def, file);
}

}  // namespace

QString SettingsFilePath() { return platform::ProgramFolder() + QStringLiteral("/mirkav.ini"); }

qint16 LeadingNumberToInt16(const QString& text)
{
    // Blanks are taken out everywhere, not only at the ends, so "1 2" is read as 12.
    QString compact = text;
    compact.remove(QRegularExpression(QStringLiteral("[ \\t\\r\\n]")));
    // Anchored at the start only: text after the number is ignored, so "12abc" gives 12 and
    // "abc12" gives 0. The exponent may be written with E or D, as in "1D3".
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eEdD][+-]?\\d+)?"));
    const auto match = number.match(compact);
    if (!match.hasMatch())
        return 0;
    QString digits = match.captured(0);
    digits.replace(QLatin1Char('d'), QLatin1Char('e')).replace(QLatin1Char('D'), QLatin1Char('e'));
    // Under the default rounding mode 2.5 becomes 2 and 3.5 becomes 4.
    const double rounded = std::rint(digits.toDouble());  // ties to even
    // The range is tested after rounding: 32767.4 becomes 32767 and fits, 32767.5 becomes 32768
    // and throws. The negated form also refuses a value that compares false with everything (NaN),
    // and the cast below is reached only with a value that fits.
    if (!(rounded >= -32768.0 && rounded <= 32767.0))
        throw platform::Error(platform::err::Overflow, QStringLiteral("Overflow"));
    return static_cast<qint16>(rounded);
}

QString UnreadableSectionText(const QString& iniPath, const QString& section)
{
    return QStringLiteral("อ่าน section [") + section + QStringLiteral("] ของ file ") + QDir::toNativeSeparators(iniPath)
           + QStringLiteral(" ไม่ได้ จะใช้ค่าเริ่มต้นแทน");
}

void LoadDatabaseSettings(const QString& iniPath)
{
    auto& s = core::state();
    // A rewrite of the settings that was stopped on this workstation (a kill, a power cut) left its
    // temporary, a whole copy of the file with the enciphered password: it goes at the start.
    mdINIBas::RemoveRewriteLeftovers(iniPath);
    // A settings file that is there but whose database section cannot be read is told: the
    // database kind and names would otherwise fall back without a word.
    if (QFileInfo::exists(iniPath) && !mdINIBas::HasSection(QStringLiteral("DATABASE"), iniPath))
        platform::MsgBox(UnreadableSectionText(iniPath, QStringLiteral("DATABASE")),
                         platform::mb::OKOnly | platform::mb::Exclamation);
    s.mProgramMode = QStringLiteral("WEXIL");
    s.bPrintOwnConn = true;
    // Without SERVERNAME the program folder stands in, which suits the file databases that lie
    // beside the program.
    s.mServerName = ini(iniPath, "DATABASE", "SERVERNAME", platform::ProgramFolder());
    s.mDatabaseOwn = ini(iniPath, "DATABASE", "DATABASEWEXIL", QStringLiteral("WEXIL"));
    s.mDatabaseContainer = ini(iniPath, "DATABASE", "DATABASECONTAINER", QString());
    s.mDatabaseExport = ini(iniPath, "DATABASE", "DATABASEEXPORT", QStringLiteral("ZIZEDUVIV"));
    // Put in upper case here, so the format may be written in any case in the file; the names
    // around it are kept as written.
    s.mDBFormat = ini(iniPath, "DATABASE", "FORMAT", QStringLiteral("MS ACCESS")).toUpper();
    s.bWindowsAuth = SwitchIsY(ini(iniPath, "DATABASE", "WINDOWS_AUTHENTICATE", QStringLiteral("N")));
    const QString storedUser = ini(iniPath, "DATABASE", "USERID", QString());
    const QString storedPassword = ini(iniPath, "DATABASE", "PASSWORD", QString());
    // Both values are deciphered with the same pass phrase. They are read as stored first, so the
    // state holds only the deciphered forms.
    s.mDBUserID = modAES::Decrypt(storedUser, modAES::CredentialPassPhrase());
    s.mDBPassword = modAES::Decrypt(storedPassword, modAES::CredentialPassPhrase());
    s.mOracleProvider = ini(iniPath, "DATABASE", "ORACLEPROVIDER", QStringLiteral("ORAOLEDB.ORACLE"));
    // Handed to the platform layer during the login's reading, before OpenOwnDatabase makes the
    // first connection. A driver that is not named is passed as an empty text.
    platform::SetOdbcDrivers({ini(iniPath, "DATABASE", "ODBCDRIVER", QString()),
                              ini(iniPath, "DATABASE", "ACCESSODBCDRIVER", QString()),
                              ini(iniPath, "DATABASE", "ORACLEODBCDRIVER", QString())});
    // This switch accepts "y" as well as "Y"; SENDDCLA below is on only for a capital "Y".
    s.bPrintFobF = ini(iniPath, "WEXIL", "PRINT_FOBF", QStringLiteral("N")).toUpper() == QLatin1String("Y");
    s.bSendDcla = SwitchIsY(ini(iniPath, "WEXIL", "SENDDCLA", QStringLiteral("N")));
}

void LoadMainSettings(const QString& iniPath)
{
    auto& s = core::state();
    s.bSkipSchemaCheck = false;
    s.bGetSettingDB = SwitchIsY(ini(iniPath, "EXPORT", "GetSettingDB", QStringLiteral("N")));
    s.bZODProj = SwitchIsY(ini(iniPath, "E_CON", "SCGPROJ", QStringLiteral("N")));
    s.mUseExportRU2000 = ini(iniPath, "E_CON", "USEEXPORTRU2000", QStringLiteral("N"));
    s.mCheckLog = ini(iniPath, "WEXIL", "CHECKLOG", QStringLiteral("Y"));
    s.mCustomsSchemaHost = ini(iniPath, "WEXIL", "CUSTOMSSCHEMAHOST", QStringLiteral("www.customs.go.th")).trimmed();
    s.mAutoPDFProgram = ini(iniPath, "EXPORT", "AUTOPDF_PROGRAM", QStringLiteral("PDFCreator"));
    s.mFontName1 = ini(iniPath, "EXPORT", "FONTNAME1", QStringLiteral("Cordia New"));
    // On for everything but exactly "N": a missing key gives the default "N" and stays off, while
    // "n" switches it on. The choice between SwitchIsY and SwitchNotN decides what unexpected text
    // means, so the two are not interchangeable.
    s.bCounterService = SwitchNotN(ini(iniPath, "EXPORT", "COUNTERSERVICE", QStringLiteral("N")));
    s.mForwardCharge = ini(iniPath, "EXPORT", "FORWARD_CHARGE", QStringLiteral("Forwarding"));
    s.bPrintDeclareDate = SwitchIsY(ini(iniPath, "EXPORT", "PRINTDECLAREDATE", QStringLiteral("N")));
    s.mPrintInvDate = ini(iniPath, "EXPORT", "PRINTINVDATE", QStringLiteral("Y"));
    s.bPrintPermitControl = SwitchNotN(ini(iniPath, "EXPORT", "PRINTPERMITCONTROL", QStringLiteral("Y")));
    s.bPrintOriPur = SwitchIsY(ini(iniPath, "EXPORT", "PRINTORIPUR", QStringLiteral("N")));
    s.bPrintInvNoDetail = SwitchNotN(ini(iniPath, "EXPORT", "PRINTINVNODETAIL", QStringLiteral("Y")));
    s.bUseEExpress = SwitchNotN(ini(iniPath, "EXPORT", "USEEEXPRESS", QStringLiteral("N")));
    // This conversion can throw Overflow, for example for "40000". It stands last, so the other
    // values are already in the state by then.
    s.mGetInvoice = LeadingNumberToInt16(ini(iniPath, "EXPORT", "GETINVOICE", QStringLiteral("0")));
}

// Both ways go through LeadingNumberToInt16, so a width of 1920 pixels is returned as 1920 and one
// above 32767 throws instead of wrapping round. A stored text without a leading number gives 0,
// not the screen's width.
qint16 ScreenWidthFromSetting(const QString& stored, int screenPixels)
{
    if (stored.isEmpty())
        return LeadingNumberToInt16(QString::number(screenPixels));
    return LeadingNumberToInt16(stored);
}

QString LoginConnectionQuestion(const QString& dbFormat)
{
    if (platform::KindOfFormat(dbFormat) == platform::DbKind::MsSql)
        return QStringLiteral("ไม่สามารถติดต่อ SQL Server ได้, กรุณาใส่ Server name ที่ถูกต้องด้วย");
    if (platform::KindOfFormat(dbFormat) == platform::DbKind::Access)
        return QStringLiteral("ไม่สามารถติดต่อ MS Access database ได้, กรุณาใส่ชื่อ directory ที่เก็บ database ที่ถูกต้องด้วย");
    if (platform::KindOfFormat(dbFormat) == platform::DbKind::Sqlite)
        return QStringLiteral("ไม่สามารถติดต่อ SQLite database ได้, กรุณาใส่ชื่อ directory ที่เก็บ database ที่ถูกต้องด้วย");
    // Other kinds, an Oracle database for instance, have no text here; the caller has to expect an
    // empty question.
    return QString();
}

}  // namespace shell
