#pragma once

#include "ui/tray/TrayIcon.h"

#include <QIcon>
#include <QMenu>
#include <QRect>
#include <QString>

// The tray as the application drives it, with what it was told on record. With
// `hasTray` off it stands for a desktop with no tray at all.
class FakeTray final : public TrayIcon {
public:
    bool available() const override { return hasTray; }
    void setIcon(const QIcon& value) override
    {
        icon = value;
        ++iconSets;
    }
    void setToolTip(const QString& markup) override { toolTip = markup; }
    void setVisible(bool value) override { visible = value; }
    bool isVisible() const override { return visible; }
    QRect geometry() const override { return place; }
    void setMenu(QMenu* value) override { menu = value; }
    void popUpMenu() override { ++popUps; }

    void click(Click click, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { onClick(click, modifiers); }

    bool hasTray = true;
    QRect place;  // the icon's geometry; empty: the tray tells none
    QIcon icon;
    int iconSets = 0;
    QString toolTip;
    bool visible = false;
    QMenu* menu = nullptr;
    int popUps = 0;
};
