#pragma once

#include "TrackOutput.h"

#include <functional>
#include <mutex>
#include <vector>

class QThread;

// The computer's sound output on GStreamer: two decks, each a playbin whose sink is
// PulseAudio's with a short buffer (else the sink GStreamer finds, else one that
// only keeps time), made and driven on a thread of their own, so that neither
// GStreamer's start (it reads its plugin registry, seconds when cold), the sound
// server's answer nor a file's loading ever holds up the caller. The volume is the
// sound server's stream volume, applied as it mixes: a volume step is heard at once,
// not a buffer later. One deck plays; the other takes the file due next (prepare),
// loaded and standing paused at its first sound, and starts it on its own timer when
// it is due, so that a song following another starts on time without waiting for
// word of the change, while the one before plays out what it still has, until the new
// one can first be heard (one behind its time falls silent then, ramped: never both at a
// time). A song that follows starts ahead by what the sound server was seen to take to
// sound a start. A jump a little ahead while playing is made within the stream, ramped
// (SinkGate), and so is the lag of a start heard late. Once it has
// started (warmUp, once the windows made ahead at launch are made), the decoders of
// the library's formats are loaded (warmDecoders), one at a time, on a pipeline of
// their own without a sound device and never while a file of its own still loads,
// so that a first tune made later, or the first song of a format, is not late.
//
// A file is loaded paused and plays from its first sound at once. A seek asked for
// while it still loads is made once it is loaded, moved on by the time that took
// while playing; a play asked for meanwhile waits for it, so the file is heard from
// where it was sent to, not from its start until the seek flushes it. A seek to
// within a quarter second of where the file stands is not made: it flushes what is
// buffered, a gap that costs more than it corrects (one up to 2 s ahead while playing
// flushes nothing: it is made within the stream). A seek past the end of a file
// shorter than its song goes to its end; a jump back into it plays on. When the sound
// server goes away, the decks go; made anew once it is back, they play what was last
// asked for from where it stands by then. A start without a sound server plays into
// the sink found in its place until there is one, then on it, the same way. A pause stops
// the sound at once (the stream is corked), and so does a stop or a load: what
// played is not heard out. A file that can't be decoded or played gives one line on
// standard error, once per file, and silence. A sound that stops long before the
// length the library gives, by the wall clock, is told at once; the file is then
// measured (TrackOutput).
//
// Its calls return at once, from one thread at a time; make it and close it on the
// main thread.
class GStreamerOutput final : public TrackOutput {
public:
    // Where the sound goes: the computer's sound output, or nowhere but on time
    // (for tests: the files play, seek and end as they would be heard).
    enum class Sink { Speakers, Nowhere };
    explicit GStreamerOutput(Sink sink = Sink::Speakers);
    ~GStreamerOutput() override;
    GStreamerOutput(const GStreamerOutput&) = delete;
    GStreamerOutput& operator=(const GStreamerOutput&) = delete;

    void warmUp() override;
    void prepare(const QString& file, double startsAt) override;
    void warmDecoders(const QStringList& files) override;
    void load(const QString& file) override;
    void loadFollowing(const QString& file) override;
    void seek(double seconds) override;
    void play() override;
    void pause() override;
    void stop() override;
    void setVolume(double volume) override;
    void expectLength(const QString& file, double seconds) override;

    // Where the output stands in its file, in seconds; whether it plays; its file. They
    // wait for the output's thread: for tests and measurements.
    double position() const;
    bool isPlaying() const;
    QString file() const;
    // The files heard now: the one that plays, and the one before while it plays out.
    QStringList sounding() const;

    // What a deck hands its sink that keeps time (Sink::Nowhere), for tests: the deck
    // (0 or 1), the sink's clock reading in seconds at which the first sample plays,
    // and the samples (the first channel, -1 … 1; 16-bit and float sound). Told on
    // GStreamer's threads. Set before any other call.
    struct Played {
        int deck = 0;
        double at = 0;
        int rate = 0;
        std::vector<float> samples;
    };
    using PlayedListener = std::function<void(const Played&)>;
    void setPlayedListener(PlayedListener listener);

    // Lets the pipelines go and ends the thread; the output is silent from then on.
    // False when the thread did not end in time: it is left to the process's end.
    bool close();

private:
    class Decks;
    template <typename Work>
    void post(Work work);
    template <typename Result, typename Read>
    Result read(Read readIt) const;

    QThread* m_thread;  // deleted once it ended; kept when it did not end in time
    std::mutex m_closing;  // a call posted as it closes finds it closed
    Decks* m_decks;        // lives on m_thread; null once closed
};
