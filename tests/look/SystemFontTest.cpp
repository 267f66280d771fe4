/*
 * Checks that SystemFont's families resolve to the installed faces rather than to fallbacks, and
 * that its sizes and weights behave as the views need. The first test asks QFontInfo which family
 * and weight each requested font actually matched. The second checks that point sizes become whole
 * pixel sizes, that weights are ordered, and that the condensed family draws narrower.
 */
#include "look/SystemFont.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetricsF>

namespace system_font_test {

// The README's font packages give the views the faces they ask for, not a fallback.
TEST(SystemFont, TheFamiliesAndFacesAreInstalled)
{
    // Without the families, every case below would fail on a fallback face, so ASSERT stops here
    // with one clear failure.
    ASSERT_TRUE(SystemFont::familiesInstalled());
    struct Case {
        const char* name;
        QFont font;
        QString family;
        int weight;
    };
    const Case cases[] = {
        {"regular", SystemFont::font(11), SystemFont::family, QFont::Normal},
        {"bold", SystemFont::font(11, SystemFont::Weight::Bold), SystemFont::family, QFont::Bold},
        {"black", SystemFont::font(16, SystemFont::Weight::Black), SystemFont::family, QFont::Black},
        {"condensed", SystemFont::font(16, SystemFont::Weight::Bold, true), SystemFont::condensedFamily, QFont::Bold},
        {"logo script", SystemFont::logoScript(20), SystemFont::scriptFamily, QFont::Bold},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // QFontInfo reports the face the system actually matched, so a substituted family or
        // synthesized weight shows up as a mismatch.
        const QFontInfo info(c.font);
        EXPECT_EQ(info.family(), c.family);
        EXPECT_EQ(info.weight(), c.weight);
    }
}

TEST(SystemFont, PointsAreWholePixelsAndWeightsOrdered)
{
    EXPECT_EQ(SystemFont::font(12).pixelSize(), 12);
    // Half points round up: 10.5 gives 11 and 7.5 gives 8.
    EXPECT_EQ(SystemFont::font(10.5).pixelSize(), 11);
    EXPECT_EQ(SystemFont::font(7.5).pixelSize(), 8);
    // 0.2 would round to 0, yet the expected pixel size is 1, so the size never drops below one
    // pixel.
    EXPECT_EQ(SystemFont::font(0.2).pixelSize(), 1);
    EXPECT_LT(SystemFont::qtWeight(SystemFont::Weight::Medium), SystemFont::qtWeight(SystemFont::Weight::Semibold));
    EXPECT_LT(SystemFont::qtWeight(SystemFont::Weight::Heavy), SystemFont::qtWeight(SystemFont::Weight::Black));

    // The condensed width really is narrower.
    const QString word = QStringLiteral("MIVA");
    // Same word, size and weight on both sides, so only the condensed family can make the
    // difference.
    EXPECT_LT(QFontMetricsF(SystemFont::font(16, SystemFont::Weight::Black, true)).horizontalAdvance(word),
              QFontMetricsF(SystemFont::font(16, SystemFont::Weight::Black)).horizontalAdvance(word));
}

} // namespace system_font_test
