#pragma once

#include "presenters/panel/PanelWindow.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QQuickView>
#include <QTimer>

class QVariantAnimation;

// A frameless, translucent window hosting a QML view: the player panel (and
// the other floating panels); a tool window unless it shows in the taskbar. Showing it never takes the input focus; a click into
// it does, which is how it takes keys. It stays above other windows while pinned.
// Its size follows only setFrame() and the animations: the QML root is sized to
// the window, never the other way round. It draws at most once per frame of its
// screen, however often its items ask.
class FloatingPanel : public QQuickView, public PanelWindow {
    Q_OBJECT
public:
    explicit FloatingPanel(QWindow* parent = nullptr);
    // Uses `engine` (not owned) for the QML content.
    explicit FloatingPanel(QQmlEngine* engine, QWindow* parent = nullptr);

    bool pinned() const { return m_pinned; }
    // Above other windows while pinned, at the normal level otherwise. A visible
    // panel stays visible.
    void setPinned(bool pinned);

    bool inTaskbar() const { return m_inTaskbar; }
    // In the taskbar (a normal window with the app icon) or out of it (a tool
    // window). A visible panel stays visible.
    void setInTaskbar(bool inTaskbar);

    bool isVisible() const override;
    QRectF frame() const override;
    void setFrame(const QRectF& frame) override;
    double opacity() const override;
    void setOpacity(double opacity) override;
    void orderFront() override;
    void orderOut() override;
    void animate(const QRectF& frame, double opacity, double seconds, const QEasingCurve& curve,
                 std::function<void()> done) override;
    void animateFrame(const QRectF& frame) override;
    // The QML root's implicit size, rounded up; the window's size without a root.
    QSizeF fittingSize() const override;
    std::optional<QRectF> screenArea() const override;
    QList<QRectF> allScreenAreas() const override;
    std::optional<QRectF> primaryScreenArea() const override;

Q_SIGNALS:
    // The window moved; moves in one turn of the event loop come as one signal.
    void moved();

protected:
    bool event(QEvent* event) override;

private:
    void setUp();
    // Sets the flags; shows again a visible window that the change unmapped.
    void applyFlags();
    void stopAnimation();

    bool m_pinned = true;
    bool m_inTaskbar = false;
    bool m_movePending = false;
    QPointer<QVariantAnimation> m_animation;
    // Since the last frame drawn; an update asked for within a frame period waits
    // for this timer.
    QElapsedTimer m_sinceFrame;
    QTimer m_nextFrame;
};
