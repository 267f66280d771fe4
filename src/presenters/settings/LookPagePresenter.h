#pragma once

#include "SettingsActions.h"

#include <QColor>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

class Appearance;

// Themes: the player theme and the app icon by day and, with the night switch,
// by night; light or dark Glass; the colour picker for the accent and the Custom
// colours. Every choice is written at once into the look; nothing is kept here.
class LookPagePresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the settings scene")
    Q_PROPERTY(bool nightSwitch READ nightSwitch NOTIFY changed)
    // The blocks of cards, day first: night (false/true), label and symbol ("" without the night switch).
    Q_PROPERTY(QVariantList slotList READ slotList NOTIFY changed)
    // Each slot's cards in order: style, name, caption ("" for a theme), selected, custom.
    Q_PROPERTY(QVariantList dayThemeCards READ dayThemeCards NOTIFY changed)
    Q_PROPERTY(QVariantList nightThemeCards READ nightThemeCards NOTIFY changed)
    Q_PROPERTY(QVariantList dayIconCards READ dayIconCards NOTIFY changed)
    Q_PROPERTY(QVariantList nightIconCards READ nightIconCards NOTIFY changed)
    Q_PROPERTY(int glassMode READ glassMode NOTIFY changed)
    Q_PROPERTY(QColor glassAccent READ glassAccent NOTIFY changed)

public:
    LookPagePresenter(Appearance& look, SettingsActions actions, QObject* parent = nullptr);

    bool nightSwitch() const;
    QVariantList slotList() const;
    int glassMode() const;
    QColor glassAccent() const;

    QVariantList themeCards(bool night) const;
    QVariantList iconCards(bool night) const;
    QVariantList dayThemeCards() const { return themeCards(false); }
    QVariantList nightThemeCards() const { return themeCards(true); }
    QVariantList dayIconCards() const { return iconCards(false); }
    QVariantList nightIconCards() const { return iconCards(true); }

    Q_INVOKABLE void setNightSwitch(bool on);
    Q_INVOKABLE void chooseTheme(bool night, int style);
    Q_INVOKABLE void chooseIcon(bool night, int style);
    Q_INVOKABLE void setGlassMode(int mode);
    Q_INVOKABLE void editAccent();
    Q_INVOKABLE void editCustomColors();

    // Puts the icon in effect on the taskbar when its picture changed; called
    // after every icon choice and night switch.
    std::function<void()> applyIcon;

Q_SIGNALS:
    void changed();

private:
    Appearance& m_look;
    SettingsActions m_actions;
};
