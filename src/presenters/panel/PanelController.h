#pragma once

#include "platform/files/Defaults.h"
#include "presenters/panel/PanelWindow.h"

#include <QObject>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

class PlayerWindowState;

// The player panel's behaviour: first placement, the show and hide animations with
// their guard against stale completions, the hidden-icon tip's offer, the change to
// and from the mini player, and the remembered position. Main thread only.
class PanelController : public QObject {
    Q_OBJECT
public:
    // User-defaults keys; "mini" is the player window's own.
    static inline const QString topRightKey = QStringLiteral("panelTopRight");
    static inline const QString tipShownKey = QStringLiteral("menuBarTipShown");
    static inline const QString showInTaskbarKey = QStringLiteral("showInDock");

    // defaults: where the position, the tip's offer and the mini player are kept.
    PanelController(PanelWindow& window, PlayerWindowState& state, Defaults& defaults = Defaults::standard(),
                    QObject* parent = nullptr);

    // Sizes the panel to the player and puts it at its remembered place, else at the
    // default place on the primary screen.
    void place();

    // Slides and fades the panel in (or back, when a hide runs); only fronts a
    // visible panel at rest. Does nothing but close the tip while full screen is open.
    void showPanel();
    // Slides and fades the panel out; nothing when it is hidden or already hiding.
    void hidePanel();
    // Orders the panel out at once (full screen opens): a running show or hide ends
    // where it would have, and its completion no longer acts.
    void orderOutNow();

    // After the user put the player away: offers the hidden-icon tip a moment later.
    void offerMenuBarTip();
    // Shows the tip at `anchor` unless the panel is visible or full screen is open.
    void showMenuBarTip(const QRectF& anchor);

    // Enters or leaves the mini player; the panel resizes on the next turn of the
    // main queue, once the player has switched form.
    void setMini(bool mini);
    void resizeForMini(const QRectF& oldFrame, bool entering);

    // The panel moved: remembers where, unless a show or hide is moving it.
    void savePanelPosition();

    // Hooks for the application; unset ones do nothing (and full screen counts as closed).
    std::function<bool()> isFullScreenOpen;
    std::function<void()> closeHiddenTip;
    std::function<void(QRectF anchor)> showHiddenTip;

    // The resting frame while a show or hide runs.
    const std::optional<QRectF>& home() const { return m_home; }
    bool hiding() const { return m_hiding; }
    qint64 turn() const { return m_turn; }
    // The frame when mini mode was last entered.
    const std::optional<QRectF>& fullFrame() const { return m_fullFrame; }

private:
    bool fullScreenOpen() const { return isFullScreenOpen && isFullScreenOpen(); }
    // Ends a running show or hide as its completion would, with the frame and
    // opacity it was heading for.
    void settleAnimation();

    PanelWindow& m_window;
    PlayerWindowState& m_state;
    Defaults& m_defaults;
    std::optional<QRectF> m_home;
    bool m_hiding = false;
    qint64 m_turn = 0;  // a show's or hide's completion acts only while this is unchanged
    std::optional<QRectF> m_fullFrame;
};
