/*
 * Tests a floating panel window: it is a frameless, translucent tool window that shows without
 * activation and stays on top only while pinned. Its frame alone sets its size: the root item
 * follows the window, while the fitting size still reports the content's implicit size. A new
 * animate call supersedes a running one and drops that one's completion. An immediate frame,
 * opacity or order-out halts a running animation. Each test gets a fresh fixture whose panel holds
 * a plain QQuickItem root.
 */
#include "ui/windows/FloatingPanel.h"

#include "presenters/panel/PanelGeometry.h"

#include <QAbstractAnimation>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace floating_panel_test {

class FloatingPanelTest : public ::testing::Test {
protected:
    FloatingPanelTest()
    {
        // The player's stand-in, made in C++ so that the test needs no QML modules.
        auto* root = new QQuickItem;
        // These implicit sizes are what fittingSize must report, both before and after the frame
        // is set.
        root->setImplicitWidth(350);
        root->setImplicitHeight(220);
        panel.setContent(QUrl(), nullptr, root);
    }

    // Runs the event loop until the animation's completion ran.
    bool waitFor(const bool& flag) { return QTest::qWaitFor([&] { return flag; }, 20000); }

    FloatingPanel panel;
};

TEST_F(FloatingPanelTest, IsAFramelessTranslucentToolWindowOnTopWhilePinned)
{
    EXPECT_TRUE(panel.flags().testFlag(Qt::Tool));
    EXPECT_TRUE(panel.flags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(panel.flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(panel.color(), QColor(Qt::transparent));
    EXPECT_TRUE(panel.property("_q_showWithoutActivating").toBool());

    // Shown first, so that unpinning can be checked not to hide the panel.
    panel.orderFront();
    panel.setPinned(false);
    EXPECT_FALSE(panel.flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(panel.flags().testFlag(Qt::Tool));
    EXPECT_TRUE(panel.isVisible()) << "changing the level keeps the panel showing";
    panel.setPinned(true);
    EXPECT_TRUE(panel.flags().testFlag(Qt::WindowStaysOnTopHint));
    panel.orderOut();
    EXPECT_FALSE(panel.isVisible());
}

TEST_F(FloatingPanelTest, SizeComesOnlyFromTheFrame)
{
    EXPECT_EQ(panel.fittingSize(), QSizeF(350, 220));
    panel.orderFront();
    panel.setFrame(QRectF(40, 60, 240, 80));
    EXPECT_EQ(panel.frame(), QRectF(40, 60, 240, 80));
    ASSERT_TRUE(panel.rootObject());
    // The root's width only changes once the event loop runs, so this polls for up to 20 seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel.rootObject()->width() == 240; }, 20000))
        << "the root follows the window";
    EXPECT_EQ(panel.frame(), QRectF(40, 60, 240, 80)) << "not the other way round";
    EXPECT_EQ(panel.fittingSize(), QSizeF(350, 220)) << "while asking for its own size";
    ASSERT_TRUE(panel.screenArea());
    EXPECT_EQ(panel.allScreenAreas().size(), 1);
}

TEST_F(FloatingPanelTest, AnimationEndsAtItsTargetAndSupersedesTheRunningOne)
{
    panel.setFrame(QRectF(100, 100, 350, 220));
    panel.orderFront();
    QSignalSpy moved(&panel, &FloatingPanel::moved);

    bool firstDone = false;
    bool secondDone = false;
    panel.animate(QRectF(300, 300, 350, 220), 0, 0.01, PanelGeometry::hideCurve(), [&] { firstDone = true; });
    // No event loop runs between the two calls, so the first animation is still running when this
    // one supersedes it.
    panel.animate(QRectF(100, 86, 350, 220), 0.5, 0.05, PanelGeometry::showCurve(), [&] { secondDone = true; });
    ASSERT_TRUE(waitFor(secondDone));
    EXPECT_FALSE(firstDone) << "a superseded animation's completion is dropped";
    EXPECT_EQ(panel.frame(), QRectF(100, 86, 350, 220));
    EXPECT_DOUBLE_EQ(panel.opacity(), 0.5);
    // Lets any queued moved signal arrive before the spy is counted.
    QCoreApplication::processEvents();
    EXPECT_GE(moved.count(), 1);

    // An immediate frame, opacity or order-out stops a running animation where it
    // stands (so its completion never comes).
    const std::function<void()> stops[] = {
        [&] { panel.setFrame(QRectF(10, 20, 350, 220)); },
        [&] { panel.setOpacity(1); },
        [&] { panel.orderOut(); },
    };
    for (const auto& stop : stops) {
        panel.animate(QRectF(500, 500, 350, 220), 1, 0.05, PanelGeometry::showCurve(), {});
        const auto running = [&] {
            int n = 0;
            // Only animations parented to the panel are seen here.
            for (const QAbstractAnimation* animation : panel.findChildren<QAbstractAnimation*>())
                n += animation->state() == QAbstractAnimation::Running ? 1 : 0;
            return n;
        };
        ASSERT_EQ(running(), 1);
        stop();
        EXPECT_EQ(running(), 0);
    }
    // No event loop runs between animate and each stop, so the frame never moved from where the
    // first stop put it.
    EXPECT_EQ(panel.frame(), QRectF(10, 20, 350, 220));
}

} // namespace floating_panel_test
