#include "refdownload/Inet.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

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
