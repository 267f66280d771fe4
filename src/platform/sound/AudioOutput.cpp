#include "platform/sound/AudioOutput.h"

#include "platform/sound/PluginRegistry.h"
#include "platform/time/YieldingWork.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringList>
#include <QTimer>

#include <gst/app/gstappsink.h>
#include <gst/app/gstappsrc.h>
#include <gst/gst.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <future>
#include <mutex>
#include <thread>

#include <unistd.h>

namespace AudioOutput {

namespace {

constexpr GstClockTime pullWait = 100 * GST_MSECOND;

QByteArray rawCaps(int sampleRate, int channelCount)
{
    return QByteArrayLiteral("audio/x-raw,format=F32LE,layout=interleaved,rate=") + QByteArray::number(sampleRate)
        + ",channels=" + QByteArray::number(channelCount);
}

void setCaps(GstElement* element, const char* property, const QByteArray& text)
{
    GstCaps* caps = gst_caps_from_string(text.constData());
    g_object_set(element, property, caps, nullptr);
    gst_caps_unref(caps);
}

GstElement* child(GstElement* pipeline, const char* name)
{
    return gst_bin_get_by_name(GST_BIN(pipeline), name);  // a reference of the caller's
}

// What each element of a pipeline said last on its bus; an error or a warning
// with its text, a change of state with both states.
class LastMessages {
public:
    void note(GstMessage* message)
    {
        if (!message->src)
            return;
        QString text = QString::fromUtf8(GST_MESSAGE_TYPE_NAME(message));
        GError* error = nullptr;
        if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR)
            gst_message_parse_error(message, &error, nullptr);
        else if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_WARNING)
            gst_message_parse_warning(message, &error, nullptr);
        else if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_STATE_CHANGED) {
            GstState from = GST_STATE_VOID_PENDING, to = GST_STATE_VOID_PENDING;
            gst_message_parse_state_changed(message, &from, &to, nullptr);
            text += QStringLiteral(" %1→%2").arg(stateName(from), stateName(to));
        }
        if (error) {
            text += QStringLiteral(" \"%1\"").arg(QString::fromUtf8(error->message));
            g_error_free(error);
        }
        m_last.insert(message->src, text);
    }

    QString of(GstElement* element) const
    {
        return m_last.value(GST_OBJECT_CAST(element), QStringLiteral("none"));
    }

    static QString stateName(GstState state) { return QString::fromUtf8(gst_element_state_get_name(state)); }

private:
    // Elements live as long as the pipeline, which outlives this.
    QHash<const GstObject*, QString> m_last;
};

// One line: every element of the pipeline, inner ones too, with its name, type,
// state, the state it is on its way to and what it said last.
QString describe(GstElement* pipeline, const LastMessages& messages)
{
    QStringList parts;
    const auto add = [&](GstElement* element) {
        GstState state = GST_STATE_VOID_PENDING, pending = GST_STATE_VOID_PENDING;
        gst_element_get_state(element, &state, &pending, 0);
        parts << QStringLiteral("%1 (%2) %3%4, last %5")
                     .arg(QString::fromUtf8(GST_OBJECT_NAME(element)), QString::fromUtf8(G_OBJECT_TYPE_NAME(element)),
                          LastMessages::stateName(state),
                          pending == GST_STATE_VOID_PENDING ? QString() : QStringLiteral(" pending ") + LastMessages::stateName(pending),
                          messages.of(element));
    };
    add(pipeline);
    GstIterator* elements = gst_bin_iterate_recurse(GST_BIN(pipeline));
    GValue item = G_VALUE_INIT;
    bool more = true;
    while (more) {
        switch (gst_iterator_next(elements, &item)) {
        case GST_ITERATOR_OK:
            add(GST_ELEMENT(g_value_get_object(&item)));
            g_value_reset(&item);
            break;
        case GST_ITERATOR_RESYNC:
            parts.resize(1);
            gst_iterator_resync(elements);
            break;
        default:
            more = false;
        }
    }
    g_value_unset(&item);
    gst_iterator_free(elements);
    return parts.join(QStringLiteral("; "));
}

} // namespace

bool start()
{
    static const bool started = [] {
        // Else GStreamer may fork its plugin scanner from this process.
        PluginRegistry::refreshIfNeeded();
        GError* error = nullptr;
        const bool ok = gst_init_check(nullptr, nullptr, &error);
        g_clear_error(&error);
        return ok;
    }();
    return started;
}

namespace {

// The sound effects' pipeline: AudioPlayer plays through it.
constexpr char effectsPipeline[] = "appsrc name=source format=time ! audioconvert ! audioresample ! volume name=gain "
                                   "! pulsesink buffer-time=80000 latency-time=10000 sync=false";

// The thread startAhead runs on, waited for as the program ends, up to a limit: a
// first start can take seconds (GStreamer's plugin registry), and a quit right after
// the launch must not hang on it. The thread touches only what outlives it (the
// promise's shared state and statics without destructors), so it can be let go.
struct AheadThread {
    static constexpr std::chrono::seconds waitLimit{3};
    std::thread thread;
    std::future<void> done;  // ready when the thread's work ends, returned early or not
    ~AheadThread()
    {
        if (!thread.joinable())
            return;
        if (done.wait_for(waitLimit) == std::future_status::ready) {
            thread.join();
            return;
        }
        std::fprintf(stderr, "Mivaro: gave up waiting %llds for GStreamer's start at the quit\n",
                     static_cast<long long>(waitLimit.count()));
        thread.detach();
    }
};

} // namespace

void startAhead()
{
    static std::once_flag once;
    std::call_once(once, [] {
        static AheadThread ahead;
        std::promise<void> finished;
        ahead.done = finished.get_future();
        ahead.thread = std::thread([finished = std::move(finished)]() mutable {
            // Set (or broken) as the thread's function ends, however it ends.
            const std::promise<void> endsWithThis = std::move(finished);
            // Niceness is the thread's own here: it yields the cores to the program's
            // other threads and the X server, and the registry's child, started from
            // it, inherits it. GStreamer's start may make GLib's first shared pool,
            // whose scheduling every streaming thread would take.
            YieldingWork::keepSharedPoolsUnniced();
            (void)::nice(aheadNiceness);
            if (!start())
                return;
            // Made once and let go: its plugins stay loaded for the first play.
            if (GstElement* pipeline = gst_parse_launch(effectsPipeline, nullptr))
                gst_object_unref(pipeline);
        });
    });
}

namespace {

// A task pool that runs each streaming task on a thread of its own, made by the
// thread that starts the task and so as nice as it is, ended when the task is
// joined. GStreamer's own pool runs tasks on GLib's shared threads, whose
// scheduling is fixed once for the program.
struct OwnThreadsPool {
    GstTaskPool parent;
};
struct OwnThreadsPoolClass {
    GstTaskPoolClass parent;
};
G_DEFINE_TYPE(OwnThreadsPool, own_threads_pool, GST_TYPE_TASK_POOL)

struct PoolTask {
    GstTaskPoolFunction function;
    gpointer data;
};

void own_threads_pool_class_init(OwnThreadsPoolClass* klass)
{
    GstTaskPoolClass* pool = GST_TASK_POOL_CLASS(klass);
    pool->prepare = [](GstTaskPool*, GError**) {};
    pool->cleanup = [](GstTaskPool*) {};
    pool->push = [](GstTaskPool*, GstTaskPoolFunction function, gpointer data, GError** error) -> gpointer {
        auto* task = new PoolTask{function, data};
        GThread* thread = g_thread_try_new(
            "mivaro-decode",
            [](gpointer p) -> gpointer {
                const PoolTask task = *static_cast<PoolTask*>(p);
                delete static_cast<PoolTask*>(p);
                task.function(task.data);
                return nullptr;
            },
            task, error);
        if (!thread)
            delete task;
        return thread;
    };
    pool->join = [](GstTaskPool*, gpointer id) {
        if (id)
            g_thread_join(static_cast<GThread*>(id));
    };
    pool->dispose_handle = [](GstTaskPool*, gpointer id) {
        if (id)
            g_thread_unref(static_cast<GThread*>(id));
    };
}

void own_threads_pool_init(OwnThreadsPool*) {}

// Each task the pipeline makes runs on the pool.
GstBusSyncReply tasksOnPool(GstBus*, GstMessage* message, gpointer pool)
{
    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_STREAM_STATUS) {
        GstStreamStatusType type;
        GstElement* owner = nullptr;
        gst_message_parse_stream_status(message, &type, &owner);
        const GValue* task = gst_message_get_stream_status_object(message);
        if (type == GST_STREAM_STATUS_TYPE_CREATE && task && G_VALUE_HOLDS_OBJECT(task)
            && GST_IS_TASK(g_value_get_object(task)))
            gst_task_set_pool(GST_TASK(g_value_get_object(task)), static_cast<GstTaskPool*>(pool));
    }
    return GST_BUS_PASS;
}

// Reads what the pipeline's appsink "sink" gets, and lets the pipeline go.
std::optional<PcmBuffer> decode(GstElement* pipeline, const QString& what, int channelCount, int sampleRate,
                                qsizetype maxFrames, const DecodeLimits& limits)
{
    GstElement* sink = child(pipeline, "sink");
    if (!sink || !GST_IS_APP_SINK(sink)) {
        if (sink)
            gst_object_unref(sink);
        gst_object_unref(pipeline);
        return std::nullopt;
    }
    setCaps(sink, "caps", rawCaps(sampleRate, channelCount));
    GstBus* bus = gst_element_get_bus(pipeline);
    // A decode that yields the cores (on the yielding thread) has its streaming threads yield them too.
    if (YieldingWork::onYieldingThread())
        gst_bus_set_sync_handler(bus, tasksOnPool, gst_object_ref_sink(g_object_new(own_threads_pool_get_type(), nullptr)),
                                 gst_object_unref);

    PcmBuffer result{sampleRate, channelCount, {}};
    LastMessages messages;
    bool failed = gst_element_set_state(pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE;
    auto lastSound = std::chrono::steady_clock::now();
    bool first = true;
    while (!failed && result.frameCount() < maxFrames) {
        if (GstSample* sample = gst_app_sink_try_pull_sample(GST_APP_SINK(sink), pullWait)) {
            GstMapInfo map;
            GstBuffer* buffer = gst_sample_get_buffer(sample);
            if (buffer && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
                const qsizetype frames = std::min<qsizetype>(qsizetype(map.size / sizeof(float)) / channelCount,
                                                             maxFrames - result.frameCount());
                const auto* samples = reinterpret_cast<const float*>(map.data);
                result.samples.insert(result.samples.end(), samples, samples + frames * channelCount);
                gst_buffer_unmap(buffer, &map);
            }
            gst_sample_unref(sample);
            lastSound = std::chrono::steady_clock::now();
            first = false;
            continue;
        }
        if (gst_app_sink_is_eos(GST_APP_SINK(sink)))
            break;
        while (GstMessage* message = gst_bus_pop(bus)) {
            messages.note(message);
            failed = failed || GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR;
            gst_message_unref(message);
        }
        const auto waited = std::chrono::steady_clock::now() - lastSound;
        const auto limit = first ? limits.start : limits.stall;
        if (!failed && waited > limit) {
            // A decoder that stops says where: the line names every element's state.
            qWarning("sound: decoding %s gave up after %lld ms without %s: %s", qPrintable(what),
                     qlonglong(std::chrono::duration_cast<std::chrono::milliseconds>(limit).count()),
                     first ? "a first sample" : "more samples", qPrintable(describe(pipeline, messages)));
            failed = true;
        }
    }
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(bus);
    gst_object_unref(sink);
    gst_object_unref(pipeline);
    if (failed || result.frameCount() == 0)
        return std::nullopt;
    return result;
}

} // namespace

std::optional<PcmBuffer> decodeFile(const QString& path, int channelCount, int sampleRate, qsizetype maxFrames)
{
    // GStreamer complains on standard error about a file it can't open; spare it the attempt.
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable() || channelCount <= 0 || sampleRate <= 0 || maxFrames <= 0 || !start())
        return std::nullopt;
    GstElement* pipeline = gst_parse_launch(
        "uridecodebin name=source caps=audio/x-raw ! audioconvert ! audioresample ! appsink name=sink sync=false", nullptr);
    if (!pipeline)
        return std::nullopt;
    GstElement* source = child(pipeline, "source");
    gchar* uri = gst_filename_to_uri(QFile::encodeName(info.absoluteFilePath()).constData(), nullptr);
    g_object_set(source, "uri", uri, nullptr);
    g_free(uri);
    gst_object_unref(source);
    return decode(pipeline, info.fileName(), channelCount, sampleRate, maxFrames, DecodeLimits{});
}

std::optional<PcmBuffer> decodePipeline(const QByteArray& description, const QString& what, int channelCount,
                                        int sampleRate, qsizetype maxFrames, const DecodeLimits& limits)
{
    if (channelCount <= 0 || sampleRate <= 0 || maxFrames <= 0 || !start())
        return std::nullopt;
    GstElement* pipeline = gst_parse_launch(description.constData(), nullptr);
    return pipeline ? decode(pipeline, what, channelCount, sampleRate, maxFrames, limits) : std::nullopt;
}

} // namespace AudioOutput

// The buffer's samples go in from memory, as they are; the sink converts them for
// the sound server and applies the gain.
struct AudioPlayer::Pipeline {
    GstElement* pipeline = nullptr;
    GstElement* source = nullptr;
    GstElement* gain = nullptr;

    ~Pipeline()
    {
        gst_element_set_state(pipeline, GST_STATE_NULL);
        gst_object_unref(gain);
        gst_object_unref(source);
        gst_object_unref(pipeline);
    }

    // What GStreamer said of the last play, let go; whether it was an error (the
    // sink lost the sound server).
    bool forgetMessages()
    {
        bool failed = false;
        GstBus* bus = gst_element_get_bus(pipeline);
        while (GstMessage* message = gst_bus_pop(bus)) {
            failed = failed || GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR;
            gst_message_unref(message);
        }
        gst_object_unref(bus);
        return failed;
    }
};

AudioPlayer::AudioPlayer(QObject* parent)
    : QObject(parent)
    , m_release(new QTimer(this))
{
    m_release->setSingleShot(true);
    connect(m_release, &QTimer::timeout, this, &AudioPlayer::release);
}

AudioPlayer::~AudioPlayer() = default;

void AudioPlayer::drop() { m_pipeline.reset(); }

// Down to NULL the sink closes its connection; the next play opens one, to the
// server as it is then.
void AudioPlayer::release()
{
    if (m_pipeline)
        gst_element_set_state(m_pipeline->pipeline, GST_STATE_NULL);
}

bool AudioPlayer::play(const std::shared_ptr<const PcmBuffer>& buffer, float gain)
{
    if (!buffer || buffer->frameCount() == 0 || !AudioOutput::start())
        return false;
    if (!m_pipeline) {
        // Written as the sound server takes it, with a short buffer, like the songs.
        GstElement* pipeline = gst_parse_launch(AudioOutput::effectsPipeline, nullptr);
        if (!pipeline)
            return false;
        m_pipeline = std::make_unique<Pipeline>();
        m_pipeline->pipeline = pipeline;
        m_pipeline->source = gst_bin_get_by_name(GST_BIN(pipeline), "source");
        m_pipeline->gain = gst_bin_get_by_name(GST_BIN(pipeline), "gain");
    }
    // Ready again cuts what still sounds: the sound starts over. After a play that
    // failed, or once let go, the sink connects anew as it gets ready; without a sound
    // server it can't, and the next play tries again.
    if (m_pipeline->forgetMessages())
        release();
    if (gst_element_set_state(m_pipeline->pipeline, GST_STATE_READY) == GST_STATE_CHANGE_FAILURE) {
        drop();
        return false;
    }
    AudioOutput::setCaps(m_pipeline->source, "caps", AudioOutput::rawCaps(buffer->sampleRate, buffer->channelCount));
    g_object_set(m_pipeline->gain, "volume", double(gain), nullptr);
    if (gst_element_set_state(m_pipeline->pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        drop();
        return false;
    }
    // The samples are lent, not copied: the buffer is kept until GStreamer lets them go.
    const gsize bytes = gsize(buffer->samples.size() * sizeof(float));
    GstBuffer* lent = gst_buffer_new_wrapped_full(
        GST_MEMORY_FLAG_READONLY, const_cast<float*>(buffer->samples.data()), bytes, 0, bytes,
        new std::shared_ptr<const PcmBuffer>(buffer),
        [](gpointer kept) { delete static_cast<std::shared_ptr<const PcmBuffer>*>(kept); });
    GST_BUFFER_PTS(lent) = 0;
    GST_BUFFER_DURATION(lent) = gst_util_uint64_scale(buffer->frameCount(), GST_SECOND, buffer->sampleRate);
    gst_app_src_push_buffer(GST_APP_SRC(m_pipeline->source), lent);
    gst_app_src_end_of_stream(GST_APP_SRC(m_pipeline->source));
    const auto length = std::chrono::milliseconds(buffer->frameCount() * 1000 / buffer->sampleRate);
    m_release->start(length + keptAfterSound);
    return true;
}

void AudioPlayer::stop()
{
    m_release->stop();
    release();
}
