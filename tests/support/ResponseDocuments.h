#pragma once
// A customs acceptance as the VAN client delivers it, for the response tests and benchmark.
#include <QByteArray>
#include <QString>

namespace testing_support {

// The acceptance (SDCA) of the short declaration refNo under the declaration number decNo, made at
// the time stamp given.
inline QByteArray AcceptanceDocument(const QString& refNo, const QString& decNo,
                                     const QString& stamp = QStringLiteral("2024-01-15T09:30:00"))
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<ShortDeclarationResponse>\r\n\t<DocumentControl>\r\n"
           "\t\t<ReferenceNumber>"
           + refNo.toLatin1()
           + "</ReferenceNumber>\r\n\t\t<MessageType>SDCA</MessageType>\r\n"
             "\t\t<Timestamp>"
           + stamp.toLatin1()
           + "</Timestamp>\r\n\t</DocumentControl>\r\n\t<ShortDeclarationAccept>\r\n"
             "\t\t<DeclarationNumber>"
           + decNo.toLatin1()
           + "</DeclarationNumber>\r\n"
             "\t\t<Message>SHORT DECLARATION ACCEPTED</Message>\r\n\t</ShortDeclarationAccept>\r\n</ShortDeclarationResponse>\r\n";
}

// The rejection (SDCR) of the short declaration refNo, made at the time stamp given.
inline QByteArray RejectionDocument(const QString& refNo, const QString& stamp)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<ShortDeclarationResponse>\r\n\t<DocumentControl>\r\n"
           "\t\t<ReferenceNumber>"
           + refNo.toLatin1()
           + "</ReferenceNumber>\r\n\t\t<MessageType>SDCR</MessageType>\r\n\t\t<ResponseDetail>\r\n"
             "\t\t\t<ShortDeclarationReject>\r\n\t\t\t\t<Timestamp>"
           + stamp.toLatin1()
           + "</Timestamp>\r\n\t\t\t\t<ErrorCode>SD0001</ErrorCode>\r\n"
             "\t\t\t\t<Message>SHORT DECLARATION REJECTED</Message>\r\n\t\t\t</ShortDeclarationReject>\r\n"
             "\t\t</ResponseDetail>\r\n\t</DocumentControl>\r\n</ShortDeclarationResponse>\r\n";
}

}  // namespace testing_support
