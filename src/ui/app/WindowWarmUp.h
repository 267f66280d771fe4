#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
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
    void beginNext();

    std::vector<Step> m_steps;
    QStringList m_begun;
    size_t m_next = 0;
    bool m_scheduled = false;
    bool m_waiting = false;
};
