#include "music/simulated/SinkGate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace sink_gate_test {

constexpr int rate = 44100;
constexpr int frequency = 1000;
constexpr double amplitude = 0.5;  // of full scale
constexpr int framesPerBuffer = 441;
constexpr int buffers = 100;  // a second

struct Format {
    const char* name;
    const char* caps;
    int channels;
};

// What reached the sink, frame by frame (the first channel, as a fraction of full
// scale), with each buffer's running time and stream time by the segment it came in,
// and the file's second the gate tells for that.
struct Heard {
    std::vector<double> frames;
    struct Buffer {
        std::size_t first;  // index into frames
        double running;
        double stream;
        double file;
    };
    std::vector<Buffer> buffers;
    GstSegment segment;
};

double sampleAt(const guint8* data, const std::string& format, int index)
{
    if (format == "S16LE") {
        gint16 v;
        std::memcpy(&v, data + 2 * index, 2);
        return v / 32768.0;
    }
    if (format == "S32LE") {
        gint32 v;
        std::memcpy(&v, data + 4 * index, 4);
        return v / 2147483648.0;
    }
    float v;
    std::memcpy(&v, data + 4 * index, 4);
    return v;
}

// A second of a sine through the gate into a sink that keeps no time; `ask` tells
// the gate what to do before it starts.
template <typename Ask>
Heard play(const Format& format, Ask ask)
{
    gst_init(nullptr, nullptr);
    const std::string description = "audiotestsrc wave=sine freq=" + std::to_string(frequency) + " volume="
        + std::to_string(amplitude) + " samplesperbuffer=" + std::to_string(framesPerBuffer) + " num-buffers="
        + std::to_string(buffers) + " ! " + format.caps + ",rate=" + std::to_string(rate) + ",channels="
        + std::to_string(format.channels) + ",layout=interleaved ! fakesink name=out sync=false";
    GstElement* pipeline = gst_parse_launch(description.c_str(), nullptr);
    EXPECT_TRUE(pipeline);
    Heard heard;
    gst_segment_init(&heard.segment, GST_FORMAT_TIME);
    if (!pipeline)
        return heard;
    GstElement* sink = gst_bin_get_by_name(GST_BIN(pipeline), "out");
    GstPad* pad = gst_element_get_static_pad(sink, "sink");
    {
        SinkGate gate(pad);
        ask(gate);
        struct Context {
            Heard* heard;
            std::string format;
            int channels;
            SinkGate* gate;
        } context{&heard, std::string(format.caps).substr(std::string(format.caps).find("format=") + 7), format.channels,
                  &gate};
        // After the gate's own probe: it sees what the gate let through.
        gst_pad_add_probe(
            pad, GstPadProbeType(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM),
            [](GstPad*, GstPadProbeInfo* info, gpointer data) {
                auto* c = static_cast<Context*>(data);
                if (GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM) {
                    GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
                    if (GST_EVENT_TYPE(event) == GST_EVENT_SEGMENT)
                        gst_event_copy_segment(event, &c->heard->segment);
                    return GST_PAD_PROBE_OK;
                }
                GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
                const GstClockTime pts = GST_BUFFER_PTS(buffer);
                const double stream = double(gst_segment_to_stream_time(&c->heard->segment, GST_FORMAT_TIME, pts)) / GST_SECOND;
                c->heard->buffers.push_back(
                    {c->heard->frames.size(),
                     double(gst_segment_to_running_time(&c->heard->segment, GST_FORMAT_TIME, pts)) / GST_SECOND, stream,
                     c->gate->fileSecond(stream)});
                GstMapInfo map;
                gst_buffer_map(buffer, &map, GST_MAP_READ);
                const int width = c->format == "S16LE" ? 2 : 4;
                const int frames = int(map.size) / (width * c->channels);
                for (int i = 0; i < frames; ++i)
                    c->heard->frames.push_back(sampleAt(map.data, c->format, i * c->channels));
                gst_buffer_unmap(buffer, &map);
                return GST_PAD_PROBE_OK;
            },
            &context, nullptr);
        gst_element_set_state(pipeline, GST_STATE_PLAYING);
        GstBus* bus = gst_element_get_bus(pipeline);
        GstMessage* end
            = gst_bus_timed_pop_filtered(bus, 60 * GST_SECOND, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
        EXPECT_TRUE(end && GST_MESSAGE_TYPE(end) == GST_MESSAGE_EOS);
        if (end)
            gst_message_unref(end);
        gst_object_unref(bus);
        gst_element_set_state(pipeline, GST_STATE_NULL);
    }
    gst_object_unref(pad);
    gst_object_unref(sink);
    gst_object_unref(pipeline);
    return heard;
}

// audiotestsrc starts one step into its sine.
double sine(double frame) { return amplitude * std::sin(2 * M_PI * frequency * (frame + 1) / rate); }

// The largest step between two frames in a row: a sine's own is about a seventh of its
// amplitude at this pitch; a cut between far samples is up to twice the amplitude.
double largestStep(const std::vector<double>& frames)
{
    double largest = 0;
    for (std::size_t i = 1; i < frames.size(); ++i)
        largest = std::max(largest, std::abs(frames[i] - frames[i - 1]));
    return largest;
}

const double sinesOwnStep = amplitude * 2 * M_PI * frequency / rate;

class SinkGateTest : public ::testing::TestWithParam<Format> {};

// A jump ahead from 0.05 s on (a buffer's end): the frames after it are the sine's from
// that much further on, on a time that goes on without a break, the file's second told
// with the jump, and the cut is ramped, no step larger than the sine's own. A quarter
// period more than 0.3 s takes a sine at 0 to its peak; a jump that resumes 141 frames
// before a buffer's end fades in over the next buffer too.
TEST_P(SinkGateTest, AJumpAheadLeavesOutItsSecondsWithoutAStep)
{
    for (const double skipped : {0.3 + 0.25 / frequency, double(31 * framesPerBuffer - 141) / rate}) {
        SCOPED_TRACE(skipped);
        const Heard heard = play(GetParam(), [&](SinkGate& gate) { gate.skip(skipped, 0.045); });
        const int cut = 5 * framesPerBuffer;  // the end of the buffer that ends after 0.045 s
        const int left = int(std::lround(skipped * rate));
        ASSERT_EQ(int(heard.frames.size()), buffers * framesPerBuffer - left);
        EXPECT_LE(largestStep(heard.frames), sinesOwnStep * 1.1);
        const int ramp = int(std::ceil(SinkGate::rampSeconds * rate));
        for (int i : {0, cut - ramp - 1, cut + ramp, cut + 1000, int(heard.frames.size()) - 1}) {
            const double expected = i < cut ? sine(i) : sine(i + left);
            EXPECT_NEAR(heard.frames[i], expected, 1e-3) << "frame " << i;
        }
        // The fade in, frame by frame.
        for (int i = cut; i < cut + ramp; ++i) {
            const double gain = double(i - cut) / rate / SinkGate::rampSeconds;
            ASSERT_NEAR(heard.frames[i], sine(i + left) * gain, 1e-3) << "frame " << i;
        }
        // The sink's time goes on; the file's second jumps by what was left out.
        for (const Heard::Buffer& buffer : heard.buffers) {
            EXPECT_NEAR(buffer.running, double(buffer.first) / rate, 1e-6);
            EXPECT_NEAR(buffer.stream, double(buffer.first) / rate, 1e-6);
            EXPECT_NEAR(buffer.file, double(buffer.first + (buffer.first >= std::size_t(cut) ? left : 0)) / rate, 1e-6);
        }
    }
}

// Silenced from 0.1 s: silent after it, untouched until the ramp before it, no step.
TEST_P(SinkGateTest, ASilenceFromASecondFadesOutBeforeIt)
{
    const Heard heard = play(GetParam(), [](SinkGate& gate) { gate.silenceFrom(0.1); });
    ASSERT_EQ(int(heard.frames.size()), buffers * framesPerBuffer);
    EXPECT_LE(largestStep(heard.frames), sinesOwnStep * 1.1);
    const int at = int(0.1 * rate);
    const int ramp = int(std::ceil(SinkGate::rampSeconds * rate));
    for (int i = 0; i < int(heard.frames.size()); ++i) {
        if (i < at - ramp) {
            ASSERT_NEAR(heard.frames[i], sine(i), 1e-3) << "frame " << i;
        } else if (i >= at) {
            ASSERT_EQ(heard.frames[i], 0.0) << "frame " << i;
        }
    }
}

// Asked for nothing, or reset, it changes nothing.
TEST_P(SinkGateTest, ResetForgetsWhatWasAskedFor)
{
    const Heard heard = play(GetParam(), [](SinkGate& gate) {
        gate.skip(0.3);
        gate.silenceFrom(0.2);
        gate.reset();
    });
    ASSERT_EQ(int(heard.frames.size()), buffers * framesPerBuffer);
    for (int i = 0; i < int(heard.frames.size()); i += 97)
        ASSERT_NEAR(heard.frames[i], sine(i), 1e-3) << "frame " << i;
}

INSTANTIATE_TEST_SUITE_P(Formats, SinkGateTest,
                         ::testing::Values(Format{"Mono16", "audio/x-raw,format=S16LE", 1},
                                           Format{"Stereo32", "audio/x-raw,format=S32LE", 2},
                                           Format{"StereoFloat", "audio/x-raw,format=F32LE", 2}),
                         [](const ::testing::TestParamInfo<Format>& info) { return std::string(info.param.name); });

} // namespace sink_gate_test
