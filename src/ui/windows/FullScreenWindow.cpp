#include "FullScreenWindow.h"

#include "presenters/panel/Presence.h"

#include "look/AppIcon.h"
#include "platform/process/DebugLog.h"
#include "platform/process/PagesAhead.h"
#include "platform/files/Defaults.h"
#include "platform/time/BackgroundWork.h"
#include "platform/time/Scheduler.h"
#include "presenters/fullscreen/FullScreenScene.h"
#include "ui/views/FirstFrameTrace.h"
#include "ui/views/GrainItem.h"
#include "ui/views/ItemTreeReport.h"
#include "ui/views/QmlModules.h"
#include "ui/views/SoftShadowItem.h"
#include "ui/views/ViewIncubation.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPointer>
#include <QPropertyAnimation>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickPaintedItem>
#include <QSGRectangleNode>
#include <QScopedValueRollback>
#include <QScreen>
#include <QThreadPool>

#include <limits>
#include <utility>

#include <sys/resource.h>

namespace {

// A clear rectangle over everything else: the renderer draws again whatever lies under
// where it is set, and uploads that part alone.
class RepaintArea final : public QQuickItem {
public:
    explicit RepaintArea(QQuickItem* parent) : QQuickItem(parent)
    {
        setFlag(ItemHasContents, true);
        setZ(std::numeric_limits<qreal>::max());
    }

    QRect area() const { return m_area; }

    void repaint(const QRect& area)
    {
        m_area = area;
        m_changed = true;
        update();
    }

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override
    {
        auto* node = static_cast<QSGRectangleNode*>(old);
        if (!node) {
            node = window()->createRectangleNode();
            node->setColor(Qt::transparent);
        }
        if (std::exchange(m_changed, false)) {
            node->setRect(m_area);
            // The same part twice is drawn twice.
            node->markDirty(QSGNode::DirtyGeometry);
        }
        return node;
    }

private:
    QRect m_area;
    bool m_changed = false;
};

// The calling thread's page faults so far.
long threadPageFaults()
{
    rusage usage{};
    return ::getrusage(RUSAGE_THREAD, &usage) == 0 ? usage.ru_minflt + usage.ru_majflt : 0;
}

} // namespace

FullScreenWindow::FullScreenWindow(QQmlEngine& engine)
    : QQuickView(&engine, nullptr)
{
    // A normal window: while full screen shows, Mivaro is in the taskbar.
    setFlags(Presence::windowType(true) | Qt::FramelessWindowHint);
    setColor(Qt::black);
    setResizeMode(QQuickView::SizeRootObjectToView);
    setTitle(QStringLiteral("Mivaro"));
    m_repaintArea = new RepaintArea(contentItem());
}

QRect FullScreenWindow::repaintedArea() const
{
    return static_cast<const RepaintArea*>(m_repaintArea)->area();
}

void FullScreenWindow::paintEvent(QPaintEvent* event)
{
    // The whole window (as the window opens) goes the way Qt takes it.
    if (QRegion(QRect(QPoint(), size())).subtracted(event->region()).isEmpty())
        return QQuickView::paintEvent(event);
    static_cast<RepaintArea*>(m_repaintArea)->repaint(event->region().boundingRect());
    event->accept();
}

void FullScreenWindow::hidePointer()
{
    m_pointerHidden = true;
    setCursor(Qt::BlankCursor);
}

void FullScreenWindow::restorePointer()
{
    if (!m_pointerHidden)
        return;
    m_pointerHidden = false;
    unsetCursor();
}

void FullScreenWindow::closeEvent(QCloseEvent* event)
{
    event->ignore();
    Q_EMIT closeAsked();
}

void FullScreenWindow::showEvent(QShowEvent* event)
{
    m_exposedSinceShown = false;
    QQuickView::showEvent(event);
}

void FullScreenWindow::exposeEvent(QExposeEvent* event)
{
    m_exposedSinceShown = m_exposedSinceShown || isExposed();
    QQuickView::exposeEvent(event);
}

void FullScreenWindow::mouseMoveEvent(QMouseEvent* event)
{
    restorePointer();
    QQuickView::mouseMoveEvent(event);
}

FullScreenWindows::FullScreenWindows(QObject* parent) : QObject(parent)
{
    if (!qGuiApp)
        return;
    for (QScreen* screen : QGuiApplication::screens())
        watchScreen(screen);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        watchScreen(screen);
        tellScreensChanged();
    });
    // Told after the screen left the list.
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &FullScreenWindows::tellScreensChanged,
            Qt::QueuedConnection);
}

FullScreenWindows::~FullScreenWindows()
{
    letViewGo();
    m_engine.reset();
}

void FullScreenWindows::letViewGo()
{
    m_view.reset();
    // Its going hides it: that is no close to tell.
    if (m_window)
        disconnect(m_window, nullptr, this, nullptr);
    delete m_window;
}

void FullScreenWindows::setScene(FullScreenScene* scene)
{
    m_scene = scene;
}

void FullScreenWindows::watchScreen(QScreen* screen)
{
    connect(screen, &QScreen::geometryChanged, this, &FullScreenWindows::tellScreensChanged);
}

void FullScreenWindows::tellScreensChanged()
{
    if (screensChanged)
        screensChanged();
}

QScreen* FullScreenWindows::screenNamed(const QString& name)
{
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->name() == name)
            return screen;
    return nullptr;
}

QWindow* FullScreenWindows::openWindow() const
{
    return m_open ? m_window.data() : nullptr;
}

QStringList FullScreenWindows::screens() const
{
    QStringList names;
    for (const QScreen* screen : QGuiApplication::screens())
        names << screen->name();
    return names;
}

QString FullScreenWindows::primaryScreen() const
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? primary->name() : QString();
}

void FullScreenWindows::showWindow(const QString& screen)
{
    m_open = true;
    m_shown = true;
    // A window still fading out is taken back rather than joined by a second one.
    // Made once and kept: a closed window only hides, so an opening loads no view
    // again.
    makeWindow();
    m_view->finish();
    paintLeft();
    if (QQuickItem* root = m_window->rootObject())
        root->setVisible(true);
    // Outside the taskbar the application shows its icon only while full screen shows:
    // the window carries the application's icon already (every window takes it, and a
    // change reaches every window), so only a picture changed since is set. Forced, the
    // same icon was copied into every window's properties again, most of an opening's
    // main-thread work.
    if (!Presence::showInTaskbar(Defaults::standard()))
        AppIcon::apply(false);
    fitWindow(screen);
    FirstFrameTrace::nextFrame(m_window, QStringLiteral("full screen"));
    m_window->showFullScreen();
    raiseWindow();
    fade(1, fadeInMilliseconds, false);
}

void FullScreenWindows::prepare(std::function<void()> whenReady)
{
    if (whenReady)
        m_whenPrepared.push_back(std::move(whenReady));
    if (m_window) {
        // Made by an opening, or being made ahead: told when that is done.
        if (!m_preparing)
            m_view->whenReady([this] { preparedAll(); });
        return;
    }
    m_preparing = true;
    makeWindow();
    // Laid out for the screen it most likely opens on, its shadows are made ahead,
    // one after another, so the first frame only draws them.
    fitWindow(primaryScreen());
    // Its grain's block is drawn on a worker meanwhile, not at the first sync.
    const double ratio = m_window->effectiveDevicePixelRatio();
    BackgroundWork::runOn(
        BackgroundWork::pool(), this, [ratio] { return GrainItem::drawBlock(ratio); },
        [ratio](const QImage& block) { GrainItem::keepBlock(ratio, block); });
    // Memory for the first grab's copy, allocated here (where the grab's copy will be)
    // and its pages written on a worker (see `grab`). Once it is, the native window and
    // then the buffer are made, each in a turn of its own, before the view is made: the
    // buffer's first writes then share no turn with the scene's.
    QImage memory(m_window->size() * ratio, QImage::Format_ARGB32_Premultiplied);
    BackgroundWork::runOn(
        BackgroundWork::pool(), this,
        [memory = std::move(memory)]() mutable {
            QImage written = std::move(memory);
            written.fill(0);
            return written;
        },
        [this](QImage written) {
            if (!m_shown)
                m_grabMemory = std::move(written);
            Scheduler::shared().after(ViewIncubation::pauseSeconds, this, [this] { makeNativeWindowAhead(); });
        });
}

void FullScreenWindows::makeViewAhead()
{
    m_view->whenReady([this] {
        QList<QQuickItem*> items{m_window ? m_window->contentItem() : nullptr};
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (items[i])
                items += items[i]->childItems();
        }
        // Rows and columns lay out only when polished, which a hidden window never
        // is: deepest first, so each finds its children's sizes, and the shadows
        // sized from them are blurred at the size they show at.
        QList<QPointer<QQuickItem>> shadows;
        for (auto item = items.crbegin(); item != items.crend(); ++item) {
            if (!*item)
                continue;
            (*item)->ensurePolished();
            if (qobject_cast<SoftShadowItem*>(*item))
                shadows.prepend(*item);
        }
        // The painted items paint at the first sync that finds them with contents:
        // held back, they paint a few a turn once the rest of the scene is made.
        if (makesBufferAhead && !m_shown) {
            for (QQuickItem* item : std::as_const(items)) {
                if (auto* painted = qobject_cast<QQuickPaintedItem*>(item)) {
                    painted->setFlag(QQuickItem::ItemHasContents, false);
                    m_unpainted << painted;
                }
            }
        }
        makeShadowsAhead(std::move(shadows));
    });
    m_view->start();
}

void FullScreenWindows::preparedAll()
{
    m_preparing = false;
    for (const std::function<void()>& then : std::exchange(m_whenPrepared, {}))
        then();
}

void FullScreenWindows::makeShadowsAhead(QList<QPointer<QQuickItem>> shadows)
{
    if (!m_window)
        return preparedAll();
    Scheduler::shared().after(ViewIncubation::pauseSeconds, this, [this, shadows = std::move(shadows)]() mutable {
        if (shadows.isEmpty())
            return makeSceneAhead();
        auto* shadow = qobject_cast<SoftShadowItem*>(shadows.takeFirst().data());
        if (!shadow)
            return makeShadowsAhead(std::move(shadows));
        // Blurred on a worker: the largest took a turn of 20-35 ms here. The next
        // is asked for once this one is made.
        shadow->makeAhead([self = QPointer<FullScreenWindows>(this), shadows = std::move(shadows)]() mutable {
            if (self)
                self->makeShadowsAhead(std::move(shadows));
        });
    });
}

void FullScreenWindows::makeNativeWindowAhead()
{
    // Its native window (and the icon copied into it) in a turn of its own: the
    // buffer's grab, or else the first showing, would make it in its stretch.
    if (m_window && !m_shown) {
        m_window->create();
        // Full screen already while hidden: on X11 a change of state reads the window's
        // hints back and waits for the server, two round trips that the opening's
        // `showFullScreen` then skips, its state being the same. A hidden window's
        // state only tells the window manager how to show it.
        m_window->setWindowStates(Qt::WindowFullScreen);
        // The pointer's arrow too: the first themed cursor of the program reads its
        // theme and asks the X server for an extension, a round trip that, left to the
        // opening, waited behind the upload of the window's first frame. Qt keeps the
        // cursor it made for every window after.
        m_window->setCursor(Qt::ArrowCursor);
        m_window->unsetCursor();
    }
    Scheduler::shared().after(ViewIncubation::pauseSeconds, this, [this] {
        makeBufferAhead();
        if (m_window)
            makeViewAhead();
        else
            preparedAll();
    });
}

void FullScreenWindows::makeBufferAhead()
{
    if (!makesBufferAhead || !m_window || m_shown || m_bufferAhead)
        return;
    m_bufferAhead = true;
    QElapsedTimer took;
    took.start();
    // Grabbed before it holds the view, the window makes its screen-sized buffer and
    // fills it with its colour alone: the first writes into that fresh memory, in a
    // turn of their own. The window keeps the buffer; an opening draws into it.
    // On X11 the buffer is memory shared with the X server, mapped as the grab begins
    // and filled as it renders: pool threads make its pages present and read each once,
    // from its end, meanwhile, so the fill pays the first touch only of the pages it
    // reaches first. Mappings of its size there before are left alone, and the pass
    // ends with the grab, before anything could free the buffer.
    const QSize pixels = m_window->size() * m_window->effectiveDevicePixelRatio();
    const std::size_t bytes = std::size_t(pixels.width()) * pixels.height() * bytesPerPixel;
    std::shared_ptr<PagesAhead::Pass> pages;
    const QMetaObject::Connection mapped = connect(
        m_window, &QQuickWindow::beforeFrameBegin, this,
        [bytes, before = PagesAhead::sharedMappings(bytes), &pages] {
            pages = PagesAhead::makeSharedMappingsPresent(*QThreadPool::globalInstance(), bytes, pageThreads, before);
        },
        Qt::DirectConnection);
    grab();
    disconnect(mapped);
    if (pages)
        pages->end();
    debugLog([&took] { return QStringLiteral("full screen: buffer made ahead in %1 ms").arg(took.elapsed()); });
}

void FullScreenWindows::makeSceneAhead()
{
    if (!makesBufferAhead || !m_window || m_shown || !m_window->rootObject()) {
        paintLeft();
        return sceneMade();
    }
    QElapsedTimer took;
    took.start();
    // Grabbed again while its view rests, the view's scene graph is made and kept, the
    // rest of it at the first of these turns and a few painted items at each (each
    // paints into a picture of its own, written fresh, and another as large that Qt
    // copies it into); the buffer only takes the little that changed.
    double area = 0;
    while (!m_unpainted.isEmpty()) {
        QQuickPaintedItem* item = m_unpainted.first();
        const double itemArea = item ? item->width() * item->height() : 0;
        if (area > 0 && area + itemArea > paintedAreaPerTurn)
            break;
        m_unpainted.removeFirst();
        area += itemArea;
        letPaint(item);
    }
    grab();
    debugLog([&took, area] {
        return QStringLiteral("full screen: scene made ahead in %1 ms, %2 pixels painted").arg(took.elapsed()).arg(area);
    });
    if (!m_unpainted.isEmpty()) {
        Scheduler::shared().after(ViewIncubation::pauseSeconds, this, [this] { makeSceneAhead(); });
        return;
    }
    m_sceneAhead = true;
    sceneMade();
}

void FullScreenWindows::sceneMade()
{
    m_grabMemory = QImage();
    preparedAll();
}

void FullScreenWindows::letPaint(QQuickPaintedItem* item)
{
    if (!item)
        return;
    item->setFlag(QQuickItem::ItemHasContents, true);
    // Its requests for a picture while it had no contents were not kept.
    item->update();
}

void FullScreenWindows::paintLeft()
{
    for (QQuickPaintedItem* item : std::exchange(m_unpainted, {}))
        letPaint(item);
}

void FullScreenWindows::grab()
{
    // A grab returns a copy of the whole buffer, as large, which nothing needs. Each new
    // page is a fault when first written, some 20 ms over a screen, most of a grab's
    // turn: so the memory kept for it (written ahead, or the last grab's copy) is let
    // go just before the copy is taken, for the allocator to hand back, and the copy is
    // kept for the next grab.
    QElapsedTimer took;
    took.start();
    const long faults = threadPageFaults();
    qint64 synced = 0, rendered = 0;
    const bool written = !m_grabMemory.isNull();
    const QMetaObject::Connection sync = connect(
        m_window, &QQuickWindow::beforeRendering, this, [&] { synced = took.nsecsElapsed(); }, Qt::DirectConnection);
    const QMetaObject::Connection release = connect(
        m_window, &QQuickWindow::afterFrameEnd, this,
        [&] {
            rendered = took.nsecsElapsed();
            m_grabMemory = QImage();
        },
        Qt::DirectConnection);
    m_grabMemory = m_window->grabWindow();
    disconnect(sync);
    disconnect(release);
    debugLog([&] {
        return QStringLiteral("full screen: drawn unseen: sync %1 ms, render %2 ms, copy %3 ms%4, %5 page faults")
            .arg(synced / 1e6, 0, 'f', 1)
            .arg((rendered - synced) / 1e6, 0, 'f', 1)
            .arg((took.nsecsElapsed() - rendered) / 1e6, 0, 'f', 1)
            .arg(written ? QStringLiteral(" (into written memory)") : QString())
            .arg(threadPageFaults() - faults);
    });
}

bool FullScreenWindows::viewReady() const
{
    return m_view && m_view->ready();
}

void FullScreenWindows::makeWindow()
{
    if (m_window)
        return;
    if (!m_engine)
        m_engine = std::make_unique<QQmlEngine>();
    m_window = new FullScreenWindow(*m_engine);
    QmlModules::addImportPath(*m_window->engine());
    m_window->setOpacity(0);
    // Gone while open by any other way than `hideWindow` (which clears `m_open` first):
    // the controller closes, so that it never counts as open what no one sees.
    connect(m_window, &FullScreenWindow::closeAsked, this, &FullScreenWindows::lost);
    connect(m_window, &QWindow::visibleChanged, this, [this](bool visible) {
        if (!visible)
            lost();
    });
    connect(m_window, &QWindow::windowStateChanged, this, [this](Qt::WindowState state) {
        if (state == Qt::WindowMinimized)
            lost();
    });
    ItemTreeReport::attachIfAsked(m_window);
    // Made hidden: its clocks and motions rest until it shows.
    m_view = std::make_unique<ViewIncubation>(
        *m_window->engine(), QmlModules::view(QStringLiteral("FullScreenView")),
        QVariantMap{{QStringLiteral("scene"), QVariant::fromValue(m_scene.data())}, {QStringLiteral("visible"), false}},
        m_window);
    m_view->onReady = [window = m_window, view = m_view.get()](QObject* root) {
        if (window)
            window->setContent(view->url(), view->component(), root);
    };
}

void FullScreenWindows::lost()
{
    if (m_open && !m_remaking && windowLost)
        windowLost();
}

void FullScreenWindows::raiseWindow()
{
    if (!m_window)
        return;
    if (m_window->takenOff()) {
        // Qt counts it shown, so only a hide and a show map it again.
        const QScopedValueRollback remaking(m_remaking, true);
        m_window->hide();
        m_window->showFullScreen();
    }
    m_window->raise();
    // Keys reach the monitors only through the focused window.
    m_window->requestActivate();
}

bool FullScreenWindows::windowShows() const
{
    return m_window && !m_window->takenOff();
}

void FullScreenWindows::hideWindow()
{
    m_open = false;
    if (!m_window)
        return;
    m_window->restorePointer();
    fade(0, fadeOutMilliseconds, true);
}

QString FullScreenWindows::windowScreen() const
{
    if (!m_window || !m_window->screen() || !QGuiApplication::screens().contains(m_window->screen()))
        return {};
    return m_window->screen()->name();
}

void FullScreenWindows::fitWindow(const QString& name)
{
    QScreen* screen = screenNamed(name);
    if (!m_window || !screen)
        return;
    // A screen of another kind makes the native window anew, hiding it meanwhile: no loss.
    const QScopedValueRollback remaking(m_remaking, true);
    m_window->setScreen(screen);
    m_window->setGeometry(screen->geometry());
}

void FullScreenWindows::hidePointer()
{
    if (m_window && m_open)
        m_window->hidePointer();
}

void FullScreenWindows::fade(double to, int milliseconds, bool hideAtEnd)
{
    if (m_fade)
        m_fade->stop();
    auto* animation = new QPropertyAnimation(m_window, "opacity", m_window);
    animation->setDuration(milliseconds);
    animation->setEndValue(to);
    if (hideAtEnd)
        connect(animation, &QPropertyAnimation::finished, this, [this] {
            if (m_open || !m_window)
                return;
            m_window->hide();
            // Its clocks and motions rest while it is away.
            if (QQuickItem* root = m_window->rootObject())
                root->setVisible(false);
        });
    m_fade = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}
