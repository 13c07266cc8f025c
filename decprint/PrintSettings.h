#pragma once
// The store of the declaration print settings (fonts, what to print, layouts, the printer).
//
// With the settings switch [EXPORT] GetSettingDB off they belong to the Windows user and live in
// the per-user settings store (application, section, key). With it on they belong to the customer
// of the loaded declaration and live in tblSettings of the export database, one row per customer
// code and (settingmain, settinggroup, settingitem); a setting a customer does not have yet is
// taken over from the user's own store on its first read, and written as one row that a second
// reader finds instead of adding another (the four columns are a unique key).
//
// Every value reaches SQL as a bound parameter.
#include "decprint/DeclarationPrint.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QDateTime>
#include <QVariant>

namespace decprint {

// Application key of the declaration print settings, and its sections.
inline const QString kPrintApp = QStringLiteral("VIZADAROD");
inline const QString kDeclSection = QStringLiteral("DECL");
inline const QString kPrinterSection = QStringLiteral("PRINTERDEC");

// Where the settings of a print window are kept: per customer (table) or per user.
bool SettingsPerCustomer();

// ---- the store, throwing platform::Error on a failed statement ----------------------------

// A setting of the customer `cmcode` (empty: the window's mCmcode). Per customer: the stored
// settingvalue (Null reads ""), or, for a setting the customer does not have, the per-user value,
// written into the table first (the row that ends up stored is the one returned).
QString ReadPrintSetting(const DeclarationPrint& w, const QString& mMain, const QString& mGroup, const QString& mitem,
                         const QString& cmcode = QString());
// Several settings of one section at once: one query for the customer's rows of the section, and
// the missing ones taken over from the per-user store in one transaction. Keys not in the result
// read "". Per user: each key from the per-user store.
QHash<QString, QString> ReadPrintSettings(const DeclarationPrint& w, const QString& mMain, const QString& mGroup,
                                          const QStringList& items, const QString& cmcode = QString());
// Stores a setting (per customer: insert or update of the one row, stamped with the user and the
// time: the server clock where the database has one, else the workstation's).
void WritePrintSetting(const DeclarationPrint& w, const QString& mMain, const QString& mGroup, const QString& mitem,
                       const QString& mValue, const QString& cmcode = QString());

// Writes of several settings as one: per customer a transaction on the window's data connection
// (unless one is open already); Commit() ends it, leaving the scope without it rolls back.
class PrintSettingsBatch {
public:
    explicit PrintSettingsBatch(const DeclarationPrint& w);
    ~PrintSettingsBatch();
    PrintSettingsBatch(const PrintSettingsBatch&) = delete;
    PrintSettingsBatch& operator=(const PrintSettingsBatch&) = delete;
    void Commit();

private:
    platform::Connection* mConn = nullptr;
    bool mOpen = false;
};

// ---- the print window's two methods ---------------------------------------------------------
// A failed statement is collected in w.log.issues under "(Form) frmPrintDec1::Function GetSettingDB" /
// "(Form) frmPrintDec1::Sub SaveSettingDB"; GetSettingDB then returns "" (the caller's default)
// and SaveSettingDB returns false.
QString GetSettingDB(DeclarationPrint& w, const QString& mMain, const QString& mGroup, const QString& mitem,
                     const QString& sCMCODE = QString());
bool SaveSettingDB(DeclarationPrint& w, const QString& mMain, const QString& mGroup, const QString& mitem,
                   const QString& mValue, const QString& sCMCODE = QString());

// ---- SQL of the table store, per database kind (bound parameters, "?") ----------------------
struct SettingsSql {
    QString text;
    QVariantList params;
};
// The row of one setting: cmcode, settingmain, settinggroup, settingitem.
SettingsSql SelectSettingSql(const QString& cmcode, const QString& mMain, const QString& mGroup, const QString& mitem);
// Adds the row unless the key is there already (a concurrent first read adds nothing twice).
// MS ACCESS has no such statement: its text is a plain insert that the caller runs only after
// finding no row, and a duplicate-key failure there means another reader was first.
SettingsSql SeedSettingSql(platform::DbKind kind, const QString& cmcode, const QString& mMain, const QString& mGroup,
                           const QString& mitem, const QString& value, const QString& user, const QDateTime& stamp);
// Inserts the row or updates value, user and time of the one there. MS ACCESS: an update; the
// caller inserts (SeedSettingSql) when it touched no row.
SettingsSql UpsertSettingSql(platform::DbKind kind, const QString& cmcode, const QString& mMain, const QString& mGroup,
                             const QString& mitem, const QString& value, const QString& user, const QDateTime& stamp);
// Inserts or updates one row of the table store (the statements above, per the connection's kind).
void UpsertPrintSetting(platform::Connection& conn, const QString& cmcode, const QString& mMain, const QString& mGroup,
                        const QString& mitem, const QString& value, const QString& user, const QDateTime& stamp);
// The time a write is stamped with: "select getdate() as sysdate" where the database has the
// clock (MS SQL), the workstation's clock elsewhere.
QDateTime SettingsStamp(platform::Connection& conn);

}  // namespace decprint
