#pragma once
// The short declaration document: the ebXML file "ebxml_SHORTDCL_<Ref. No.>_<yyyymmddhhmmss>.xml"
// in which one short declaration travels to the customs (root CustomsShortDeclaration, schema
// version 4.00), written line by line through ModXml from short_hdr and short_det.
//
// The file is written to a temporary name and renamed when complete, so a document that could
// not be written whole never appears in the folder.
#include "platform/Db.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

namespace ShortDocument {

// The customs namespace of the document: the customs' schema host of the settings
// ([WEXIL] CUSTOMSSCHEMAHOST of mirkav.ini; the built-in host when it is empty or no host name)
// and the schema's path.
QString Namespace();
inline const QString kDefaultSchemaHost = QStringLiteral("www.customs.go.th");
// The schema file the schema location names.
inline const QString kSchemaFile = QStringLiteral("CustomsShortDeclaration_4_00.xsd");

// "ebxml_SHORTDCL_" + the Ref. No. without surrounding blanks + "_" + yyyyMMdd + hhmmss + ".xml".
QString DocumentFileName(const QString& refNo, const QDateTime& now);
// The root's start tag with its four attributes.
QString RootStartTag();
// A folder and a file name joined by one separator ("\" and "/" both end a folder).
QString JoinPath(const QString& folder, const QString& fileName);

// Writes the document of a header row and its lines (in order) to the current ModXml output.
// registrationId is the EDI user id the document carries (RegistrationID, trimmed).
void WriteDocument(const platform::Recordset& header, platform::Recordset lines, const QVariant& registrationId);

struct Result {
    enum Outcome { Written, FolderMissing, Failed };
    Outcome outcome = Failed;
    QString fileName;  // without folder
    QString path;      // full path
    int lineCount = 0;
    QString failure;         // why the document was not written (Failed)
    QVariant decNo, cmCode;  // DECNO and CMCODE of the header row the document was written from
};

// Where Write stores a VAN EDI user id the document carries: in the header row with the document,
// or nowhere (the caller stores it with StoreUserId, in a transaction of its own).
enum class UserIdStore { WithDocument, ByCaller };

// Writes the document of a Ref. No. into a folder, which must exist. With a VAN EDI user id, it
// is copied into short_hdr.EDI_USERID (trimmed when trimUserId; not with UserIdStore::ByCaller)
// and the document carries it; without one, the stored EDI_USERID is used. The header row is
// stored after the lines, before the file is put in place. On a failure nothing is left in the
// folder. Without `publish` the whole document stays beside its name ("<path>.part", which no
// "*.xml" pattern lists) until Publish. With `keptSeq`, the document carries the figures the kept
// document of that SEQ carried (SentDocuments::Lines) instead of those stored now: the customer's
// copy of the document customs accepted.
Result Write(platform::Connection& own, const QString& folder, const QString& refNo,
             const std::optional<QVariant>& vanEdiUserId, bool trimUserId, const QDateTime& now, bool publish = true,
             UserIdStore store = UserIdStore::WithDocument, int keptSeq = 0);
// Copies a VAN EDI user id into short_hdr.EDI_USERID of a Ref. No. as Write does (nothing without one).
void StoreUserId(platform::Connection& own, const QString& refNo, const std::optional<QVariant>& vanEdiUserId,
                 bool trimUserId);
// Puts a document Write left beside its name in place; false when it could not, also when a file of
// the final name is there already (it is never replaced or removed: both files stay); why, in Thai,
// in `why`.
bool Publish(const QString& path, QString* why = nullptr);

// Whether a folder exists as a directory ("\" read as a separator); an empty text is no folder.
bool FolderExists(const QString& folder);

}  // namespace ShortDocument
