// The screen samplers: the desktop portal's colour picker against a stand-in portal
// on the test's session bus, and the X11 still over a window of a known colour
// (under Xvfb: ColorSampler.xvfb; elsewhere those tests skip).

#include "platform/screen/PortalColorSampler.h"
#include "platform/screen/ScreenStillSampler.h"
#include "ui/app/SessionBus.h"

#include <QDBusArgument>
#include <QDBusContext>
#include <QDBusObjectPath>
#include <QGuiApplication>
#include <QPainter>
#include <QRasterWindow>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <limits>

namespace color_sampler_test {

// The portal's colour picker as a test drives it: it takes the call, says which
// request path the answer comes on, and answers when the test says.
class StandInPortal : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Screenshot")
public:
    // Set on each PickColor call to the path the sampler will listen on; the tests send their
    // Response signals to this path.
    QString requestPath;
    // Counts PickColor calls, so start can wait until the sampler's request has actually arrived.
    int calls = 0;

public Q_SLOTS:
    // The first argument is ignored. The reply is the request path PortalColorSampler derives from
    // the caller's unique bus name and its handle_token option, so sampler and test agree on where
    // the answer will come.
    QDBusObjectPath PickColor(const QString&, const QVariantMap& options)
    {
        ++calls;
        requestPath = PortalColorSampler::requestPath(message().service(), options.value("handle_token").toString());
        return QDBusObjectPath(requestPath);
    }
};

// Collects what a sampler's done callback delivered: count shows how often it was called, and last
// holds the colour or nullopt.
struct Answers {
    int count = 0;
    std::optional<SampledColor> last;
    ColorSampler::Done done()
    {
        // The callback captures this, so the Answers must outlive any use of the callback by the
        // sampler.
        return [this](std::optional<SampledColor> colour) {
            ++count;
            last = colour;
        };
    }
};

QDBusMessage response(const QString& path, uint code, const QVariantMap& results)
{
    // The signal carries the result code first and the results map second; the cases use 0 for
    // success, 1 for cancelled and 2 for ended otherwise.
    QDBusMessage signal = QDBusMessage::createSignal(path, PortalColorSampler::requestInterface, "Response");
    signal << code << results;
    return signal;
}

QVariant colourValue(double r, double g, double b)
{
    // Packs the three doubles as a D-Bus structure, the form the colour takes in the results map.
    QDBusArgument argument;
    argument.beginStructure();
    argument << r << g << b;
    argument.endStructure();
    return QVariant::fromValue(argument);
}

class PortalColorSamplerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The portal and the app use separate connections, so they have different unique names and
        // sender checks can tell them apart.
        SKIP_WITHOUT_SESSION_BUS();
        portalBus = connections.open("portal");
        ASSERT_TRUE(portalBus.registerService(PortalColorSampler::service));
        ASSERT_TRUE(portalBus.registerObject(PortalColorSampler::objectPath, &portal, QDBusConnection::ExportAllSlots));
        appBus = connections.open("app");
    }

    // Starts a sampler and lets the portal take its call.
    void start(PortalColorSampler& sampler, Answers& answers)
    {
        sampler.start(answers.done());
        ASSERT_TRUE(QTest::qWaitFor([&] { return portal.calls > 0; }, 20000));
        // Syncing the app's connection after the call lets the sampler's subscription to the
        // Response signal settle before any answer is sent; the short wait covers event delivery.
        syncWithBus(appBus);
        QTest::qWait(50);
    }
    void send(const QDBusConnection& from, const QDBusMessage& message)
    {
        ASSERT_TRUE(from.send(message));
        // Both the sender and the app connection are synced, so the signal has been delivered and
        // handled before the test looks at the answers.
        syncWithBus(from);
        syncWithBus(appBus);
        QTest::qWait(50);
    }

    BusConnections connections;
    StandInPortal portal;
    // Built with an empty name; SetUp replaces both connections with real ones.
    QDBusConnection portalBus{QString()};
    QDBusConnection appBus{QString()};
};

TEST_F(PortalColorSamplerTest, AnswersAreReadStrictly)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Only code 0 with a structure of finite doubles gives a colour, and 1.2 is passed through
    // unchanged. Code 1 discards even a valid colour, and a text value or an infinity gives none.
    const struct {
        const char* name;
        uint code;
        QVariantMap results;
        std::optional<std::array<double, 3>> colour;
    } cases[] = {
        {"a colour", 0, {{"color", colourValue(0.1, 0.5, 1.2)}}, std::array<double, 3>{0.1, 0.5, 1.2}},
        {"cancelled", 1, {{"color", colourValue(0.1, 0.5, 1)}}, std::nullopt},
        {"ended otherwise", 2, {}, std::nullopt},
        {"no colour", 0, {}, std::nullopt},
        {"a text", 0, {{"color", QStringLiteral("#ff0000")}}, std::nullopt},
        {"not finite", 0, {{"color", colourValue(inf, 0, 0)}}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset for each case, so start waits for this sampler's own call rather than an earlier
        // one.
        portal.calls = 0;
        PortalColorSampler sampler(appBus);
        Answers answers;
        ASSERT_NO_FATAL_FAILURE(start(sampler, answers));
        // The token the portal saw is the last path segment. Rebuilding the path from the app's
        // base service and that token must give the same path.
        ASSERT_EQ(portal.requestPath, PortalColorSampler::requestPath(appBus.baseService(), portal.requestPath.section('/', -1)));
        ASSERT_NO_FATAL_FAILURE(send(portalBus, response(portal.requestPath, c.code, c.results)));
        // Every case, failures included, gets exactly one answer.
        ASSERT_EQ(answers.count, 1);
        ASSERT_EQ(answers.last.has_value(), c.colour.has_value());
        if (c.colour) {
            EXPECT_DOUBLE_EQ(answers.last->r, (*c.colour)[0]);
            EXPECT_DOUBLE_EQ(answers.last->g, (*c.colour)[1]);
            EXPECT_DOUBLE_EQ(answers.last->b, (*c.colour)[2]);
        }
    }
}

TEST_F(PortalColorSamplerTest, AnswersFromAnotherSenderOrPathOrAfterCancelAreIgnored)
{
    PortalColorSampler sampler(appBus);
    Answers answers;
    ASSERT_NO_FATAL_FAILURE(start(sampler, answers));
    const QVariantMap red{{"color", colourValue(1, 0, 0)}};
    QDBusConnection stranger = connections.open("stranger");
    // An answer from a connection other than the portal's is ignored, and so is one on a different
    // path. After cancel, even the right sender and path produce nothing.
    ASSERT_NO_FATAL_FAILURE(send(stranger, response(portal.requestPath, 0, red)));
    ASSERT_NO_FATAL_FAILURE(send(portalBus, response(portal.requestPath + "x", 0, red)));
    EXPECT_EQ(answers.count, 0);
    sampler.cancel();
    ASSERT_NO_FATAL_FAILURE(send(portalBus, response(portal.requestPath, 0, red)));
    EXPECT_EQ(answers.count, 0);
}

TEST_F(PortalColorSamplerTest, WithoutAPortalTheFallbackAnswers)
{
    // With the service gone, start turns to the fallback factory. The factory is called once, and
    // its sampler answers green immediately.
    portalBus.unregisterService(PortalColorSampler::service);
    int fallbacks = 0;
    Answers fallbackAnswers;
    class Immediate : public ColorSampler {
    public:
        void start(Done done) override { done(SampledColor{0, 1, 0}); }
        void cancel() override {}
    };
    PortalColorSampler sampler(appBus, [&]() -> std::unique_ptr<ColorSampler> {
        ++fallbacks;
        return std::make_unique<Immediate>();
    });
    sampler.start(fallbackAnswers.done());
    ASSERT_TRUE(QTest::qWaitFor([&] { return fallbackAnswers.count > 0; }, 20000));
    EXPECT_EQ(fallbacks, 1);
    ASSERT_TRUE(fallbackAnswers.last);
    EXPECT_EQ(fallbackAnswers.last->g, 1);
    // No fallback at all: none.
    PortalColorSampler alone(appBus);
    Answers none;
    alone.start(none.done());
    ASSERT_TRUE(QTest::qWaitFor([&] { return none.count > 0; }, 20000));
    EXPECT_FALSE(none.last);
}

// A window of one colour.
class ColourWindow : public QRasterWindow {
public:
    explicit ColourWindow(QColor colour) : m_colour(colour) {}

protected:
    // Fills the whole window with one colour, so any pixel under the click has that colour.
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(QRect(QPoint(0, 0), size()), m_colour); }

private:
    QColor m_colour;
};

TEST(ScreenStillSampler, WithoutX11ItAnswersNoneAtOnce)
{
    if (ScreenStillSampler::available())
        GTEST_SKIP() << "X11 here";
    ScreenStillSampler sampler;
    Answers answers;
    sampler.start(answers.done());
    // No waiting: without X11, start must call done before it returns.
    EXPECT_EQ(answers.count, 1);
    EXPECT_FALSE(answers.last);
}

TEST(ScreenStillSampler, ReadsTheClickedPixelOfTheStillOrNoneOnEsc)
{
    if (!ScreenStillSampler::available())
        GTEST_SKIP() << "needs X11 (ctest runs this under xvfb-run as ColorSampler.xvfb)";
    ColourWindow window(QColor(0x12, 0x9A, 0xE4));
    // Frameless and bypassing the window manager, so the window lands exactly at 100,120. Screen
    // point 130,150 is then 30,30 inside it.
    window.setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint);
    window.setGeometry(100, 120, 80, 60);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Until the X server shows the window's colour where the click will land.
    ASSERT_TRUE(QTest::qWaitFor(
        [] {
            // Grabs the single screen pixel where the click will land. Waiting for its colour
            // avoids sampling before the X server has drawn the window.
            const QImage shown = QGuiApplication::primaryScreen()->grabWindow(0, 130, 150, 1, 1).toImage();
            return !shown.isNull() && shown.pixelColor(0, 0) == QColor(0x12, 0x9A, 0xE4);
        },
        20'000));

    // The first round clicks and the second presses Escape, each with a fresh sampler.
    for (bool click : {true, false}) {
        SCOPED_TRACE(click);
        ScreenStillSampler sampler;
        Answers answers;
        sampler.start(answers.done());
        ASSERT_FALSE(sampler.windows().isEmpty());
        QWindow* still = sampler.windows().first();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(still));
        // The still covers the window: it shows its picture, it is no overlay.
        const QPoint inside = QPoint(130, 150) - still->geometry().topLeft();
        if (click)
            QTest::mouseClick(still, Qt::LeftButton, {}, inside);
        else
            QTest::keyClick(still, Qt::Key_Escape);
        // Checked right after the event with no wait: the answer arrives synchronously with the
        // click or key.
        ASSERT_EQ(answers.count, 1);
        if (click) {
            ASSERT_TRUE(answers.last);
            // Components come back as fractions of 255, so 0x12 is checked against 18/255.
            EXPECT_NEAR(answers.last->r, 0x12 / 255.0, 1e-9);
            EXPECT_NEAR(answers.last->g, 0x9A / 255.0, 1e-9);
            EXPECT_NEAR(answers.last->b, 0xE4 / 255.0, 1e-9);
        } else {
            EXPECT_FALSE(answers.last);
        }
        // After answering, the sampler closes its still windows, though not necessarily
        // synchronously.
        EXPECT_TRUE(QTest::qWaitFor([&] { return sampler.windows().isEmpty(); }, 20'000));
    }
}

} // namespace color_sampler_test

#include "ColorSamplerTest.moc"
