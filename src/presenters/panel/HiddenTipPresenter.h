#pragma once

#include "look/Appearance.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

// The hidden-icon tip's card: where the player went after the user put it away.
// With the tray icon showing, a small card ("up here", one button); without, a
// large one that explains and offers to keep Mivaro in the taskbar. Its colours
// follow the desktop's dark or light appearance.
class HiddenTipPresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the hidden-icon tip")
    Q_PROPERTY(bool iconShows READ iconShows CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString message READ message CONSTANT)
    Q_PROPERTY(QString closeTitle READ closeTitle CONSTANT)
    Q_PROPERTY(QString showInTaskbarTitle READ showInTaskbarTitle CONSTANT)
    Q_PROPERTY(QString symbol READ symbol CONSTANT)
    Q_PROPERTY(bool dark READ dark NOTIFY lookChanged)
    Q_PROPERTY(QColor primary READ primary NOTIFY lookChanged)
    Q_PROPERTY(QColor surface READ surface NOTIFY lookChanged)
    Q_PROPERTY(QColor symbolColor READ symbolColor NOTIFY lookChanged)
    Q_PROPERTY(QColor accent READ accent CONSTANT)

public:
    HiddenTipPresenter(bool iconShows, Appearance& look, QObject* parent = nullptr);

    bool iconShows() const { return m_iconShows; }
    QString title() const;
    QString message() const;
    QString closeTitle() const;
    QString showInTaskbarTitle() const;
    QString symbol() const { return QStringLiteral("radio"); }

    bool dark() const { return m_look.systemDark(); }
    // The text's colour; the button's capsule and the card's edge are it, fainter.
    QColor primary() const;
    // The card's face behind the content.
    QColor surface() const;
    QColor symbolColor() const;
    QColor accent() const;

    // The card's buttons.
    Q_INVOKABLE void close();
    Q_INVOKABLE void showInTaskbar();
    std::function<void()> onClose;
    std::function<void()> onShowInTaskbar;

Q_SIGNALS:
    void lookChanged();

private:
    bool m_iconShows;
    Appearance& m_look;
};
