#pragma once

#include <QObject>
#include <QStringList>

#include <functional>
#include <vector>

// The launch's steps in their order, each marked with whether the panel's first
// frame waits for it. The steps the frame needs run at once; the others wait
// until the frame is on screen and then run one per turn of the event loop, so
// that none of them holds the frame back and none holds up the next frame either.
// A frame that never comes (a window the display never exposes) does not keep
// the program half made: the rest starts after `frameWait` seconds anyway. A
// command that needs the whole program calls `finish()`, which runs what is left
// at once. Main thread only; timing runs on the shared Scheduler.
class LaunchSequence : public QObject {
    Q_OBJECT

public:
    enum class Phase { BeforeFirstFrame, AfterFirstFrame };

    // How long the rest waits for a first frame at most.
    static constexpr double frameWait = 1.0;

    explicit LaunchSequence(QObject* parent = nullptr);
    ~LaunchSequence() override;

    // A step; steps of each phase run in the order they were added.
    void add(const char* name, Phase phase, std::function<void()> run);

    // Runs the steps the first frame waits for, now; the rest waits for the frame.
    void start();
    // The panel's first frame is on screen: the rest runs, one step per turn.
    void firstFrameShown();
    // Runs every step not yet run, now, in order.
    void finish();

    bool finished() const { return m_next == m_steps.size(); }
    // The steps run so far, in the order they ran.
    const QStringList& ran() const { return m_ran; }

    // Told once with each step's name as it begins (the launch's trace).
    std::function<void(const char* name)> onStep;

private:
    struct Step {
        const char* name;
        Phase phase;
        std::function<void()> run;
    };
    void runNext();
    void runRestSoon();
    void postNext();

    std::vector<Step> m_steps;  // the BeforeFirstFrame steps first
    size_t m_next = 0;
    QStringList m_ran;
    bool m_started = false;
    bool m_restStarted = false;
    quint64 m_frameWait = 0;
};
