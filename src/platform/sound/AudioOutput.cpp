#include "platform/sound/AudioOutput.h"

#include "platform/sound/PluginRegistry.h"

#include <QFile>
#include <QFileInfo>

#include <gst/app/gstappsink.h>
#include <gst/app/gstappsrc.h>
#include <gst/gst.h>

#include <chrono>
#include <cstring>

namespace AudioOutput {

namespace {

// A decoder that delivers nothing for this long is taken to be stuck. The first
// buffer may wait for GStreamer to scan its plugins (seconds on a busy machine,
// the first time), so it gets longer.
constexpr auto stallTime = std::chrono::seconds(10);
constexpr auto startTime = std::chrono::seconds(45);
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
    GstElement* sink = child(pipeline, "sink");
    gchar* uri = gst_filename_to_uri(QFile::encodeName(info.absoluteFilePath()).constData(), nullptr);
    g_object_set(source, "uri", uri, nullptr);
    g_free(uri);
    setCaps(sink, "caps", rawCaps(sampleRate, channelCount));
    GstBus* bus = gst_element_get_bus(pipeline);

    PcmBuffer result{sampleRate, channelCount, {}};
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
        if (GstMessage* error = gst_bus_pop_filtered(bus, GST_MESSAGE_ERROR)) {
            gst_message_unref(error);
            failed = true;
        }
        failed = failed || std::chrono::steady_clock::now() - lastSound > (first ? startTime : stallTime);
    }
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(bus);
    gst_object_unref(sink);
    gst_object_unref(source);
    gst_object_unref(pipeline);
    if (failed || result.frameCount() == 0)
        return std::nullopt;
    return result;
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

    // What GStreamer said of the last play, let go: nobody reads it.
    void forgetMessages()
    {
        GstBus* bus = gst_element_get_bus(pipeline);
        while (GstMessage* message = gst_bus_pop(bus))
            gst_message_unref(message);
        gst_object_unref(bus);
    }
};

AudioPlayer::AudioPlayer(QObject* parent)
    : QObject(parent)
{
}

AudioPlayer::~AudioPlayer() = default;

void AudioPlayer::drop() { m_pipeline.reset(); }

bool AudioPlayer::play(const std::shared_ptr<const PcmBuffer>& buffer, float gain)
{
    if (!buffer || buffer->frameCount() == 0 || !AudioOutput::start())
        return false;
    if (!m_pipeline) {
        // Written as the sound server takes it, with a short buffer, like the songs.
        GstElement* pipeline = gst_parse_launch(
            "appsrc name=source format=time ! audioconvert ! audioresample ! volume name=gain "
            "! pulsesink buffer-time=80000 latency-time=10000 sync=false",
            nullptr);
        if (!pipeline)
            return false;
        m_pipeline = std::make_unique<Pipeline>();
        m_pipeline->pipeline = pipeline;
        m_pipeline->source = gst_bin_get_by_name(GST_BIN(pipeline), "source");
        m_pipeline->gain = gst_bin_get_by_name(GST_BIN(pipeline), "gain");
    }
    // Ready again cuts what still sounds: the sound starts over. Without a sound
    // server the sink can't get ready, and the next play tries again.
    m_pipeline->forgetMessages();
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
    return true;
}

void AudioPlayer::stop()
{
    if (m_pipeline)
        gst_element_set_state(m_pipeline->pipeline, GST_STATE_READY);
}
