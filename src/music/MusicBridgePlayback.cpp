// The bridge's playback commands and the fade-in volume.

#include "MusicBridge.h"

#include "MusicReply.h"
#include "MusicScripts.h"

#include "platform/time/Clock.h"
#include "platform/files/Defaults.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

using namespace MusicReply;

namespace {

// Up to 12 monotonic seconds of polling at 0.05 s intervals, so about 240 play checks before
// playTrack stops waiting.
constexpr double playWaitSeconds = 12;
constexpr double playCheckInterval = 0.05;
// A fade takes 20 volume steps per second of its length but never fewer than 8: a 0.2 s fade gives
// 0.2 × 20 = 4, raised to 8.
constexpr int fadeStepsPerSecond = 20;
constexpr qint64 fewestFadeSteps = 8;

bool wanted(const StillWanted& stillWanted)
{
    // No predicate means the caller cannot cancel, so the work always counts as wanted.
    return !stillWanted || stillWanted();
}

// (target × step) ÷ steps, truncated, as a volume Music accepts. Stored targets
// come from the defaults file, so a product that does not fit is saturated.
qint64 fadeStepVolume(qint64 target, qint64 step, qint64 steps)
{
    qint64 product = 0;
    if (__builtin_mul_overflow(target, step, &product))
        return target > 0 ? 100 : 0;
    // Example: target 60 at step 3 of 8 gives 180 / 8 = 22; the last step gives the target itself,
    // clamped to 0–100.
    return std::clamp<qint64>(product / steps, 0, 100);
}

} // namespace

MusicResult<std::optional<PlayerSnapshot>> MusicBridge::playerSnapshot() const
{
    MusicResult<Descriptor> reply = runScript(MusicScripts::playerSnapshot);
    if (!reply)
        return reply.error();
    const QList<Descriptor> items = descriptorItems(*reply);
    if (items.size() != 4)
        return std::optional<PlayerSnapshot>();
    const qint64 index = integerOf(items[0]);
    // The script answers index 0 when Music is stopped; that, or a reply of another shape, reads
    // as no snapshot rather than an error.
    if (index <= 0)
        return std::optional<PlayerSnapshot>();
    return std::optional<PlayerSnapshot>(PlayerSnapshot{int(index), secondsOf(items[1]), textOf(items[2]),
                                                        textOf(items[3]), Clock::shared().now()});
}

MusicResult<NowPlaying> MusicBridge::musicNowPlaying() const
{
    MusicResult<Descriptor> reply = runScript(MusicScripts::nowPlaying);
    if (!reply)
        return reply.error();
    const QList<Descriptor> items = descriptorItems(*reply);
    // A reply of another shape reads as stopped, with no name or artist.
    if (items.size() != 3)
        return NowPlaying{QString(), QString(), QStringLiteral("stopped")};
    return NowPlaying{textOf(items[0]), textOf(items[1]), textOf(items[2])};
}

MusicResult<bool> MusicBridge::playTrack(const StationSource& source, int index,
                                         const std::optional<QString>& trackID,
                                         const StillWanted& stillWanted) const
{
    const QString reference = trackReference(source, index, trackID);
    MusicResult<Descriptor> reply = runScript(MusicScripts::playTrack(reference));
    if (!reply)
        return reply.error();
    // The play script answers the persistent ID of the track it started; each check compares
    // Music's current track with it.
    const QString check = MusicScripts::playCheck(textOf(*reply));

    // Music takes a moment to start a track; poll until it plays the one asked for.
    Clock& clock = Clock::shared();
    const double deadline = clock.monotonic() + playWaitSeconds;
    for (;;) {
        if (!wanted(stillWanted))
            return false;
        const ScriptOutcome outcome = runOutcome(check);
        // A failed check script does not end the wait; it is tried again at the next interval. A
        // confirmed start still returns false if the caller stopped wanting it meanwhile.
        if (!outcome.failed() && flagOf(outcome.reply))
            return wanted(stillWanted);
        clock.sleepFor(playCheckInterval);
        // At the deadline the result is whether the caller still wants it, not whether the track
        // was seen playing.
        if (!(clock.monotonic() < deadline))
            return wanted(stillWanted);
    }
}

MusicResult<void> MusicBridge::setPosition(double seconds) const
{
    MusicResult<Descriptor> reply = runScript(MusicScripts::setPosition(seconds));
    if (!reply)
        return reply.error();
    return {};
}

MusicResult<void> MusicBridge::checkPosition(const PositionCheck& check) const
{
    // Sleeps until the check is due; the script then moves the position only when Music lags more
    // than 2 s behind it.
    Clock::shared().sleepUntil(check.due);
    MusicResult<Descriptor> reply = runScript(MusicScripts::positionCheck(check.seconds));
    if (!reply)
        return reply.error();
    return {};
}

MusicResult<void> MusicBridge::setVolume(qint64 volume) const
{
    MusicResult<Descriptor> reply = runScript(MusicScripts::setVolume(int(std::clamp<qint64>(volume, 0, 100))));
    if (!reply)
        return reply.error();
    return {};
}

MusicResult<qint64> MusicBridge::soundVolume() const
{
    MusicResult<Descriptor> reply = runScript(MusicScripts::soundVolume);
    if (!reply)
        return reply.error();
    return integerOf(*reply);
}

MusicResult<qint64> MusicBridge::userVolume() const
{
    // While a fade is pending, Music's own volume is the lowered one, so the stored target stands
    // for the user's volume.
    if (const std::optional<qint64> pending = pendingFadeInVolume())
        return *pending;
    return soundVolume();
}

std::optional<qint64> MusicBridge::pendingFadeInVolume()
{
    return Defaults::standard().integerValue(fadeInVolumeKey);
}

MusicResult<void> MusicBridge::prepareFadeIn() const
{
    // A kept volume wins: a second preparation must not keep the lowered one.
    const MusicResult<qint64> target = userVolume();
    if (!target)
        return target.error();
    // A volume of 0 or less has nothing to fade back to: no key is written and Music is left as it
    // is.
    if (*target <= 0)
        return {};
    // The target is stored before Music is silenced, so a later fadeIn or restoreFadeVolume can
    // give it back.
    Defaults::standard().setInteger(fadeInVolumeKey, *target);
    return setVolume(0);
}

MusicResult<void> MusicBridge::fadeIn(const StillWanted& stillWanted, double seconds,
                                     const std::optional<PositionCheck>& check) const
{
    const std::optional<qint64> target = pendingFadeInVolume();
    // With no pending target there is nothing to fade; only the position check runs, and only if
    // the work is still wanted.
    if (!target)
        return check && wanted(stillWanted) ? checkPosition(*check) : MusicResult<void>();
    // The fade holds the Music queue for its whole length, so it is kept short;
    // a length that makes no sense gives the volume back in one step.
    const bool fades = std::isfinite(seconds) && seconds > 0;
    const double length = fades ? std::min(seconds, maxFadeSeconds) : 0.0;
    // Example: 3 seconds, if within maxFadeSeconds, gives max(8, 60) = 60 steps 0.05 s apart; NaN,
    // infinity, 0 or less give one step at once.
    const qint64 steps = fades ? std::max(fewestFadeSteps, qint64(length * fadeStepsPerSecond)) : 1;

    Clock& clock = Clock::shared();
    const double start = clock.monotonic();
    if (!wanted(stillWanted))
        return {};
    // The position check runs once: during the fade when its due time has passed, else after the
    // last step.
    std::optional<PositionCheck> unchecked = check;
    for (qint64 step = 1; step <= steps; ++step) {
        const MusicResult<void> sent = setVolume(fadeStepVolume(*target, step, steps));
        if (!sent)
            return sent;
        if (unchecked && !(clock.monotonic() < unchecked->due)) {
            if (const MusicResult<void> checked = checkPosition(*std::exchange(unchecked, std::nullopt)); !checked)
                return checked;
        }
        // Each step sleeps to an absolute time measured from start, so time spent in scripts does
        // not push the fade's end later.
        clock.sleepUntil(start + length * double(step) / double(steps));
        if (step == steps) {
            // The key is removed only after the last step; a cancelled or failed fade leaves it,
            // so the volume can still be restored.
            Defaults::standard().remove(fadeInVolumeKey);
            return unchecked ? checkPosition(*unchecked) : MusicResult<void>();
        }
        if (!wanted(stillWanted))
            return {};
    }
    return {};
}

void MusicBridge::restoreFadeVolume() const
{
    const std::optional<qint64> pending = pendingFadeInVolume();
    // The key is kept when Music refuses the volume, so a later call can try again.
    if (pending && setVolume(*pending))
        Defaults::standard().remove(fadeInVolumeKey);
}
