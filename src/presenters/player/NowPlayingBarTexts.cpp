/*
 * Hands each of the bar's fixed texts and the swipe-hint choice on to the NowPlayingDisplay
 * namespace, so QML reads through this object the same constants and width rule the presenter
 * itself uses.
 */
#include "NowPlayingBarTexts.h"

#include "presenters/player/NowPlayingBarPresenter.h"

QString NowPlayingBarTexts::pausedBadge() { return NowPlayingDisplay::pausedBadge; }
QString NowPlayingBarTexts::pausedHelp() { return NowPlayingDisplay::pausedHelp; }
QString NowPlayingBarTexts::previewBadge() { return NowPlayingDisplay::previewBadge; }
QString NowPlayingBarTexts::tuningWord() { return NowPlayingDisplay::tuningWord; }
QString NowPlayingBarTexts::swipeLead() { return NowPlayingDisplay::swipeLead; }

QStringList NowPlayingBarTexts::swipeSuffixes() const { return NowPlayingDisplay::swipeSuffixes(); }

int NowPlayingBarTexts::swipeOption(const QList<double>& widths, double available) const
{
    return NowPlayingDisplay::swipeChoice(widths, available);
}
