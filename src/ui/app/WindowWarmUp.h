#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class FullScreenWindows;
class WindowController;

// Makes the windows a listener opens later ready before they are asked for, so that
// opening one only shows it: a while after the player's first frame (the launch's
// own work, the library's arrival, has had its turn), one window after another, each
// in slices that leave the main thread free between them. A window opened before its
// turn was made by its opening and is skipped; one opened while it is being made is
// finished by its opening, never made twice. Main thread only.
class WindowWarmUp final : public QObject {
    Q_OBJECT

public:
    struct Step {
        QString name;
        // The window is made already.
        std::function<bool()> ready;
        // Begins making it; `done` is called once it is made.
        std::function<void(std::function<void()> done)> begin;
    };

    // How long after the player's first frame the first window is begun.
    static constexpr double secondsAfterFirstFrame = 3.0;
    // While `busy` says so (the library is on its way), the warm-up waits, looking
    // again every `busyCheckSeconds`, and begins `secondsAfterBusy` after it found it
    // done: a library's arrival is a few long turns and its covers a while of short
    // ones, which a window's stretches would lengthen. At most `longestWaitSeconds`
    // after the first frame it begins anyway.
    static constexpr double busyCheckSeconds = 0.5;
    static constexpr double secondsAfterBusy = 2.0;
    static constexpr double longestWaitSeconds = 30.0;
    std::function<bool()> busy;

    // Something a window's stretches would lengthen happens now (a tune, and its views
    // changing as Music answers it): the next window is begun `secondsAfterBusy` after
    // the last of these at the earliest, within `longestWaitSeconds` of the first frame.
    // A window in hand is finished meanwhile.
    void stirred();

    explicit WindowWarmUp(std::vector<Step> steps, QObject* parent = nullptr);
    ~WindowWarmUp() override;

    // Whether the settings window is made ahead too: it holds some 25 MB, as much
    // with a thousand stations as with none, as the Stations page makes rows only
    // near its view (bench_stations_page's BM_SettingsMadeAheadHeld).
    static constexpr bool settingsAhead = true;
    // Full screen's window, then the settings window when `settingsAhead`.
    static std::vector<Step> windowSteps(FullScreenWindows& fullScreen, WindowController& windows);

    // The player has drawn its first frame: the warm-up begins a while later. Again: nothing.
    void firstFrameShown();

    // The steps begun, in order (a step found made is not begun).
    const QStringList& begun() const { return m_begun; }
    // Every step is made or was found made.
    bool finished() const { return m_next >= m_steps.size() && !m_waiting; }

private:
    // Begins the next step when it is due, or looks again.
    void whenDue();
    // When the next step is due, seen now.
    double dueAt(double now);
    void beginNext();

    std::vector<Step> m_steps;
    QStringList m_begun;
    size_t m_next = 0;
    bool m_scheduled = false;
    bool m_waiting = false;
    double m_frameAt = 0;
    std::optional<double> m_quietAt;
    std::optional<double> m_stirredAt;
};
