#pragma once
// Run-time failure carried by the database layer, the file layer and the parsers:
// a number (database provider errors keep their negative numbers) and a description.
#include <QList>
#include <QString>
#include <stdexcept>

namespace platform {

// One error of a database provider's list: number and description.
struct DbErrorEntry {
    long number = 0;
    QString description;
};

class Error : public std::runtime_error {
public:
    Error(long number, const QString& description, QList<DbErrorEntry> providerErrors = {})
        : std::runtime_error(description.toStdString()), mNumber(number), mDescription(description),
          mProviderErrors(std::move(providerErrors))
    {
    }
    long number() const { return mNumber; }
    QString description() const { return mDescription; }
    // The connection's error list at the failure (empty for failures that are not the
    // provider's). It travels with the exception, so a rollback cannot clear it first.
    const QList<DbErrorEntry>& providerErrors() const { return mProviderErrors; }

    // A database that stayed busy (another connection writing, or holding the row or table this
    // statement waits for) for as long as the database layer waits (platform/BusyWait.h): nothing
    // is wrong with the statement, it may be tried again once the other writer is done.
    static Error Busy(long number, const QString& description, QList<DbErrorEntry> providerErrors = {})
    {
        Error e(number, description, std::move(providerErrors));
        e.mBusy = true;
        return e;
    }
    bool busy() const { return mBusy; }

private:
    long mNumber;
    QString mDescription;
    QList<DbErrorEntry> mProviderErrors;
    bool mBusy = false;
};

// Numbers of the run-time errors the program raises itself, as the runtime numbers them.
namespace err {
constexpr long InvalidProcedureCall = 5;
constexpr long Overflow = 6;
constexpr long SubscriptOutOfRange = 9;
constexpr long TypeMismatch = 13;
constexpr long FileNotFound = 53;
constexpr long BadFileMode = 54;
constexpr long FileAlreadyOpen = 55;
constexpr long PathNotFound = 76;
constexpr long PermissionDenied = 70;
constexpr long DiskFull = 61;
constexpr long ObjectRequired = 424;
constexpr long DbErrorsInCommand = -2147217900;     // DB_E_ERRORSINCOMMAND
constexpr long DbGenericError = -2147467259;        // E_FAIL, what providers report for most failures
constexpr long DbIntegrityViolation = -2147217873;  // DB_E_INTEGRITYVIOLATION (duplicate key)
// A write outside the scope that guards it (platform::WriteGuard): the program's own fault.
constexpr long UnguardedWrite = 31001;
// A piece of work taken back as a whole because a part of it failed, on a database kind that cannot
// take back a part alone (platform::Transaction).
constexpr long WorkTakenBack = 31003;
// A write refused because a later program updated the database's structure (core/NewerStructure.h).
constexpr long NewerStructure = 31004;
}  // namespace err

}  // namespace platform
