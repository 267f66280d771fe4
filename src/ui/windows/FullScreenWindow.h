#pragma once

#include "presenters/fullscreen/FullScreenDisplay.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QQuickView>

#include <functional>
#include <memory>
#include <vector>

class FullScreenScene;
class ViewIncubation;
class QPropertyAnimation;
class QQuickItem;
class QQuickPaintedItem;
class QScreen;

// The full-screen window: frameless, black, in the taskbar while it shows (as the
// application is while full screen is open), full screen on its screen so that the
// window manager hides the panels. Its pointer can be blanked until the next mouse
// move; other windows keep theirs.
class FullScreenWindow final : public QQuickView {
    Q_OBJECT
public:
    // On `engine`, which outlives it.
    explicit FullScreenWindow(QQmlEngine& engine);

    void hidePointer();
    void restorePointer();
    bool pointerHidden() const { return m_pointerHidden; }

    // The part of the window the next frame draws and uploads again, besides what
    // changed: the last part the window lost (empty before any).
    QRect repaintedArea() const;
    // Shown, on screen once, and off it now though Qt counts it shown: the window
    // system unmapped it (a tool, another desktop), which no event of Qt's tells.
    bool takenOff() const { return isVisible() && m_exposedSinceShown && !isExposed(); }

Q_SIGNALS:
    // The window manager (or anyone) asked the window to close: it stays, and full
    // screen closes as its own close does.
    void closeAsked();

protected:
    // Refused, so that the native window and its buffer are kept: `closeAsked` tells it.
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void exposeEvent(QExposeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    // A part of the window, shown already, lost its pixels (on a desktop without a
    // compositor, another window moved off it). Ignored, Qt answers with an expose,
    // for which its renderer draws and uploads the whole window: a screen's worth at
    // each step of a window sliding over it (the panel's, as full screen fades out).
    // Only that part is drawn and uploaded again.
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_pointerHidden = false;
    bool m_exposedSinceShown = false;
    QQuickItem* m_repaintArea = nullptr;
};

// Full screen's window on the desktop's screens: one window at a time, fading in
// 0.35 s and out 0.25 s by its opacity; following screens that come, go or change.
// Main thread only.
class FullScreenWindows final : public QObject, public FullScreenDisplay {
    Q_OBJECT
public:
    explicit FullScreenWindows(QObject* parent = nullptr);
    ~FullScreenWindows() override;

    static constexpr int fadeInMilliseconds = 350;
    static constexpr int fadeOutMilliseconds = 250;

    // What the view shows; set before the first window opens.
    void setScene(FullScreenScene* scene);
    // The view and its window go, the view's engine stays until this goes: a scene
    // goes in between, while a view still being made keeps bindings on it, so that
    // they run on a live engine. At the end only.
    void letViewGo();
    // The window while full screen is open; none while closed or fading out.
    QWindow* openWindow() const;
    // The window, made by `prepare` or the first opening and kept, hidden, once
    // closed; none before.
    FullScreenWindow* window() const { return m_window; }
    // Makes the window, unmapped, and its view in slices, so the first opening only
    // shows them; an opening before the view is ready finishes it at once. `whenReady`
    // runs once all of it is made, its buffer too (at once when an opening made the
    // window).
    void prepare(std::function<void()> whenReady = {});
    // The window's view is made (by `prepare` or an opening).
    bool viewReady() const;
    // The window has made its screen-sized buffer unseen: `prepare`'s turn after its
    // native window's, before the view is made, unless an opening came first.
    bool bufferAhead() const { return m_bufferAhead; }
    // The window has made its view's scene graph unseen, every painted item painted:
    // `prepare`'s last turns, once its shadows are made, unless an opening came first.
    bool sceneAhead() const { return m_sceneAhead; }
    // Whether `prepare` makes the buffer and the scene graph unseen. The window then
    // keeps them (some 20 MB) opened or not, and an opening's first frame only draws
    // into them: without, it writes some 5 MB of fresh memory and paints every painted
    // item, some 100 ms of main-thread work rather than 30.
    static constexpr bool makesBufferAhead = true;
    // The painted items' area painted in one of `prepare`'s turns (but for an item
    // larger alone): each pixel is written fresh twice, some 8 ms a turn here.
    static constexpr double paintedAreaPerTurn = 128 * 1024;
    // The window's buffer: 4 bytes a pixel (32 bits in X11's depth of 24), its pages
    // made present by this many pool threads as it is first filled.
    static constexpr int bytesPerPixel = 4;
    static constexpr int pageThreads = 3;

    QStringList screens() const override;
    QString primaryScreen() const override;
    void showWindow(const QString& screen) override;
    void raiseWindow() override;
    bool windowShows() const override;
    void hideWindow() override;
    QString windowScreen() const override;
    void fitWindow(const QString& screen) override;
    void hidePointer() override;

private:
    static QScreen* screenNamed(const QString& name);
    void watchScreen(QScreen* screen);
    void tellScreensChanged();
    void fade(double to, int milliseconds, bool hideAtEnd);
    void makeWindow();
    // The window went away while open, not by `hideWindow`.
    void lost();
    void makeNativeWindowAhead();
    // The window's buffer, made by a grab before the window holds the view.
    void makeBufferAhead();
    void makeViewAhead();
    void makeShadowsAhead(QList<QPointer<QQuickItem>> shadows);
    // The view's scene graph, made by grabs while the view still rests, a turn each;
    // then tells those waiting.
    void makeSceneAhead();
    void sceneMade();
    // Gives a painted item held back its contents again: it paints at the next sync.
    static void letPaint(QQuickPaintedItem* item);
    void paintLeft();
    // Draws the window unseen.
    void grab();
    // The last of `prepare`'s turns: tells those waiting.
    void preparedAll();

    QPointer<FullScreenScene> m_scene;
    // The window's engine, made with it and kept after it.
    std::unique_ptr<QQmlEngine> m_engine;
    QPointer<FullScreenWindow> m_window;
    // Goes before the window, whose engine it uses.
    std::unique_ptr<ViewIncubation> m_view;
    QPointer<QPropertyAnimation> m_fade;
    bool m_open = false;
    // The window is moved to a screen (`fitWindow`) or shown again (`raiseWindow`): its
    // hiding meanwhile is no loss.
    bool m_remaking = false;
    bool m_bufferAhead = false;
    bool m_sceneAhead = false;
    // Written memory for the next grab's copy while `prepare` has grabs to come.
    QImage m_grabMemory;
    // The view's painted items held back from the scene made ahead, to paint in turns.
    QList<QPointer<QQuickPaintedItem>> m_unpainted;
    bool m_shown = false;  // it has opened once
    bool m_preparing = false;  // `prepare` has turns still to come
    std::vector<std::function<void()>> m_whenPrepared;
};
