// Web answers that never end, against a server on a thread of its own that sends
// as fast as the client takes: what Mivaro reads is bounded by the answer's limit,
// not by how fast the main thread gets to look.

#include "music/WebFetch.h"

#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace web_fetch_test {

using namespace std::chrono_literals;

// Answers one GET with a body that never ends, chunked or ended only by the
// connection's close, counting the bytes the system took from it.
class EndlessServer {
public:
    explicit EndlessServer(bool chunked) : m_chunked(chunked)
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), size) != 0
            || ::listen(m_listener, 1) != 0 || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            return;
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~EndlessServer()
    {
        // Wakes a blocked accept or send.
        ::shutdown(m_listener, SHUT_RDWR);
        if (const int client = m_client.load(); client >= 0)
            ::shutdown(client, SHUT_RDWR);
        if (m_thread.joinable())
            m_thread.join();
        ::close(m_listener);
    }

    quint16 port() const { return m_port; }
    qint64 sent() const { return m_sent; }
    bool ended() const { return m_ended; }

    // Until the server has sent this much, or sent nothing more for a second: the
    // client stopped taking.
    void waitUntilPastOrStalled(qint64 bytes) const
    {
        qint64 before = -1;
        while (m_sent < bytes && m_sent != before) {
            before = m_sent;
            std::this_thread::sleep_for(1s);
        }
    }

private:
    void serve()
    {
        const int client = ::accept(m_listener, nullptr, nullptr);
        m_client = client;
        if (client < 0) {
            m_ended = true;
            return;
        }
        char request[4096];
        ::recv(client, request, sizeof request, 0);  // the whole GET fits
        const QByteArray head = m_chunked
            ? QByteArrayLiteral("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nTransfer-Encoding: chunked\r\n\r\n")
            : QByteArrayLiteral("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nConnection: close\r\n\r\n");
        const QByteArray piece(64 * 1024, 'x');
        const QByteArray chunk = m_chunked ? QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n" : piece;
        bool open = ::send(client, head.constData(), size_t(head.size()), MSG_NOSIGNAL) == head.size();
        while (open) {
            const ssize_t written = ::send(client, chunk.constData(), size_t(chunk.size()), MSG_NOSIGNAL);
            open = written > 0;
            if (open)
                m_sent += written;
        }
        ::close(client);
        m_ended = true;
    }

    bool m_chunked;
    int m_listener = -1;
    quint16 m_port = 0;
    std::atomic<int> m_client{-1};
    std::atomic<qint64> m_sent{0};
    std::atomic<bool> m_ended{false};
    std::thread m_thread;
};

TEST(WebFetch, AnAnswerWithoutEndIsReadNoFurtherThanItsBoundWhileTheMainThreadIsBusy)
{
    constexpr qint64 limit = 1024 * 1024;
    constexpr qint64 mb = 1024 * 1024;
    // Without a bound on what Qt's network thread reads ahead, it takes what the
    // server sends for as long as the main thread does not look: far past this.
    constexpr qint64 unbounded = limit + 256 * mb;
    // The limit, what Qt may read ahead, and what the system's socket buffers hold
    // on both ends (they grow to tens of MB on loopback).
    constexpr qint64 bound = limit + 64 * mb;
    struct Case {
        const char* name;
        bool chunked;
    };
    for (const Case& c : {Case{"chunked", true}, Case{"no length, ended by the close", false}}) {
        SCOPED_TRACE(c.name);
        EndlessServer server(c.chunked);
        ASSERT_NE(server.port(), 0);
        bool called = false;
        std::optional<QByteArray> body;
        QEventLoop loop;
        WebFetch::get(QUrl(QStringLiteral("http://127.0.0.1:%1/art.png").arg(server.port())), {limit, 120'000},
                      [&](std::optional<QByteArray> answer) {
                          called = true;
                          body = std::move(answer);
                          loop.quit();
                      });
        // The main thread busy elsewhere while the answer pours in.
        QTimer::singleShot(0, [&server] { server.waitUntilPastOrStalled(unbounded); });
        QTimer::singleShot(120'000, &loop, &QEventLoop::quit);  // the test's own guard
        if (!called)
            loop.exec();
        ASSERT_TRUE(called);
        EXPECT_FALSE(body.has_value());
        EXPECT_LT(server.sent(), bound);
    }
}

} // namespace web_fetch_test
