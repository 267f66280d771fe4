#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class Appearance;
class Defaults;

// The Tray page's switch: the live player beside the tray icon while a station plays.
class MenuBarPagePresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the settings scene")
    Q_PROPERTY(bool menuBarPlayer READ menuBarPlayer NOTIFY changed)

public:
    MenuBarPagePresenter(Appearance& appearance, Defaults& defaults, QObject* parent = nullptr);
    bool menuBarPlayer() const;
    // Stored in the look and written to the defaults, changed or not.
    Q_INVOKABLE void setMenuBarPlayer(bool on);

Q_SIGNALS:
    void changed();

private:
    Appearance& m_appearance;
    Defaults& m_defaults;
};
