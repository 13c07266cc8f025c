#pragma once
// The 3PL provider file `M3PL` without its window: the provider row, its save and erase, the
// counts of the rows that still name a provider, and the window's messages. Values reach the
// statements as bound parameters only.
#include "platform/Db.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

namespace ProviderStore {

constexpr int kMaxCodeLength = 20;   // M3PL_CODE
constexpr int kMaxNameLength = 120;  // M3PL_NAME
constexpr int kMaxTaxIdLength = 17;  // M3PL_TAXID
constexpr int kMaxBranch = 999999;   // M3PL_BRANCH

struct ProviderRow {
    QString code;
    QVariant name;
    QVariant taxId;
    QVariant branch;    // whole number or Null
    QVariant userName;  // of the last save
    QVariant updDate;   // of the last save
    bool stored = false;
};

std::optional<ProviderRow> FindProvider(platform::Connection& conn, const QString& code);
// Stamps the row with the user and the day and inserts or updates it; returns the rows the
// statement touched (0 when a stored row has gone meanwhile). Throws platform::Error.
int StoreProvider(platform::Connection& conn, ProviderRow& row, const QString& userName, const QDate& today);
int DeleteProvider(platform::Connection& conn, const QString& code);

// Rows that still name a provider: short declarations (own database) and customers' 3PL links.
struct References {
    int shortDecls = 0;
    int links = 0;
    bool any() const { return shortDecls > 0 || links > 0; }
};
References CountReferences(platform::Connection* own, platform::Connection& exportDb, const QString& code);

QString CodeTooLongText();
QString CodeMissingText();
QString NameMissingText();
QString CloseRefusedText();
QString AskSaveTitle();
// The erase question, with a line naming the references when there are any.
QString DeleteQuestion(const QString& code, const References& refs);

}  // namespace ProviderStore
