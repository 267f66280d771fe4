#pragma once

#include <QAnimationDriver>

// The clock of Qt Quick's animations, driven by the test: while one lives, every
// animation (a Behavior, a transition) moves only when the test advances it, so a
// halfway look is exact however busy the machine is.
class AnimationClock final : public QAnimationDriver {
public:
    AnimationClock() { install(); }
    ~AnimationClock() override { uninstall(); }
    AnimationClock(const AnimationClock&) = delete;
    AnimationClock& operator=(const AnimationClock&) = delete;

    void advanceBy(int milliseconds)
    {
        m_elapsed += milliseconds;
        advance();
    }
    qint64 elapsed() const override { return m_elapsed; }

private:
    qint64 m_elapsed = 0;
};
