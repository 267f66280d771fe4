/*
 * Tests the controller that slides and fades the panel window in and out, places it, saves its
 * top-right corner, resizes it for the mini player and offers a tip after a hide. A fake window
 * stands in for the platform window. It applies frame, opacity and ordering at once and records
 * each requested animation. A test can finish that animation or stop it halfway, so overlapping
 * hides and shows and late completions can be driven step by step. The fixture starts the panel
 * visible at a fixed home frame and routes the controller's full-screen query and tip callbacks to
 * plain fields. settle() and time come from RadioFixture.
 */
#include "presenters/panel/PanelController.h"

#include "platform/files/Defaults.h"
#include "platform/screen/ReduceMotion.h"
#include "presenters/panel/PanelGeometry.h"
#include "presenters/panel/PlayerWindowState.h"
#include "support/RadioFixture.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace panel_controller_test {

// A window that does what it is told at once, except that an animation waits until
// the test finishes it. It keeps the window's contract: anything immediate stops a
// running animation without its completion.
class FakePanelWindow final : public PanelWindow {
public:
    // One requested animation: its target frame and opacity, duration, curve and completion.
    // frameOnly marks a move from animateFrame, which keeps the current opacity and has no
    // completion.
    struct Animation {
        QRectF frame;
        double opacity = 1;
        double seconds = 0;
        QEasingCurve curve;
        std::function<void()> done;
        bool frameOnly = false;
    };

    bool isVisible() const override { return visible; }
    QRectF frame() const override { return currentFrame; }
    // Like setOpacity and orderOut, this drops the running animation without calling its
    // completion, as the class comment requires.
    void setFrame(const QRectF& frame) override
    {
        running.reset();
        currentFrame = frame;
    }
    double opacity() const override { return currentOpacity; }
    void setOpacity(double opacity) override
    {
        running.reset();
        currentOpacity = opacity;
    }
    // Leaves any running animation alone and counts calls, so a test can see that a show at rest
    // only fronts the window.
    void orderFront() override
    {
        visible = true;
        ++fronts;
    }
    void orderOut() override
    {
        running.reset();
        visible = false;
    }
    void animate(const QRectF& frame, double opacity, double seconds, const QEasingCurve& curve,
                 std::function<void()> done) override
    {
        // Each request is also copied into animations, so tests can count every animation started,
        // including ones cut short.
        running = Animation{frame, opacity, seconds, curve, std::move(done), false};
        animations.push_back(*running);
    }
    void animateFrame(const QRectF& frame) override
    {
        // A mini resize move uses the fixed PanelGeometry::miniMoveSeconds and an empty curve and
        // completion.
        running = Animation{frame, currentOpacity, PanelGeometry::miniMoveSeconds, {}, {}, true};
        animations.push_back(*running);
    }
    QSizeF fittingSize() const override { return fitting; }
    std::optional<QRectF> screenArea() const override { return area; }
    // With no area set there are no screens at all, which the geometry treats as the no-screen
    // case.
    QList<QRectF> allScreenAreas() const override { return area ? QList<QRectF>{*area} : QList<QRectF>{}; }
    std::optional<QRectF> primaryScreenArea() const override { return area; }

    // Runs the animation to its end, as the real window does.
    void finish()
    {
        ASSERT_TRUE(running) << "no animation runs";
        // The animation is taken out and cleared before its completion runs, so a completion that
        // starts a new animation keeps it running.
        Animation ended = std::move(*running);
        running.reset();
        currentFrame = ended.frame;
        currentOpacity = ended.opacity;
        if (ended.done)
            ended.done();
    }
    // Stands the animation halfway, still running (as a frame of it would).
    void halfway()
    {
        ASSERT_TRUE(running);
        const QRectF to = running->frame;
        // Only the top-left moves to the midpoint, and the size stays. For a hide from home (800,
        // 100) toward slidUp(home) at y 86, this stands at y 93 with opacity 0.5.
        currentFrame.moveTopLeft((currentFrame.topLeft() + to.topLeft()) / 2);
        currentOpacity = (currentOpacity + running->opacity) / 2;
    }

    bool visible = false;
    QRectF currentFrame{0, 0, 350, 220};
    double currentOpacity = 1;
    QSizeF fitting{350, 220};
    // A 1440 × 900 screen less a 25-pixel bar at the top, the same area the geometry tests use.
    std::optional<QRectF> area = QRectF(0, 25, 1440, 875);
    std::optional<Animation> running;
    std::vector<Animation> animations;
    int fronts = 0;
};

class PanelControllerTest : public RadioFixture {
protected:
    PanelControllerTest()
    {
        window.currentFrame = home;
        window.visible = true;
        // The controller asks through these hooks instead of knowing the full-screen window or the
        // tip view.
        controller.isFullScreenOpen = [this] { return fullScreenOpen; };
        controller.closeHiddenTip = [this] { ++tipCloses; };
        controller.showHiddenTip = [this](QRectF anchor) { tipAnchors.push_back(anchor); };
    }

    Defaults& defaults() { return Defaults::standard(); }
    void setReduceMotion(bool on) { defaults().setValueIn(Defaults::globalDomain, ReduceMotion::key, on); }
    std::optional<QString> storedTopRight() const { return Defaults::standard().stringValue(PanelController::topRightKey); }

    // At rest: no animation pending in the controller's eyes.
    void expectResting()
    {
        // A controller at rest reports no home frame and is not hiding; during a hide, home()
        // holds the frame it will return to.
        EXPECT_FALSE(controller.home());
        EXPECT_FALSE(controller.hiding());
    }

    // Its top-right is (1150, 100), which is the text the position test expects stored.
    const QRectF home{800, 100, 350, 220};
    FakePanelWindow window;
    PlayerWindowState model{defaults()};
    PanelController controller{window, model};
    bool fullScreenOpen = false;
    int tipCloses = 0;
    std::vector<QRectF> tipAnchors;
};

// A hide animates to slidUp(home) at opacity 0. On completion the window is ordered out, and its
// frame and opacity are put back to home and 1, so a later show starts from a clean frame.
TEST_F(PanelControllerTest, HideSlidesAndFadesOutThenRestsHiddenAtHome)
{
    controller.hidePanel();
    ASSERT_TRUE(window.running);
    EXPECT_EQ(window.running->frame, PanelGeometry::slidUp(home));
    EXPECT_EQ(window.running->opacity, 0);
    EXPECT_DOUBLE_EQ(window.running->seconds, 0.2);
    EXPECT_EQ(window.running->curve, PanelGeometry::hideCurve());
    EXPECT_TRUE(controller.hiding());
    EXPECT_EQ(controller.home(), home);

    // Hiding again, or while hidden, starts nothing.
    controller.hidePanel();
    // Only one animation was ever requested, so neither the repeated hide nor the hide while
    // hidden started another.
    window.finish();
    EXPECT_FALSE(window.visible);
    EXPECT_EQ(window.currentFrame, home);
    EXPECT_EQ(window.currentOpacity, 1);
    expectResting();
    controller.hidePanel();
    EXPECT_EQ(window.animations.size(), 1u);
    EXPECT_EQ(controller.turn(), 1);
}

// A show from hidden fronts the window, jumps it to slidUp(home) at opacity 0, then animates down
// to home at full opacity.
TEST_F(PanelControllerTest, ShowSlidesInFromAboveAndOnlyFrontsAPanelAtRest)
{
    window.visible = false;
    controller.showPanel();
    EXPECT_TRUE(window.visible);
    ASSERT_TRUE(window.running);
    EXPECT_EQ(window.currentFrame, PanelGeometry::slidUp(home)) << "starts above its home";
    EXPECT_EQ(window.currentOpacity, 0);
    EXPECT_EQ(window.running->frame, home);
    EXPECT_EQ(window.running->opacity, 1);
    EXPECT_DOUBLE_EQ(window.running->seconds, 0.28);
    EXPECT_EQ(window.running->curve, PanelGeometry::showCurve());
    window.finish();
    expectResting();

    // A second show on a resting, visible panel fronts the window again but starts no animation.
    // Each show closes the tip, so tipCloses is 2.
    const int fronts = window.fronts;
    controller.showPanel();
    EXPECT_EQ(window.fronts, fronts + 1);
    EXPECT_FALSE(window.running);
    EXPECT_EQ(controller.turn(), 1);
    EXPECT_EQ(tipCloses, 2) << "every show closes the hidden-icon tip";
}

TEST_F(PanelControllerTest, ShowDuringHideComesBackToTheFirstHome)
{
    controller.hidePanel();
    // Kept to be called after later animations have replaced it, to prove a stale completion is
    // ignored.
    std::function<void()> hideDone = window.running->done;
    window.halfway();
    controller.showPanel();
    EXPECT_TRUE(window.visible);
    EXPECT_FALSE(controller.hiding());
    ASSERT_TRUE(window.running);
    // The target is the home saved at the first hide, not the halfway frame the window stands at.
    EXPECT_EQ(window.running->frame, home) << "reverses from where it stands, to the first home";
    EXPECT_NE(window.currentFrame, PanelGeometry::slidUp(home)) << "a visible panel does not jump";

    // A second hide and show while this one runs keep the same home.
    controller.hidePanel();
    window.halfway();
    controller.showPanel();
    EXPECT_EQ(window.running->frame, home);
    window.finish();
    hideDone();  // a stale completion arriving late changes nothing
    EXPECT_TRUE(window.visible);
    EXPECT_EQ(window.currentFrame, home);
    EXPECT_EQ(window.currentOpacity, 1);
    expectResting();
}

TEST_F(PanelControllerTest, HideDuringShowEndsHiddenAtTheSameHome)
{
    // The window starts hidden so the show slides in; the hide then reverses from halfway.
    window.visible = false;
    controller.showPanel();
    std::function<void()> showDone = window.running->done;
    window.halfway();
    controller.hidePanel();
    EXPECT_EQ(window.running->frame, PanelGeometry::slidUp(home));
    window.finish();
    showDone();
    EXPECT_FALSE(window.visible);
    // Hidden, yet back at home at full opacity, as after an undisturbed hide.
    EXPECT_EQ(window.currentFrame, home);
    EXPECT_EQ(window.currentOpacity, 1);
    expectResting();
}

TEST_F(PanelControllerTest, ReduceMotionOnlyFades)
{
    // Reduce Motion is read from the global domain of the defaults, so the test writes it there.
    setReduceMotion(true);
    controller.hidePanel();
    EXPECT_EQ(window.running->frame, home) << "no slide";
    EXPECT_DOUBLE_EQ(window.running->seconds, 0.12);
    window.finish();

    controller.showPanel();
    EXPECT_EQ(window.currentFrame, home) << "starts in place";
    EXPECT_EQ(window.currentOpacity, 0);
    EXPECT_EQ(window.running->frame, home);
    EXPECT_DOUBLE_EQ(window.running->seconds, 0.15);
}

// With full screen open, a show touches nothing but the tip: no fronting, no animation, and turn()
// stays 0.
TEST_F(PanelControllerTest, ShowWhileFullScreenOnlyClosesTheTip)
{
    window.visible = false;
    fullScreenOpen = true;
    controller.showPanel();
    EXPECT_EQ(tipCloses, 1);
    EXPECT_FALSE(window.visible);
    EXPECT_TRUE(window.animations.empty());
    EXPECT_EQ(controller.turn(), 0);
}

TEST_F(PanelControllerTest, OrderOutNowSettlesARunningAnimation)
{
    for (const bool hiding : {false, true}) {
        SCOPED_TRACE(hiding ? "during a hide" : "during a show");
        // A hide needs a visible window and a show a hidden one, so the starting visibility
        // follows the case.
        window.visible = hiding;
        window.currentFrame = home;
        if (hiding)
            controller.hidePanel();
        else
            controller.showPanel();
        std::function<void()> done = window.running->done;
        window.halfway();
        controller.orderOutNow();
        // The cut-short animation's completion arrives after the order-out and must not undo it.
        done();
        EXPECT_FALSE(window.visible);
        EXPECT_EQ(window.currentFrame, home);
        EXPECT_EQ(window.currentOpacity, 1);
        expectResting();
    }
}

// The stored text is the top-right corner: home (800, 100, 350, 220) gives {1150, 100}. Later the
// frame is moved to (20, 40), which gives {370, 40}.
TEST_F(PanelControllerTest, PositionIsSavedOnlyAtRest)
{
    controller.savePanelPosition();
    EXPECT_EQ(storedTopRight(), QStringLiteral("{1150, 100}"));

    controller.hidePanel();
    window.halfway();
    controller.savePanelPosition();
    EXPECT_EQ(storedTopRight(), QStringLiteral("{1150, 100}")) << "moves of a hide are not saved";
    window.finish();
    controller.showPanel();
    window.halfway();
    controller.savePanelPosition();
    EXPECT_EQ(storedTopRight(), QStringLiteral("{1150, 100}")) << "moves of a show are not saved";
    window.finish();

    window.currentFrame.moveTopLeft({20, 40});
    controller.savePanelPosition();
    EXPECT_EQ(storedTopRight(), QStringLiteral("{370, 40}"));
}

// The default frame sits 12 pixels in from the area's right edge and 8 below its top: 1440 − 300 −
// 12 = 1128, 25 + 8 = 33. A stored top-right of {1000, 300} puts the left edge at 1000 − 300 =
// 700.
TEST_F(PanelControllerTest, PlacementUsesTheStoredCornerOrTheDefault)
{
    window.fitting = QSizeF(300, 200);
    controller.place();
    EXPECT_EQ(window.currentFrame, QRectF(1440 - 300 - 12, 25 + 8, 300, 200));

    defaults().setString(PanelController::topRightKey, QStringLiteral("{1000, 300}"));
    controller.place();
    EXPECT_EQ(window.currentFrame, QRectF(700, 300, 300, 200));
}

// setMini updates the model and the stored "mini" flag at once and remembers the full frame. The
// resize waits for settle(), when the player has taken its new form and fittingSize changed.
TEST_F(PanelControllerTest, SetMiniResizesOnTheNextTurn)
{
    window.currentFrame = QRectF(5, 300, 350, 220);
    QSignalSpy miniChanged(&model, &PlayerWindowState::miniChanged);

    controller.setMini(true);
    EXPECT_TRUE(model.mini());
    EXPECT_EQ(miniChanged.count(), 1);
    EXPECT_EQ(defaults().boolValue(QStringLiteral("mini")), true);
    EXPECT_EQ(controller.fullFrame(), QRectF(5, 300, 350, 220));
    EXPECT_EQ(window.currentFrame, QRectF(5, 300, 350, 220)) << "waits for the player to switch form";

    window.fitting = QSizeF(240, 80);
    settle();
    // The old right edge is 5 + 350 = 355, so the 240-wide mini frame starts at 355 − 240 = 115.
    // It then moves toward the right edge at 1440 − 240 − 10 = 1190.
    EXPECT_EQ(window.currentFrame, QRectF(115, 300, 240, 80)) << "the new size at the old top-right";
    ASSERT_TRUE(window.running);
    EXPECT_TRUE(window.running->frameOnly);
    EXPECT_EQ(window.running->frame, QRectF(1190, 300, 240, 80));
    window.finish();

    controller.setMini(false);
    EXPECT_FALSE(model.mini());
    EXPECT_EQ(defaults().boolValue(QStringLiteral("mini")), false);
    window.fitting = QSizeF(350, 220);
    settle();
    EXPECT_EQ(window.running->frame, QRectF(5, 300, 350, 220)) << "back to the full player's top-left";
    window.finish();
    EXPECT_EQ(controller.fullFrame(), QRectF(5, 300, 350, 220)) << "kept after leaving";

    // With Reduce Motion the move is immediate.
    setReduceMotion(true);
    controller.setMini(true);
    window.fitting = QSizeF(240, 80);
    settle();
    EXPECT_FALSE(window.running);
    EXPECT_EQ(window.currentFrame, QRectF(1190, 300, 240, 80));
}

// setMini during a show ends the show and resizes from home, not from the halfway frame. The mini
// frame keeps home's right edge: 1150 − 240 = 910.
TEST_F(PanelControllerTest, SetMiniDuringAShowResizesFromTheRestingFrame)
{
    window.visible = false;
    controller.showPanel();
    window.halfway();
    controller.setMini(true);
    EXPECT_EQ(controller.fullFrame(), home);
    window.fitting = QSizeF(240, 80);
    settle();
    // The show is over at full opacity, and the resize started from its home.
    EXPECT_EQ(window.currentOpacity, 1);
    expectResting();
    EXPECT_EQ(window.currentFrame, QRectF(910, 100, 240, 80));
    EXPECT_EQ(window.running->frame, QRectF(1190, 100, 240, 80));
}

// A hide is under way when the tip is offered. The tip appears only if the panel is not shown in
// the taskbar, the tip was never shown, the panel is still hidden and full screen is closed when
// the delay ends. Showing it sets tipShownKey.
TEST_F(PanelControllerTest, TipOffer)
{
    const struct {
        const char* name;
        bool showInTaskbar;
        bool tipShown;
        bool visibleAgain;
        bool fullScreen;
        bool shown;
    } cases[] = {
        {"hidden", false, false, false, false, true},
        {"shown in the dock", true, false, false, false, false},
        {"already shown", false, true, false, false, false},
        {"visible again", false, false, true, false, false},
        {"full screen open", false, false, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        defaults().setBool(PanelController::showInTaskbarKey, c.showInTaskbar);
        defaults().setBool(PanelController::tipShownKey, c.tipShown);
        tipAnchors.clear();
        // Each case starts from a visible panel at home, with full screen closed for the hide
        // itself.
        fullScreenOpen = false;
        window.visible = true;
        window.currentFrame = home;

        controller.hidePanel();
        window.halfway();
        controller.offerMenuBarTip();
        window.finish();
        if (c.visibleAgain) {
            controller.showPanel();
            window.finish();
        }
        fullScreenOpen = c.fullScreen;
        // Checked at 0.3 s and again at 0.4 s after the offer, on either side of its delay.
        time.advance(0.3);
        EXPECT_TRUE(tipAnchors.empty()) << "not before 0.35 s";
        time.advance(0.1);
        if (c.shown) {
            ASSERT_EQ(tipAnchors.size(), 1u);
            EXPECT_EQ(tipAnchors.front(), home) << "anchored at the resting frame, not the sliding one";
        } else {
            EXPECT_TRUE(tipAnchors.empty());
        }
        EXPECT_EQ(defaults().boolValue(PanelController::tipShownKey), c.shown || c.tipShown);
    }
}

} // namespace panel_controller_test
