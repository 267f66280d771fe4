/*
 * Tests the anchor rules. An anchor's id is its explicit anchor, else its title. A row is lit only
 * while the highlight equals its id exactly. The scroll target centres an anchor in the viewport
 * within the content's bounds. SettingsAnchor offers the same rules in the views' QString form,
 * where an empty string means none.
 */
#include "presenters/settings/SettingsAnchor.h"

#include <gtest/gtest.h>

namespace settings_anchor_test {

using SettingsAnchorRules::anchorId;
using SettingsAnchorRules::lit;
using SettingsAnchorRules::scrollTarget;

// One shared empty optional stands for "no anchor", "no title" and "no highlight" in every case.
const std::optional<QString> none;

TEST(SettingsAnchorTest, TheIdIsTheAnchorElseTheTitle)
{
    EXPECT_EQ(anchorId(QStringLiteral("Feedback"), QStringLiteral("Report a Bug")), QStringLiteral("Feedback"));
    EXPECT_EQ(anchorId(none, QStringLiteral("Tips")), QStringLiteral("Tips"));
    // With neither an anchor nor a title, there is no id at all.
    EXPECT_EQ(anchorId(none, none), none);
    // The views' form, where "" is none.
    EXPECT_EQ(SettingsAnchor::anchorId(QString(), QString()), QString());
    EXPECT_EQ(SettingsAnchor::anchorId(QString(), QStringLiteral("Tips")), QStringLiteral("Tips"));
}

TEST(SettingsAnchorTest, LitWhileTheHighlightIsItsId)
{
    // The comparison is exact: "fade in" against "Fade In" stays dark, and a missing side on
    // either end never lights.
    const struct {
        std::optional<QString> highlight;
        std::optional<QString> id;
        bool lit;
    } cases[] = {
        {QStringLiteral("Fade In"), QStringLiteral("Fade In"), true},
        {QStringLiteral("Fade In"), QStringLiteral("fade in"), false},
        {none, QStringLiteral("Fade In"), false},
        {QStringLiteral("Fade In"), none, false},
        {none, none, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lit(c.highlight, c.id), c.lit) << c.highlight.value_or("-").toStdString();
    // Two rows with one title share an id: both light.
    const auto first = anchorId(none, QStringLiteral("Fade In"));
    const auto second = anchorId(none, QStringLiteral("Fade In"));
    EXPECT_TRUE(lit(QStringLiteral("Fade In"), first) && lit(QStringLiteral("Fade In"), second));
    // Two empty strings count as none on both sides, so they do not match.
    EXPECT_FALSE(SettingsAnchor::lit(QString(), QString()));
}

TEST(SettingsAnchorTest, TheScrollPutsTheAnchorsCentreAtTheViewportsWithinTheContent)
{
    // The target is top plus half the height less half the viewport, kept between 0 and content
    // less viewport. For example, 600 + 50 - 200 = 450. 1900 + 40 - 200 = 1740 is held to 2000 -
    // 400 = 1600. Content shorter than the view gives 0.
    const struct {
        const char* name;
        double top, height, viewport, content, target;
    } cases[] = {
        {"in the middle", 600, 100, 400, 2000, 450},
        {"near the top", 50, 40, 400, 2000, 0},
        {"near the end", 1900, 80, 400, 2000, 1600},
        {"content shorter than the view", 100, 40, 400, 300, 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(scrollTarget(c.top, c.height, c.viewport, c.content), c.target) << c.name;
}

} // namespace settings_anchor_test
