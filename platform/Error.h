#pragma once
// Run-time failure carried by the database layer, the file layer and the parsers:
// a number (database provider errors keep their negative numbers) and a description.
#include <QString>
#include <stdexcept>

namespace platform {

class Error : public std::runtime_error {
public:
    Error(long number, const QString& description)
        : std::runtime_error(description.toStdString()), mNumber(number), mDescription(description) {}
    long number() const { return mNumber; }
    QString description() const { return mDescription; }

private:
    long mNumber;
    QString mDescription;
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
constexpr long DbErrorsInCommand = -2147217900;  // DB_E_ERRORSINCOMMAND
constexpr long DbGenericError = -2147467259;     // E_FAIL, what providers report for most failures
constexpr long DbIntegrityViolation = -2147217873;  // DB_E_INTEGRITYVIOLATION (duplicate key)
}  // namespace err

}  // namespace platform
