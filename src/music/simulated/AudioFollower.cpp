#include "TrackOutput.h"

#include "platform/time/Clock.h"

#include <algorithm>
#include <utility>

AudioFollower::AudioFollower(Output output)
    : m_output(std::move(output))
{
}

void AudioFollower::setFormatSamples(const QStringList& files)
{
    // Asked for now, loaded once the output has started: a first tune made later
    // finds its format's decoders loaded.
    if (m_decodersWarmed || files.isEmpty())
        return;
    m_decodersWarmed = true;
    m_output().warmDecoders(files);
}

void AudioFollower::follow(const SimulatedPlayer::Sound& sound)
{
    using State = SimulatedPlayer::State;
    // Played at volume 0 (a tune's fade about to begin) there is nothing to hear: the
    // output starts once the volume rises, and what it still plays is paused at once.
    if (sound.state == State::Playing && sound.volume <= 0 && !sound.file.isEmpty()) {
        if (m_state == State::Playing && !m_file.isEmpty()) {
            m_output().pause();
            m_state = State::Paused;
            m_rejoin = true;
        }
        return;
    }
    apply(sound);
}

void AudioFollower::apply(const SimulatedPlayer::Sound& sound)
{
    using State = SimulatedPlayer::State;
    const bool silent = sound.state == State::Stopped || sound.file.isEmpty();
    if (silent && m_file.isEmpty()) {
        m_state = sound.state;
        m_starts = sound.starts;
        return;
    }
    TrackOutput& output = m_output();
    if (sound.volume != m_volume) {
        m_volume = sound.volume;
        output.setVolume(sound.volume / 100.0);
    }
    // The player moved on while this was on its way: join it where it is now.
    const double late = sound.state == State::Playing ? std::max(0.0, Clock::shared().monotonic() - sound.clock) : 0;
    if (silent) {
        output.stop();
        m_file.clear();
    } else if (sound.file != m_file || sound.starts != m_starts) {
        const bool fresh = sound.file != m_file;
        if (fresh) {
            output.expectLength(sound.file, sound.length);
            if (sound.file == m_next && sound.state == State::Playing)
                output.loadFollowing(sound.file);
            else
                output.load(sound.file);
            m_file = sound.file;
        }
        output.seek(std::max(0.0, sound.position + late));
        m_rejoin = false;
        if (fresh || sound.state != m_state) {
            if (sound.state == State::Playing)
                output.play();
            else
                output.pause();
        }
    } else if (sound.state != m_state) {
        if (sound.state == State::Playing) {
            if (std::exchange(m_rejoin, false))
                output.seek(std::max(0.0, sound.position + late));
            output.play();
        } else {
            output.pause();
        }
    }
    if (!silent && !sound.nextFile.isEmpty() && sound.nextFile != m_next)
        output.prepare(sound.nextFile, sound.nextAt);
    m_next = silent ? QString() : sound.nextFile;
    m_state = sound.state;
    m_starts = sound.starts;
}
