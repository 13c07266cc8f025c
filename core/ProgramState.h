#pragma once
// The program-wide state every window reads. The login window and the main window set it
// during start-up; afterwards only the few variables noted below change.
#include "platform/Db.h"

#include <QString>
#include <QVector>

namespace core {

struct ProgramState {
    // Set by the login window, on every pass of its start-up sequence.
    QString mServerName;         // [DATABASE] SERVERNAME, default the program folder
    QString mDatabaseOwn;        // [DATABASE] DATABASEWEXIL, default "WEXIL"
    QString mDatabaseContainer;  // [DATABASE] DATABASECONTAINER, default empty = none
    QString mDatabaseExport;     // [DATABASE] DATABASEEXPORT, default "ZIZEDUVIV"
    QString mDBFormat;           // [DATABASE] FORMAT upper-cased: "MS SQL", "ORACLE", "MS ACCESS", "SQLITE"
    bool bWindowsAuth = false;   // [DATABASE] WINDOWS_AUTHENTICATE = "Y"
    QString mDBUserID;           // [DATABASE] USERID, deciphered
    QString mDBPassword;         // [DATABASE] PASSWORD, deciphered
    QString mOracleProvider;     // [DATABASE] ORACLEPROVIDER, default "ORAOLEDB.ORACLE"
    bool bPrintFobF = false;     // [WEXIL] PRINT_FOBF upper-cased = "Y"
    bool bSendDcla = false;      // [WEXIL] SENDDCLA = "Y"
    platform::ConnectionPtr mConnOwn;
    QString mUserName;  // logged-in user
    qint16 mScreenWidth = 0;

    // Set by the main window while it loads.
    QString mAppPath;  // program folder with a trailing separator
    qint16 mScreenHeight = 0;
    bool bGetSettingDB = false;                                        // [EXPORT] GetSettingDB = "Y"
    bool bZODProj = false;                                             // [E_CON] SCGPROJ = "Y"
    QString mUseExportRU2000;                                          // [E_CON] USEEXPORTRU2000, default "N"
    QString mCheckLog;                                                 // [WEXIL] CHECKLOG, default "Y"
    QString mCustomsSchemaHost = QStringLiteral("www.customs.go.th");  // [WEXIL] CUSTOMSSCHEMAHOST
    QString mAutoPDFProgram;                                           // [EXPORT] AUTOPDF_PROGRAM, default "PDFCreator"
    QString mFontName1;                                                // [EXPORT] FONTNAME1, default "Cordia New"
    bool bCounterService = false;                                      // [EXPORT] COUNTERSERVICE, not "N"
    QString mForwardCharge;                                            // [EXPORT] FORWARD_CHARGE, default "Forwarding"
    bool bPrintDeclareDate = false;                                    // [EXPORT] PRINTDECLAREDATE = "Y"
    QString mPrintInvDate;                                             // [EXPORT] PRINTINVDATE, default "Y"
    bool bPrintPermitControl = false;                                  // [EXPORT] PRINTPERMITCONTROL, not "N"
    bool bPrintOriPur = false;                                         // [EXPORT] PRINTORIPUR = "Y"
    bool bPrintInvNoDetail = false;                                    // [EXPORT] PRINTINVNODETAIL, not "N"
    bool bUseEExpress = false;                                         // [EXPORT] USEEEXPRESS, not "N"
    qint16 mGetInvoice = 0;                                            // [EXPORT] GETINVOICE, default "0"
    platform::ConnectionPtr mConnExport;
    platform::ConnectionPtr mConnRef;
    platform::ConnectionPtr mConnGoods;
    bool bSendControl = false;  // 3PL feature (export consedi.SENDCONTROL)
    QString mExportMark;        // "NO EXPORT" / "OTH"

    // Fixed values set once during start-up.
    QString mProgramMode;        // "WEXIL"
    bool bPrintOwnConn = false;  // on
    QString mGrossWgtMode;       // "GROSSWGT"
    QString mCustVariant;        // "OTH"
    QString mCustVariantZAR;     // "ZAR"
    bool bSkipSchemaCheck = false;

    // Set where the work databases are opened: the structure version the own database stores
    // (consedi.version; 0 when it cannot be read) and the one this program was built for. A
    // database a later program updated is only read and printed (core/NewerStructure.h).
    double mStructureDatabase = 0;
    double mStructureProgram = 0;

    // Set elsewhere.
    platform::ConnectionPtr mConnGoodsJet;
    bool bUpdScript = false;  // the structure upgrade writes a script
    bool bFieldsComplete = false;
};

// The one state of the running program.
ProgramState& state();
// The program's connections. Each throws platform::Error 424 "Object required" when its
// connection was never created (before the login, or a database the settings leave out).
platform::Connection& OwnConn();
platform::Connection& ExportConn();
platform::Connection& RefConn();
platform::Connection& GoodsConn();
platform::Connection& GoodsJetConn();

// The SQL pieces of the program's database kind (mDBFormat), the kind its connections are of.
platform::Dialect dialect();
// Replaces the state by a fresh one: each test, and the headless main road before it reads the
// settings of its demo folder.
void ResetState();

}  // namespace core
