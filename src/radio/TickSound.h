#pragma once

#include "platform/sound/AudioOutput.h"
#include "radio/SoundBuffer.h"

#include <memory>

// The click heard for every station the needle passes during a dice roll. One
// shared instance, made on first use from any thread; its sound never changes.
// Plays come from the main thread.
class TickSound {
public:
    // The tick: 1323 frames (0.03 s) of mono float at 44 100 Hz.
    static constexpr qsizetype tickFrames = 1323;

    static TickSound& shared();

    static PcmBuffer synthesizeTick(const SoundBuffer::Noise& noise = SoundBuffer::systemNoise);

    // Plays the tick once from its start at the switch sound's volume, cutting
    // itself. True only when it started.
    bool play();

    std::shared_ptr<const PcmBuffer> buffer() const { return m_buffer; }

    TickSound(const TickSound&) = delete;
    TickSound& operator=(const TickSound&) = delete;

private:
    TickSound();

    const std::shared_ptr<const PcmBuffer> m_buffer;
    SoundOutput m_output;
};
