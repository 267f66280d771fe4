// The marquee: the clock's offset and its period, one line of plain text measured
// once per text and font, standing still when it fits or motion is reduced, a
// timer only while it scrolls and runs, and what it paints.

#include "ui/views/MarqueeItem.h"
#include "ui/views/MarqueeLayout.h"

#include "platform/files/Defaults.h"
#include "platform/time/VirtualTime.h"
#include "support/TestEnvironment.h"

#include <QImage>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>

#include <gtest/gtest.h>

#include <memory>

namespace marquee_test {

// Builds QStrings from UTF-8 literals, which the dash, Hebrew and emoji cases below need.
QString S(const char* text)
{
    return QString::fromUtf8(text);
}

TEST(MarqueeLayoutTest, OffsetLoopsEveryWidthPlusGap)
{
    struct Case {
        double seconds, width, speed, gap, expected;
    };
    // The pill's values: 24 points a second, a 150-point text repeats every 180 points (7.5 s).
    const Case cases[] = {
        {0, 150, 24, 30, 0},     {1, 150, 24, 30, 24},       {7.5, 150, 24, 30, 0},  {8.5, 150, 24, 30, 24},
        {7.4, 150, 24, 30, 177.6}, {-1, 150, 24, 30, 156}, {100, 0, 24, 0, 0},     {3, 10, 0, 5, 0},
    };
    // The offset is seconds × speed wrapped into width + gap. With a 180 period, 7.4 s gives
    // 177.6, 8.5 s gives 204 − 180 = 24, and −1 s gives −24, wrapped up to 156. A zero width with
    // a zero gap, or a zero speed, gives 0. Then 7.5 × 1000 s is exactly 1000 periods, so both
    // offsets in the last check match.
    for (const Case& c : cases)
        EXPECT_NEAR(MarqueeLayout::offset(c.seconds, c.width, c.speed, c.gap), c.expected, 1e-9) << c.seconds << " s";
    // Counted from the reference date, so marquees alike are in step.
    EXPECT_NEAR(MarqueeLayout::offset(1, 150, 24, 30), MarqueeLayout::offset(1 + 7.5 * 1000, 150, 24, 30), 1e-6);
}

TEST(MarqueeLayoutTest, AnyTitleIsOneLineOfPlainTextMeasuredOnce)
{
    struct Case {
        QString text;
        QString line;
    };
    // Each line break, tab and Unicode line or paragraph separator becomes one space, so "\r\n"
    // leaves two. Markup and entities stay as typed, and right-to-left text, emoji and a null
    // string pass through unchanged.
    const Case cases[] = {
        {S("Blue\nin Green"), S("Blue in Green")},
        {S("A\r\nB\tC"), S("A  B C")},
        {S("A\u2028B\u2029C"), S("A B C")},
        {S("<b>So What</b> &amp;"), S("<b>So What</b> &amp;")},
        {S("שלום עולם"), S("שלום עולם")},
        {S("Song 🎵"), S("Song 🎵")},
        {QString(), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MarqueeLayout::oneLine(c.text), c.line) << c.text.toStdString();

    MarqueeLayout layout;
    const QFont font = SystemFont::font(12, SystemFont::Weight::Semibold);
    // Setting the same text and font twice measures only once.
    layout.set(QString(10'000, QLatin1Char('x')), font);
    layout.set(QString(10'000, QLatin1Char('x')), font);
    EXPECT_EQ(layout.measurements(), 1);
    EXPECT_GT(layout.width(), 10'000);
    // Only the weight changes here, and that alone counts as a new font.
    layout.set(QString(10'000, QLatin1Char('x')), SystemFont::font(12, SystemFont::Weight::Regular));
    EXPECT_EQ(layout.measurements(), 2) << "a new font is measured";
    layout.set(QString(), font);
    EXPECT_EQ(layout.width(), 0);
    // An empty text has width 0 and never scrolls, even in a space of 0.
    EXPECT_FALSE(layout.scrolls(0, false)) << "nothing fits any space";
}

class MarqueeItemTest : public testing::Test {
public:  // the steps' changes reach in
    MarqueeItemTest()
    {
        // The clock is installed before the item is made, so its timer uses virtual time.
        time.install();
        item = std::make_unique<MarqueeItem>();
        item->setSize(12);
        item->setWeight(SystemFont::Weight::Semibold);
        item->setWidth(108);
        item->setHeight(16);
    }
    void setReduceMotion(bool on)
    {
        environment.defaults().setValueIn(Defaults::globalDomain, ReduceMotion::key, on);
        // The zero advance lets the virtual clock deliver whatever is due now, so the item has
        // reacted to the setting before the step's checks.
        time.advance(0);
    }
    QImage picture() const
    {
        // The picture matches the item's 108 × 16 and is drawn by the item's own paint, with no
        // window.
        QImage image(108, 16, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        item->paint(&painter);
        return image;
    }
    // The leftmost and rightmost columns with ink, or {-1, -1}.
    static std::pair<int, int> inkColumns(const QImage& image)
    {
        int first = -1;
        int last = -1;
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y)
                if (qAlpha(image.pixel(x, y)) > 40) {
                    first = first < 0 ? x : first;
                    last = x;
                    break;
                }
        return {first, last};
    }

    VirtualTime time;
    TestEnvironment environment;
    std::unique_ptr<MarqueeItem> item;
    const QString longTitle = S("So What – Miles Davis, Kind of Blue (Legacy Edition, Remastered)");
};

TEST_F(MarqueeItemTest, TicksOnlyWhileItScrollsAndRuns)
{
    struct Step {
        const char* what;
        std::function<void(MarqueeItemTest&)> change;
        bool scrolls;
        bool ticking;
    };
    const Step steps[] = {
        {"empty", [](MarqueeItemTest&) {}, false, false},
        {"short", [](MarqueeItemTest& t) { t.item->setText(S("Blue")); }, false, false},
        {"long", [](MarqueeItemTest& t) { t.item->setText(t.longTitle); }, true, true},
        {"paused", [](MarqueeItemTest& t) { t.item->setRunning(false); }, true, false},
        {"running", [](MarqueeItemTest& t) { t.item->setRunning(true); }, true, true},
        {"exact fit", [](MarqueeItemTest& t) { t.item->setWidth(t.item->layout().width()); }, false, false},
        {"a bit narrower", [](MarqueeItemTest& t) { t.item->setWidth(t.item->layout().width() - 0.5); }, true, true},
        {"reduce motion", [](MarqueeItemTest& t) { t.setReduceMotion(true); }, false, false},
        {"motion again", [](MarqueeItemTest& t) { t.setReduceMotion(false); }, true, true},
        {"hidden", [](MarqueeItemTest& t) { t.item->setVisible(false); }, true, false},
    };
    // Each step starts from where the previous one left the item, so order matters: "exact fit"
    // sizes the item to the long title's measured width, and the next step narrows it by half a
    // point.
    for (const Step& step : steps) {
        step.change(*this);
        EXPECT_EQ(item->scrolls(), step.scrolls) << step.what;
        EXPECT_EQ(item->ticking(), step.ticking) << step.what;
        // There is exactly one pending virtual timer while the marquee ticks and none otherwise,
        // so a marquee that stops leaves no timer behind.
        EXPECT_EQ(time.pendingTimers(), step.ticking ? 1 : 0) << step.what;
    }
}

TEST_F(MarqueeItemTest, PaintsCentredWhenItFitsAndFadedCopiesWhenItScrolls)
{
    EXPECT_EQ(inkColumns(picture()), std::make_pair(-1, -1)) << "empty text paints nothing";

    item->setText(S("Blue"));
    auto [first, last] = inkColumns(picture());
    ASSERT_GE(first, 0);
    // Centred means the blank margins on the two sides agree within 2 pixels.
    EXPECT_NEAR(first, 108 - 1 - last, 2) << "centred";

    // The newline becomes a space, making one line far too long for 108.
    item->setText(longTitle + S("\n") + longTitle);
    const int measured = item->layout().measurements();
    const QImage moving = picture();
    std::tie(first, last) = inkColumns(moving);
    EXPECT_GT(first, 0) << "the leading edge fades";
    EXPECT_LT(last, 107) << "the trailing edge fades";
    EXPECT_GT(last - first, 60);
    time.advance(0.5);
    EXPECT_NE(picture(), moving) << "12 points further after half a second";

    setReduceMotion(true);
    std::tie(first, last) = inkColumns(picture());
    // Under Reduce Motion the text stands at its start, with its left edge near 0, and runs to the
    // right edge, where it is cut.
    EXPECT_LE(first, 2) << "from the start";
    EXPECT_GE(last, 104) << "cut at the end";
    EXPECT_EQ(item->layout().measurements(), measured) << "painting and motion measure nothing";
}

TEST_F(MarqueeItemTest, IsAnItemOfTheViews)
{
    QQmlEngine engine;
    QQmlComponent component(&engine);
    // The type comes from the Mivaro import with text, size, weight, gap and speed set from QML,
    // and SystemFont.Semibold must reach the C++ weight.
    component.setData("import Mivaro\nMarquee { text: \"Blue\"; size: 12; weight: SystemFont.Semibold; gap: 30; speed: 24 }",
                      QUrl());
    // The unique_ptr owns the created object and deletes it when the test ends.
    std::unique_ptr<QObject> made(component.create());
    ASSERT_NE(made, nullptr) << component.errorString().toStdString();
    auto* marquee = qobject_cast<MarqueeItem*>(made.get());
    ASSERT_NE(marquee, nullptr);
    EXPECT_EQ(marquee->weight(), SystemFont::Weight::Semibold);
}

} // namespace marquee_test
