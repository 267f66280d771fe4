/*
 * Synthesizes the tick once, when the shared instance is first made, into a buffer held for that
 * instance's lifetime. Each play hands that same buffer to the instance's own output at the switch
 * sound's volume.
 */
#include "TickSound.h"

#include "radio/SwitchSound.h"

#include <cmath>

TickSound& TickSound::shared()
{
    static TickSound instance;
    return instance;
}

TickSound::TickSound()
    : m_buffer(std::make_shared<const PcmBuffer>(synthesizeTick()))
{
}

PcmBuffer TickSound::synthesizeTick(const SoundBuffer::Noise& noise)
{
    // Terms in double precision, the mix in single precision, as for the clunk.
    PcmBuffer buffer{SoundBuffer::synthesisRate, 1, std::vector<float>(size_t(tickFrames))};
    float prev = 0.0f;
    for (qsizetype i = 0; i < tickFrames; ++i) {
        const double t = double(i) / double(SoundBuffer::synthesisRate);
        const float u = noise();
        // The first frame's hp equals its noise sample, since prev starts at 0.
        const float hp = u - 0.9f * prev;  // high-passed noise
        prev = u;
        const float tone = float(std::sin(14451.326206513048 * t) * std::exp(-t / 0.004));
        const float click = float(0.5 * double(hp) * std::exp(-t / 0.0005));
        // tanh stays below 1 in magnitude, so no sample reaches 0.14.
        buffer.samples[size_t(i)] = 0.14f * std::tanh(1.2f * (0.35f * tone + click));
    }
    return buffer;
}

bool TickSound::play() { return m_output.play(m_buffer, SwitchSound::volume()); }
