#include "refdownload/Inet.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <algorithm>
#include <optional>
#include <zlib.h>

namespace refdownload {

Inet::Inet() : mNam(std::make_unique<QNetworkAccessManager>()) {}

Inet::~Inet() { Cancel(); }

void Inet::applyProxy()
{
    if (AccessType != 2 || Proxy.trimmed().isEmpty()) {
        mNam->setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
        return;
    }
    QString text = Proxy.trimmed();
    if (!text.contains(QLatin1String("://")))
        text.prepend(QLatin1String("http://"));
    const QUrl url(text);
    mNam->setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, url.host(), quint16(url.port(80))));
}

namespace {

// Of a body that is shorter than the server announced (Content-Length): the bytes that came and
// the bytes announced; nothing when it is whole or no length was announced. The body is compared
// as the server sent it (a compressed one before it is inflated: the transfer leaves it as sent).
// Every length announced counts, as the server sent it: the transfer reads by the first field
// alone, and to the close of the connection when that field is not one number ("10, 20"), so a
// body shorter than another length the server gave comes through without an error.
struct Shortfall {
    qint64 came = 0;
    qint64 announced = 0;
};
std::optional<Shortfall> CutOff(const QNetworkReply& reply, const QByteArray& body)
{
    if (reply.rawHeader("Transfer-Encoding").toLower().contains("chunked"))
        return std::nullopt;  // the chunks tell the end, not a length
    // The fields of one name come joined by commas.
    qint64 announced = -1;
    for (const QByteArray& value : reply.rawHeader("Content-Length").split(',')) {
        bool number = false;
        const qint64 length = value.trimmed().toLongLong(&number);
        if (number)
            announced = std::max(announced, length);
    }
    if (body.size() < announced)
        return Shortfall{body.size(), announced};
    return std::nullopt;
}

// Whether the server compressed the body (Content-Encoding gzip or deflate).
bool Compressed(const QNetworkReply& reply)
{
    const QByteArray encoding = reply.rawHeader("Content-Encoding").trimmed().toLower();
    return encoding == "gzip" || encoding == "x-gzip" || encoding == "deflate";
}

// A compressed body inflated: gzip or zlib (told apart by their headers), else a raw deflate
// stream; nothing when the stream is broken or ends before its end (a body cut short).
std::optional<QByteArray> Inflated(const QByteArray& sent)
{
    for (const int windowBits : {15 + 32, -15}) {
        z_stream z{};
        if (inflateInit2(&z, windowBits) != Z_OK)
            return std::nullopt;
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(sent.constData()));
        z.avail_in = uInt(sent.size());
        QByteArray out;
        char chunk[64 * 1024];
        int rc = Z_OK;
        while (rc == Z_OK) {
            z.next_out = reinterpret_cast<Bytef*>(chunk);
            z.avail_out = sizeof chunk;
            rc = inflate(&z, Z_NO_FLUSH);
            out.append(chunk, qsizetype(sizeof chunk - z.avail_out));
        }
        inflateEnd(&z);
        if (rc == Z_STREAM_END)
            return out;
        if (rc != Z_DATA_ERROR)
            return std::nullopt;  // a stream that ended before its end
    }
    return std::nullopt;
}

}  // namespace

InetResponse Inet::OpenURL(const QString& address)
{
    InetResponse r;
    if (mReply) {
        r.status = InetResponse::Busy;
        r.error = QStringLiteral("a transfer is still running");
        return r;
    }
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        r.error = QStringLiteral("not an http or https address: %1").arg(address);
        return r;
    }
    applyProxy();
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    request.setTransferTimeout(TimeoutMs);
    // Asked for by name, a compressed body comes as the server sent it: its length is checked
    // against the announced one, and it is inflated here, where a stream cut short shows.
    request.setRawHeader("Accept-Encoding", "gzip, deflate");
    mCancelled = false;
    mReply = mNam->get(request);
    QEventLoop loop;
    QObject::connect(mReply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (OnProgress)
        QObject::connect(mReply, &QNetworkReply::downloadProgress, &loop, OnProgress);
    loop.exec();

    QNetworkReply* reply = mReply;
    mReply = nullptr;
    r.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->isOpen())
        r.body = reply->readAll();
    const auto error = reply->error();
    // An error page is read as text (when its compressed stream is whole).
    if (r.httpStatus >= 400 && Compressed(*reply))
        if (std::optional<QByteArray> inflated = Inflated(r.body))
            r.body = std::move(*inflated);
    if (mCancelled) {
        r.status = InetResponse::Cancelled;
        r.error = QStringLiteral("cancelled");
    } else if (r.httpStatus == 404) {
        r.status = InetResponse::NotFound;
        r.error = QStringLiteral("HTTP 404");
    } else if (r.httpStatus >= 400) {
        r.status = InetResponse::HttpError;
        r.error = QStringLiteral("HTTP %1").arg(r.httpStatus);
    } else if (error == QNetworkReply::OperationCanceledError) {
        r.status = InetResponse::Failed;
        r.error = QStringLiteral("no answer within %1 s").arg(TimeoutMs / 1000.0);
    } else if (error != QNetworkReply::NoError) {
        r.status = InetResponse::Failed;
        r.error = reply->errorString();
    } else if (const std::optional<Shortfall> cut = CutOff(*reply, r.body)) {
        // The connection ended before the whole body came, without the transfer saying so.
        r.status = InetResponse::Failed;
        r.error = QStringLiteral("the answer was cut off: %1 of %2 bytes").arg(cut->came).arg(cut->announced);
    } else if (!Compressed(*reply)) {
        r.status = InetResponse::Ok;
    } else if (std::optional<QByteArray> inflated = Inflated(r.body)) {
        r.body = std::move(*inflated);
        r.status = InetResponse::Ok;
    } else {
        // The connection ended in order before the compressed stream did (no length announced).
        r.status = InetResponse::Failed;
        r.error =
            QStringLiteral("the answer was cut off: its compressed body of %1 bytes does not end").arg(r.body.size());
    }
    reply->deleteLater();
    return r;
}

void Inet::Cancel()
{
    if (mReply) {
        mCancelled = true;
        mReply->abort();
    }
}

}  // namespace refdownload
