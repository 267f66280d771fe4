#include "ViewIncubation.h"

#include "platform/time/Scheduler.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlIncubator>

#include <atomic>
#include <cmath>
#include <utility>

class ViewIncubation::Incubator final : public QQmlIncubator {
public:
    explicit Incubator(ViewIncubation& owner) : QQmlIncubator(Asynchronous), m_owner(owner) {}

protected:
    void statusChanged(Status status) override
    {
        if (status == Ready)
            m_owner.made(object());
        else if (status == Error)
            m_owner.made(nullptr);
    }

private:
    ViewIncubation& m_owner;
};

// Makes the engine's waiting objects a slice at a time on the shared scheduler, so
// the clock a test drives decides when each slice runs.
class ViewIncubation::SliceController final : public QQmlIncubationController {
public:
    explicit SliceController(ViewIncubation& owner) : m_owner(owner) {}
    ~SliceController() override { Scheduler::shared().cancel(m_pending); }

protected:
    void incubatingObjectCountChanged(int count) override
    {
        if (count > 0)
            sliceLater();
        else
            m_owner.idle();
    }

private:
    void sliceLater()
    {
        if (m_pending)
            return;
        m_pending = Scheduler::shared().after(pauseSeconds, &m_owner, [this] {
            m_pending = 0;
            incubateFor(int(std::lround(sliceSeconds * 1000)));
            if (incubatingObjectCount() > 0)
                sliceLater();
        });
    }

    ViewIncubation& m_owner;
    TimerId m_pending = 0;
};

ViewIncubation::ViewIncubation(QQmlEngine& engine, QUrl url, QVariantMap initialProperties, QObject* componentParent)
    : m_engine(engine)
    , m_componentParent(componentParent)
    , m_url(std::move(url))
    , m_initialProperties(std::move(initialProperties))
{
}

ViewIncubation::~ViewIncubation()
{
    // What is still in the making (the root, a Loader's or a page's items) is made to
    // its end, to go with the view as the rest of it does: Qt gives the objects of a
    // making cut short to no one, so they outlived their engine, and their bindings and
    // timers ran on it once it was gone, when what they read went (a quit's crash).
    // Nothing is told of a root made now: it goes here.
    m_ending = true;
    if (m_incubator && m_incubator->isLoading())
        m_incubator->forceCompletion();
    if (m_controller) {
        std::atomic<bool> always = true;
        m_controller->incubateWhile(&always);
    }
    if (m_madeAtEnd)
        delete m_madeAtEnd;
    // The incubator leaves the engine's list before the controller it reports to.
    m_incubator.reset();
    if (m_controller && m_engine.incubationController() == m_controller.get())
        m_engine.setIncubationController(nullptr);
}

void ViewIncubation::start()
{
    if (m_started)
        return;
    m_started = true;
    installController();
    // Compiled on the loader thread; the objects are made once it is done.
    m_component = new QQmlComponent(&m_engine, m_url, QQmlComponent::Asynchronous, m_componentParent);
    if (m_component->isLoading())
        connect(m_component, &QQmlComponent::statusChanged, this, &ViewIncubation::compiled);
    else
        compiled();
}

void ViewIncubation::installController()
{
    if (m_controller)
        return;
    m_controller = std::make_unique<SliceController>(*this);
    m_engine.setIncubationController(m_controller.get());
}

void ViewIncubation::compiled()
{
    if (!m_component || m_component->isLoading() || m_incubator || m_finished)
        return;
    if (m_component->isError()) {
        logErrors();
        made(nullptr);
        return;
    }
    m_incubator = std::make_unique<Incubator>(*this);
    m_incubator->setInitialProperties(m_initialProperties);
    m_component->create(*m_incubator);
}

QObject* ViewIncubation::finish()
{
    if (m_finished)
        return m_root;
    m_started = true;
    // The view's later asynchronous items are sliced too, whether or not it was made ahead.
    installController();
    if (!m_component || m_component->isLoading()) {
        // The loader thread's work is not thrown away: a synchronous load of the
        // same file waits for it and takes its result.
        delete m_component;
        m_component = new QQmlComponent(&m_engine, m_url, QQmlComponent::PreferSynchronous, m_componentParent);
    }
    compiled();
    if (!m_finished && m_incubator)
        m_incubator->forceCompletion();
    return m_root;
}

void ViewIncubation::made(QObject* root)
{
    if (m_ending) {
        m_madeAtEnd = root;
        return;
    }
    if (m_finished)
        return;
    m_finished = true;
    m_root = root;
    if (!root && m_incubator && m_incubator->isError())
        qWarning("%s: %s", qPrintable(m_url.toString()), qPrintable(m_incubator->errors().value(0).toString()));
    if (onReady)
        onReady(root);
    for (const std::function<void()>& then : std::exchange(m_waiting, {}))
        then();
}

void ViewIncubation::whenReady(std::function<void()> then)
{
    if (!then)
        return;
    if (m_finished)
        then();
    else
        m_waiting.push_back(std::move(then));
}

void ViewIncubation::whenIdle(std::function<void()> then)
{
    if (!then)
        return;
    if (!m_controller || m_controller->incubatingObjectCount() == 0)
        then();
    else
        m_waitingForIdle.push_back(std::move(then));
}

void ViewIncubation::idle()
{
    if (m_waitingForIdle.empty())
        return;
    // The engine tells of the count from within an object's making: the waiting run
    // in a turn of their own, and only if nothing was taken up since.
    Scheduler::shared().post(this, [this] {
        if (m_controller && m_controller->incubatingObjectCount() > 0)
            return;
        for (const std::function<void()>& then : std::exchange(m_waitingForIdle, {}))
            then();
    });
}

void ViewIncubation::logErrors() const
{
    qWarning("%s: %s", qPrintable(m_url.toString()), qPrintable(m_component->errorString()));
}
