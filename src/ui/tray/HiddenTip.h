#pragma once

#include "platform/time/Scheduler.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSizeF>

#include <functional>
#include <memory>
#include <optional>

class Appearance;
class FloatingPanel;
class HiddenTipPresenter;

// The tray icon as the tip sees it.
struct HiddenTipIcon {
    // A tray is there and shows the icon.
    std::function<bool()> shows;
    // The icon's place on the screen; empty when the tray tells none.
    std::function<QRect()> geometry;
    // The soft light behind the icon while the small card shows.
    std::function<void(bool on)> setGlow;
};

// Shows once where the player went: while the tray shows the icon a small card
// ("up here") hangs under it, following it, with the icon glowing, and closes by
// itself after 10 s; else a large card takes the top-right corner of where the
// player was and offers to keep Mivaro in the taskbar. The card slides in and
// fades out. Main thread only.
class HiddenTip : public QObject {
    Q_OBJECT

public:
    // A screen: its whole area and the part free of panels.
    struct Screen {
        QRectF geometry;
        QRectF available;
    };

    static constexpr double autoCloseSeconds = 10;
    static constexpr double gap = 8;
    static constexpr double slide = 10;
    static constexpr double fadeOutSeconds = 0.15;
    static constexpr double followSeconds = 1;

    HiddenTip(HiddenTipIcon icon, Appearance& look, QObject* parent = nullptr);
    ~HiddenTip() override;

    // Closes any tip, then shows the card for the icon as it is now; `anchor` is
    // the player's resting frame, `showInTaskbar` the large card's offer.
    void show(std::function<void()> showInTaskbar, const QRectF& anchor);
    void close();

    // Raised by every close: the auto-close acts only while it is unchanged.
    qint64 turn() const { return m_turn; }
    // The card that shows, and what it presents; none while hidden.
    FloatingPanel* panel() const { return m_panel.get(); }
    HiddenTipPresenter* presenter() const { return m_presenter; }

    // The card's top-left corner, of size `card`: centred under an icon whose
    // place is known on a screen (above it in a bottom panel), `gap` from it and
    // `gap` inside the screen's sides; else at the top-right corner of `anchor`.
    // `inset` is the transparent margin a card may be drawn with inside its window.
    static QPointF origin(const QSizeF& card, const QRect& icon, const QList<Screen>& screens, const QRectF& anchor,
                          double inset = 0);
    // The place under (or above) the icon alone; none when its place is unknown.
    static std::optional<QPointF> underIcon(const QSizeF& card, const QRect& icon, const QList<Screen>& screens,
                                            double inset = 0);
    static QList<Screen> screens();

private:
    // Moves the small card under the icon where it is now.
    void follow();

    HiddenTipIcon m_icon;
    Appearance& m_look;
    std::unique_ptr<FloatingPanel> m_panel;
    HiddenTipPresenter* m_presenter = nullptr;
    bool m_glowing = false;
    TimerId m_follow = 0;
    qint64 m_turn = 0;
};
