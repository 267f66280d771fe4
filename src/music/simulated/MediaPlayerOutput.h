#pragma once

#include "TrackOutput.h"

#include <QString>

#include <mutex>

class QThread;

// The computer's sound output through Qt Multimedia: two QMediaPlayers, each with
// a QAudioOutput on the default device, made and driven on a thread of their own,
// so that neither the audio system's start (GStreamer reads its plugin registry,
// the device may take seconds to answer or not be there at all) nor a file's
// loading ever holds up the caller. One plays; the other takes the file due next
// (prepare) and loads and starts it on its own timer when it is due, so that a
// song following another starts on time without waiting for word of the change.
// Not earlier: a player counts the time since its file was set as played, so a
// file loaded ahead would be heard that much into it. Once it has started (warmUp,
// once the windows made ahead at launch are made), the decoders of the library's formats are loaded
// (warmDecoders), one at a time and never while a file of its own still loads, so
// that a first tune made later, or the first song of a format, is not late.
//
// A seek asked for while the file still loads (or before it plays) is made once
// it is loaded, moved on by the time that took while playing; a play asked for
// meanwhile waits for it, so the file is heard from where it was sent to, not from
// its start until the seek flushes it (only a file whose length is not known until
// it plays, an MP3 without it in its header, plays first and seeks then; its length
// is then the parser's estimate, which may fall short of the file's: a seek past it
// goes to a second before it and on as the estimate grows, never to its end, where
// the file would stand silent). A jump asked for while the file stands paused after
// playing loads it afresh: a jump made then, paused, and a play after it left
// GStreamer silent about half the time. A seek to within a quarter second of where the file stands is not made: GStreamer's
// seek flushes what is buffered, a gap that costs more than it corrects. While a
// seek made during play lands (a moment at most), the file that plays keeps its
// volume: a change reaching the sink amid the flush can leave it silent for the
// rest of the file (PulseAudio 16 under GStreamer). A file
// that can't be decoded or played gives one line on standard error, once per
// file, and silence.
//
// Its calls return at once, from one thread at a time; make it and close it on the
// main thread.
class MediaPlayerOutput final : public TrackOutput {
public:
    MediaPlayerOutput();
    ~MediaPlayerOutput() override;
    MediaPlayerOutput(const MediaPlayerOutput&) = delete;
    MediaPlayerOutput& operator=(const MediaPlayerOutput&) = delete;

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

    // Where the output stands in its file, in seconds; whether it plays. They wait
    // for the output's thread: for tests and measurements.
    double position() const;
    bool isPlaying() const;

    // Lets the players go and ends the thread; the output is silent from then on.
    // False when the thread did not end in time: it is left to the process's end.
    bool close();

private:
    class Decks;
    template <typename Work>
    void post(Work work);

    QThread* m_thread;  // deleted once it ended; kept when it did not end in time
    std::mutex m_closing;  // a call posted as it closes finds it closed
    Decks* m_decks;        // lives on m_thread; null once closed
};
