/*
 * Filters the application's events for the player panel and the full-screen window. eventFilter
 * keeps only wheel, mouse-press, double-click and key-press events delivered to one of those two
 * windows. It passes each one to a handler that turns it into a Radio call or one of the hooks.
 * Returning true consumes the event, and every other event passes on. Key presses go through
 * KeyMap, which picks a command and whether the key is consumed, and run carries the command out.
 * install has an effect only once the application object exists.
 */
#include "EventMonitors.h"

#include "music/MusicVolume.h"
#include "platform/screen/ScrollInput.h"
#include "radio/Radio.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWindow>

EventMonitors::EventMonitors(Radio* radio, QObject* parent)
    : QObject(parent)
    , m_radio(radio)
{
}

EventMonitors::~EventMonitors() = default;

void EventMonitors::install()
{
    // Without an application object there is nothing to filter. m_installed stays false, so a
    // later call can still install the filter.
    if (m_installed || !QCoreApplication::instance())
        return;
    m_installed = true;
    QCoreApplication::instance()->installEventFilter(this);
}

void EventMonitors::setPanelWindow(QWindow* window)
{
    m_panel = window;
}

QWindow* EventMonitors::panelWindow() const
{
    return m_panel;
}

bool EventMonitors::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::Wheel && type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick
        && type != QEvent::KeyPress)
        return false;
    // m_radio is a QPointer, so once the radio is destroyed every event passes through.
    if (!m_radio || !watched)
        return false;
    // Events reach a window first and then its items or widgets; only the
    // window's own delivery counts, so that none is handled twice.
    const bool inPanel = m_panel && watched == m_panel;
    QWindow* const fullScreen = hooks.fullScreenWindow ? hooks.fullScreenWindow() : nullptr;
    // A window that is both the panel and full screen counts as the panel only.
    const bool inFullScreen = !inPanel && fullScreen && watched == fullScreen;
    if (!inPanel && !inFullScreen)
        return false;

    switch (type) {
    case QEvent::Wheel:
        return handleScrollWheel(*static_cast<QWheelEvent*>(event));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // Clicks are taken only in the panel; in full screen they pass on.
        return inPanel && handleMouseDown(*static_cast<QMouseEvent*>(event));
    case QEvent::KeyPress:
        return handleKeyDown(*static_cast<QKeyEvent*>(event), inFullScreen);
    default:
        return false;
    }
}

bool EventMonitors::handleScrollWheel(const QWheelEvent& event)
{
    // While widgets are edited a scroll must not turn the dial behind them.
    if (editingWidgets())
        return true;
    // Momentum after the fingers lifted is dropped: the dial runs its own spring.
    if (const std::optional<ScrollInput> input = ScrollInput::fromWheelEvent(event))
        m_radio->handleScroll(*input);
    // In either window the wheel event is consumed, even when its input is dropped.
    return true;
}

bool EventMonitors::handleMouseDown(const QMouseEvent& event)
{
    const bool contextClick = event.button() == Qt::RightButton
        || (event.button() == Qt::LeftButton && event.modifiers().testFlag(Qt::MetaModifier));
    if (!contextClick)
        return false;
    // The second press of a double click arrives once more as a double click:
    // it is the same press, taken without a second menu.
    if (event.type() == QEvent::MouseButtonPress && hooks.showContextMenu)
        hooks.showContextMenu(event.globalPosition().toPoint());
    return true;
}

bool EventMonitors::handleKeyDown(const QKeyEvent& event, bool inFullScreen)
{
    // Widget editing is reported only for full screen. In the panel it is always false, whatever
    // the hook says.
    const KeyMap::Action action = KeyMap::action(
        {event.key(), event.modifiers(), event.isAutoRepeat(), inFullScreen, inFullScreen && editingWidgets()});
    const bool applied = run(action.command);
    switch (action.consumed) {
    case KeyMap::Consumed::No:
        return false;
    case KeyMap::Consumed::Yes:
        return true;
    case KeyMap::Consumed::WhenApplied:
        // A command that reports false, such as a paste that applied no cover, leaves the key to
        // pass on.
        return applied;
    }
    return false;
}

bool EventMonitors::run(KeyMap::Command command)
{
    using KeyMap::Command;
    const auto call = [](const std::function<void()>& hook) {
        if (hook)
            hook();
    };
    const auto changeVolume = [this, &call](double step) {
        // For example, a level of 0.5 with VolumeUp becomes 0.56. With no volume the step is
        // skipped, but the controls are still shown.
        if (MusicVolume* volume = hooks.fullScreenVolume ? hooks.fullScreenVolume() : nullptr)
            volume->setLevel(volume->level() + step);
        call(hooks.showFullScreenControls);
    };

    switch (command) {
    case Command::None:
        return false;
    case Command::ToggleFullScreen:
        call(hooks.toggleFullScreen);
        return true;
    case Command::FullScreenEscape:
        // The close hook runs only when there is no Escape hook or when that hook reports nothing
        // to leave.
        if (!hooks.handleFullScreenEscape || !hooks.handleFullScreenEscape())
            call(hooks.closeFullScreen);
        return true;
    case Command::VolumeUp:
        changeVolume(volumeStep);
        return true;
    case Command::VolumeDown:
        changeVolume(-volumeStep);
        return true;
    case Command::OpenSettings:
        call(hooks.openSettings);
        return true;
    case Command::PasteCover:
        return m_radio->pasteCover();
    case Command::RollDice:
        m_radio->rollDice();
        return true;
    case Command::TogglePower:
        m_radio->togglePower();
        return true;
    case Command::StepBack:
        m_radio->stepDial(-1);
        return true;
    case Command::StepForward:
        m_radio->stepDial(1);
        return true;
    }
    // Reached only for a command value outside the listed cases.
    return false;
}

bool EventMonitors::editingWidgets() const
{
    // An unset hook means nothing is being edited.
    return hooks.editingWidgets && hooks.editingWidgets();
}
