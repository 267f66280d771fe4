/*
 * Full screen's window as the program makes and shows it: opened by the controller, or made ahead,
 * unseen, by the windows' prepare. A made-ahead window is then run turn by turn on the virtual
 * clock. The made-ahead tests step the clock one incubation pause at a time. They watch the
 * window's unseen frames through afterFrameEnd, its native handle, its buffer and scene flags, and
 * its painted items' contents, so they can tell in which turn each part is made and how an opening
 * takes over what is left. The rest cover the fades, the pointer, the app icon, partial repaints,
 * soft shadows, and clicks on the layered view at two window sizes.
 */
#include "FullScreenViewFixture.h"

#include "presenters/panel/Presence.h"
#include "ui/views/SoftShadowItem.h"
#include "look/AppIcon.h"
#include "platform/files/Defaults.h"
#include "ui/views/ViewIncubation.h"
#include "radio/Radio.h"
#include "radio/DialMotion.h"
#include "radio/StationArt.h"
#include "radio/StationList.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QQuickPaintedItem>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <functional>

namespace full_screen_view_test {

// Full screen's window over a controller of its own: the view loads and draws with
// no QML warning (the fixture fails on any).
class FullScreenViewTest : public FullScreenViewFixture {
protected:
    // Window fades run in real time: wait until one has reached where it goes, with a
    // limit far beyond its length so that a busy machine only makes the wait longer.
    static bool waitFor(const std::function<bool()>& reached) { return QTest::qWaitFor(reached, 20000); }

    // Begins making the window ahead, as the launch's warm-up does, and runs it turn by
    // turn until its view is made; `ready` tells when all of it is made.
    bool prepared(bool* ready = nullptr)
    {
        // The callback comes once the whole window is made; with no `ready` given, nobody is told.
        windows.prepare([ready] {
            if (ready)
                *ready = true;
        });
        // Each poll moves the virtual clock on by one incubation pause, so the slices waiting on
        // it run. The wait ends at the view, not at the whole window, which may still have turns
        // to come, and fails after a minute of real time.
        return QTest::qWaitFor([&] {
            time.advance(ViewIncubation::pauseSeconds);
            return windows.viewReady();
        }, 60000);
    }

    // The painted items of the window's view.
    static QList<QQuickPaintedItem*> paintedItems(const QQuickWindow& window)
    {
        QList<QQuickPaintedItem*> painted;
        QList<QQuickItem*> items{window.contentItem()};
        // Breadth first over the item tree: the list grows as it is read, so an index walks it
        // rather than a range-for, whose iterators an append could leave dangling. Each item is
        // looked at once, after its parent.
        for (qsizetype i = 0; i < items.size(); ++i) {
            items += items[i]->childItems();
            if (auto* item = qobject_cast<QQuickPaintedItem*>(items[i]))
                painted << item;
        }
        return painted;
    }
};

TEST_F(FullScreenViewTest, TheRootIsBlackScaledOnceAndAMouseMoveShowsTheControlsAndThePointer)
{
    // Nothing was prepared ahead, so the opening itself makes the window and shows it.
    controller->open(std::nullopt, false, false);
    FullScreenWindow* window = windows.window();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(windows.openWindow(), window);
    ASSERT_NE(window->rootObject(), nullptr);
    QScreen* screen = QGuiApplication::primaryScreen();
    // The window covers the primary screen exactly and has no frame.
    EXPECT_EQ(window->geometry(), screen->geometry());
    EXPECT_TRUE(window->flags().testFlag(Qt::FramelessWindowHint));
    // The fade in runs in real time; its end is opacity 1.
    EXPECT_TRUE(waitFor([&] { return window->opacity() == 1.0; })) << "opacity " << window->opacity();
    const QSizeF size = window->rootObject()->size();
    // k fits a 1440 × 900 layout into the root, and the tighter side rules: at 1440 × 900 it is 1;
    // at 1280 × 1024 it is min(1.138, 0.889) = 0.889.
    EXPECT_DOUBLE_EQ(window->rootObject()->property("k").toDouble(),
                     std::min(size.height() / 900, size.width() / 1440));
    EXPECT_EQ(window->rootObject()->property("color").value<QColor>(), QColor(Qt::black));

    // Past the idle time the controls hide and the pointer goes blank.
    time.advance(FullScreenState::hideAfter);
    EXPECT_FALSE(controller->state().controlsShown());
    EXPECT_TRUE(window->pointerHidden());
    EXPECT_EQ(window->cursor().shape(), Qt::BlankCursor);
    // Two moves at different points, so the second is a change of position within the window;
    // after it the controls and a visible cursor are back.
    QTest::mouseMove(window, QPoint(200, 200));
    QTest::mouseMove(window, QPoint(210, 205));
    EXPECT_TRUE(controller->state().controlsShown());
    EXPECT_FALSE(window->pointerHidden());
    EXPECT_NE(window->cursor().shape(), Qt::BlankCursor);
}

TEST_F(FullScreenViewTest, AWindowMadeAheadIsLaidOutAndItsShadowsBlurredSoTheFirstFrameOnlyDrawsThem)
{
    // Set only when the window is told wholly made; prepared returns earlier, once the view is
    // made.
    bool ready = false;
    ASSERT_TRUE(prepared(&ready));
    FullScreenWindow* window = windows.window();
    ASSERT_NE(window, nullptr);
    // Made ahead, it is not shown, yet it is already sized to the primary screen.
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->geometry(), QGuiApplication::primaryScreen()->geometry()) << "laid out for its likely screen";
    // One shadow after another, each blurred on a worker, then none left to make.
    QList<SoftShadowItem*> shadows;
    QList<QQuickItem*> items{window->contentItem()};
    // Taken from the front and refilled with children: every item in the tree is visited once.
    while (!items.isEmpty()) {
        QQuickItem* item = items.takeFirst();
        if (auto* shadow = qobject_cast<SoftShadowItem*>(item))
            shadows << shadow;
        items += item->childItems();
    }
    ASSERT_FALSE(shadows.isEmpty());
    // The view is made but its shadows are still blurring, so the scene is not yet drawn ahead.
    EXPECT_FALSE(windows.sceneAhead()) << "the scene ahead waits for the shadows";
    ASSERT_TRUE(QTest::qWaitFor([&] {
        time.advance(ViewIncubation::pauseSeconds);
        return ready;
    }, 60000));
    // The scene is drawn ahead exactly when buffers are made ahead; either way the window stays
    // hidden, and its view and cover swap are at rest.
    EXPECT_EQ(windows.sceneAhead(), FullScreenWindows::makesBufferAhead) << "then the scene is made unseen";
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->rootObject()->isVisible()) << "and the view rests again";
    EXPECT_FALSE(fullScreenScene->coverSwap()->running());
    // A QImage's cache key changes whenever the image is replaced or written, so an equal key
    // after the first frame shows that the blur made ahead was kept.
    QHash<SoftShadowItem*, qint64> made;
    for (SoftShadowItem* shadow : shadows)
        made.insert(shadow, shadow->shadow().cacheKey());

    controller->open(std::nullopt, false, false);
    ASSERT_EQ(windows.openWindow(), window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // Grabbing polishes, syncs and paints the whole scene, as a frame does.
    window->grabWindow();
    int shown = 0;
    for (SoftShadowItem* shadow : shadows) {
        // Shadows that are hidden or have no size may have no image and are skipped, but at least
        // one must count.
        if (!shadow->isVisible() || shadow->width() <= 0 || shadow->height() <= 0)
            continue;
        ++shown;
        EXPECT_FALSE(shadow->shadow().isNull());
        EXPECT_EQ(shadow->shadow().cacheKey(), made.value(shadow)) << "blurred again at the first frame: "
                                                                   << shadow->width() << " × " << shadow->height();
    }
    EXPECT_GT(shown, 0);
}

TEST_F(FullScreenViewTest, AWindowMadeAheadIsToldMadeOnlyOnceItsNativeWindowBufferAndSceneAreMadeInTurnsOfTheirOwn)
{
    bool ready = false;
    // Prepared directly rather than through the helper, so every turn can be watched from the
    // first.
    windows.prepare([&ready] { ready = true; });
    FullScreenWindow* window = windows.window();
    ASSERT_NE(window, nullptr);
    // Each frame drawn unseen writes the whole window: whether it held the view then.
    QList<bool> frames;
    // Direct, so the lambda runs in whatever thread ends the frame and records it at once, not in
    // a later event loop turn.
    QObject::connect(
        window, &QQuickWindow::afterFrameEnd, window, [&] { frames << (window->rootObject() != nullptr); },
        Qt::DirectConnection);
    // Turn by turn: the native window, then the buffer before the view is made, then
    // (after the view and its shadows) the scene, each in a turn of its own; the warm-up
    // begins its next window only once this one is told made.
    int turns = 0;
    int nativeTurn = 0;
    int bufferTurn = 0;
    // The view compiles on the loader thread meanwhile.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        // For each turn: how many frames it drew, and whether the native window came in it.
        const qsizetype framesBefore = frames.size();
        const bool hadNative = window->handle() != nullptr;
        time.advance(ViewIncubation::pauseSeconds);
        ++turns;
        // No turn draws more than one frame.
        EXPECT_LE(frames.size() - framesBefore, 1) << "turn " << turns;
        // The turn in which the native handle first appears draws no frame as well.
        if (!hadNative && window->handle()) {
            nativeTurn = turns;
            EXPECT_EQ(frames.size(), framesBefore) << "the native window in a turn of its own";
        }
        if (windows.bufferAhead() && !bufferTurn)
            bufferTurn = turns;
        // Until the scene ahead is drawn, the window must not be told made.
        if (!windows.sceneAhead()) {
            EXPECT_FALSE(ready) << "told made before its scene ahead";
        }
        return ready;
    }, 60000));
    ASSERT_TRUE(FullScreenWindows::makesBufferAhead);
    EXPECT_GT(nativeTurn, 0);
    EXPECT_GT(bufferTurn, nativeTurn) << "the native window is made in a turn before the buffer";
    EXPECT_TRUE(windows.bufferAhead());
    EXPECT_TRUE(windows.sceneAhead());
    // At least two frames: the buffer first, with no root object yet, then the scene with the view
    // in place.
    ASSERT_GE(frames.size(), 2);
    EXPECT_FALSE(frames.first()) << "the buffer is drawn before the window holds the view";
    EXPECT_FALSE(frames.mid(1).contains(false)) << "then the scene, with the view";
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->rootObject()->isVisible()) << "the view rests";

    // Asked again once made, or by a later warm-up: told at once.
    bool again = false;
    // Once the window is made, a second prepare calls back before it returns.
    windows.prepare([&] { again = true; });
    EXPECT_TRUE(again);
}

TEST_F(FullScreenViewTest, AWindowMadeAheadPaintsItsPaintedItemsAFewATurnAndAllOfThemBeforeItIsToldMade)
{
    bool ready = false;
    ASSERT_TRUE(prepared(&ready));
    FullScreenWindow* window = windows.window();
    ASSERT_NE(window, nullptr);
    const QList<QQuickPaintedItem*> painted = paintedItems(*window);
    ASSERT_FALSE(painted.isEmpty());
    // An item counts as painted once it carries ItemHasContents; the set is read afresh at each
    // call.
    const auto withContents = [&painted] {
        QSet<QQuickPaintedItem*> have;
        for (QQuickPaintedItem* item : std::as_const(painted))
            if (item->flags().testFlag(QQuickItem::ItemHasContents))
                have << item;
        return have;
    };
    EXPECT_TRUE(withContents().isEmpty()) << "held back while the rest of the view is made";
    // At each frame drawn unseen, the painted items given contents since the last: what
    // that frame painted.
    QSet<QQuickPaintedItem*> paintedBefore;
    QList<QList<QQuickPaintedItem*>> paintedByFrame;
    // After each unseen frame, the items newly given contents, found by taking away those the
    // frame before already had.
    QObject::connect(
        window, &QQuickWindow::afterFrameEnd, window,
        [&] {
            const QSet<QQuickPaintedItem*> have = withContents();
            paintedByFrame << QList<QQuickPaintedItem*>(have.begin(), have.end());
            for (QQuickPaintedItem* item : paintedBefore)
                paintedByFrame.last().removeAll(item);
            paintedBefore = have;
        },
        Qt::DirectConnection);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        time.advance(ViewIncubation::pauseSeconds);
        return ready;
    }, 60000));

    // The painted items' summed area must exceed one turn's budget, so their painting has to
    // spread over more than one frame.
    double total = 0;
    for (QQuickPaintedItem* item : std::as_const(painted))
        total += item->width() * item->height();
    ASSERT_GT(total, FullScreenWindows::paintedAreaPerTurn) << "the view paints more than one turn's area";
    EXPECT_GT(paintedByFrame.size(), 1);
    // Each frame paints something, and a frame with two or more items stays within the budget; a
    // single item larger than the budget may come alone.
    for (qsizetype frame = 0; frame < paintedByFrame.size(); ++frame) {
        double area = 0;
        for (QQuickPaintedItem* item : std::as_const(paintedByFrame[frame]))
            area += item->width() * item->height();
        EXPECT_FALSE(paintedByFrame[frame].isEmpty()) << "frame " << frame;
        if (paintedByFrame[frame].size() > 1) {
            EXPECT_LE(area, FullScreenWindows::paintedAreaPerTurn) << "frame " << frame;
        }
    }
    EXPECT_EQ(withContents().size(), painted.size()) << "every painted item painted before it is told made";
}

TEST_F(FullScreenViewTest, AnOpeningWhileThePaintedItemsArePaintedAheadGivesThemAllTheirContentsBeforeItsFirstFrame)
{
    bool ready = false;
    ASSERT_TRUE(prepared(&ready));
    FullScreenWindow* window = windows.window();
    ASSERT_NE(window, nullptr);
    const QList<QQuickPaintedItem*> painted = paintedItems(*window);
    const auto withoutContents = [&painted] {
        return std::count_if(painted.cbegin(), painted.cend(), [](const QQuickPaintedItem* item) {
            return !item->flags().testFlag(QQuickItem::ItemHasContents);
        });
    };
    // Until a frame unseen has painted some of them and not yet all.
    int frames = 0;
    QObject::connect(window, &QQuickWindow::afterFrameEnd, window, [&frames] { ++frames; }, Qt::DirectConnection);
    // Stops at the second unseen frame, with some items painted and some not, unless the whole
    // window was made first, which the next line fails.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        time.advance(ViewIncubation::pauseSeconds);
        return frames >= 2 || ready;
    }, 60000));
    ASSERT_FALSE(ready);
    ASSERT_GT(withoutContents(), 0);

    // The opening gives every painted item its contents at once, before its first frame, and so
    // the scene is no longer drawn ahead.
    controller->open(std::nullopt, false, false);
    EXPECT_EQ(withoutContents(), 0) << "an opening draws them all";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        time.advance(ViewIncubation::pauseSeconds);
        return ready;
    }, 60000));
    EXPECT_FALSE(windows.sceneAhead()) << "the rest of it was drawn by the opening";
    EXPECT_EQ(withoutContents(), 0);
}

TEST_F(FullScreenViewTest, AWindowMadeAheadIsFullScreenWhileHiddenSoNoOpeningChangesItsState)
{
    bool ready = false;
    ASSERT_TRUE(prepared(&ready));
    // Waits for the whole window, not only its view.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        time.advance(ViewIncubation::pauseSeconds);
        return ready;
    }, 60000));
    FullScreenWindow* window = windows.window();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->isVisible());
    // A change of state waits for the X server: made ahead in the state it opens in,
    // the window shows in it at every opening, the first and the later ones alike.
    EXPECT_EQ(window->windowStates(), Qt::WindowFullScreen) << "made ahead";
    // Two rounds, so the state is checked after a close as well as at the first showing.
    for (int opening = 1; opening <= 2; ++opening) {
        controller->open(std::nullopt, false, false);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window)) << "opening " << opening;
        EXPECT_EQ(window->visibility(), QWindow::FullScreen) << "opening " << opening;
        controller->close();
        ASSERT_TRUE(waitFor([window] { return !window->isVisible(); })) << "opening " << opening;
        EXPECT_EQ(window->windowStates(), Qt::WindowFullScreen) << "closed after opening " << opening;
    }
}

TEST_F(FullScreenViewTest, AnOpeningWhileTheWindowIsMadeAheadStillTellsItMadeAndDrawsNothingUnseen)
{
    bool ready = false;
    // Prepared and opened before any turn of the clock, so the opening takes over a window still
    // being made.
    windows.prepare([&ready] { ready = true; });
    ASSERT_NE(windows.window(), nullptr);
    int unseen = 0;
    // Counts the frames drawn while the window is hidden; with an opening this early there must be
    // none.
    QObject::connect(windows.window(), &QQuickWindow::afterFrameEnd, windows.window(), [&] {
        if (!windows.window()->isVisible())
            ++unseen;
    }, Qt::DirectConnection);
    controller->open(std::nullopt, false, false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(windows.window()));
    EXPECT_FALSE(ready) << "the native window, the buffer and the shadows still had their turns to come";
    ASSERT_TRUE(QTest::qWaitFor([&] {
        time.advance(ViewIncubation::pauseSeconds);
        return ready;
    }, 60000));
    // Once shown, the window has no buffer and no scene drawn ahead.
    EXPECT_FALSE(windows.bufferAhead()) << "a shown window has its buffer";
    EXPECT_FALSE(windows.sceneAhead());
    EXPECT_EQ(unseen, 0);
    EXPECT_TRUE(windows.window()->isVisible());
}

TEST_F(FullScreenViewTest, AnOpeningBeforeTheSceneAheadDrawsTheFirstFrameItself)
{
    ASSERT_TRUE(prepared());
    // With buffers made ahead, the buffer is there by the time the view is made; without them,
    // none is.
    EXPECT_EQ(windows.bufferAhead(), FullScreenWindows::makesBufferAhead) << "made before the view";
    controller->open(std::nullopt, false, false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(windows.window()));
    controller->close();
    // Every turn the made-ahead window had left, and more.
    time.advance(ViewIncubation::pauseSeconds * 1000);
    EXPECT_FALSE(windows.sceneAhead()) << "a window that has shown is not drawn again unseen";
}

TEST_F(FullScreenViewTest, AnOpeningOutsideTheTaskbarSetsTheAppIconOnlyWhenItsPictureChanged)
{
    // The window icon changes every window receives, counted for full screen's.
    struct IconChanges : QObject {
        // Only events for this window count; returning false lets every event go on to its target.
        QObject* window = nullptr;
        int count = 0;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (watched == window && event->type() == QEvent::ApplicationWindowIconChange)
                ++count;
            return false;
        }
    } changes;
    // Installed on the application, the filter sees the events sent to every object.
    qApp->installEventFilter(&changes);
    // The app must be outside the taskbar, the case this test is about.
    ASSERT_FALSE(Presence::showInTaskbar(Defaults::standard()));
    // The picture is applied before the window is made, so the new window carries it from the
    // start.
    AppIcon::resetState();
    AppIcon::apply(false);
    windows.prepare();
    changes.window = windows.window();
    ASSERT_NE(changes.window, nullptr);

    controller->open(std::nullopt, false, false);
    EXPECT_EQ(changes.count, 0) << "the window carries the picture applied already";
    controller->close();

    // A picture not applied yet (none, here) is set as full screen opens.
    AppIcon::resetState();
    controller->open(std::nullopt, false, false);
    EXPECT_GT(changes.count, 0);
    EXPECT_TRUE(AppIcon::lastApplied().has_value());
    qApp->removeEventFilter(&changes);
}

TEST_F(FullScreenViewTest, AReopenDuringTheClosingFadeTakesTheWindowBack)
{
    controller->open(std::nullopt, false, false);
    // A QPointer turns null if the window is deleted, so a window that is replaced rather than
    // reused fails the checks below.
    QPointer<FullScreenWindow> first = windows.window();
    time.advance(FullScreenState::hideAfter);
    // Closed while the controls were hidden, so the pointer was blank until now.
    controller->close();
    EXPECT_EQ(windows.openWindow(), nullptr);
    EXPECT_FALSE(first->pointerHidden()) << "the pointer comes back on close";
    // Reopened while the closing fade still runs.
    controller->open(std::nullopt, false, false);
    ASSERT_TRUE(first);
    EXPECT_EQ(windows.window(), first.data());
    // The lambda checks the pointer before it reads the window, in case the window was deleted
    // meanwhile.
    EXPECT_TRUE(waitFor([&] { return first && first->opacity() == 1.0; }));
    ASSERT_TRUE(first);
    EXPECT_EQ(windows.window(), first.data()) << "the fade in ended on the same window";
    EXPECT_TRUE(first->isVisible());

    controller->close();
    EXPECT_TRUE(waitFor([&] { return first && !first->isVisible(); })) << "a closed window hides when its fade ends";
    ASSERT_TRUE(first) << "and is kept";
    EXPECT_FALSE(first->rootObject()->isVisible()) << "its view rests";
    EXPECT_FALSE(fullScreenScene->coverSwap()->running());

    // Opening after the window hid wakes the same view and restarts the cover swap.
    controller->open(std::nullopt, false, false);
    EXPECT_EQ(windows.window(), first.data()) << "the next opening loads no view";
    EXPECT_TRUE(first->rootObject()->isVisible());
    EXPECT_TRUE(fullScreenScene->coverSwap()->running());
}

TEST_F(FullScreenViewTest, APartTheWindowLostIsDrawnAgainAloneNotTheWholeWindow)
{
    controller->open(std::nullopt, false, false);
    FullScreenWindow* window = windows.window();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

    // A window slid off a strip of it: told as a paint event, which Qt turns into an
    // expose (a whole window drawn and uploaded) unless the window takes it.
    QSignalSpy frames(window, &QQuickWindow::frameSwapped);
    const QRect strip(1078, 0, 350, 2);
    // A strip of the window is told lost; the window takes it as a part, and the repainted area is
    // exactly the strip.
    QPaintEvent lost{QRegion(strip)};
    QCoreApplication::sendEvent(window, &lost);
    EXPECT_TRUE(lost.isAccepted());
    EXPECT_EQ(window->repaintedArea(), strip);
    EXPECT_TRUE(waitFor([&] { return !frames.isEmpty(); })) << "the next frame draws it";

    // Two rectangles apart are drawn as one rectangle bounding both: x 0 to 44 and y 100 to 304,
    // so 45 × 205.
    QPaintEvent parts{QRegion(QRect(0, 100, 10, 10)).united(QRect(40, 300, 5, 5))};
    QCoreApplication::sendEvent(window, &parts);
    EXPECT_TRUE(parts.isAccepted());
    EXPECT_EQ(window->repaintedArea(), QRect(0, 100, 45, 205)) << "parts apart: the rectangle round them";

    // The whole window goes Qt's way, as it did.
    QPaintEvent whole{QRegion(QRect(QPoint(), window->size()))};
    // A region covering the whole window is left unaccepted, for Qt's expose, and the repainted
    // area keeps its last value.
    QCoreApplication::sendEvent(window, &whole);
    EXPECT_FALSE(whole.isAccepted());
    EXPECT_EQ(window->repaintedArea(), QRect(0, 100, 45, 205));
}

TEST(FullScreenShadows, SoftShapesAndTextFadeOutWithinTheirMargin)
{
    const QColor shade(0, 0, 0, 77);  // black at 0.3
    // A 48 × 48 shape yields a 96 × 96 image: pixel (48, 48) is its centre and (0, 0) its corner.
    const QImage shape = SoftShadowItem::make(QSizeF(48, 48), 2, shade, 6, 4, QString(), QFont());
    ASSERT_EQ(shape.size(), QSize(96, 96));
    EXPECT_NEAR(qAlpha(shape.pixel(48, 48)), 77, 3) << "full inside the shape";
    EXPECT_EQ(qAlpha(shape.pixel(0, 0)), 0) << "nothing at the margin's outer corner";
    const int edge = qAlpha(shape.pixel(24, 48));  // the shape's edge, 12 points in
    // Between the two bounds the edge is neither bare nor full: a ramp, not a hard line.
    EXPECT_GT(edge, 5);
    EXPECT_LT(edge, 72) << "the edge is soft";

    QFont font;
    font.setPixelSize(20);
    const QImage text = SoftShadowItem::make(QSizeF(120, 60), 1, shade, 4, 0, QStringLiteral("Jazz"), font);
    // Counts the pixels with any alpha across the middle row of the 120 × 60 image; more than ten
    // show that the text was drawn.
    int inked = 0;
    for (int x = 0; x < text.width(); ++x)
        inked += qAlpha(text.pixel(x, 30)) > 0 ? 1 : 0;
    EXPECT_GT(inked, 10);
    // A zero width yields a null image.
    EXPECT_TRUE(SoftShadowItem::make(QSizeF(0, 10), 1, shade, 4, 0, QString(), font).isNull());
}

// Full screen's layers in a window of a chosen size, so k takes two values; clicks
// go where the items stand.
class FullScreenLayersView : public FullScreenViewTest, public ::testing::WithParamInterface<QSize> {
protected:
    void showFullScreenView()
    {
        ASSERT_NO_FATAL_FAILURE(loadFullScreenView(GetParam()));
        moveTo(QPointF(-40, -40));
        controller->state().showControls();
    }
    // Where an item's centre stands in the window; the item must show.
    QPointF at(const QString& name)
    {
        QQuickItem* item = find(name);
        EXPECT_NE(item, nullptr) << qPrintable(name);
        // A missing item gives a point outside the window, after the failure above is recorded.
        return item ? centreOf(item) : QPointF(-100, -100);
    }
    // The controls' fade runs in real time, as QML animations do: waits until it
    // has run out and the layer no longer shows.
    bool waitOutControlsFade()
    {
        // Done once the controls are gone from the tree or no longer visible.
        return waitFor([this] {
            QQuickItem* controls = find(QStringLiteral("controls"));
            return !controls || !controls->isVisible();
        });
    }
};

TEST_P(FullScreenLayersView, ClicksOnTilesKeysVolumeAndDialListReachTheRadio)
{
    Radio& r = *radio;
    r.stationList().setDials({{QStringLiteral("a"), QStringLiteral("Morning"), {}, std::nullopt},
                              {QStringLiteral("b"), QStringLiteral("Evening"), {}, std::nullopt}});
    r.stationList().setDialID(QStringLiteral("a"));
    ASSERT_NO_FATAL_FAILURE(showFullScreenView());
    // k follows each parameter's window size, as the scene computes it.
    EXPECT_DOUBLE_EQ(k(), FullScreenScene::scale(GetParam().width(), GetParam().height()));
    // The focused station's tile is the middle one: 340 wide at k 1, about 302 at k 0.889.
    const QSizeF middle = find(QStringLiteral("tile_") + r.lineup().focusedStation().id)->size();
    EXPECT_NEAR(middle.width(), 340 * k(), 1e-6);

    // The station just after the focused one; the lineup must have one past it.
    const QString next = r.lineup().stations()[r.lineup().focused() + 1].id;
    click(at(QStringLiteral("tile_") + next));
    restDial();
    EXPECT_EQ(r.lineup().focusedStation().id, next) << "a side tile turns the dial";

    click(at(QStringLiteral("playKey")));
    settle();
    EXPECT_TRUE(r.tuner().isOn());
    const int focused = r.lineup().focused();
    click(at(QStringLiteral("nextKey")));
    restDial();
    EXPECT_EQ(r.lineup().focused(), focused + 1);

    QQuickItem* slider = find(QStringLiteral("volumeSlider"));
    ASSERT_NE(slider, nullptr);
    // A click a quarter of the way along the slider sets the volume to about 0.25.
    click(inWindow(slider, QPointF(slider->width() / 4, slider->height() / 2)));
    EXPECT_NEAR(musicVolume.level(), 0.25, 0.01);
    click(at(QStringLiteral("muteKey")));
    EXPECT_DOUBLE_EQ(musicVolume.level(), 0);

    // The switcher opens the dial list; the list is drawn before its rows are clicked, and
    // choosing a row closes it.
    click(at(QStringLiteral("dialSwitcher")));
    EXPECT_TRUE(controller->state().dialsOpen());
    render();
    click(at(QStringLiteral("dialRow_b")));
    EXPECT_EQ(r.stationList().dialID(), QStringLiteral("b"));
    EXPECT_FALSE(controller->state().dialsOpen());
    settle();
}

TEST_P(FullScreenLayersView, TheSmallCoverAndTheMiddleTileSwapTheCoversWithArt)
{
    Radio& r = *radio;
    ASSERT_NO_FATAL_FAILURE(showFullScreenView());
    // Focus and dial stand at the same place, so the preview runs and its art shows.
    r.lineup().setFocused(1);
    r.dialMotion().setPos(1);
    r.stationArt().setPreviewArtwork(QImage(4, 4000, QImage::Format_RGB32));  // odd art fills and crops
    ASSERT_TRUE(r.tuner().isPreviewing());
    render();
    click(at(QStringLiteral("smallCover")));
    EXPECT_TRUE(controller->state().coversSwapped());
    // A click on the middle tile swaps the covers back; both clicks are counted.
    click(at(QStringLiteral("tile_") + r.lineup().focusedStation().id));
    EXPECT_FALSE(controller->state().coversSwapped());
    EXPECT_EQ(controller->state().coverClicks(), 2);
    render();
}

TEST_P(FullScreenLayersView, HiddenControlsAndTheEditorLetClicksThrough)
{
    Radio& r = *radio;
    ASSERT_NO_FATAL_FAILURE(showFullScreenView());
    // The key and the widgets button are located while the controls still show.
    const QPointF play = at(QStringLiteral("playKey"));
    const QPointF widgets = at(QStringLiteral("widgetsButton"));
    time.advance(FullScreenState::hideAfter);
    EXPECT_FALSE(controller->state().controlsShown());
    // Once they begin to hide, the controls are disabled, before their fade ends.
    EXPECT_FALSE(find(QStringLiteral("controls")) && find(QStringLiteral("controls"))->isEnabled())
        << "fading controls take no clicks";
    EXPECT_TRUE(waitOutControlsFade());
    // Clicked straight on the view at the key's old place: with the controls faded out, the key
    // takes no click and the radio stays off.
    QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, play.toPoint());
    settle();
    EXPECT_FALSE(r.tuner().isOn()) << "the click went through where the hidden key stood";

    // Editing with a corner selected: a click where the widgets button stands lands on the
    // dimming, which clears the selection and keeps the editor open.
    controller->state().setEditing(true);
    controller->state().setSelected(FullScreenCorner::BottomLeading);
    render();
    click(widgets);
    EXPECT_TRUE(controller->state().editing());
    EXPECT_EQ(controller->state().selected(), std::nullopt) << "the dimming took the click in the bottom corner";
    controller->state().setEditing(false);
}

// Two window sizes, named 1440x900 and 1280x1024 after their width and height.
INSTANTIATE_TEST_SUITE_P(TwoScales, FullScreenLayersView, ::testing::Values(QSize(1440, 900), QSize(1280, 1024)),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                             return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
                         });

} // namespace full_screen_view_test
