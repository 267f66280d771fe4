/*
 * Supplies the hidden-icon tip's texts, chosen once by whether the tray icon shows, and its
 * colours, read from Appearance on each call. A change of the system's dark setting is re-emitted
 * as lookChanged, so the colour properties refresh. The two buttons forward to callbacks the owner
 * sets; an unset callback makes its button do nothing.
 */
#include "HiddenTipPresenter.h"

#include "look/ThemePalette.h"

HiddenTipPresenter::HiddenTipPresenter(bool iconShows, Appearance& look, QObject* parent)
    : QObject(parent)
    , m_iconShows(iconShows)
    , m_look(look)
{
    connect(&m_look, &Appearance::systemDarkChanged, this, &HiddenTipPresenter::lookChanged);
}

QString HiddenTipPresenter::title() const
{
    return m_iconShows ? QStringLiteral("Mivaro is up here") : QStringLiteral("Mivaro's icon is hidden right now");
}

QString HiddenTipPresenter::message() const
{
    return m_iconShows ? QStringLiteral("Click the radio to bring the player back.")
                       : QStringLiteral("Mivaro is still running, but its tray icon isn't showing. The panel may "
                                        "be full. To bring the player back, open Mivaro again, or keep it in "
                                        "the taskbar.");
}

QString HiddenTipPresenter::closeTitle() const
{
    return m_iconShows ? QStringLiteral("Got It") : QStringLiteral("Not Now");
}

QString HiddenTipPresenter::showInTaskbarTitle() const
{
    // Empty when the icon shows, so the small card offers no taskbar button.
    return m_iconShows ? QString() : QStringLiteral("Show in Taskbar");
}

QColor HiddenTipPresenter::primary() const
{
    return dark() ? QColor(Qt::white) : QColor(Qt::black);
}

QColor HiddenTipPresenter::surface() const
{
    // The regular material: a light or dark face, nearly opaque.
    return dark() ? QColor::fromRgbF(0.16, 0.16, 0.17, 0.96) : QColor::fromRgbF(0.97, 0.97, 0.97, 0.96);
}

QColor HiddenTipPresenter::symbolColor() const
{
    // The symbol's pink follows dark or light, while the accent pink is the same in both, which is
    // why accent is constant.
    return Palette::adaptivePink(dark()).color();
}

QColor HiddenTipPresenter::accent() const
{
    return Palette::accentPink().color();
}

void HiddenTipPresenter::close()
{
    if (onClose)
        onClose();
}

void HiddenTipPresenter::showInTaskbar()
{
    if (onShowInTaskbar)
        onShowInTaskbar();
}
