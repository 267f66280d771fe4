#include "MusicVolume.h"

#include "MusicBridge.h"

#include "platform/time/Clock.h"
#include "platform/files/Defaults.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// A read this soon after the user set the level could bring back the old one.
constexpr double readBackDelay = 1.5;

} // namespace

MusicVolume::MusicVolume(MusicBridge& bridge, QObject* parent)
    : QObject(parent)
    , m_bridge(bridge)
{
}

MusicVolume::~MusicVolume() = default;

MusicVolume& MusicVolume::shared()
{
    // Never destroyed, like the bridge it sends through.
    static MusicVolume* const volume = new MusicVolume(MusicBridge::shared());
    return *volume;
}

void MusicVolume::refresh()
{
    if (m_sending)
        return;
    if (m_lastSet && Clock::shared().monotonic() - *m_lastSet <= readBackDelay)
        return;
    if (!m_bridge.musicIsRunning())
        return;
    MusicBridge* bridge = &m_bridge;
    m_bridge.run(
        MusicBridge::Priority::Normal, this,
        // While a fade-in runs, Music's momentary volume is not the user's.
        [bridge] { return bridge->userVolume(); },
        [this](const MusicResult<qint64>& volume) {
            // A send that started meanwhile knows better than this read.
            if (!volume || m_sending)
                return;
            storeLevel(std::clamp(double(*volume) / 100.0, 0.0, 1.0));
            storeKnown(true);
        });
}

void MusicVolume::setLevel(double level)
{
    if (!std::isfinite(level))
        return;
    const double clamped = level <= 0 ? 0.0 : level > 1 ? 1.0 : level;
    storeLevel(clamped);
    storeKnown(true);
    m_beforeMute.reset();
    m_lastSet = Clock::shared().monotonic();
    send(int(std::lround(clamped * 100)));
}

void MusicVolume::toggleMute()
{
    if (m_level > 0) {
        const double remembered = m_level;
        setLevel(0);
        m_beforeMute = remembered;
    } else {
        setLevel(m_beforeMute.value_or(0.5));
    }
}

void MusicVolume::send(int volume)
{
    if (m_sending) {
        m_pending = volume;
        return;
    }
    m_sending = true;
    MusicBridge* bridge = &m_bridge;
    m_bridge.run(
        MusicBridge::Priority::Normal, this,
        [bridge, volume] {
            // The user's choice wins over a volume a fade-in left behind.
            Defaults::standard().remove(MusicBridge::fadeInVolumeKey);
            return bridge->setVolume(volume);
        },
        [this](const MusicResult<void>&) { sendDone(); });
}

void MusicVolume::sendDone()
{
    // A failed command is not retried: the next change sends again.
    m_sending = false;
    if (const std::optional<int> next = std::exchange(m_pending, std::nullopt))
        send(*next);
}

void MusicVolume::storeLevel(double level)
{
    if (level == m_level)
        return;
    m_level = level;
    Q_EMIT levelChanged(m_level);
}

void MusicVolume::storeKnown(bool known)
{
    if (known == m_known)
        return;
    m_known = known;
    Q_EMIT knownChanged(m_known);
}
