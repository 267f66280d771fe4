#pragma once

// A scripted stand-in for Music and small helpers for the bridge's tests.

#include "music/MusicBridge.h"

#include "music/Descriptor.h"
#include "music/ScriptHost.h"
#include "platform/time/Clock.h"

#include <atomic>
#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <mutex>
#include <ostream>

#include <gtest/gtest.h>

#include "support/QuotedText.h"

inline void PrintTo(const MusicError& error, std::ostream* out)
{
    *out << "MusicError(" << error.message.toStdString() << ", " << error.code << ')';
}

// Music as a table: each known script text has an answer; every script sent is
// recorded with the moment it arrived. Scripts it does not know fail, as Music
// fails a script it cannot run. Thread-safe: the Music queue calls it.
class FakeScriptHost final : public ScriptHost {
public:
    using Handler = std::function<ScriptOutcome(const QString& source)>;

    struct Sent {
        double at;  // Clock::shared().monotonic()
        QString source;
    };

    static ScriptOutcome reply(const Descriptor& reply) { return ScriptOutcome{reply, std::nullopt}; }
    static ScriptOutcome failure(std::optional<QString> message, std::optional<int> number)
    {
        return ScriptOutcome{Descriptor(), ScriptErrorInfo{std::move(message), number}};
    }

    bool isRunning() const override { return running; }
    std::atomic<bool> running = true;

    void answer(const QString& source, Handler handler)
    {
        std::lock_guard lock(m_mutex);
        m_handlers[source] = std::move(handler);
    }
    void answer(const QString& source, const Descriptor& value)
    {
        answer(source, [value](const QString&) { return reply(value); });
    }
    void fail(const QString& source, std::optional<QString> message, std::optional<int> number)
    {
        answer(source, [=](const QString&) { return failure(message, number); });
    }
    // For scripts without an answer of their own.
    void answerOthers(Handler handler)
    {
        std::lock_guard lock(m_mutex);
        m_others = std::move(handler);
    }

    QList<Sent> sent() const
    {
        std::lock_guard lock(m_mutex);
        return m_sent;
    }
    QStringList sources() const
    {
        QStringList out;
        for (const Sent& s : sent())
            out << s.source;
        return out;
    }
    int count(const QString& source) const { return int(sources().count(source)); }

    ScriptOutcome run(const QString& source) override
    {
        Handler handler;
        {
            std::lock_guard lock(m_mutex);
            m_sent.append(Sent{Clock::shared().monotonic(), source});
            const auto found = m_handlers.find(source);
            handler = found != m_handlers.end() ? found->second : m_others;
        }
        if (!handler)
            return failure(QStringLiteral("unknown script"), -2753);
        return handler(source);
    }

private:
    mutable std::mutex m_mutex;
    std::map<QString, Handler> m_handlers;
    Handler m_others;
    QList<Sent> m_sent;
};

// Short spellings for replies.
namespace reply {
inline Descriptor text(const char* value) { return Descriptor::text(QString::fromUtf8(value)); }
inline Descriptor text(const QString& value) { return Descriptor::text(value); }
inline Descriptor integer(qint32 value) { return Descriptor::integer(value); }
inline Descriptor real(double value) { return Descriptor::real(value); }
inline Descriptor flag(bool value) { return Descriptor::boolean(value); }
inline Descriptor code(const char (&value)[5]) { return Descriptor::enumeration(Descriptor::fourCharCode(value)); }
inline Descriptor list(const QList<Descriptor>& items) { return Descriptor::list(items); }
inline Descriptor none() { return Descriptor(); }
} // namespace reply

// A small image's encoded bytes, as Music hands artwork over.
inline QByteArray pngBytes(const QColor& colour, int side = 4)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

#include "music/MusicQueue.h"
#include "platform/time/VirtualTime.h"
#include "support/TestEnvironment.h"

// A bridge on the fake Music, its own queue, virtual time and fresh defaults.
class BridgeFixture : public ::testing::Test {
protected:
    BridgeFixture() { time.install(); }
    ~BridgeFixture() override
    {
        // Work that a failing test left on the queue runs out here and delivers
        // nothing, so a fault shows as a failure rather than a hang.
        m_contextOwner.reset();
        time.advance(60);
    }

    // Runs work on the queue through the bridge and hands back its result.
    template <typename Work>
    auto onQueue(Work work, double seconds = 0)
    {
        using Result = std::invoke_result_t<Work&>;
        std::optional<Result> result;
        bridge.run(MusicBridge::Priority::Normal, context, std::move(work),
                   [&](Result value) { result.emplace(std::move(value)); });
        time.advance(seconds);
        EXPECT_TRUE(result.has_value()) << "the work did not finish in time";
        return result;
    }

    VirtualTime time;
    TestEnvironment environment;
    FakeScriptHost music;
    MusicQueue queue;
    MusicBridge bridge{music, queue};
    std::unique_ptr<QObject> m_contextOwner = std::make_unique<QObject>();
    QObject* context = m_contextOwner.get();  // main-thread owner of the results
};
