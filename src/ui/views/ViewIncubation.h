#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlIncubationController>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <vector>

class QQmlEngine;

// One view of a window made before the window first shows, without holding the main
// thread: its QML compiled on the engine's loader thread, then its objects made in
// slices of at most `sliceSeconds` on the shared scheduler, the main thread free
// between them. A window that must show before the view is ready finishes it at once
// from where it stands, so the view is made once either way. From the start or the
// finish on, the engine's incubation controller is this one's for as long as it lives:
// a Loader's asynchronous items in the view are sliced the same way, whether the window
// shows or not. Going, it makes what is still in the making to its end (a root made
// then goes with it), so that no object of the view is left without an owner. It must
// go before the engine and before what the view reads; the component
// belongs to `componentParent`, as a window's content does. Main thread only.
class ViewIncubation final : public QObject {
    Q_OBJECT

public:
    // The longest slice of object making, and the pause after each for the events
    // that waited.
    static constexpr double sliceSeconds = 0.004;
    static constexpr double pauseSeconds = 0.004;

    ViewIncubation(QQmlEngine& engine, QUrl url, QVariantMap initialProperties, QObject* componentParent);
    ~ViewIncubation() override;

    // Begins making the view; `onReady` is told once it is made. Again: nothing.
    void start();
    // The view's root, made now from where the incubation stands (started or not);
    // null when the view has errors (they are logged). Again: the same root.
    QObject* finish();

    bool started() const { return m_started; }
    // The root is made (`finish` returns it at once).
    bool ready() const { return m_finished; }
    // The component the root was made from: the window's content takes both.
    QQmlComponent* component() const { return m_component; }
    QUrl url() const { return m_url; }

    // Once, when the root is made, however it was reached (also within `finish`):
    // the window takes it as its content.
    std::function<void(QObject* root)> onReady;
    // Runs `then` after onReady, or at once when the root is made already.
    void whenReady(std::function<void()> then);
    // Runs `then` once the engine has nothing in the making (the root, a Loader's or
    // a page's asynchronous items), or at once when it has nothing now.
    void whenIdle(std::function<void()> then);

private:
    class Incubator;
    class SliceController;

    void installController();
    void compiled();
    void made(QObject* root);
    void logErrors() const;
    void idle();

    QQmlEngine& m_engine;
    QObject* m_componentParent;
    QUrl m_url;
    QVariantMap m_initialProperties;
    QPointer<QQmlComponent> m_component;
    std::unique_ptr<Incubator> m_incubator;
    std::unique_ptr<SliceController> m_controller;
    QPointer<QObject> m_root;
    std::vector<std::function<void()>> m_waiting;
    std::vector<std::function<void()>> m_waitingForIdle;
    bool m_started = false;
    bool m_finished = false;
    // Going: a root made now is nobody's but this one's.
    bool m_ending = false;
    QPointer<QObject> m_madeAtEnd;
};
