#pragma once
// A small HTTP server on 127.0.0.1 for the download tests: fixed answers by request path, a
// folder served from disk, slow answers, dropped connections and answers cut off short of
// their announced length. It also answers requests sent
// to it as a proxy (absolute addresses). Runs in the test's thread: the transfer's own event loop
// serves it.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTcpServer>

namespace testing_support {

struct HttpAnswer {
    int status = 200;
    QByteArray body;
    int delayMs = 0;    // wait before answering
    bool drop = false;  // send the headers and half the body, then close the connection
    int pauseMs = 0;    // send half the body, wait, then send the rest
    bool cut = false;   // send the headers and half the body, then close the connection in order
    // The body sent gzip-compressed (Content-Encoding: gzip) with no length announced: the close of
    // the connection ends it ("half": of the compressed bytes).
    bool gzip = false;
    // Sent as the Content-Length fields instead of the body's length, one field each (a field may
    // hold a list: "10, 20"); the whole body is sent and the connection closed in order.
    QList<QByteArray> lengths;
};

class HttpServer : public QObject {
    Q_OBJECT
public:
    HttpServer();
    quint16 port() const { return mServer.serverPort(); }
    // "http://127.0.0.1:<port>"
    QString root() const;

    // Answer for a request target ("/Download/File/?M=D"); without an exact entry the target's
    // path without query is looked up, then the served folder; anything else is a 404 page.
    void set(const QString& target, const HttpAnswer& answer) { mAnswers.insert(target, answer); }
    void serveFolder(const QString& folder) { mFolder = folder; }

    // The request targets received, in order (as sent: absolute for proxy requests).
    QStringList requests;

private:
    void onConnection();
    void answer(class QTcpSocket* socket, const QString& target);
    QTcpServer mServer;
    QHash<QString, HttpAnswer> mAnswers;
    QString mFolder;
};

}  // namespace testing_support
