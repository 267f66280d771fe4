#pragma once

#include "SimulatedPlayer.h"

#include "platform/SharedInstance.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <mutex>

// Where the simulated Music app's player is heard: one audio file at a time,
// loaded, sought, played, paused, stopped, at a volume, and the next one made
// ready while it plays. It only follows the player (AudioFollower); nothing it
// does or fails to do moves the player, but the word of a sound that stopped long
// before its length (setEarlyEndListener), on which the player ends the song, as
// Music would. Called from one thread at a time; it never makes the caller wait.
class TrackOutput {
public:
    virtual ~TrackOutput() = default;
    // Starts the sound system ahead of the first sound, without waiting for it.
    virtual void warmUp() = 0;
    // Starts the file from its beginning at `startsAt` (a monotonic clock reading)
    // on the output's own time, while the one loaded plays on to its end, so the
    // change is heard when it is due, not when word of it arrives. A load, pause or
    // stop before then calls that start off.
    virtual void prepare(const QString& file, double startsAt) = 0;
    // Loads the decoders of these files' formats, one file each, once the output has
    // started (warmUp or a first load) and while no file of its own still loads, so
    // that the first song of a format is not late for its load.
    virtual void warmDecoders(const QStringList& files) = 0;
    // Stops what plays and loads the file, paused at its start.
    virtual void load(const QString& file) = 0;
    // The same as the file loaded plays to its end: what it still has on its way
    // to the speakers is heard out, so the two join without a gap. Nothing when the
    // file prepared has already started on time.
    virtual void loadFollowing(const QString& file) = 0;
    virtual void seek(double seconds) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    // Stops and lets the file go.
    virtual void stop() = 0;
    virtual void setVolume(double volume) = 0;  // 0 … 1
    // The length the library gives the file: a sound that ends long before it is
    // measured, and told (setShortFileListener).
    virtual void expectLength(const QString& file, double seconds)
    {
        Q_UNUSED(file);
        Q_UNUSED(seconds);
    }

    // Told, on the output's own thread, of a file whose sound ended long before the
    // length its header gives: the file and how long its sound really is.
    using ShortFileListener = std::function<void(const QString& file, double length)>;
    void setShortFileListener(ShortFileListener listener)
    {
        const std::lock_guard lock(m_listening);
        m_shortFile = std::move(listener);
    }
    // Told, on the output's own thread, of a file whose sound stopped long before the
    // length the library gives, by the wall clock (where the decoder says it stands
    // may be anywhere: past a damaged stretch it skipped, or at the end of a file
    // joined past its end): the file and the second, on the clock, it stopped at.
    using EarlyEndListener = std::function<void(const QString& file, double stoppedAt)>;
    void setEarlyEndListener(EarlyEndListener listener)
    {
        const std::lock_guard lock(m_listening);
        m_earlyEnd = std::move(listener);
    }

    // The installed output, else the computer's sound output (GStreamerOutput),
    // made on first use.
    static TrackOutput& shared() { return SharedInstance<TrackOutput>::current(); }

protected:
    void tellShortFile(const QString& file, double length) const { tell(m_shortFile, file, length); }
    void tellEarlyEnd(const QString& file, double stoppedAt) const { tell(m_earlyEnd, file, stoppedAt); }

private:
    // Called without the lock held: a listener may call the output.
    template <typename Listener>
    void tell(const Listener& listening, const QString& file, double seconds) const
    {
        Listener listener;
        {
            const std::lock_guard lock(m_listening);
            listener = listening;
        }
        if (listener)
            listener(file, seconds);
    }

    mutable std::mutex m_listening;
    ShortFileListener m_shortFile;
    EarlyEndListener m_earlyEnd;
};

template <>
TrackOutput& SharedInstance<TrackOutput>::fallback();

// Makes an output do what the player sounds like: loads and seeks when a track
// starts or the player jumps, pauses and resumes with it, stops with it, takes
// its volume (0–100 → 0–1), and prepares the track due next. A track without a
// file is silence. The output is asked for only once there is something to hear:
// a library with audio files, whose formats' decoders it loads ahead.
//
// A player that plays at volume 0 (a tune's fade about to begin) is followed only
// once its volume rises, loaded and sent where the player stands by then: there is
// nothing to hear before, and a jump made meanwhile would flush the output twice.
// What still plays then is paused, so the station left stops sounding when the new
// one is asked for. Called on the thread that changed the player, one call at a time.
class AudioFollower {
public:
    using Output = std::function<TrackOutput&()>;
    explicit AudioFollower(Output output = TrackOutput::shared);

    // One audio file of each format the library holds: the output loads their
    // decoders once it has started, ahead of the first tune. Once per run.
    void setFormatSamples(const QStringList& files);
    void follow(const SimulatedPlayer::Sound& sound);

private:
    void apply(const SimulatedPlayer::Sound& sound);

    Output m_output;
    QString m_file;      // loaded in the output; empty: nothing is
    QString m_next;      // due to follow it without a gap, prepared in the output
    bool m_decodersWarmed = false;
    quint64 m_starts = 0;
    SimulatedPlayer::State m_state = SimulatedPlayer::State::Stopped;
    int m_volume = -1;   // as last given to the output
    bool m_rejoin = false;  // paused while it played at volume 0: joins the player where it is
};
