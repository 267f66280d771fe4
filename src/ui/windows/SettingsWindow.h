#pragma once

#include "presenters/settings/SettingsActions.h"

#include <QMainWindow>
#include <QRect>

#include <functional>
#include <memory>
#include <optional>

class Defaults;
class QMenuBar;
class QQmlEngine;
class QQuickWidget;
class PlayerWindowState;
class Radio;
class SettingsModel;
class SettingsScene;
class SleepAlarm;
class ListeningStats;
class ViewIncubation;

// The settings window: a framed window in the taskbar that carries the main
// menu, around the settings views. Built once and kept; closing hides it.
// Its frame is kept in the defaults under "MivaroSettings".
class SettingsWindow : public QMainWindow {
    Q_OBJECT

public:
    static inline const QString frameKey = QStringLiteral("MivaroSettings");
    static constexpr QSize size{780, 540};
    static constexpr QSize minimumSize{680, 460};
    // Longer than the view waits after a change before it draws (5 ms in Qt Quick's
    // widget): a frame of the window drawn this long after one of the view's shows it.
    static constexpr double viewFrameSeconds = 0.008;

    SettingsWindow(Radio& radio, const PlayerWindowState& window, SettingsModel& model, SettingsActions actions,
                   Defaults& defaults, SleepAlarm& sleep, ListeningStats& stats, QMenuBar* mainMenu, QWidget* parent = nullptr);
    ~SettingsWindow() override;

    SettingsScene& scene() { return *m_scene; }
    QQuickWidget* view() const { return m_view; }
    // Shows the window, in front, with the keys; its view is finished first if
    // `prepare` has not made it yet.
    void showInFront();
    // Shows the window in front once what its view is making is made (a page's later
    // items too), drawn unseen as they come and once more before it shows: making,
    // drawing and mapping are stretches of their own. For a hidden window whose view
    // is made.
    void showInFrontWhenDrawn();
    // Makes the view in slices ahead of the first showing, then the native window,
    // unmapped, in a turn of its own; `whenReady` runs once both are made (at once
    // if they are).
    void prepare(std::function<void()> whenReady = {});
    // The view is made (by `prepare` or a showing).
    bool viewReady() const;
    // Shown for the user: not while `prepare` draws it unseen.
    bool shown() const { return isVisible() && !testAttribute(Qt::WA_DontShowOnScreen); }

    // The frame kept under frameKey when it is readable and on one of the
    // screens given; none otherwise (the window is then centred).
    static std::optional<QRect> keptFrame(const Defaults& defaults, const QList<QRect>& screens);

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void drawFirstFrameAhead(std::function<void()> whenReady);
    // Ends the unseen showing of drawFirstFrameAhead, if it stands.
    void hideUnseen();
    void placeOnce();
    void placeAtFirst();
    void keepFrame();

    Defaults& m_defaults;
    std::unique_ptr<SettingsScene> m_scene;
    // The view's engine, ended after the view (a widget given an engine does not own it).
    std::unique_ptr<QQmlEngine> m_engine;
    QQuickWidget* m_view = nullptr;
    // Goes before the view, whose engine it uses.
    std::unique_ptr<ViewIncubation> m_content;
    bool m_placed = false;
    // The window is going: a page its view finishes making meanwhile shows nothing.
    bool m_going = false;
};
