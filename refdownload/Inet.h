#pragma once
// The Internet transfer used by the reference download: one address at a time, direct or through
// a named proxy, the whole response body returned once the transfer has ended. While a transfer
// runs, the caller's event loop keeps running (windows stay responsive); Cancel() ends it.
#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

namespace refdownload {

// What one transfer ended in.
struct InetResponse {
    enum Status { Ok, NotFound, HttpError, Failed, Cancelled, Busy } status = Failed;
    int httpStatus = 0;  // 0 when no HTTP answer came
    QByteArray body;     // the body received (error pages included)
    QString error;       // what went wrong, for the report
};

class Inet {
public:
    Inet();
    ~Inet();
    Inet(const Inet&) = delete;
    Inet& operator=(const Inet&) = delete;

    // 1 direct, 2 through the named proxy (any other value counts as direct).
    int AccessType = 1;
    // "host:port", "host" (port 80) or "http://host:port".
    QString Proxy;
    // Longest pause without any byte received before a transfer is given up, in milliseconds.
    int TimeoutMs = 60000;
    // Called as bytes arrive (total is -1 while the size is unknown).
    std::function<void(qint64 received, qint64 total)> OnProgress;

    bool StillExecuting() const { return mReply != nullptr; }
    // Fetches an http or https address and waits for the whole response.
    InetResponse OpenURL(const QString& address);
    // Ends the running transfer (it answers Cancelled).
    void Cancel();

private:
    void applyProxy();
    std::unique_ptr<QNetworkAccessManager> mNam;
    QNetworkReply* mReply = nullptr;
    bool mCancelled = false;
};

}  // namespace refdownload
