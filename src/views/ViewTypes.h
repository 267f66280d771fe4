#pragma once

#include "look/SystemFont.h"

#include <QFont>
#include <QObject>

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

// Makes the items and services the views use known to QML under "Mivaro 1.0";
// safe to call more than once.
void registerViewTypes();
