#pragma once

#include <gst/gst.h>

#include <memory>

// A gate on the samples a deck hands its sound sink, where what is written is heard as
// it stands: a jump ahead made within the stream, and the sound ended at a given
// second, each ramped over a few milliseconds. A cut between two samples far apart is
// heard as a click; a seek that flushes the sink cuts what the sound server holds the
// same way, with a gap as the sink fills again. Here the samples just before the cut
// fade out and those after it fade in; the samples skipped are decoded and dropped
// (fast: the decoder runs ahead of the sink), and the sink's time goes on from the cut
// without a break: where it stands, in the file, is told by fileSecond.
//
// Its calls come from one thread (the output's); the gate's work runs on GStreamer's
// streaming thread. Formats other than interleaved 16- and 32-bit integers and
// 32- and 64-bit floats are cut without a ramp.
class SinkGate {
public:
    static constexpr double rampSeconds = 0.005;

    // On the sink's sink pad (kept by the gate until it goes).
    explicit SinkGate(GstPad* sinkPad);
    ~SinkGate();
    SinkGate(const SinkGate&) = delete;
    SinkGate& operator=(const SinkGate&) = delete;

    // Leaves `seconds` of the stream out, from the end of the next buffer that ends
    // after the stream's second `from`: that buffer fades out, the sound resumes
    // `seconds` further on, fading in. Ahead of what is heard by what the sink holds
    // (its buffer and the sound server's), so the skip is heard that much later.
    void skip(double seconds, double from = 0);
    // The sound fades out to silence by the stream's second `at`, and stays silent
    // (its samples zeroed, its time kept) until reset. Already past it: at once.
    void silenceFrom(double at);
    // Forgets what was asked for: after a load or a flushing seek.
    void reset();
    // The stream's second up to which samples have gone through the gate: what the
    // sink holds ahead of what is heard ends there.
    double passed() const;
    // The file's second at the sink's: past a jump, the sink's time is behind the file's
    // by what was left out. Until the next load or seek.
    double fileSecond(double sinkSecond) const;

private:
    enum class Sample;
    struct State;
    GstPad* m_pad;
    std::shared_ptr<State> m_state;
    gulong m_probe = 0;
};
