/*
 * Gates the PCM buffers and downstream events on one sink pad through a pad probe, so it can cut a
 * stretch out of the stream or silence it, with short ramps at each edge. The public calls only
 * record a request under the lock; onBuffer, on the streaming thread, carries it out on the next
 * buffers. After a skip, timestamps are shifted back by what was left out, and each cut is logged
 * so fileSecond can map sink time back to file time. Segment and flush-stop events clear the shift
 * and the log.
 */
#include "SinkGate.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <optional>
#include <type_traits>
#include <vector>

enum class SinkGate::Sample { Unknown, S16, S32, F32, F64 };

struct SinkGate::State {
    // Only interleaved layouts, or caps that name no layout, are accepted, and only on a
    // little-endian host, so the samples can be read in native order.
    static Sample sampleOf(const GstStructure* caps)
    {
        const gchar* format = gst_structure_get_string(caps, "format");
        const gchar* layout = gst_structure_get_string(caps, "layout");
        if (!format || (layout && std::strcmp(layout, "interleaved") != 0))
            return Sample::Unknown;
        // 24 bits in 32, sign-extended, scale as 32.
        if (std::strcmp(format, "S16LE") == 0 && G_BYTE_ORDER == G_LITTLE_ENDIAN)
            return Sample::S16;
        if ((std::strcmp(format, "S32LE") == 0 || std::strcmp(format, "S24_32LE") == 0) && G_BYTE_ORDER == G_LITTLE_ENDIAN)
            return Sample::S32;
        if (std::strcmp(format, "F32LE") == 0 && G_BYTE_ORDER == G_LITTLE_ENDIAN)
            return Sample::F32;
        if (std::strcmp(format, "F64LE") == 0 && G_BYTE_ORDER == G_LITTLE_ENDIAN)
            return Sample::F64;
        return Sample::Unknown;
    }

    // Zero for Unknown, which makes bytesPerFrame zero for an unrecognised format.
    static int bytesOf(Sample kind)
    {
        switch (kind) {
        case Sample::S16:
            return 2;
        case Sample::S32:
        case Sample::F32:
            return 4;
        case Sample::F64:
            return 8;
        case Sample::Unknown:
            break;
        }
        return 0;
    }

    // Frames whose gain is 1 or more are left untouched, so only the ramp's frames are written.
    // Integer samples are rounded, not truncated.
    template <typename T, typename Gain>
    static void scaleFrames(guint8* data, int frames, int channels, Gain gain)
    {
        auto* samples = reinterpret_cast<T*>(data);
        for (int frame = 0; frame < frames; ++frame) {
            const double g = gain(frame);
            if (g >= 1)
                continue;
            for (int channel = 0; channel < channels; ++channel) {
                T& value = samples[frame * channels + channel];
                if constexpr (std::is_integral_v<T>)
                    value = T(std::lround(double(value) * g));
                else
                    value = T(value * g);
            }
        }
    }

    // Each frame times gain(frame), 0 … 1.
    template <typename Gain>
    static void scale(GstBuffer* buffer, Sample kind, int channels, Gain gain)
    {
        GstMapInfo map;
        if (!gst_buffer_map(buffer, &map, GST_MAP_READWRITE))
            return;
        // Whole frames only; trailing bytes of a partial frame are never scaled. If the buffer
        // cannot be mapped writable, it passes unchanged.
        const int frames = int(map.size / gsize(bytesOf(kind) * channels));
        switch (kind) {
        case Sample::S16:
            scaleFrames<gint16>(map.data, frames, channels, gain);
            break;
        case Sample::S32:
            scaleFrames<gint32>(map.data, frames, channels, gain);
            break;
        case Sample::F32:
            scaleFrames<float>(map.data, frames, channels, gain);
            break;
        case Sample::F64:
            scaleFrames<double>(map.data, frames, channels, gain);
            break;
        case Sample::Unknown:
            break;
        }
        gst_buffer_unmap(buffer, &map);
    }

    static double seconds(GstClockTime time) { return double(time) / GST_SECOND; }

    // Taken both by the streaming thread in the probe and by the gate's own calls.
    std::mutex lock;
    GstSegment segment;
    Sample sample = Sample::Unknown;
    int rate = 0;
    int channels = 0;
    // A pending request: leave out `seconds`, starting at the end of the first buffer that ends
    // after the stream's second `from`.
    struct Skip {
        double seconds;
        double from;
    };
    std::optional<Skip> skip;          // asked for, not yet begun
    std::optional<double> resumeAt;    // skipping: the file's second the sound resumes at …
    GstClockTime cutPts = 0;           // … cut at the end of this buffer's time
    GstClockTime shift = 0;            // left out so far: the sink's time is the file's less this
    struct Cut {
        double at;  // the sink's second
        double left;  // seconds of the file left out there
    };
    // One entry per jump since the last segment or flush, in the order they happened; fileSecond
    // adds up the entries before a given sink second.
    std::vector<Cut> cuts;
    std::optional<double> fadingInFrom;  // the stream's second a fade in began at, until it ends
    std::optional<double> silentFrom;  // the stream's second
    // The stream's second at which the last buffer that went through ended.
    double passed = 0;

    State() { gst_segment_init(&segment, GST_FORMAT_TIME); }

    // Keeps shift and cuts, so fileSecond stays valid until the next segment or flush.
    void forget()
    {
        skip.reset();
        resumeAt.reset();
        fadingInFrom.reset();
        silentFrom.reset();
    }

    int bytesPerFrame() const { return bytesOf(sample) * channels; }

    GstPadProbeReturn onEvent(GstEvent* event)
    {
        const std::lock_guard locked(lock);
        switch (GST_EVENT_TYPE(event)) {
        // A pending skip and any silence survive this; only reset clears them.
        case GST_EVENT_SEGMENT:
            // A new stretch of the stream (a load, a seek): the sink's time is the file's.
            gst_event_copy_segment(event, &segment);
            resumeAt.reset();
            fadingInFrom.reset();
            shift = 0;
            cuts.clear();
            break;
        case GST_EVENT_CAPS: {
            GstCaps* caps = nullptr;
            gst_event_parse_caps(event, &caps);
            const GstStructure* format = caps ? gst_caps_get_structure(caps, 0) : nullptr;
            sample = format ? sampleOf(format) : Sample::Unknown;
            // Without a rate and channel count, onBuffer lets every buffer through untouched.
            if (!format || !gst_structure_get_int(format, "rate", &rate) || !gst_structure_get_int(format, "channels", &channels))
                rate = channels = 0;
            break;
        }
        case GST_EVENT_FLUSH_STOP:
            resumeAt.reset();  // what comes next is from where the seek went
            fadingInFrom.reset();
            shift = 0;
            cuts.clear();
            break;
        default:
            break;
        }
        return GST_PAD_PROBE_OK;
    }

    GstPadProbeReturn onBuffer(GstPadProbeInfo* info)
    {
        const std::lock_guard locked(lock);
        GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
        const GstClockTime pts = GST_BUFFER_PTS(buffer);
        // Zero when the caps gave no rate or channels, which disables the gate. For an unknown
        // sample type it is forced to 1, and then no ramp is applied.
        const int frameBytes = rate > 0 && channels > 0 ? std::max(1, bytesPerFrame()) : 0;
        if (!GST_CLOCK_TIME_IS_VALID(pts) || frameBytes == 0 || segment.format != GST_FORMAT_TIME)
            return GST_PAD_PROBE_OK;
        const bool ramps = sample != Sample::Unknown;
        const int frames = int(gst_buffer_get_size(buffer) / gsize(frameBytes));
        const GstClockTime streamPts = gst_segment_to_stream_time(&segment, GST_FORMAT_TIME, pts);
        // A timestamp earlier than the shift already taken cannot be moved back by it, so such a
        // buffer passes as it is.
        if (!GST_CLOCK_TIME_IS_VALID(streamPts) || pts < shift)
            return GST_PAD_PROBE_OK;
        // In the file's seconds, as it comes from the decoder.
        const double start = seconds(streamPts);
        const double end = start + double(frames) / rate;
        const double ramp = rampSeconds;

        // First buffer after a cut. For example, at 44100 Hz, with a cut buffer ending at pts 10 s
        // and a 2 s skip, resumeAt is 12. A 0.1 s buffer starting at 11.95 drops 2205 frames and
        // keeps 2205. Its pts becomes 12, so left is 2 s. The cut {10, 2} is logged, the shift
        // becomes 2 s, and the buffer goes out at pts 10.
        if (resumeAt) {
            const int dropped = int(std::lround((*resumeAt - start) * rate));
            // Entirely within the skipped stretch: the decoded samples are dropped.
            if (dropped >= frames)
                return GST_PAD_PROBE_DROP;
            const int kept = frames - std::max(0, dropped);
            GstBuffer* resumed = buffer;
            // The kept tail is copied into a new buffer, and the probe's reference to the original
            // is released, since the copy replaces it in the probe's data.
            if (dropped > 0) {
                resumed = gst_buffer_copy_region(buffer, GST_BUFFER_COPY_ALL, gsize(dropped) * gsize(frameBytes),
                                                 gsize(kept) * gsize(frameBytes));
                gst_buffer_unref(buffer);
            } else {
                resumed = gst_buffer_make_writable(buffer);
            }
            GST_PAD_PROBE_INFO_DATA(info) = resumed;
            const GstClockTime resumedPts = pts + gst_util_uint64_scale_int(GST_SECOND, std::max(0, dropped), rate);
            // The sink's time goes on from the cut: what was left out is left out of it too.
            const GstClockTime left = resumedPts - cutPts;
            // The cut is logged at its sink second, measured with the shift from before this cut.
            cuts.push_back({seconds(cutPts - shift), seconds(left)});
            shift += left;
            GST_BUFFER_PTS(resumed) = resumedPts - shift;
            GST_BUFFER_DURATION(resumed) = gst_util_uint64_scale_int(GST_SECOND, kept, rate);
            // The fade in goes on into the next buffers when this one is shorter.
            const double resumedAt = start + double(std::max(0, dropped)) / rate;
            // Fades in from zero over rampSeconds (about 220 frames at 44100 Hz).
            if (ramps)
                scale(resumed, sample, channels, [&](int frame) { return std::min(1.0, double(frame) / rate / ramp); });
            if (ramps && double(kept) / rate < ramp)
                fadingInFrom = resumedAt;
            resumeAt.reset();
            // Measured in file time, dropped frames included.
            passed = start + double(std::max(0, dropped) + kept) / rate;
            return GST_PAD_PROBE_OK;
        }

        // The fade-out falls in the last buffer that ends after `from`, which can be well after
        // `from` itself.
        const bool cutsHere = skip && end > skip->from;
        // The fade ends at silentFrom, so it starts ramp seconds earlier: any buffer that ends
        // past that point is affected.
        const bool silences = silentFrom && end > *silentFrom - ramp;
        const std::optional<double> fadesIn = std::exchange(fadingInFrom, std::nullopt);
        // Once a skip has happened, every later buffer needs its pts moved back by the shift, so
        // it is made writable even when its samples stay as they are.
        if (cutsHere || silences || fadesIn || shift > 0) {
            buffer = gst_buffer_make_writable(buffer);
            GST_PAD_PROBE_INFO_DATA(info) = buffer;
            GST_BUFFER_PTS(buffer) = pts - shift;
        }
        if (fadesIn) {
            // Gain is measured from where the fade began, so a fade-in split across short buffers
            // runs on without a step.
            scale(buffer, sample, channels, [&](int frame) { return std::clamp((start + double(frame) / rate - *fadesIn) / ramp, 0.0, 1.0); });
            if (end - *fadesIn < ramp)
                fadingInFrom = fadesIn;
        }
        if (cutsHere) {
            if (ramps)
                scale(buffer, sample, channels, [&](int frame) { return std::clamp((end - start - double(frame) / rate) / ramp, 0.0, 1.0); });
            resumeAt = end + skip->seconds;
            // The pts before the shift, so that `left` at resume compares two unshifted times.
            cutPts = pts + gst_util_uint64_scale_int(GST_SECOND, frames, rate);
            skip.reset();
        }
        if (silences) {
            const double at = *silentFrom;
            if (ramps)
                scale(buffer, sample, channels, [&](int frame) { return std::clamp((at - start - double(frame) / rate) / ramp, 0.0, 1.0); });
            else if (start >= at)
                gst_buffer_memset(buffer, 0, 0, gst_buffer_get_size(buffer));
        }
        passed = end;
        return GST_PAD_PROBE_OK;
    }
};

// The probe's data is its own heap copy of the shared pointer, freed by the probe's destroy
// callback, so State lives as long as either the gate or the probe still holds it.
SinkGate::SinkGate(GstPad* sinkPad)
    : m_pad(GST_PAD(gst_object_ref(sinkPad)))
    , m_state(std::make_shared<State>())
{
    m_probe = gst_pad_add_probe(
        m_pad, GstPadProbeType(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM),
        [](GstPad*, GstPadProbeInfo* info, gpointer data) {
            State& state = **static_cast<std::shared_ptr<State>*>(data);
            if (GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_BUFFER)
                return state.onBuffer(info);
            return state.onEvent(GST_PAD_PROBE_INFO_EVENT(info));
        },
        new std::shared_ptr<State>(m_state), [](gpointer data) { delete static_cast<std::shared_ptr<State>*>(data); });
}

SinkGate::~SinkGate()
{
    if (m_probe)
        gst_pad_remove_probe(m_pad, m_probe);
    gst_object_unref(m_pad);
}

void SinkGate::skip(double seconds, double from)
{
    const std::lock_guard locked(m_state->lock);
    // A zero or negative length is ignored and leaves any earlier request in place.
    if (seconds > 0)
        m_state->skip = State::Skip{seconds, from};
}

void SinkGate::silenceFrom(double at)
{
    const std::lock_guard locked(m_state->lock);
    // What has gone through is on its way: the fade can begin only after it.
    m_state->silentFrom = std::max(at, m_state->passed + rampSeconds);
}

void SinkGate::reset()
{
    const std::lock_guard locked(m_state->lock);
    m_state->forget();
}

double SinkGate::passed() const
{
    const std::lock_guard locked(m_state->lock);
    return m_state->passed;
}

// With the cut {10, 2} from a 2 s skip, sink second 10.5 maps to file second 12.5, and 9 stays 9.
double SinkGate::fileSecond(double sinkSecond) const
{
    const std::lock_guard locked(m_state->lock);
    double second = sinkSecond;
    for (const State::Cut& cut : m_state->cuts) {
        if (sinkSecond >= cut.at)
            second += cut.left;
    }
    return second;
}
