#pragma once

#include "look/SystemFont.h"

#include <QFont>
#include <QObject>
#include <QSizeF>

class QQmlEngine;

// The system font for the views: `Fonts.system(11, SystemFont.Bold)`.
class FontBook : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    Q_INVOKABLE QFont system(double points, SystemFont::Weight weight = SystemFont::Weight::Regular,
                             bool condensed = false) const
    {
        return SystemFont::font(points, weight, condensed);
    }
    Q_INVOKABLE QFont logoScript(double points) const { return SystemFont::logoScript(points); }
};

// The enlarged hit areas of the player's small controls, as width = h, height = v:
// clicks and hovering count h points beyond the left and right edges, v above and
// below.
class HitAreas : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    Q_INVOKABLE QSizeF windowDot(bool onArt) const;
    Q_INVOKABLE QSizeF titleIcon() const;
    Q_INVOKABLE QSizeF speakerKey() const;
};

// Makes the items and services the views use known to QML under "Mivaro 1.0";
// safe to call more than once.
void registerViewTypes();
