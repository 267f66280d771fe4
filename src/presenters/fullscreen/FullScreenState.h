#pragma once

#include "presenters/fullscreen/widgets/CornerWidgets.h"

#include "platform/time/Scheduler.h"
#include "presenters/SettingsPage.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

// The transient state of the full-screen window, shared by its views and the corner
// widgets: whether the controls show, the dial list, widget editing and its selected
// corner, the swapped covers. It owns the auto-hide: any activity shows the controls,
// and 3 s later (8 s with the dial list open) they hide with the pointer, except
// while widgets are edited. Main thread only; timers on the shared scheduler.
class FullScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the full-screen controller")
    Q_PROPERTY(bool controlsShown READ controlsShown NOTIFY controlsShownChanged)
    Q_PROPERTY(bool dialsOpen READ dialsOpen WRITE setDialsOpen NOTIFY dialsOpenChanged)
    Q_PROPERTY(bool editing READ editing WRITE setEditing NOTIFY editingChanged)
    Q_PROPERTY(bool coversSwapped READ coversSwapped WRITE setCoversSwapped NOTIFY coversSwappedChanged)
    Q_PROPERTY(int coverClicks READ coverClicks NOTIFY coverClicksChanged)

public:
    static constexpr double hideAfter = 3.0;
    static constexpr double hideAfterWithDials = 8.0;

    explicit FullScreenState(QObject* parent = nullptr);

    bool controlsShown() const { return m_controlsShown; }
    bool dialsOpen() const { return m_dialsOpen; }
    // Opening the list shows the controls (they stay 8 s); closing it shortens nothing.
    void setDialsOpen(bool open);
    bool editing() const { return m_editing; }
    // A change clears the selection; editing closes the dial list; then the controls show.
    void setEditing(bool editing);
    const std::optional<FullScreenCorner>& selected() const { return m_selected; }
    void setSelected(const std::optional<FullScreenCorner>& corner);
    bool coversSwapped() const { return m_coversSwapped; }
    void setCoversSwapped(bool swapped);
    int coverClicks() const { return m_coverClicks; }
    void setCoverClicks(int clicks);
    // Whether an auto-hide is pending.
    bool hidePending() const { return m_hide != 0; }

    // Shows the controls and arms the auto-hide anew (none while editing).
    Q_INVOKABLE void showControls();
    // The user clicked the big cover: the covers swap, one more click counts.
    Q_INVOKABLE void coverClick();
    // Back to rest as full screen closes: no list, no editing, nothing pending.
    void reset();

    // Leaves full screen and opens the settings at a page (the alarm widget asks for
    // "sleep"). Set by the controller.
    std::function<void(std::optional<SettingsPage>)> openSettings;
    // Hides the pointer until the mouse moves; run by the auto-hide.
    std::function<void()> hidePointer;

Q_SIGNALS:
    void controlsShownChanged();
    void dialsOpenChanged();
    void editingChanged();
    void selectedChanged();
    void coversSwappedChanged();
    void coverClicksChanged();

private:
    void setControlsShown(bool shown);
    void cancelHide();
    void autoHide();

    bool m_controlsShown = true;
    bool m_dialsOpen = false;
    bool m_editing = false;
    std::optional<FullScreenCorner> m_selected;
    bool m_coversSwapped = false;
    int m_coverClicks = 0;
    TimerId m_hide = 0;
};
