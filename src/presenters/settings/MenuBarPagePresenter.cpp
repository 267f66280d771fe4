/*
 * Exposes the Tray page's live-player switch, reading it from the player options and writing each
 * change both to the options and to the stored defaults.
 */
#include "MenuBarPagePresenter.h"

#include "look/Appearance.h"
#include "platform/files/Defaults.h"

MenuBarPagePresenter::MenuBarPagePresenter(Appearance& appearance, Defaults& defaults, QObject* parent)
    : QObject(parent)
    , m_appearance(appearance)
    , m_defaults(defaults)
{
    connect(&appearance.player(), &PlayerOptions::menuBarPlayerChanged, this, &MenuBarPagePresenter::changed);
}

bool MenuBarPagePresenter::menuBarPlayer() const
{
    return m_appearance.player().menuBarPlayer();
}

void MenuBarPagePresenter::setMenuBarPlayer(bool on)
{
    m_appearance.player().setMenuBarPlayer(on);
    m_defaults.setBool(AppearanceKeys::menuBarPlayerKey, on);
}
