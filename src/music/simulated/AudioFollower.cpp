#include "TrackOutput.h"

#include "platform/time/Clock.h"

#include <algorithm>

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
    if (silent) {
        output.stop();
        m_file.clear();
    } else if (sound.file != m_file || sound.starts != m_starts) {
        const bool fresh = sound.file != m_file;
        if (fresh) {
            if (sound.file == m_next && sound.state == State::Playing)
                output.loadFollowing(sound.file);
            else
                output.load(sound.file);
            m_file = sound.file;
        }
        // The player moved on while this was on its way: join it where it is now.
        const double late = sound.state == State::Playing ? Clock::shared().monotonic() - sound.clock : 0;
        output.seek(std::max(0.0, sound.position + std::max(0.0, late)));
        if (fresh || sound.state != m_state) {
            if (sound.state == State::Playing)
                output.play();
            else
                output.pause();
        }
    } else if (sound.state != m_state) {
        if (sound.state == State::Playing)
            output.play();
        else
            output.pause();
    }
    if (!silent && !sound.nextFile.isEmpty() && sound.nextFile != m_next)
        output.prepare(sound.nextFile, sound.nextAt);
    m_next = silent ? QString() : sound.nextFile;
    m_state = sound.state;
    m_starts = sound.starts;
}
