#pragma once

#include <QObject>

// Where the pointer is over one player view, as its views report it: over the full
// card, and over the window dots (the title bar's, or the mini card's expand dot).
// View state only: the views and their presenters read it, nothing else does.
class PlayerHover : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    bool player() const { return m_player; }
    void setPlayer(bool over);
    bool dots() const { return m_dots; }
    void setDots(bool over);
    // The player changed form: the pointer is over neither form's parts until they say so.
    void forget();

Q_SIGNALS:
    // Each only on a real change.
    void playerChanged();
    void dotsChanged();

private:
    bool m_player = false;
    bool m_dots = false;
};
