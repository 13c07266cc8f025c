// The parsing of a customs response file: the responses its tree holds, the values each takes, and
// the receive date and time their stamps give.
#include "paperless/ResponseReader.h"

#include "decl/SentDocuments.h"
#include "paperless/ResponseReading.h"
#include "platform/Clock.h"
#include "platform/Db.h"

#include <QHash>

using namespace ResponseReading;

namespace {

// Element values a response takes from the nodes that count for it.
void Take(const XmlTree& tree, int i, ResponseReader::Response& r, QString& lastTimestamp)
{
    const QString& name = tree.At(i).text;
    if (name == QLatin1String("Timestamp")) {
        // An empty Timestamp keeps the one before it, while the other elements take even an empty
        // value. With nodes in the order T1, empty, the stamp stays T1; a DeclarationNumber of A1
        // followed by an empty one ends up empty.
        const QString v = tree.ValueOf(i);
        if (!v.isEmpty())
            lastTimestamp = v;
    } else if (name == QLatin1String("DeclarationNumber")) {
        r.declarationNumber = tree.ValueOf(i);
    } else if (name == QLatin1String("Message")) {
        r.message = tree.ValueOf(i);
    } else if (name == QLatin1String("ContainerNo") || name == QLatin1String("ContrainerNo")) {
        r.containerNo = tree.ValueOf(i);
    } else if (name == QLatin1String("ErrorCode")) {
        r.errorCode = tree.ValueOf(i);
    } else if (name == QLatin1String("AuditTime")) {
        r.auditTime = tree.ValueOf(i);
    }
}

}  // namespace

// Works in three passes over the nodes, which count from 1: the DocumentControl nodes make the
// responses, their direct children give reference and type, and the type then decides which nodes
// fill the rest. A tree without DocumentControl gives an empty list.
QVector<ResponseReader::Response> ResponseReader::ReadResponses(const XmlTree& tree, const QString& fileStamp)
{
    QVector<Response> responses;
    // Holds positions in the list, not pointers, since appending may move the responses in memory.
    QHash<QString, qsizetype> byKey;
    const int count = tree.Count();
    for (int i = 1; i <= count; ++i) {
        if (tree.At(i).text == QLatin1String("DocumentControl")) {
            Response r;
            r.key = tree.At(i).key;
            byKey.insert(r.key, responses.size());
            responses.append(r);
        }
    }
    for (int i = 1; i <= count; ++i) {
        const QString& name = tree.At(i).text;
        const bool ref = name == QLatin1String("ReferenceNumber");
        if (!ref && name != QLatin1String("MessageType"))
            continue;
        const int parent = tree.Parent(i);
        // A parent of 0 means the node has none. A ReferenceNumber or MessageType that is not
        // directly under a DocumentControl is passed over.
        const auto entry = parent == 0 ? byKey.constEnd() : byKey.constFind(tree.Key(parent));
        if (entry == byKey.constEnd())
            continue;
        (ref ? responses[*entry].refNo : responses[*entry].msgType) = tree.ValueOf(i);
    }

    // Values of the whole document, shared by every acceptance.
    Response whole;
    QString wholeTimestamp;
    for (int i = 1; i <= count; ++i)
        Take(tree, i, whole, wholeTimestamp);

    for (Response& r : responses) {
        QString timestamp;
        if (r.msgType == QLatin1String("SDCA")) {
            // The assignment of the whole document's values overwrites every field, so the three
            // that belong to this response alone are put back from the copy. Two acceptances in
            // one document thus differ only in key, reference and type.
            const Response keep = r;
            r = whole;
            r.key = keep.key;
            r.refNo = keep.refNo;
            r.msgType = keep.msgType;
            timestamp = wholeTimestamp;
        } else if (r.msgType == QLatin1String("SDCR")) {
            const int control = tree.IndexOf(r.key);
            for (int i = 1; i <= count; ++i) {
                const int parent = tree.Parent(i);
                if (parent == 0 || tree.At(parent).text != QLatin1String("ShortDeclarationReject"))
                    continue;
                // Climbs from the value to ShortDeclarationReject, to the element around it, to
                // the DocumentControl, so one rejection never takes the values of another in the
                // same document.
                const int middle = tree.Parent(parent);
                if (middle != 0 && tree.Parent(middle) == control)
                    Take(tree, i, r, timestamp);
            }
        }
        // A response of any other type reaches this with an empty stamp and its value fields
        // unfilled.
        r.written = timestamp;
        r.named = fileStamp;
        r.timestamp = StampWithFileName(timestamp, fileStamp);
    }
    return responses;
}

QString ResponseReader::StampWithFileName(const QString& stamp, const QString& fileStamp)
{
    return SentDocuments::WithNamedSecond(stamp, fileStamp);
}

ResponseReader::ReceiveTime ResponseReader::ReceiveTimeOf(const QString& timestamp)
{
    const QDate date = SentDocuments::StampDate(timestamp);
    if (!date.isValid()) {
        // Date and time come from one reading of the clock, so they cannot fall on two sides of
        // midnight.
        const QDateTime now = platform::Clock::now();
        return {now.date(), now.time().toString(QStringLiteral("HH:mm:ss"))};
    }
    return {date, SentDocuments::StampTime(timestamp)};
}
