/*
 * Answers HTTP requests from a test on a loopback port. An accepted socket gets its own byte
 * buffer. Once a header block is complete, the request line's target is logged in requests, an
 * absolute address is reduced to path and query, and answer() picks a stored answer, a file or the
 * 404 page. The head and body are then written and the connection ended, at once or from a timer.
 * Socket and timer signals drive all of it, so the owning thread must run an event loop.
 */
#include "refdownload/HttpServer.h"

#include <QFile>
#include <QFileInfo>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <zlib.h>

namespace testing_support {

namespace {

// The bytes compressed as a gzip stream.
QByteArray Gzipped(const QByteArray& bytes)
{
    z_stream z{};
    // Window bits of 15 ask for the largest window; the added 16 makes zlib write a gzip header
    // and trailer in place of its own.
    deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives the upper limit for one Z_FINISH pass, so a single deflate call is enough
    // and the spare bytes are cut off afterwards.
    QByteArray out(qsizetype(deflateBound(&z, uLong(bytes.size()))), Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    z.avail_in = uInt(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(qsizetype(z.total_out));
    deflateEnd(&z);
    return out;
}

}  // namespace

HttpServer::HttpServer()
{
    // Port 0 lets the system pick a free port, which port() and root() read back.
    mServer.listen(QHostAddress::LocalHost, 0);
    connect(&mServer, &QTcpServer::newConnection, this, &HttpServer::onConnection);
}

QString HttpServer::root() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }

void HttpServer::onConnection()
{
    while (QTcpSocket* socket = mServer.nextPendingConnection()) {
        auto* buffer = new QByteArray;
        // The buffer belongs to the connection and goes with it; the other lambda only borrows the
        // pointer.
        connect(socket, &QTcpSocket::disconnected, socket, [socket, buffer] {
            delete buffer;
            socket->deleteLater();
        });
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            buffer->append(socket->readAll());
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            // A header block can arrive in pieces, so wait for the blank line that ends it.
            if (end < 0)
                return;
            // "GET /a?b HTTP/1.1" gives "/a?b"; a line without a second word gives an empty value,
            // read as "/".
            const QList<QByteArray> requestLine = buffer->left(buffer->indexOf("\r\n")).split(' ');
            buffer->clear();
            QString target =
                requestLine.value(1).isEmpty() ? QStringLiteral("/") : QString::fromLatin1(requestLine.value(1));
            requests.append(target);
            if (target.startsWith(QLatin1String("http://"))) {
                const QUrl url(target);
                target = url.path(QUrl::FullyEncoded)
                         + (url.hasQuery() ? QLatin1Char('?') + url.query(QUrl::FullyEncoded) : QString());
            }
            answer(socket, target);
        });
    }
}

void HttpServer::answer(QTcpSocket* socket, const QString& target)
{
    HttpAnswer a;
    const QString path = target.section(QLatin1Char('?'), 0, 0);
    if (mAnswers.contains(target)) {
        a = mAnswers.value(target);
    } else if (mAnswers.contains(path)) {
        a = mAnswers.value(path);
    } else {
        QString file = mFolder.isEmpty() ? QString() : mFolder + QUrl::fromPercentEncoding(path.toLatin1());
        if (!file.isEmpty() && QFileInfo(file).isDir())
            file += QStringLiteral("/index.html");
        QFile f(file);
        if (!file.isEmpty() && !path.contains(QLatin1String("..")) && f.open(QIODevice::ReadOnly)) {
            a.body = f.readAll();
        } else {
            a.status = 404;
            a.body = "<html><head><title>404 Not Found</title></head><body>Not Found</body></html>";
        }
    }
    if (a.gzip)
        a.body = Gzipped(a.body);
    // The answer is captured by value because a delayed send runs after answer() has returned.
    auto send = [socket, a] {
        QByteArray head = "HTTP/1.1 " + QByteArray::number(a.status) + (a.status == 200 ? " OK" : " Error") + "\r\n";
        head += "Content-Type: application/octet-stream\r\nConnection: close\r\n";
        if (a.gzip)
            head += "Content-Encoding: gzip\r\n";
        for (const QByteArray& length : a.lengths)
            head += "Content-Length: " + length + "\r\n";
        if (!a.gzip && a.lengths.isEmpty())
            head += "Content-Length: " + QByteArray::number(a.body.size()) + "\r\n";
        head += "\r\n";
        socket->write(head);
        // The flush hands the half body to the system before abort() discards what is still
        // buffered.
        if (a.drop) {
            socket->write(a.body.left(a.body.size() / 2));
            socket->flush();
            socket->abort();
            return;
        }
        if (a.cut) {
            // An orderly close: nothing but the length tells that the body is not whole.
            socket->write(a.body.left(a.body.size() / 2));
            socket->disconnectFromHost();
            return;
        }
        if (a.pauseMs > 0) {
            socket->write(a.body.left(a.body.size() / 2));
            socket->flush();
            // An odd body splits unevenly: of 5 bytes, 2 go now and 3 later. With the socket as
            // context, the timer does nothing if the socket is gone by then.
            QTimer::singleShot(a.pauseMs, socket, [socket, rest = a.body.mid(a.body.size() / 2)] {
                socket->write(rest);
                socket->disconnectFromHost();
            });
            return;
        }
        socket->write(a.body);
        socket->disconnectFromHost();
    };
    if (a.delayMs > 0)
        QTimer::singleShot(a.delayMs, socket, send);
    else
        send();
}

}  // namespace testing_support
