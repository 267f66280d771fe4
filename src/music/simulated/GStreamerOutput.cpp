#include "GStreamerOutput.h"

#include "MusicLibrary.h"
#include "SinkGate.h"
#include "UnderrunWatch.h"

#include "platform/process/DebugLog.h"
#include "platform/sound/AudioOutput.h"
#include "platform/time/Clock.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QThread>
#include <QTime>
#include <QTimer>

#include <gst/gst.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace {

// A file started or sought while playing is heard a moment later: the sound server
// starts a stream as soon as it has its first sound, and mixes it a moment later. A jump
// while playing is aimed this much ahead, and a song that follows another starts this
// much ahead until a song's start has been measured (measureStartLatency), then by what
// the server was seen to take. A file started from a stop (the first play after a
// launch among them) is aimed ahead by the quickest start seen, and by nothing before
// one was seen: a start aimed further ahead than the server takes is heard ahead of its
// second, which nothing mends, where one heard behind is caught up.
constexpr double heardLatency = 0.06;
// The starts measured: how long a deck that stood still, loaded or sought, took to be
// heard once started.
constexpr int latenciesKept = 5;
constexpr double longestStartLatency = 0.25;
// The sound server's buffer ahead of the speakers, and how much is written at a
// time. Long enough for the sink's thread to wait for a core on a busy machine: with
// 80 ms, two cores kept busy by four others left it empty every few seconds (a gap
// heard); 500 ms held far better, and 1 s delayed a stop by half a second. A start
// and a jump are heard as soon (the server plays a new stream's first sound at once,
// and a jump's flush empties the buffer), and the volume is applied after it, as the
// server mixes.
constexpr gint64 bufferMicroseconds = 500'000;
constexpr gint64 writeMicroseconds = 10'000;
// Whether the sound server ran out of the song's sound (an underrun) is read this often,
// from the sink's clock; not in the song's last part, where the stream runs out of sound
// as it should once all of it is in the server's buffer.
constexpr int underrunReadMilliseconds = 250;
constexpr double underrunTail = double(bufferMicroseconds) / 1e6 + 0.3;
// The two clocks are read at one moment, or not taken: the thread held between them.
constexpr double sameMoment = 0.002;
// A song that follows another lets the one before play out what it still has on its
// way to the speakers, until the new one is heard: one or the other, never both. One
// that has more left than the new one's way to the speakers and this (behind its time,
// after a stall or a start from its beginning) stops as the next starts.
constexpr double drainSeconds = heardLatency + 0.02;
constexpr double onTimeSlack = 0.1;
// A jump this close to where the file stands is not made: a seek flushes what is
// buffered, a gap that costs more than it corrects.
constexpr double smallestSeek = 0.25;
// A jump ahead while playing up to this far is made within the stream (SinkGate): what
// is skipped is decoded and dropped, fast, and the cut is ramped, neither flushed nor
// clicked; one further, or back, is a seek.
constexpr double longestSkip = 2;
// A jump within the stream is heard once what the sink held before it has played: well
// within this.
constexpr double skipHeardWithin = 1;
// A start heard this much behind the second it was sent to (the sound server's first
// stream after a launch, a busy machine) drops its lag, once heard for this long.
constexpr double lateHeard = 0.1;
constexpr double settleSeconds = 0.3;
// The quit waits this long for the pipelines to go down: generously, as on a busy
// machine GStreamer may take seconds to take them down (or to finish setting them
// up first), and a thread left running as the process ends takes it down with it.
constexpr unsigned long quitWaitMilliseconds = 30'000;
// A file whose format's decoders are being loaded is passed over after this long.
constexpr int warmWaitMilliseconds = 2000;
// A sound that ends this much before the length the library gives ends early: the
// file's header lies about its length (a broken or cut-off file).
constexpr double earlyEnd = 5;
// While the sound server is away, whether it is back is asked this often.
constexpr int reconnectMilliseconds = 1000;
// How long a file that ended early may take to be decoded to its end, to learn its
// true length (a few seconds of sound take milliseconds).
constexpr int lengthWaitMilliseconds = 10'000;
// The name the songs' sinks give the sound server. PulseAudio's sinks of one process
// share one connection per client name, the dead one too while any sink still holds
// it; the decks hold theirs between songs, the sound effects theirs while they play:
// each needs a name of its own, or one left holding a dead connection after the
// server restarted keeps the other from connecting again.
constexpr char clientName[] = "Mivaro music";
// playbin's flags: audio, with its volume on the sink's stream volume where the sink
// has one, else on a volume element. No video, no subtitles.
constexpr guint audioOnly = 0x2 | 0x10;

// The wall clock's time of day to the millisecond, so that the debug log tells
// where a tune's time goes between threads; `ago` seconds before now.
QString stamp(double ago = 0)
{
    return QTime::currentTime().addMSecs(-qint64(ago * 1000)).toString(QStringLiteral("HH:mm:ss.zzz"));
}

double toSeconds(gint64 nanoseconds) { return double(nanoseconds) / GST_SECOND; }

// The machine's own monotonic clock, never a test's virtual one: the sound server's
// runs against it.
double realSeconds() { return double(g_get_monotonic_time()) / G_USEC_PER_SEC; }

using MessageRef = std::shared_ptr<GstMessage>;

} // namespace

template <>
TrackOutput& SharedInstance<TrackOutput>::fallback()
{
    // Made once, on the main thread, and kept for the life of the process; its thread
    // ends with the event loop, or else as the application goes.
    static GStreamerOutput* const output = [] {
        auto* made = new GStreamerOutput;
        if (QCoreApplication* app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, [made] { made->close(); });
        qAddPostRoutine([] { output->close(); });
        return made;
    }();
    return *output;
}

// The pipelines, on the output's thread; GStreamer starts there. Every call carries the monotonic clock
// reading at which the caller made it, so that the time it waited in the thread's
// queue counts as played. GStreamer tells what happens on its own threads; each
// message is handed to this thread with the load it belongs to, and one of an
// earlier load is dropped.
class GStreamerOutput::Decks final : public QObject {
public:
    Decks(Sink sink, const GStreamerOutput& owner)
        : m_sink(sink)
        , m_owner(owner)
    {
    }

    ~Decks() override
    {
        for (Deck& deck : m_decks)
            drop(deck.pipeline);
        drop(m_warm.pipeline);
        drop(m_measure.pipeline);
    }

    // GStreamer starts here, on this thread, at the first call.
    void makeDecks()
    {
        if (m_made)
            return;
        m_made = true;
        m_startTimer = new QTimer(this);
        m_startTimer->setSingleShot(true);
        m_startTimer->setTimerType(Qt::PreciseTimer);
        connect(m_startTimer, &QTimer::timeout, this, [this] { startPrepared(); });
        m_underrunTimer = new QTimer(this);
        connect(m_underrunTimer, &QTimer::timeout, this, [this] { readUnderruns(); });
        if (!AudioOutput::start()) {
            reportMusicLibraryLine(QStringLiteral("Mivaro: the simulated Music app plays silently: GStreamer did not start"));
            return;
        }
        chooseSink();
        makeBothDecks();
        if (m_serverAwaited)
            awaitServer();
    }

    // Both decks, or neither: one that can't be made takes the other down with it, and
    // makePipeline says what failed.
    bool makeBothDecks()
    {
        for (int i = 0; i < 2; ++i) {
            GstElement* sink = makeSink();
            if (GstPad* pad = sink ? gst_element_get_static_pad(sink, "sink") : nullptr) {
                m_decks[i].gate = std::make_unique<SinkGate>(pad);
                if (m_played && m_sink == Sink::Nowhere)
                    tapPlayed(i, sink, pad);
                gst_object_unref(pad);
            }
            m_decks[i].pipeline = makePipeline(i, sink);
            if (!m_decks[i].pipeline)
                break;
            gst_element_set_state(m_decks[i].pipeline, GST_STATE_READY);
        }
        m_ready = m_decks[0].pipeline && m_decks[1].pipeline;
        if (!m_ready) {
            for (Deck& deck : m_decks)
                dropDeck(deck);
        }
        return m_ready;
    }

    void warmUp()
    {
        makeDecks();
        warmNextDecoder();
    }

    // Not before GStreamer has started (warmUp, or a first load): they wait for it.
    void warmDecoders(const QStringList& files)
    {
        m_toWarm = files;
        if (m_made)
            warmNextDecoder();
    }

    void prepare(const QString& file, double startsAt)
    {
        makeDecks();
        if (!m_ready)
            return;
        // The same file again starts over with the seek that comes with the change.
        if (current().file == file) {
            m_startTimer->stop();
            m_preparedFile.clear();
            return;
        }
        // Loaded now, paused at its first sound, unless the deck still plays out the song
        // before (it is loaded once that is heard); started on this thread when due, not
        // when word of the change reaches it by way of the main one.
        m_preparedFile = file;
        m_preparedAt = Clock::shared().monotonic();
        if (!spare().draining && spare().file != file)
            loadInto(spare(), file);
        const double now = Clock::shared().monotonic();
        const double wait = startsAt - m_startLatency - now;
        m_startTimer->start(std::max(0, int(std::ceil(wait * 1000))));
        silenceWhenDue(startsAt, now);
    }

    void load(const QString& file, bool following, double at)
    {
        makeDecks();
        if (following && m_startedAhead && current().file == file)
            return;  // under way on time already
        m_wanted = Wanted{file, 0, at, false};
        if (!m_ready)
            return;
        const bool ready = readyAt(spare(), file) && spare().prerolled;
        switchTo(file, following);
        m_traceSince = Clock::shared().monotonic();
        debugLog([&]() -> QString {
            return QStringLiteral("sound: load at %1, %2 ms after it was asked for, %3")
                .arg(stamp())
                .arg(int((m_traceSince - at) * 1000))
                .arg(ready ? QStringLiteral("loaded ahead") : QStringLiteral("not loaded yet"));
        });
    }

    void seek(double to, double at)
    {
        m_wanted.position = to;
        m_wanted.since = at;
        if (!m_ready || current().file.isEmpty())
            return;
        m_pendingSeek = to;
        m_pendingSince = at;
        applyPendingSeek();
    }

    void play(double at)
    {
        if (!m_wanted.playing)
            m_wanted.since = at;
        m_wanted.playing = true;
        if (!m_ready)
            return;
        debugLog([&]() -> QString {
            const double waited = Clock::shared().monotonic() - at;
            return QStringLiteral("sound: play asked for at %1, %2 ms before it reached the output")
                .arg(stamp(waited))
                .arg(int(waited * 1000));
        });
        if (m_pendingSeek && !m_playing)
            m_pendingSince = at;  // the pending position moves from then on
        m_playing = true;
        m_held = true;
        startHeld();
    }

    void pause(double at)
    {
        m_wanted.position = m_wanted.at(at);
        m_wanted.since = at;
        m_wanted.playing = false;
        if (!m_ready)
            return;
        // The start of the file prepared is called off; it stays loaded, for the song
        // change that may still come.
        callOffStart();
        unwatchUnderruns();
        // Nor does the file fall silent, or jump, as planned while it played.
        if (current().gate)
            current().gate->reset();
        current().skippedTo.reset();
        current().silentFrom.reset();
        current().startedAt.reset();  // its start, if not heard yet, is not timed through the pause
        m_held = false;
        if (m_pendingSeek && m_playing)
            *m_pendingSeek += at - m_pendingSince;
        m_playing = false;
        unloadIfDraining(spare());
        current().playing = false;
        if (!current().file.isEmpty())
            gst_element_set_state(current().pipeline, GST_STATE_PAUSED);
    }

    void stop()
    {
        m_wanted = Wanted{};
        if (!m_ready)
            return;
        callOffStart();
        unwatchUnderruns();
        m_preparedFile.clear();
        m_pendingSeek.reset();
        m_playing = false;
        m_held = false;
        unload(current());
        unload(spare());
    }

    // Only the last file's: a file is measured when it ends, and the one playing then
    // was told last or just before (the one it follows).
    void expectLength(const QString& file, double seconds)
    {
        // The same file again (a song repeated) only updates its length: shifting it
        // would drop the file before it, and with {f, f} the next file would drop f
        // while it still plays.
        if (m_expectedOrder.value(1) == file) {
            m_expected.insert(file, seconds);
            return;
        }
        m_expected.remove(m_expectedOrder.value(0));
        m_expectedOrder = {m_expectedOrder.value(1), file};
        m_expected.insert(file, seconds);
    }

    void setVolume(double volume)
    {
        m_volume = std::clamp(volume, 0.0, 1.0);
        for (Deck& deck : m_decks) {
            if (deck.pipeline)
                applyVolume(deck);
        }
    }

    double position() const { return m_ready ? positionOf(current()) : 0; }

    bool isPlaying() const
    {
        const Deck& deck = current();
        // Not on its way to a pause (which lands a moment later); a seek made while it
        // plays, which takes it through a pause of GStreamer's own, leaves it playing.
        return m_ready && !deck.file.isEmpty() && deck.playing && !deck.ended && !deck.failed
            && GST_STATE_TARGET(deck.pipeline) == GST_STATE_PLAYING;
    }

    QString file() const { return current().file; }

    QStringList sounding() const
    {
        QStringList files;
        for (const Deck& deck : m_decks) {
            const bool plays = &deck == &current() ? isPlaying() : deck.draining && !deck.ended && !deck.failed;
            if (plays)
                files.append(deck.file);
        }
        return files;
    }

private:
    enum class SinkChoice { Pulse, Automatic, Silent };

    // Where a deck's stream stands still, loaded or just sought (prerolled, its sound
    // not yet heard from there): the sink's second and its sink's clock, which runs from
    // then on as the sound server plays the stream, and only then.
    struct StillAt {
        double second = 0;
        double clock = 0;
    };

    // A deck started from where its stream stood still: the second, the monotonic clock's
    // reading, and whether it was a song started on the output's timer (else a start or
    // a seek asked for).
    struct Start {
        double second = 0;
        double at = 0;
        bool onTimer = false;
    };

    struct Deck {
        GstElement* pipeline = nullptr;  // a playbin
        QString file;
        bool prerolled = false;  // loaded, paused at its first sound or playing
        bool playing = false;    // has played since it was last paused or loaded
        bool ended = false;      // at its end
        bool failed = false;     // can't be decoded or played
        bool draining = false;   // the song before, playing out what it still has
        std::unique_ptr<SinkGate> gate;  // on its sink's samples
        // Where a jump within the stream (gate->skip) puts the file, from when it was
        // asked for: heard so once what the sink held before it has played.
        std::optional<std::pair<double, double>> skippedTo;  // second, monotonic
        std::optional<double> silentFrom;  // the second it falls silent at (gate->silenceFrom)
        // The second its stream stands still at, loaded or sought, until it is started
        // from there; then that start, until the time its sound took to be heard is
        // measured (measureStartLatency).
        std::optional<double> stillSecond;
        std::optional<Start> startedAt;
        // Where the stream stood still, loaded or sought and not yet heard from there.
        std::optional<StillAt> heardFrom;
        // Where it was loaded or sought to, until it stands still there: nothing of it
        // is heard before, whatever the sink has written. Then when it stood still there
        // (monotonic): a start asked for before is made only then.
        std::optional<double> sentTo;
        std::optional<double> stoodStillAt;
    };

    // The load each pipeline stands for (the two decks, then the decoders' warm-up),
    // read where GStreamer posts a message, on its threads.
    static constexpr int warmIndex = 2;
    static constexpr int measureIndex = 3;
    std::array<std::atomic<quint64>, 4> m_loads{};

    struct Watch {
        Decks* decks;
        int index;
    };

    // What is heard, in the file: past a jump within the stream, the sink's time is
    // behind it. The sink writes ahead of what is heard by as much as the sound server
    // holds (and tells where it has written): heard is where the stream stood still, and
    // as far on as the sink's clock has run since, where it keeps one; on its way to
    // standing still (loading, or flushed by a seek), where it was sent.
    static double positionOf(const Deck& deck)
    {
        double at = 0;
        if (const std::optional<double> clock = deck.heardFrom ? soundClockSeconds(deck.pipeline) : std::nullopt) {
            at = deck.heardFrom->second + std::max(0.0, *clock - deck.heardFrom->clock);
        } else if (deck.sentTo) {
            at = *deck.sentTo;
        } else {
            gint64 written = 0;
            if (!deck.file.isEmpty())
                gst_element_query_position(deck.pipeline, GST_FORMAT_TIME, &written);
            at = toSeconds(written);
        }
        return deck.gate ? deck.gate->fileSecond(at) : at;
    }

    // On any thread: the prerolled pipeline's second and its sink's clock, when it keeps one.
    static std::optional<StillAt> stillAt(GstElement* pipeline)
    {
        gint64 at = 0;
        const std::optional<double> clock = soundClockSeconds(pipeline);
        if (!clock || !gst_element_query_position(pipeline, GST_FORMAT_TIME, &at))
            return std::nullopt;
        return StillAt{toSeconds(at), *clock};
    }

    const Deck& current() const { return m_decks[m_current]; }
    Deck& current() { return m_decks[m_current]; }
    Deck& spare() { return m_decks[1 - m_current]; }

    // A sink that can't get ready on its own (PulseAudio's without a sound server to
    // connect to) gives way to the next choice. Tried alone: a playbin adds its sink
    // only once a file has loaded.
    void chooseSink()
    {
        while (m_sink == Sink::Speakers && m_sinkChoice != SinkChoice::Silent) {
            GstElement* sink = makeSink();
            const bool ready = sink && gst_element_set_state(sink, GST_STATE_READY) != GST_STATE_CHANGE_FAILURE;
            if (sink) {
                gst_element_set_state(sink, GST_STATE_NULL);
                gst_object_unref(gst_object_ref_sink(sink));
            }
            if (ready)
                return;
            // PulseAudio's sink, made but without its server: one may come later.
            m_serverAwaited = m_serverAwaited || m_sinkChoice == SinkChoice::Pulse;
            m_sinkChoice = SinkChoice(int(m_sinkChoice) + 1);
        }
    }

    GstElement* makeSink()
    {
        if (m_sink == Sink::Nowhere || m_sinkChoice == SinkChoice::Silent) {
            GstElement* sink = gst_element_factory_make("fakesink", nullptr);
            if (sink)
                g_object_set(sink, "sync", TRUE, nullptr);
            return sink;
        }
        if (m_sinkChoice == SinkChoice::Automatic) {
            leaveJackOut();
            return gst_element_factory_make("autoaudiosink", nullptr);
        }
        GstElement* sink = makePulseSink();
        if (!sink)
            m_sinkChoice = SinkChoice::Automatic;
        return sink ? sink : makeSink();
    }

    // The automatic sink never tries JACK's: loaded to find out whether a JACK server is
    // there, its client library ended the program now and then when none was (a bus error
    // on a thread of the library's own, in memory it shares under /dev/shm with every
    // other program that tried). Where JACK runs, the sound server tried first (PulseAudio's,
    // PipeWire's) reaches it. Lowered in this process's registry only, once.
    static void leaveJackOut()
    {
        static std::once_flag once;
        std::call_once(once, [] {
            if (GstPluginFeature* jack = gst_registry_lookup_feature(gst_registry_get(), "jackaudiosink")) {
                gst_plugin_feature_set_rank(jack, GST_RANK_NONE);
                gst_object_unref(jack);
            }
        });
    }

    // It writes as the sound server takes the sound, not against the pipeline's clock:
    // synced to it, a file that stood loaded and paused was heard as late as it had
    // stood (PulseAudio's sink counts the wait as played and fills it with silence).
    static GstElement* makePulseSink()
    {
        GstElement* sink = gst_element_factory_make("pulsesink", nullptr);
        if (sink)
            g_object_set(sink, "buffer-time", bufferMicroseconds, "latency-time", writeMicroseconds, "sync", FALSE,
                         "client-name", clientName, nullptr);
        return sink;
    }

public:
    void setPlayedListener(PlayedListener listener) { m_played = std::move(listener); }

private:
    // Tells the listener what the deck's sink plays (after the gate), as it plays it, with
    // the time it plays at: the segment and format come by the sink's pad, the samples
    // by the sink's handoff, once it has waited for their time.
    void tapPlayed(int deck, GstElement* sink, GstPad* pad)
    {
        struct Tap {
            int deck;
            PlayedListener listener;
            std::mutex lock;  // the pad's events and the handoffs come on different threads
            GstSegment segment;
            int rate = 0;
            int channels = 0;
            bool float32 = false;
        };
        auto* tap = new Tap{deck, m_played, {}, {}};
        gst_segment_init(&tap->segment, GST_FORMAT_TIME);
        gst_pad_add_probe(
            pad, GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM,
            [](GstPad*, GstPadProbeInfo* info, gpointer data) {
                auto* t = static_cast<Tap*>(data);
                GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
                const std::lock_guard locked(t->lock);
                if (GST_EVENT_TYPE(event) == GST_EVENT_SEGMENT) {
                    gst_event_copy_segment(event, &t->segment);
                } else if (GST_EVENT_TYPE(event) == GST_EVENT_CAPS) {
                    GstCaps* caps = nullptr;
                    gst_event_parse_caps(event, &caps);
                    const GstStructure* format = gst_caps_get_structure(caps, 0);
                    const gchar* name = gst_structure_get_string(format, "format");
                    t->float32 = name && g_str_equal(name, "F32LE");
                    if (!name || !(t->float32 || g_str_equal(name, "S16LE")) || !gst_structure_get_int(format, "rate", &t->rate)
                        || !gst_structure_get_int(format, "channels", &t->channels))
                        t->rate = 0;
                }
                return GST_PAD_PROBE_OK;
            },
            tap, nullptr);
        g_object_set(sink, "signal-handoffs", TRUE, nullptr);
        const auto handoff = +[](GstElement* element, GstBuffer* buffer, GstPad*, gpointer data) {
                auto* t = static_cast<Tap*>(data);
                Played played;
                {
                    const std::lock_guard locked(t->lock);
                    const guint64 running = gst_segment_to_running_time(&t->segment, GST_FORMAT_TIME, GST_BUFFER_PTS(buffer));
                    if (t->rate <= 0 || t->channels <= 0 || running == guint64(-1))
                        return;
                    played = Played{t->deck, toSeconds(gint64(gst_element_get_base_time(element) + running)), t->rate, {}};
                }
                GstMapInfo map;
                if (!gst_buffer_map(buffer, &map, GST_MAP_READ))
                    return;
                const gsize width = t->float32 ? 4 : 2;
                for (gsize at = 0; at + width * gsize(t->channels) <= map.size; at += width * gsize(t->channels)) {
                    if (t->float32) {
                        float value;
                        std::memcpy(&value, map.data + at, 4);
                        played.samples.push_back(value);
                    } else {
                        gint16 value;
                        std::memcpy(&value, map.data + at, 2);
                        played.samples.push_back(float(value) / 32768.0f);
                    }
                }
                gst_buffer_unmap(buffer, &map);
                t->listener(played);
            };
        g_signal_connect_data(sink, "handoff", G_CALLBACK(handoff), tap,
                              [](gpointer data, GClosure*) { delete static_cast<Tap*>(data); }, GConnectFlags(0));
    }

    // A playbin for audio alone into the sink, watched from this thread.
    GstElement* makePipeline(int index, GstElement* sink)
    {
        GstElement* pipeline = gst_element_factory_make("playbin", nullptr);
        if (!pipeline) {
            if (sink)
                gst_object_unref(sink);
            if (!std::exchange(m_toldNoPlaybin, true))
                reportMusicLibraryLine(QStringLiteral("Mivaro: the simulated Music app plays silently: GStreamer's playbin is missing"));
            return nullptr;
        }
        g_object_set(pipeline, "flags", audioOnly, "volume", m_volume, nullptr);
        if (sink)
            g_object_set(pipeline, "audio-sink", sink, nullptr);
        GstBus* bus = gst_element_get_bus(pipeline);
        gst_bus_set_sync_handler(bus, &Decks::onMessage, new Watch{this, index},
                                 [](gpointer watch) { delete static_cast<Watch*>(watch); });
        gst_object_unref(bus);
        return pipeline;
    }

    static void drop(GstElement*& pipeline)
    {
        if (!pipeline)
            return;
        gst_element_set_state(pipeline, GST_STATE_NULL);
        GstBus* bus = gst_element_get_bus(pipeline);
        gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
        gst_object_unref(bus);
        gst_object_unref(std::exchange(pipeline, nullptr));
    }

    // The deck's pipeline goes, and with it what it said: also what it says as it goes
    // down (a sink whose server is gone tells so once more), read after it is gone.
    void dropDeck(Deck& deck)
    {
        drop(deck.pipeline);
        ++m_loads[&deck - m_decks.data()];
        deck = Deck{};
    }

    // On a GStreamer thread (or this one): what this thread acts on is handed to it.
    static GstBusSyncReply onMessage(GstBus*, GstMessage* message, gpointer data)
    {
        const auto* watch = static_cast<const Watch*>(data);
        switch (GST_MESSAGE_TYPE(message)) {
        case GST_MESSAGE_ERROR:
        case GST_MESSAGE_EOS:
        case GST_MESSAGE_ASYNC_DONE:
            break;
        case GST_MESSAGE_STATE_CHANGED: {
            if (!GST_IS_PIPELINE(GST_MESSAGE_SRC(message)))
                return GST_BUS_DROP;
            GstState state = GST_STATE_NULL;
            gst_message_parse_state_changed(message, nullptr, &state, nullptr);
            if (state != GST_STATE_PLAYING)
                return GST_BUS_DROP;
            break;
        }
        default:
            return GST_BUS_DROP;
        }
        Decks* decks = watch->decks;
        const int index = watch->index;
        // Read as it is posted, before the pipeline goes on to play.
        std::optional<StillAt> still;
        std::optional<double> stoodStillAt;
        if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ASYNC_DONE && index < warmIndex) {
            stoodStillAt = Clock::shared().monotonic();
            if (GST_IS_ELEMENT(GST_MESSAGE_SRC(message)))
                still = stillAt(GST_ELEMENT(GST_MESSAGE_SRC(message)));
        }
        QMetaObject::invokeMethod(
            decks,
            [decks, index, still, stoodStillAt, load = decks->m_loads[index].load(),
             message = MessageRef(gst_message_ref(message), gst_message_unref)] {
                if (decks->m_loads[index].load() != load)
                    return;
                if (stoodStillAt) {
                    decks->m_decks[index].sentTo.reset();
                    decks->m_decks[index].stoodStillAt = stoodStillAt;
                }
                if (still)
                    decks->m_decks[index].heardFrom = still;
                decks->handle(index, message.get());
            },
            Qt::QueuedConnection);
        return GST_BUS_DROP;
    }

    void handle(int index, GstMessage* message)
    {
        if (index == warmIndex) {
            if (GST_MESSAGE_TYPE(message) != GST_MESSAGE_STATE_CHANGED)
                warmed();
            return;
        }
        if (index == measureIndex) {
            if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS || GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR)
                measured(GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS);
            return;
        }
        Deck& deck = m_decks[index];
        const bool isCurrent = index == m_current;
        switch (GST_MESSAGE_TYPE(message)) {
        case GST_MESSAGE_ERROR: {
            GError* error = nullptr;
            gst_message_parse_error(message, &error, nullptr);
            // The sink may lose the server without a word of its own (a stream it fails
            // to uncork), the error then being the source's, whose data went nowhere:
            // one whose server does not answer is the server's.
            if (m_sink == Sink::Speakers && m_sinkChoice == SinkChoice::Pulse
                && (fromSink(deck, message) || !serverAnswers())) {
                serverLost(QString::fromUtf8(error ? error->message : "unknown error"));
                g_clear_error(&error);
                break;
            }
            deck.failed = true;
            report(deck, QString::fromUtf8(error ? error->message : "unknown error"));
            g_clear_error(&error);
            if (isCurrent)
                warmNextDecoder();
            break;
        }
        case GST_MESSAGE_EOS:
            deck.ended = true;
            if (deck.draining) {
                unload(deck);
                loadPreparedIntoSpare();
            } else if (isCurrent) {
                traceEnd(deck);
                endIfEarly(deck);
            }
            break;
        case GST_MESSAGE_ASYNC_DONE:
            if (deck.prerolled)
                break;  // a seek's
            deck.prerolled = true;
            applyVolume(deck);
            if (isCurrent) {
                traceStep("loaded");
                applyPendingSeek();
                startHeld();
                warmNextDecoder();
            }
            break;
        case GST_MESSAGE_STATE_CHANGED:
            deck.playing = GST_STATE_TARGET(deck.pipeline) == GST_STATE_PLAYING;
            if (isCurrent) {
                traceStep("playing");
                if (deck.playing)
                    watchUnderruns();
                QTimer::singleShot(int(settleSeconds * 1000), this, [this, index, load = m_loads[index].load()] {
                    if (index == m_current && m_loads[index].load() == load)
                        catchUpOnceHeard();
                });
            }
            break;
        default:
            break;
        }
    }

    bool readyAt(const Deck& deck, const QString& file) const { return deck.file == file && !deck.draining && !deck.failed; }

    // The file becomes the current one; the one before is let go, or heard out
    // when the file follows it.
    void switchTo(const QString& file, bool following)
    {
        const bool wasPlaying = m_playing;
        callOffStart();
        unwatchUnderruns();
        m_pendingSeek.reset();
        m_playing = false;
        m_held = false;
        Deck& old = current();
        unloadIfDraining(spare());
        if (!readyAt(spare(), file))
            loadInto(spare(), file);
        m_current = 1 - m_current;
        // Planned to fall silent as this one starts (silenceWhenDue), it plays out until
        // then; else one that ends within the new one's way to the speakers plays out.
        const double untilSilent = old.silentFrom ? *old.silentFrom - positionOf(old) : 0;
        if (following && wasPlaying && !old.ended && !old.failed && !old.file.isEmpty()
            && (old.silentFrom ? untilSilent > 0 : endsWithin(old, heardLatency + onTimeSlack))) {
            old.draining = true;
            // Let go once it is silent: at its end, or once the second it falls silent
            // at has been heard.
            const double drain = old.silentFrom ? std::min(untilSilent + SinkGate::rampSeconds + 0.01, 1.0) : drainSeconds;
            QTimer::singleShot(int(drain * 1000), this, [this, index = 1 - m_current, load = m_loads[1 - m_current].load()] {
                if (m_loads[index].load() == load && m_decks[index].draining) {
                    unload(m_decks[index]);
                    loadPreparedIntoSpare();
                }
            });
        } else {
            unload(old);
        }
    }

    void loadPreparedIntoSpare()
    {
        if (!m_preparedFile.isEmpty() && !readyAt(spare(), m_preparedFile) && current().file != m_preparedFile)
            loadInto(spare(), m_preparedFile);
    }

    // The next format's decoders are loaded on a pipeline of their own, one file after
    // the other, and then let go: not while the file that plays still loads, which
    // would wait for the same registry and disk. Its sink keeps no time and opens no
    // sound device.
    void warmNextDecoder()
    {
        if (!m_ready || m_warm.pipeline || m_toWarm.isEmpty())
            return;
        if (!current().file.isEmpty() && !current().prerolled && !current().failed)
            return;  // its load calls again
        m_warm.file = m_toWarm.takeFirst();
        m_warm.since = Clock::shared().monotonic();
        ++m_loads[warmIndex];
        m_warm.pipeline = makePipeline(warmIndex, gst_element_factory_make("fakesink", nullptr));
        if (!m_warm.pipeline)
            return;
        setUri(m_warm.pipeline, m_warm.file);
        gst_element_set_state(m_warm.pipeline, GST_STATE_PAUSED);
        m_warm.patience = new QTimer(this);
        m_warm.patience->setSingleShot(true);
        connect(m_warm.patience, &QTimer::timeout, this, [this] { warmed(); });
        m_warm.patience->start(warmWaitMilliseconds);
    }

    void warmed()
    {
        if (!m_warm.pipeline)
            return;
        debugLog([&]() -> QString {
            return QStringLiteral("sound: decoders for %1 loaded in %2 ms")
                .arg(QFileInfo(m_warm.file).suffix())
                .arg(int((Clock::shared().monotonic() - m_warm.since) * 1000));
        });
        ++m_loads[warmIndex];
        drop(m_warm.pipeline);
        delete std::exchange(m_warm.patience, nullptr);
        warmNextDecoder();
    }

    bool fromSink(const Deck& deck, GstMessage* message) const
    {
        GstElement* sink = nullptr;
        g_object_get(deck.pipeline, "audio-sink", &sink, nullptr);
        const bool from = sink && gst_object_has_as_ancestor(GST_MESSAGE_SRC(message), GST_OBJECT(sink));
        const bool itself = sink && GST_MESSAGE_SRC(message) == GST_OBJECT(sink);
        if (sink)
            gst_object_unref(sink);
        return from || itself;
    }

    // The sound server went away (it restarted, or quit): the decks, whose sinks hold
    // a dead connection, go; new ones are made once it is back, and play what was asked
    // for meanwhile from where it stands by then.
    void serverLost(const QString& why)
    {
        if (!m_ready)
            return;
        reportMusicLibraryLine(
            QStringLiteral("Mivaro: the sound server went away (%1); the music is heard again once it is back").arg(why));
        dropDecks();
        awaitServer();
    }

    // The decks go; what was asked of them stays in m_wanted, for the ones made next.
    void dropDecks()
    {
        m_ready = false;
        unwatchUnderruns();
        m_pendingSeek.reset();
        m_playing = m_held = m_startedAhead = false;
        for (Deck& deck : m_decks)
            dropDeck(deck);
    }

    void awaitServer()
    {
        if (!m_reconnect) {
            m_reconnect = new QTimer(this);
            connect(m_reconnect, &QTimer::timeout, this, [this] { reconnect(); });
        }
        m_reconnect->start(reconnectMilliseconds);
    }

    // Whether a sink of the songs' connects: the decks' connection, shared, when it
    // stands (a dead one fails), else a new one.
    static bool serverAnswers()
    {
        GstElement* probe = makePulseSink();
        const bool answers = probe && gst_element_set_state(probe, GST_STATE_READY) != GST_STATE_CHANGE_FAILURE;
        if (probe) {
            gst_element_set_state(probe, GST_STATE_NULL);
            gst_object_unref(gst_object_ref_sink(probe));
        }
        return answers;
    }

    // Whether the sound server is there; once it is, the decks are made on it (in place
    // of those on the sink chosen at a start without it) and play what was asked for.
    void reconnect()
    {
        if (!serverAnswers())
            return;
        const bool wasThere = !std::exchange(m_serverAwaited, false);
        if (m_sinkChoice != SinkChoice::Pulse) {
            dropDecks();
            m_sinkChoice = SinkChoice::Pulse;
        }
        // The timer goes on until both decks stand: a failure is tried again.
        if (!makeBothDecks())
            return;
        m_reconnect->stop();
        reportMusicLibraryLine(wasThere ? QStringLiteral("Mivaro: the sound server is back")
                                        : QStringLiteral("Mivaro: the sound server is there now; the music is heard on it"));
        if (m_wanted.file.isEmpty())
            return;
        // Loaded paused, sent where it stands by now, and played once loaded (startHeld).
        const double now = Clock::shared().monotonic();
        loadInto(current(), m_wanted.file);
        m_traceSince = now;
        m_pendingSeek = m_wanted.at(now);
        m_pendingSince = now;
        m_playing = m_held = m_wanted.playing;
        loadPreparedIntoSpare();
    }

    // A sound that stopped long before the library's length, by the wall clock: where
    // the decoder stands says nothing (at the end of a file joined past it, or at the
    // header's end past a damaged stretch it skipped). Music is told at once, as it
    // ends a song, and the file is decoded to its end, as fast as it goes and into no
    // device, on a pipeline of its own: where it ends is its true length.
    void endIfEarly(const Deck& deck)
    {
        const double claimed = m_expected.value(deck.file);
        const double stoppedAt = m_wanted.file == deck.file ? m_wanted.at(Clock::shared().monotonic()) : position();
        if (claimed <= earlyEnd || claimed - stoppedAt <= earlyEnd)
            return;
        debugLog([&]() -> QString {
            return QStringLiteral("sound: stopped at %1 s on the clock, long before its %2 s")
                .arg(stoppedAt, 0, 'f', 2)
                .arg(claimed, 0, 'f', 2);
        });
        m_owner.tellEarlyEnd(deck.file, stoppedAt);
        if (m_measure.pipeline || m_measured.contains(deck.file))
            return;
        m_measured.insert(deck.file);
        m_measure.file = deck.file;
        m_measure.claimed = claimed;
        m_measure.stoppedAt = stoppedAt;
        ++m_loads[measureIndex];
        GstElement* sink = gst_element_factory_make("fakesink", nullptr);
        if (sink)
            g_object_set(sink, "sync", FALSE, nullptr);
        m_measure.pipeline = makePipeline(measureIndex, sink);
        if (!m_measure.pipeline)
            return;
        setUri(m_measure.pipeline, m_measure.file);
        gst_element_set_state(m_measure.pipeline, GST_STATE_PLAYING);
        m_measure.patience = new QTimer(this);
        m_measure.patience->setSingleShot(true);
        connect(m_measure.patience, &QTimer::timeout, this, [this] { measured(false); });
        m_measure.patience->start(lengthWaitMilliseconds);
    }

    void measured(bool ended)
    {
        if (!m_measure.pipeline)
            return;
        gint64 at = 0;
        const bool known = ended && gst_element_query_position(m_measure.pipeline, GST_FORMAT_TIME, &at);
        const double heard = toSeconds(at);
        ++m_loads[measureIndex];
        drop(m_measure.pipeline);
        delete std::exchange(m_measure.patience, nullptr);
        if (!known) {
            reportMusicLibraryLine(QStringLiteral("Mivaro: the sound of %1 ended long before its length of %2 s; how "
                                                  "long it really is could not be told")
                                       .arg(quotedForReport(m_measure.file))
                                       .arg(m_measure.claimed, 0, 'f', 1));
            return;
        }
        if (m_measure.claimed - heard > earlyEnd) {
            m_owner.tellShortFile(m_measure.file, heard);
            return;
        }
        // Decoded to the length it claims, it was heard far shorter: the decoder passed
        // over a stretch it could not read. Its length stays.
        reportMusicLibraryLine(QStringLiteral("Mivaro: the sound of %1 stopped at %2 s of its %3 s: part of the "
                                              "file could not be decoded")
                                   .arg(quotedForReport(m_measure.file))
                                   .arg(m_measure.stoppedAt, 0, 'f', 1)
                                   .arg(m_measure.claimed, 0, 'f', 1));
    }

    // The current deck plays (from its start, on, or again after a jump's flush): its
    // stream is watched for underruns from now on.
    void watchUnderruns()
    {
        m_underruns.restart(realSeconds());
        if (!m_underrunTimer->isActive())
            m_underrunTimer->start(underrunReadMilliseconds);
    }

    void unwatchUnderruns()
    {
        m_underruns.stop();
        m_underrunTimer->stop();
    }

    // A gap heard inside the song, read from the sink's clock, which the sound server
    // moves as it plays the stream, against the machine's: one line each.
    void readUnderruns()
    {
        const Deck& deck = current();
        if (!isPlaying() || !deck.prerolled || deck.draining)
            return;
        const double end = length(deck);
        const double at = positionOf(deck);
        GstClock* clock = soundClock(deck.pipeline);
        if (!clock || (end > 0 && end - at < underrunTail)) {
            if (clock)
                gst_object_unref(clock);
            unwatchUnderruns();
            return;
        }
        const double wall = realSeconds();
        const GstClockTime sound = gst_clock_get_time(clock);
        const double after = realSeconds();
        gst_object_unref(clock);
        if (!GST_CLOCK_TIME_IS_VALID(sound) || after - wall > sameMoment)
            return;
        const std::optional<double> gap = m_underruns.read(wall, toSeconds(gint64(sound)));
        if (!gap)
            return;
        debugLog([&]() -> QString {
            return QStringLiteral("sound: underrun at %1 s of %2 s in %3: %4 ms of silence heard, the sound server "
                                  "had nothing left to play")
                .arg(at, 0, 'f', 2)
                .arg(end, 0, 'f', 2)
                .arg(QFileInfo(deck.file).fileName())
                .arg(int(std::lround(*gap * 1000)));
        });
    }

    // The clock the pipeline's sink keeps, moved by its sound server as it plays the
    // stream; none for a sink that keeps none (no sound device).
    static GstClock* soundClock(GstElement* pipeline)
    {
        GstElement* sink = nullptr;
        g_object_get(pipeline, "audio-sink", &sink, nullptr);
        if (!sink)
            return nullptr;
        GstClock* clock = gst_element_provide_clock(sink);
        gst_object_unref(sink);
        return clock;
    }

    static std::optional<double> soundClockSeconds(GstElement* pipeline)
    {
        GstClock* clock = soundClock(pipeline);
        if (!clock)
            return std::nullopt;
        const GstClockTime time = gst_clock_get_time(clock);
        gst_object_unref(clock);
        return GST_CLOCK_TIME_IS_VALID(time) ? std::optional<double>(toSeconds(gint64(time))) : std::nullopt;
    }

    // A step of the sound's start, in the debug log, since the load.
    void traceStep(const char* step)
    {
        if (m_traceSince <= 0)
            return;
        debugLog([&]() -> QString {
            return QStringLiteral("sound: %1 at %2, %3 ms after the load")
                .arg(QLatin1String(step), stamp())
                .arg(int((Clock::shared().monotonic() - m_traceSince) * 1000));
        });
    }

    // Where a file ended, against its length: an end before it is not the file's own.
    void traceEnd(const Deck& deck)
    {
        debugLog([&]() -> QString {
            return QStringLiteral("sound: ended at %1 s of %2 s")
                .arg(position(), 0, 'f', 2)
                .arg(length(deck), 0, 'f', 2);
        });
    }

    // The prepared file's time has come: it follows the one playing from its start.
    void startPrepared()
    {
        const QString file = std::exchange(m_preparedFile, QString());
        if (!m_ready && m_wanted.playing && !file.isEmpty())
            m_wanted = Wanted{file, 0, Clock::shared().monotonic() + m_startLatency, true};
        if (!m_playing || file.isEmpty() || !m_ready)
            return;
        m_wanted = Wanted{file, 0, Clock::shared().monotonic() + m_startLatency, true};
        debugLog([&]() -> QString {
            return QStringLiteral("sound: the next song starts at %1, %2 ms after its start was asked for")
                .arg(stamp())
                .arg(int((Clock::shared().monotonic() - m_preparedAt) * 1000));
        });
        switchTo(file, true);
        m_traceSince = Clock::shared().monotonic();
        m_playing = true;
        m_startedAhead = true;
        startFromStill(current(), true);
    }

    // Plays what play() asked for. A file still loading with a jump to make is held
    // back until it has loaded: started first, it would be heard from its start, and
    // the jump then flushes what the sound server has buffered, a gap before the sound.
    void startHeld()
    {
        Deck& deck = current();
        if (!m_held || deck.file.isEmpty() || (m_pendingSeek && !deck.prerolled && !deck.failed))
            return;
        m_held = false;
        applyPendingSeek();
        startFromStill(deck);
    }

    // Plays the deck; one whose stream stood still (loaded or sought) is timed from here
    // until it is heard (measureStartLatency).
    void startFromStill(Deck& deck, bool onTimer = false)
    {
        if (const std::optional<double> second = std::exchange(deck.stillSecond, std::nullopt))
            deck.startedAt = Start{*second, Clock::shared().monotonic(), onTimer};
        gst_element_set_state(deck.pipeline, GST_STATE_PLAYING);
    }

    void callOffStart()
    {
        m_startTimer->stop();
        m_startedAhead = false;
    }

    // The file that plays falls silent, with a ramp, at the second it stands at when the
    // next one can first be heard: when it starts, and the quickest start seen since
    // after that. A song behind its time (after a stall, or a start from its beginning)
    // stops as the next is heard, never both at once; one on time ends with its own last
    // samples. The second is planned now, while the samples it falls on are still to go
    // to the sink. Where a jump within the stream is still to be heard, the second counts
    // from where it puts the file.
    void silenceWhenDue(double startsAt, double now)
    {
        const double quickest = m_latencies.isEmpty() ? 0 : *std::min_element(m_latencies.cbegin(), m_latencies.cend());
        const double silentAt = startsAt - m_startLatency + quickest;
        Deck& deck = current();
        if (!deck.gate || !m_playing || deck.file.isEmpty() || deck.ended || deck.failed || !deck.prerolled)
            return;
        double second = 0;
        if (skipUnheard(deck, now)) {
            second = deck.skippedTo->first + (silentAt - deck.skippedTo->second);
        } else {
            gint64 at = 0;
            if (!gst_element_query_position(deck.pipeline, GST_FORMAT_TIME, &at))
                return;
            second = positionOf(deck) + (silentAt - now);
        }
        deck.silentFrom = second;
        deck.gate->silenceFrom(second);
    }

    // Whether what the deck still has to be heard is no more than `seconds`: where it
    // stands is what the sink has played.
    bool endsWithin(const Deck& deck, double seconds) const
    {
        gint64 at = 0;
        const double end = length(deck);
        return end > 0 && gst_element_query_position(deck.pipeline, GST_FORMAT_TIME, &at)
            && end - positionOf(deck) <= seconds;
    }

    double length(const Deck& deck) const
    {
        gint64 length = 0;
        return gst_element_query_duration(deck.pipeline, GST_FORMAT_TIME, &length) ? toSeconds(length) : 0;
    }

    // Made once the file has loaded: a seek before that is lost.
    void applyPendingSeek()
    {
        Deck& deck = current();
        if (!m_pendingSeek || !deck.prerolled || deck.failed)
            return;
        // Heard from where it lands once the sound server sounds it: a start (the first
        // play after a launch among them) is aimed ahead by the quickest start seen, so that
        // one quicker than most is not heard ahead; a jump while playing by what a server
        // usually takes.
        const bool playing = GST_STATE(deck.pipeline) == GST_STATE_PLAYING;
        const double ahead = !m_playing ? 0 : playing ? heardLatency : quickestStart();
        const double late = m_playing ? Clock::shared().monotonic() - m_pendingSince + ahead : 0;
        const double to = std::max(0.0, *std::exchange(m_pendingSeek, std::nullopt) + late);
        // Against what is heard: a jump still in the sink (a late start's catch-up) has
        // moved it on already, and a flushing seek back to where it stood would cut.
        if (std::abs(to - heardSecond(deck, Clock::shared().monotonic())) < smallestSeek)
            return;
        // Past the end of a file shorter than its song it goes to the end.
        const double end = length(deck);
        const double landing = end > 0 ? std::min(to, end) : to;
        if (playing && skipWithin(deck, to - ahead))
            return;
        if (deck.gate)
            deck.gate->reset();
        deck.skippedTo.reset();
        deck.silentFrom.reset();
        deck.startedAt.reset();
        deck.ended = false;
        deck.heardFrom.reset();
        unwatchUnderruns();
        gst_element_seek_simple(deck.pipeline, GST_FORMAT_TIME, GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                                gint64(landing * GST_SECOND));
        // Flushed, it stands still there; while playing, it starts from there by itself.
        deck.sentTo = landing;
        deck.stoodStillAt.reset();
        deck.stillSecond = landing;
        if (playing)
            deck.startedAt = Start{*std::exchange(deck.stillSecond, std::nullopt), Clock::shared().monotonic(), false};
        traceStep(playing ? "sought while playing" : "sought");
        debugLog([&]() -> QString {
            return QStringLiteral("sound: sought to %1 s of %2 s").arg(to, 0, 'f', 2).arg(end, 0, 'f', 2);
        });
    }

    // A jump a little ahead, while the file plays and is heard, is made within the
    // stream: what is heard goes on without a flush, and the cut is ramped. `wanted` is
    // the second that should be heard now; the skip is heard as soon as what the sink
    // holds has played, from the second the file stands at by then.
    bool skipWithin(Deck& deck, double wanted)
    {
        if (!deck.gate || !deck.playing || !deck.prerolled || deck.ended || deck.failed)
            return false;
        const double now = Clock::shared().monotonic();
        const double by = wanted - heardSecond(deck, now);
        if (by <= 0 || by > longestSkip)
            return false;
        deck.gate->skip(by);
        deck.skippedTo = std::make_pair(wanted, now);
        traceStep("skipped ahead while playing");
        debugLog([&]() -> QString {
            return QStringLiteral("sound: skipped %1 s ahead to %2 s within the stream").arg(by, 0, 'f', 2).arg(wanted, 0, 'f', 2);
        });
        return true;
    }

    // Heard behind where it should stand by now, by more than its start may take, the
    // file skips ahead to it within the stream: it joins its second late but not behind.
    void catchUpOnceHeard()
    {
        Deck& deck = current();
        measureStartLatency(deck);
        if (!m_playing || !m_wanted.playing || deck.file != m_wanted.file || deck.skippedTo || deck.draining)
            return;
        const double now = Clock::shared().monotonic();
        const double lag = m_wanted.at(now) - position();
        if (lag <= lateHeard)
            return;
        debugLog([&]() -> QString {
            return QStringLiteral("sound: heard %1 s behind its second once playing").arg(lag, 0, 'f', 2);
        });
        skipWithin(deck, m_wanted.at(now));
    }

    // A deck started from where its stream stood still (a song started on its timer, a
    // file loaded or sought), and heard since without a jump: its first sound was heard
    // where it stands now, counted back. Songs start that much ahead, the median of the
    // last few songs started on the timer, so that they are heard when due (a sound
    // server may take a few milliseconds or a hundred); a start from a stop aims ahead by
    // the quickest start of either kind (quickestStart). A start asked for while the stream still
    // loaded or sought is made once it stands still; what that took is not the server's.
    void measureStartLatency(Deck& deck)
    {
        const std::optional<Start> started = std::exchange(deck.startedAt, std::nullopt);
        if (!started || deck.skippedTo || !deck.playing || deck.ended || deck.failed)
            return;
        const double from = std::max(started->at, deck.stoodStillAt.value_or(started->at));
        const double latency = Clock::shared().monotonic() - from - (position() - started->second);
        if (latency < 0 || latency > longestStartLatency)
            return;
        QList<double>& kept = started->onTimer ? m_latencies : m_askedLatencies;
        kept.append(latency);
        while (kept.size() > latenciesKept)
            kept.removeFirst();
        if (started->onTimer) {
            QList<double> sorted = m_latencies;
            std::sort(sorted.begin(), sorted.end());
            m_startLatency = sorted[sorted.size() / 2];
        }
        debugLog([&]() -> QString {
            return QStringLiteral("sound: the %1 was heard %2 ms later; songs start %3 ms ahead, seeks %4 ms")
                .arg(started->onTimer ? QLatin1String("song started") : QLatin1String("start asked for"))
                .arg(int(latency * 1000))
                .arg(int(m_startLatency * 1000))
                .arg(int(quickestStart() * 1000));
        });
    }

    // The least time a start of either kind was seen to take to be heard, of the last
    // few; none before one was seen.
    double quickestStart() const
    {
        double quickest = std::numeric_limits<double>::infinity();
        for (const QList<double>* kept : {&m_latencies, &m_askedLatencies}) {
            for (const double latency : *kept)
                quickest = std::min(quickest, latency);
        }
        return std::isfinite(quickest) ? quickest : 0;
    }

    // A jump within the stream asked for so lately that what the sink held before it may
    // still be playing: where the file stands is told by the jump, not by the sink.
    static bool skipUnheard(const Deck& deck, double now)
    {
        return deck.skippedTo && now - deck.skippedTo->second < skipHeardWithin;
    }

    // The file's second heard now: past a jump ahead still on its way through the sink,
    // where the jump went, played on since.
    double heardSecond(const Deck& deck, double now) const
    {
        return skipUnheard(deck, now) ? deck.skippedTo->first + (now - deck.skippedTo->second) : position();
    }

    // Loaded, it stands paused at the file's start with its first sound decoded.
    void loadInto(Deck& deck, const QString& file)
    {
        unload(deck);
        deck.file = file;
        deck.sentTo = 0;
        deck.stillSecond = 0;
        setUri(deck.pipeline, file);
        applyVolume(deck);
        gst_element_set_state(deck.pipeline, GST_STATE_PAUSED);
    }

    // PulseAudio's sink hands the volume to the sound server only with the first stream
    // it makes: the next ones (a stream a load) get the server's own, which is full volume
    // where the server restores none; and a volume set while a stream is being made is
    // lost. So it is set before each load, for the stream the load makes (none stands
    // then), and again once that stream stands (the deck loaded).
    void applyVolume(Deck& deck) { g_object_set(deck.pipeline, "volume", m_volume, nullptr); }

    static void setUri(GstElement* pipeline, const QString& file)
    {
        gchar* uri = gst_filename_to_uri(QFile::encodeName(file).constData(), nullptr);
        g_object_set(pipeline, "uri", uri, nullptr);
        g_free(uri);
    }

    // Ready, not let go: the sound server stays connected. What the pipeline said of
    // the file until then, on its way here, is dropped.
    void unload(Deck& deck)
    {
        if (!deck.file.isEmpty())
            gst_element_set_state(deck.pipeline, GST_STATE_READY);
        ++m_loads[&deck - m_decks.data()];
        deck.file.clear();
        deck.prerolled = deck.playing = deck.ended = deck.failed = deck.draining = false;
        if (deck.gate)
            deck.gate->reset();
        deck.skippedTo.reset();
        deck.silentFrom.reset();
        deck.stillSecond.reset();
        deck.startedAt.reset();
        deck.heardFrom.reset();
        deck.sentTo.reset();
        deck.stoodStillAt.reset();
    }

    void unloadIfDraining(Deck& deck)
    {
        if (deck.draining)
            unload(deck);
    }

    void report(const Deck& deck, const QString& why)
    {
        if (deck.file.isEmpty() || m_reported.contains(deck.file))
            return;
        m_reported.insert(deck.file);
        reportMusicLibraryLine(
            QStringLiteral("Mivaro: the simulated Music app plays %1 silently: %2").arg(quotedForReport(deck.file), why));
    }

    const Sink m_sink;
    const GStreamerOutput& m_owner;
    SinkChoice m_sinkChoice = SinkChoice::Pulse;
    std::array<Deck, 2> m_decks;
    int m_current = 0;
    bool m_made = false;
    bool m_ready = false;  // both decks made
    bool m_toldNoPlaybin = false;  // said once: retries while the server is back fail alike
    bool m_playing = false;
    bool m_held = false;  // asked to play, held back until loaded (startHeld)
    bool m_startedAhead = false;
    QString m_preparedFile;   // to start on m_startTimer
    double m_preparedAt = 0;  // the start of m_preparedFile was asked for here
    QTimer* m_startTimer = nullptr;  // starts the prepared file when it is due
    QTimer* m_underrunTimer = nullptr;  // reads m_underruns while the current deck plays
    UnderrunWatch m_underruns;  // the current deck's stream
    double m_volume = 1;
    std::optional<double> m_pendingSeek;
    double m_pendingSince = 0;  // monotonic seconds
    QSet<QString> m_reported;
    QStringList m_toWarm;  // files whose formats' decoders are still to load
    struct {
        GstElement* pipeline = nullptr;
        QString file;
        double since = 0;
        QTimer* patience = nullptr;
    } m_warm;
    struct {
        GstElement* pipeline = nullptr;
        QString file;
        double claimed = 0;  // the length its header gives
        double stoppedAt = 0;  // where its sound stopped, on the clock
        QTimer* patience = nullptr;
    } m_measure;
    QSet<QString> m_measured;  // each file is measured once
    // What the output is asked to sound like, kept through a loss of the sound server.
    struct Wanted {
        QString file;
        double position = 0;  // seconds into the file …
        double since = 0;     // … at this monotonic reading, moving on while playing
        bool playing = false;
        double at(double when) const { return playing ? position + std::max(0.0, when - since) : position; }
    } m_wanted;
    QTimer* m_reconnect = nullptr;  // asks whether the sound server is back
    bool m_serverAwaited = false;   // it was not there at the start: the decks stand on another sink
    QHash<QString, double> m_expected;  // the library's lengths of the last two files loaded
    QStringList m_expectedOrder;
    double m_traceSince = 0;  // the last load, monotonic seconds
    PlayedListener m_played;  // for tests (setPlayedListener)
    double m_startLatency = heardLatency;  // a song that follows another starts this much ahead
    QList<double> m_latencies;  // the last songs' started on the timer (measureStartLatency)
    QList<double> m_askedLatencies;  // the last starts' and seeks' asked for
};

GStreamerOutput::GStreamerOutput(Sink sink)
    : m_thread(new QThread)
    , m_decks(new Decks(sink, *this))
{
    m_thread->setObjectName(QStringLiteral("Mivaro sound output"));
    m_decks->moveToThread(m_thread);
    m_thread->start();
}

GStreamerOutput::~GStreamerOutput()
{
    close();
}

bool GStreamerOutput::close()
{
    {
        // The pipelines go on their own thread, which then ends. The pointer is taken
        // first: read in the same call as it is cleared, the call could go to no one.
        const std::lock_guard lock(m_closing);
        Decks* const decks = std::exchange(m_decks, nullptr);
        if (!decks)
            return m_thread == nullptr;
        QMetaObject::invokeMethod(decks, [decks] {
            delete decks;
            QThread::currentThread()->quit();
        }, Qt::QueuedConnection);
    }
    if (!m_thread->wait(QDeadlineTimer(quitWaitMilliseconds))) {
        // A thread still running must not be destroyed: it is left to the process's end.
        reportMusicLibraryLine(QStringLiteral("Mivaro: the sound output did not end in time"));
        return false;
    }
    delete std::exchange(m_thread, nullptr);
    return true;
}

template <typename Work>
void GStreamerOutput::post(Work work)
{
    const std::lock_guard lock(m_closing);
    if (m_decks)
        QMetaObject::invokeMethod(m_decks, [decks = m_decks, work = std::move(work)] { work(*decks); },
                                  Qt::QueuedConnection);
}

template <typename Result, typename Read>
Result GStreamerOutput::read(Read readIt) const
{
    Result result{};
    if (m_decks)
        QMetaObject::invokeMethod(m_decks, [decks = m_decks, &result, &readIt] { result = readIt(*decks); },
                                  Qt::BlockingQueuedConnection);
    return result;
}

void GStreamerOutput::warmUp()
{
    post([](Decks& decks) { decks.warmUp(); });
}

void GStreamerOutput::prepare(const QString& file, double startsAt)
{
    post([file, startsAt](Decks& decks) { decks.prepare(file, startsAt); });
}

void GStreamerOutput::warmDecoders(const QStringList& files)
{
    post([files](Decks& decks) { decks.warmDecoders(files); });
}

void GStreamerOutput::load(const QString& file)
{
    post([file, at = Clock::shared().monotonic()](Decks& decks) { decks.load(file, false, at); });
}

void GStreamerOutput::loadFollowing(const QString& file)
{
    post([file, at = Clock::shared().monotonic()](Decks& decks) { decks.load(file, true, at); });
}

void GStreamerOutput::seek(double seconds)
{
    post([seconds, at = Clock::shared().monotonic()](Decks& decks) { decks.seek(seconds, at); });
}

void GStreamerOutput::play()
{
    post([at = Clock::shared().monotonic()](Decks& decks) { decks.play(at); });
}

void GStreamerOutput::pause()
{
    post([at = Clock::shared().monotonic()](Decks& decks) { decks.pause(at); });
}

void GStreamerOutput::stop()
{
    post([](Decks& decks) { decks.stop(); });
}

void GStreamerOutput::expectLength(const QString& file, double seconds)
{
    post([file, seconds](Decks& decks) { decks.expectLength(file, seconds); });
}

void GStreamerOutput::setVolume(double volume)
{
    post([volume](Decks& decks) { decks.setVolume(volume); });
}

double GStreamerOutput::position() const
{
    return read<double>([](const Decks& decks) { return decks.position(); });
}

bool GStreamerOutput::isPlaying() const
{
    return read<bool>([](const Decks& decks) { return decks.isPlaying(); });
}

QString GStreamerOutput::file() const
{
    return read<QString>([](const Decks& decks) { return decks.file(); });
}

void GStreamerOutput::setPlayedListener(PlayedListener listener)
{
    post([listener = std::move(listener)](Decks& decks) { decks.setPlayedListener(listener); });
}

QStringList GStreamerOutput::sounding() const
{
    return read<QStringList>([](const Decks& decks) { return decks.sounding(); });
}
