#pragma once
// The customer file without its window: the code lists, the checks and their messages, the
// customer row of `company` as the window edits it, its save (the row and the customer's 3PL
// links in one transaction), its deletion and the counts of the rows that still name a customer.
// Values reach the statements as bound parameters only; column names come from the table itself.
#include "platform/Db.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <optional>

namespace CompanyStore {

constexpr int kMaxCodeLength = 17;     // CMCODE
constexpr int kMaxPrefixLength = 20;   // PREFIX_TH
constexpr int kMax3PLCodeLength = 20;  // M3PL_CODE, as wide as the provider file

// ------------------------------------------------------------------ code lists

struct CodeRow {
    QString code;
    QString description;
};
QVector<CodeRow> TypeList();    // arCpnyType: E, I, F, B
QVector<CodeRow> StatusList();  // arCpnyStat: AG, DI, CO, MA, OT
QVector<CodeRow> LevelList();   // arCpnyLevel: N, G, E
// The row of a code (whole-value match from the first row), or -1.
int FindCode(const QVector<CodeRow>& list, const QString& code);
// The prefixes the prefix combo offers, in order.
QStringList PrefixList();

// ------------------------------------------------------------------ messages

QString PrefixTooLongText();
QString CodeTooLongText();
QString TypeWrongText();
QString StatusWrongText();
QString LevelWrongText();
QString AskSaveText();
QString DeleteQuestionText(const QString& code);

// The lines of a refused save, in order; empty when the record passes.
struct SaveCheckInput {
    QString code;     // text of the code combo
    QVariant branch;  // BRANCH_NO as entered; Null or empty counts as 0
    bool sendDcla = false;
    bool sendXml = false;  // SSCheck22
    QString pathXml;       // Text16
    QString pathRecv;      // Text37
    bool sendPdf = false;  // SSCheck2
    QString pathPdf;       // Text38
};
QStringList SaveCheckLines(const SaveCheckInput& in);
// Lines joined with CR LF, the form the message box shows.
QString JoinLines(const QStringList& lines);

// Whether consedi's ref_no offers the sequence field: its number value (leading digits, as a
// text-to-number conversion reads them) is not 0.
bool RefNoOffersSequence(const QVariant& refNo);

// ------------------------------------------------------------------ the customer row

// One row of `company`: every column of the table, in the table's order.
struct CompanyRecord {
    QStringList names;
    QVariantList values;
    bool stored = false;  // false: begun in the window, not yet in the table
    QString storedCode;   // the key the stored row goes by

    int indexOf(const QString& column) const;
    QVariant value(const QString& column) const;
    void setValue(const QString& column, const QVariant& value);
};

struct CompanyListRow {
    QString code;
    QString engName;
};
// Every customer in code order ("select * from company order by cmcode").
QVector<CompanyListRow> ListCompanies(platform::Connection& conn);
// The stored row of a customer, or nothing.
std::optional<CompanyRecord> FindCompany(platform::Connection& conn, const QString& code);
// A new row: every column of the table empty except CMCODE.
CompanyRecord NewCompany(platform::Connection& conn, const QString& code);

// Trims and cleans the text values of the row (ChkSpecialCode); numbers and dates stay.
void CleanRecord(CompanyRecord& record);

// Writes the row (insert or update) and, when `links` is given, replaces the customer's
// M3PL_RELATION rows by those codes (upper case, each once, empty ones skipped), all in one
// transaction on conn. Throws platform::Error on a failure, which leaves both tables as they
// were. On success the record counts as stored under its CMCODE.
void StoreCompany(platform::Connection& conn, CompanyRecord& record, const std::optional<QStringList>& links,
                  const QString& userName, const QDate& today);

// Deletes the customer and, when with3PL, its M3PL_RELATION rows, in one transaction.
void DeleteCompany(platform::Connection& conn, const QString& code, bool with3PL);

// The count a "select count(*) ... where <column>=?" query gives for a code.
int CountRows(platform::Connection& conn, const QString& sql, const QString& code);

// Rows that still name a customer: short declarations (own database) and 3PL links (export
// database).
struct References {
    int shortDecls = 0;
    int links = 0;
    bool any() const { return shortDecls > 0 || links > 0; }
};
References CountReferences(platform::Connection* own, platform::Connection& exportDb, const QString& code);
// The delete question, with a line naming the references when there are any.
QString DeleteQuestion(const QString& code, const References& refs);

// ------------------------------------------------------------------ 3PL links

struct LinkRow {
    QString code;
    QString name;  // "" when the provider is no longer in M3PL
};
// The customer's links in code order, each with its provider's name.
QVector<LinkRow> LoadLinks(platform::Connection& conn, const QString& cmcode);
// The provider's name, or nothing when M3PL has no row of that code (compared as the database
// compares).
std::optional<QString> ProviderName(platform::Connection& conn, const QString& code);
// Every provider in code order, for the drop-down ("select * from M3PL order by M3PL_CODE").
QVector<LinkRow> ListProviders(platform::Connection& conn);

QString LinkCodeCaption();  // "รหัส 3PL"
QString LinkNameCaption();  // "ชื่อ 3PL"
// "ต้องใส่ " + caption + " ด้วย"
QString LinkEmptyText(const QString& caption);
QString LinkMissingText(const QString& code);

}  // namespace CompanyStore
