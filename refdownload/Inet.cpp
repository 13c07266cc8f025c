#include "refdownload/Inet.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <optional>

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
// the bytes announced; nothing when it is whole or no length was announced. A body sent as is is
// compared with the length itself; one the transfer decompressed, by the bytes received as sent.
struct Shortfall {
    qint64 came = 0;
    qint64 announced = 0;
};
std::optional<Shortfall> CutOff(const QNetworkReply& reply, const QByteArray& body, qint64 received, qint64 announced)
{
    if (reply.rawHeader("Transfer-Encoding").toLower().contains("chunked"))
        return std::nullopt;  // the chunks tell the end, not a length
    const QByteArray encoding = reply.rawHeader("Content-Encoding").trimmed().toLower();
    if (encoding.isEmpty() || encoding == "identity") {
        const QVariant length = reply.header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && body.size() < length.toLongLong())
            return Shortfall{body.size(), length.toLongLong()};
        return std::nullopt;
    }
    if (announced >= 0 && received < announced)
        return Shortfall{received, announced};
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
    mCancelled = false;
    mReply = mNam->get(request);
    QEventLoop loop;
    QObject::connect(mReply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (OnProgress)
        QObject::connect(mReply, &QNetworkReply::downloadProgress, &loop, OnProgress);
    // What came of the body as sent (before any decompression), against what was announced.
    qint64 received = 0, announced = -1;
    QObject::connect(mReply, &QNetworkReply::downloadProgress, &loop, [&](qint64 done, qint64 total) {
        received = done;
        announced = total;
    });
    loop.exec();

    QNetworkReply* reply = mReply;
    mReply = nullptr;
    r.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->isOpen())
        r.body = reply->readAll();
    const auto error = reply->error();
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
    } else if (const std::optional<Shortfall> cut = CutOff(*reply, r.body, received, announced)) {
        // The connection ended before the whole body came, without the transfer saying so.
        r.status = InetResponse::Failed;
        r.error = QStringLiteral("the answer was cut off: %1 of %2 bytes").arg(cut->came).arg(cut->announced);
    } else {
        r.status = InetResponse::Ok;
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
