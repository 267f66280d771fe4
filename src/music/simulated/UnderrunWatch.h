#pragma once

#include <QList>

#include <optional>

// Tells the gaps heard inside a stream from two clocks read together: the wall's and
// the sound's, which the sound server moves as it plays the stream (a sink's own
// clock). The sound's clock stands still while the server has nothing of the stream
// to play (an underrun: the sink's thread waited for a core longer than the server's
// buffer lasts), and the sound goes on later by as much: the wall's runs on.
//
// The sound's clock is told late (its server reports where it stands now and then, and
// it is guessed in between): a gap is told once the clocks run together again, whole,
// and measured from the most the sound's clock stood ahead in the last few seconds, so
// that a guess run ahead of the sound does not hide it, nor a clock that keeps a rate
// of its own over minutes (a sound card's) make one.
class UnderrunWatch {
public:
    // A gap this long or longer is told.
    static constexpr double shortest = 0.01;
    // A stream runs dry for a moment after it starts or is flushed, before its sound
    // arrives: readings this soon after a restart are not taken.
    static constexpr double settle = 0.5;

    // From the wall's `wall` on, the stream plays on its own (a start, a jump's flush,
    // a play after a pause): what came before counts for nothing.
    void restart(double wall);
    // Forgets the stream until the next restart: it stands paused, or ends.
    void stop();
    // Both clocks, in seconds, read one just after the other. A gap heard, in seconds,
    // once it has ended.
    std::optional<double> read(double wall, double sound);

private:
    struct Reading {
        double wall;
        double behind;  // how far the sound's clock stands behind the wall's, from some offset
    };
    QList<Reading> m_readings;  // the last few seconds', oldest first
    std::optional<double> m_since;  // restarted then; none: not watching
    std::optional<double> m_gapSince;  // a gap not told yet was first seen then
};
