/*
 * Pure rules for finding and centring a settings anchor, with QString wrappers that treat an empty
 * string as no value.
 */
#include "SettingsAnchor.h"

#include <algorithm>

namespace {

std::optional<QString> given(const QString& text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

} // namespace

std::optional<QString> SettingsAnchorRules::anchorId(const std::optional<QString>& anchor,
                                                     const std::optional<QString>& title)
{
    // The anchor takes precedence; the title is the fallback id.
    return anchor ? anchor : title;
}

bool SettingsAnchorRules::lit(const std::optional<QString>& highlight, const std::optional<QString>& id)
{
    return highlight && id && *highlight == *id;
}

double SettingsAnchorRules::scrollTarget(double anchorTop, double anchorHeight, double viewportHeight,
                                         double contentHeight)
{
    const double centred = anchorTop + anchorHeight / 2 - viewportHeight / 2;
    // Centres the anchor, clamped to the scrollable range: top 900, height 40, viewport 400 and
    // content 1000 give 720, clamped to 600; content shorter than the viewport gives 0.
    return std::clamp(centred, 0.0, std::max(0.0, contentHeight - viewportHeight));
}

QString SettingsAnchor::anchorId(const QString& anchor, const QString& title)
{
    return SettingsAnchorRules::anchorId(given(anchor), given(title)).value_or(QString());
}

bool SettingsAnchor::lit(const QString& highlight, const QString& id)
{
    // Two empty strings never light, since both become none.
    return SettingsAnchorRules::lit(given(highlight), given(id));
}

double SettingsAnchor::scrollTarget(double anchorTop, double anchorHeight, double viewportHeight, double contentHeight)
{
    return SettingsAnchorRules::scrollTarget(anchorTop, anchorHeight, viewportHeight, contentHeight);
}
