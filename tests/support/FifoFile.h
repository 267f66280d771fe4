#pragma once

// A FIFO where a test expects a file, and a guard for calls that might block on
// it: a reader that waits on a FIFO's open or read never returns by itself.

#include <QFile>
#include <QString>
#include <QTest>

#include <atomic>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class FifoFile {
public:
    explicit FifoFile(const QString& path) : m_path(path), m_made(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0) {}
    bool made() const { return m_made; }

    // Runs call on a thread of its own (turning the event loop meanwhile); true
    // when it returned by itself. A call stuck on the FIFO is then set free by
    // opening and closing the FIFO's other end, so a test never hangs.
    bool returnsByItself(const std::function<void()>& call, int guardMs = 10'000) const
    {
        std::atomic<bool> done = false;
        std::thread thread([&] {
            call();
            done = true;
        });
        const bool returned = QTest::qWaitFor([&] { return done.load(); }, guardMs);
        while (!done) {
            release();
            QTest::qWait(10);
        }
        thread.join();
        return returned;
    }

    // Sets free a reader that waits on the FIFO's open or read: its other end is
    // opened and closed, so the reader sees an empty stream.
    void release() const
    {
        const int writer = ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0)
            ::close(writer);
    }

private:
    QString m_path;
    bool m_made;
};
