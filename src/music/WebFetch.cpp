#include "WebFetch.h"

#include "platform/process/FreedMemory.h"

#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QSslSocket>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace WebFetch {

namespace {

// What a socket may hold unread, its read-ahead: the system's socket buffers take
// the rest, and a server sending without end stalls once they are full. Kept
// small: the buffers are freed into the web thread's malloc arena, whose top no
// trim gives back below glibc's threshold; a cover of a few MB is still taken in a
// few dozen reads.
constexpr qint64 readAhead = 64 * 1024;

// A status line and headers, or a chunk's size line and trailers, longer than this
// are no web server's answer.
constexpr qsizetype maxHeadBytes = 64 * 1024;

// Redirects followed, at most, before the request is given up.
constexpr int maxRedirects = 10;

// An abandoned transfer's buffers are freed on the web thread: a moment after the
// last request ends.
constexpr double settleSeconds = 1.0;

// The requests under way.
int underWay = 0;

// An answer passes through buffers on two threads, and what they leave free would
// stay resident for good after a burst of large or abandoned answers: so once no
// request has been under way for a moment, the freed memory goes back.
void requestEnded()
{
    if (--underWay > 0)
        return;
    FreedMemory::giveBackAfter(settleSeconds, QCoreApplication::instance(), [] { return underWay > 0; });
}

// One GET over HTTP/1.1 (TLS for https), a connection of its own, on the client's
// thread. Its socket holds at most readAhead unread and is read only here, as the
// answer arrives, each byte counted against the bound: so a server that sends
// without end fills no more than that and the system's socket buffers, whenever
// this thread gets to run. Redirects are followed, but not from https to http. Its
// end, whatever it is, goes to the main thread once; then it deletes itself.
class Request final : public QObject {
public:
    Request(QObject* client, const QUrl& url, const Limits& limits, Done done)
        : QObject(client)
        , m_maxBytes(std::max<qint64>(0, limits.maxBytes))
        , m_done(std::move(done))
    {
        auto* deadline = new QTimer(this);
        deadline->setSingleShot(true);
        connect(deadline, &QTimer::timeout, this, [this] { finish(std::nullopt); });
        deadline->start(std::max(0, limits.deadlineMs));
        open(url);
    }

private:
    // Where the answer's reading stands.
    enum class Stage { Head, Length, UntilClose, ChunkSize, ChunkData, ChunkEnd, Trailer };

    void open(const QUrl& url)
    {
        const QString scheme = url.scheme().toLower();
        const bool secure = scheme == QLatin1String("https");
        if ((!secure && scheme != QLatin1String("http")) || url.host().isEmpty()) {
            finish(std::nullopt);
            return;
        }
        if (m_socket) {
            m_socket->disconnect(this);
            m_socket->abort();
            m_socket->deleteLater();
        }
        m_url = url;
        m_stage = Stage::Head;
        m_headBytes = 0;
        m_status = 0;
        m_headers.clear();
        m_body.clear();
        QSslSocket* tls = secure ? new QSslSocket(this) : nullptr;
        m_socket = tls ? tls : new QTcpSocket(this);
        // Before it connects: the socket never holds more than this unread.
        m_socket->setReadBufferSize(readAhead);
        connect(m_socket, &QAbstractSocket::readyRead, this, &Request::take);
        connect(m_socket, &QAbstractSocket::disconnected, this, &Request::closed);
        connect(m_socket, &QAbstractSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
            // The close is the end of an answer without length: the disconnection says so.
            if (error != QAbstractSocket::RemoteHostClosedError)
                finish(std::nullopt);
        });
        const quint16 port = quint16(url.port(secure ? 443 : 80));
        if (tls) {
            connect(tls, &QSslSocket::encrypted, this, &Request::send);
            tls->connectToHostEncrypted(url.host(), port);
        } else {
            connect(m_socket, &QAbstractSocket::connected, this, &Request::send);
            m_socket->connectToHost(url.host(), port);
        }
    }

    void send()
    {
        QString host = m_url.host(QUrl::FullyEncoded);
        if (host.contains(QLatin1Char(':')))
            host = QLatin1Char('[') + host + QLatin1Char(']');
        if (m_url.port() != -1)
            host += QLatin1Char(':') + QString::number(m_url.port());
        QByteArray target = m_url.path(QUrl::FullyEncoded).toUtf8();
        if (target.isEmpty())
            target = "/";
        if (m_url.hasQuery())
            target += '?' + m_url.query(QUrl::FullyEncoded).toUtf8();
        // Identity: the count is of what arrives, and an answer is not inflated here.
        m_socket->write("GET " + target + " HTTP/1.1\r\nHost: " + host.toUtf8()
                        + "\r\nUser-Agent: Mozilla/5.0\r\nAccept: */*\r\nAccept-Encoding: identity"
                          "\r\nConnection: close\r\n\r\n");
    }

    // Reads what waits, as far as the answer goes.
    void take()
    {
        while (m_socket && m_socket->bytesAvailable() > 0) {
            switch (m_stage) {
            case Stage::Head:
            case Stage::ChunkSize:
            case Stage::ChunkEnd:
            case Stage::Trailer: {
                const std::optional<QByteArray> line = readLine();
                if (!line)
                    return;
                takeLine(line->trimmed());
                break;
            }
            case Stage::Length:
            case Stage::ChunkData:
                // No more than what the length or chunk still has: one byte past the
                // bound is counted by the announcement already.
                if (!append(m_socket->read(std::min(m_socket->bytesAvailable(), m_remaining))))
                    return;
                if (m_remaining > 0)
                    break;
                if (m_stage == Stage::Length)
                    finish(m_body);
                else
                    m_stage = Stage::ChunkEnd;
                break;
            case Stage::UntilClose:
                // One byte past the bound is enough to know the answer is too long.
                if (!append(m_socket->read(std::min(m_socket->bytesAvailable(), m_maxBytes - m_body.size() + 1))))
                    return;
                break;
            }
        }
    }

    // A whole line, once it is there; none while it is not, or (and the request is
    // given up) when it is longer than any answer's head may be.
    std::optional<QByteArray> readLine()
    {
        if (!m_socket->canReadLine()) {
            if (m_socket->bytesAvailable() >= readAhead)
                finish(std::nullopt);
            return std::nullopt;
        }
        QByteArray line = m_socket->readLine(maxHeadBytes);
        m_headBytes += line.size();
        if (m_headBytes > maxHeadBytes) {
            finish(std::nullopt);
            return std::nullopt;
        }
        return line;
    }

    void takeLine(const QByteArray& line)
    {
        switch (m_stage) {
        case Stage::Head:
            if (m_status == 0) {
                // "HTTP/1.1 200 OK"
                const QList<QByteArray> parts = line.split(' ');
                bool number = false;
                m_status = parts.size() >= 2 && parts[0].startsWith("HTTP/1.") ? parts[1].toInt(&number) : 0;
                if (!number || m_status < 100)
                    finish(std::nullopt);
            } else if (!line.isEmpty()) {
                const qsizetype colon = line.indexOf(':');
                if (colon > 0)
                    m_headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
            } else {
                headEnded();
            }
            return;
        case Stage::ChunkSize: {
            // The size in hex, maybe followed by extensions after a ';'.
            bool number = false;
            const qint64 size = line.first(line.contains(';') ? line.indexOf(';') : line.size()).trimmed().toLongLong(&number, 16);
            if (!number || size < 0)
                finish(std::nullopt);
            else if (size == 0)
                m_stage = Stage::Trailer;
            else if (size > m_maxBytes - m_body.size())
                finish(std::nullopt);  // announced beyond the bound
            else {
                m_remaining = size;
                m_stage = Stage::ChunkData;
            }
            return;
        }
        case Stage::ChunkEnd:
            if (!line.isEmpty()) {
                finish(std::nullopt);
                return;
            }
            m_headBytes = 0;
            m_stage = Stage::ChunkSize;
            return;
        case Stage::Trailer:
            if (line.isEmpty())
                finish(m_body);
            return;
        default:
            return;
        }
    }

    void headEnded()
    {
        const int status = std::exchange(m_status, 0);
        const QHash<QByteArray, QByteArray> headers = std::exchange(m_headers, {});
        m_headBytes = 0;
        if (status < 200)
            return;  // an interim answer: the real one follows
        if (status == 301 || status == 302 || status == 303 || status == 307 || status == 308) {
            const QUrl next = m_url.resolved(QUrl::fromEncoded(headers.value("location")));
            const bool downgrade = m_url.scheme().toLower() == QLatin1String("https")
                && next.scheme().toLower() != QLatin1String("https");
            if (!headers.contains("location") || downgrade || ++m_redirects > maxRedirects)
                finish(std::nullopt);
            else
                open(next);
            return;
        }
        if (status == 204 || status == 304) {
            finish(QByteArray());
            return;
        }
        if (headers.value("transfer-encoding").toLower().contains("chunked")) {
            m_stage = Stage::ChunkSize;
            return;
        }
        if (!headers.contains("content-length")) {
            m_stage = Stage::UntilClose;
            return;
        }
        bool number = false;
        const qint64 length = headers.value("content-length").toLongLong(&number);
        if (!number || length < 0 || length > m_maxBytes)
            finish(std::nullopt);
        else if (length == 0)
            finish(QByteArray());
        else {
            m_remaining = length;
            m_stage = Stage::Length;
        }
    }

    // False (and the request given up) once the body passes the bound.
    bool append(const QByteArray& bytes)
    {
        if (m_body.size() + bytes.size() > m_maxBytes) {
            finish(std::nullopt);
            return false;
        }
        m_body += bytes;
        m_remaining -= bytes.size();
        return true;
    }

    void closed()
    {
        // What came before the close is read first.
        take();
        // Only an answer without length ends with the connection; any other is cut short.
        if (m_socket)
            finish(m_stage == Stage::UntilClose ? std::optional<QByteArray>(m_body) : std::nullopt);
    }

    // The answer goes to the main thread, once, and the request ends.
    void finish(std::optional<QByteArray> body)
    {
        if (m_finished)
            return;
        m_finished = true;
        if (m_socket) {
            m_socket->disconnect(this);
            m_socket->abort();
            m_socket = nullptr;  // deleted with the request
        }
        QMetaObject::invokeMethod(QCoreApplication::instance(),
                                  [done = std::move(m_done), body = std::move(body)]() mutable {
                                      requestEnded();
                                      done(std::move(body));
                                  },
                                  Qt::QueuedConnection);
        m_body = QByteArray();
        deleteLater();
    }

    const qint64 m_maxBytes;
    Done m_done;
    QUrl m_url;
    QTcpSocket* m_socket = nullptr;
    bool m_finished = false;
    int m_redirects = 0;
    Stage m_stage = Stage::Head;
    qsizetype m_headBytes = 0;  // of the head or chunk line being read
    int m_status = 0;           // of the head being read; 0 before its status line
    QHash<QByteArray, QByteArray> m_headers;
    qint64 m_remaining = 0;  // of the length or chunk being read
    QByteArray m_body;
};

} // namespace

QObject* client()
{
    // The client lives on a thread of its own, so that an answer is read, counted
    // and abandoned as it arrives even while the main thread is busy. Stopped as the
    // application ends, its requests with it.
    static QPointer<QObject> shared;
    static QThread* thread = nullptr;
    if (shared || !QCoreApplication::instance())
        return shared;
    if (!thread) {
        thread = new QThread;
        thread->setObjectName(QStringLiteral("Mivaro web"));
        thread->start();
        qAddPostRoutine([] {
            if (shared)
                QMetaObject::invokeMethod(shared, [] { delete shared.data(); }, Qt::BlockingQueuedConnection);
            thread->quit();
            thread->wait();
            delete thread;
            thread = nullptr;
        });
    }
    auto* made = new QObject;
    made->moveToThread(thread);
    shared = made;
    return shared;
}

void get(const QUrl& url, const Limits& limits, Done done)
{
    QObject* const owner = client();
    if (!owner) {
        done(std::nullopt);
        return;
    }
    ++underWay;
    QMetaObject::invokeMethod(owner, [owner, url, limits, done = std::move(done)]() mutable {
        new Request(owner, url, limits, std::move(done));
    }, Qt::QueuedConnection);
}

} // namespace WebFetch
