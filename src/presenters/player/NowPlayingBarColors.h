#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class Appearance;

// The now-playing bar's colours, after the look: the display's face and text, the
// thumbnail's edge, the ink of its symbols and the needle.
class NowPlayingBarColors : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the now-playing bar")
    Q_PROPERTY(QColor face READ face NOTIFY changed)
    Q_PROPERTY(QColor text READ text NOTIFY changed)
    Q_PROPERTY(QColor edge READ edge NOTIFY changed)
    Q_PROPERTY(QColor ink READ ink NOTIFY changed)
    Q_PROPERTY(QColor needle READ needle NOTIFY changed)

public:
    NowPlayingBarColors(Appearance& look, bool systemHasLiquidGlass, QObject* parent = nullptr);

    QColor face() const;
    QColor text() const;
    QColor edge() const;
    QColor ink() const;
    QColor needle() const;
    // The glass display's face differs on a system with the glass material.
    void setSystemHasLiquidGlass(bool has);

Q_SIGNALS:
    void changed();

private:
    Appearance& m_look;
    bool m_systemGlass;
};
