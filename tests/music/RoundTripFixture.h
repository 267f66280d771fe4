#pragma once

// The bridge talking to the simulated Music app, on virtual time: what one side
// sends, the other must understand and answer as the bridge expects.

#include "BridgeTesting.h"

#include "music/MusicPlayerInfo.h"
#include "music/MusicQueue.h"
#include "music/simulated/SimulatedMusicApp.h"
#include "platform/process/NotificationCenter.h"
#include "platform/time/VirtualTime.h"
#include "support/TestEnvironment.h"

#include <QVariantMap>

#include <mutex>
#include <optional>

// Passes every script on to Music and keeps what was sent and when, so a test
// can tell what reached Music after a given moment.
class RecordingHost final : public ScriptHost {
public:
    explicit RecordingHost(ScriptHost& music)
        : m_music(music)
    {
    }

    ScriptOutcome run(const QString& source) override
    {
        {
            std::lock_guard lock(m_mutex);
            m_sent.append(FakeScriptHost::Sent{Clock::shared().monotonic(), source});
        }
        return m_music.run(source);
    }
    bool isRunning() const override { return m_music.isRunning(); }

    QList<FakeScriptHost::Sent> sent() const
    {
        std::lock_guard lock(m_mutex);
        return m_sent;
    }
    // The scripts sent that begin with prefix.
    QStringList sources(const QString& prefix = {}) const
    {
        QStringList out;
        for (const FakeScriptHost::Sent& s : sent()) {
            if (s.source.startsWith(prefix))
                out << s.source;
        }
        return out;
    }
    void clear()
    {
        std::lock_guard lock(m_mutex);
        m_sent.clear();
    }

private:
    ScriptHost& m_music;
    mutable std::mutex m_mutex;
    QList<FakeScriptHost::Sent> m_sent;
};

// Music's player notification as an observer in this process hears it.
struct PlayerNotice {
    QString name;
    QString artist;
    QString state;
    bool operator==(const PlayerNotice&) const = default;
};

inline void PrintTo(const PlayerNotice& notice, std::ostream* out)
{
    *out << notice.state.toStdString() << " '" << notice.name.toStdString() << "' by '"
         << notice.artist.toStdString() << '\'';
}

// Why a result from the queue is not a value, for failure messages.
template <typename Result>
std::string whyNot(const std::optional<Result>& result)
{
    if (!result)
        return "the work did not finish";
    return result->ok() ? std::string("no failure") : result->error().message.toStdString();
}

// A bridge on its own queue, talking to a simulated Music app with the given library.
class RoundTripFixture : public ::testing::Test {
protected:
    explicit RoundTripFixture(MusicLibrary library)
        : app(std::move(library))
    {
        NotificationCenter::shared().observe(
            MusicPlayerInfo::notificationName, context, [this](const QVariantMap& info) {
                notices.push_back({info.value(QStringLiteral("Name")).toString(),
                                   info.value(QStringLiteral("Artist")).toString(),
                                   info.value(QStringLiteral("Player State")).toString()});
            });
    }
    ~RoundTripFixture() override
    {
        // Work a failing test left behind runs out here and delivers nothing.
        m_contextOwner.reset();
        time.advance(60);
    }

    // Runs work on the queue through the bridge, lets `seconds` pass, and hands
    // back its result (none yet when it has not finished by then).
    template <typename Work>
    auto startOnQueue(Work work, double seconds = 0)
    {
        using Result = std::invoke_result_t<Work&>;
        auto result = std::make_shared<std::optional<Result>>();
        bridge.run(MusicBridge::Priority::Normal, context, std::move(work),
                   [result](Result value) { result->emplace(std::move(value)); });
        time.advance(seconds);
        return result;
    }
    // The same, for work that must be done within `seconds`. Work that is not is
    // a failure, and is given a minute more so that the test still has a result.
    template <typename Work>
    auto onQueue(Work work, double seconds = 0)
    {
        auto result = startOnQueue(std::move(work), seconds);
        if (!result->has_value()) {
            ADD_FAILURE() << "the work did not finish within " << seconds << " s";
            time.advance(60);
        }
        return std::move(*result);
    }

    VirtualTime time;
    // Virtual time is in place before the app and the queue read the clock.
    const bool m_timeInstalled = (time.install(), true);
    TestEnvironment environment;
    SimulatedMusicApp app;
    RecordingHost music{app};
    MusicQueue queue;
    MusicBridge bridge{music, queue};
    std::unique_ptr<QObject> m_contextOwner = std::make_unique<QObject>();
    QObject* context = m_contextOwner.get();  // main-thread owner of the results
    std::vector<PlayerNotice> notices;
};
