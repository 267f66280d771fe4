#pragma once

#include <QObject>

class Appearance;
class Defaults;

// Keeps the look model's mirror of the system glass tint current: every change of
// "NSGlassTintAmount" in a domain that plain reads search (the application's own,
// then the global one) re-reads the tint into the look model on the main thread.
// Asks for no first value: the look model reads the tint itself when it is made.
class GlassTintWatcher : public QObject {
    Q_OBJECT
public:
    GlassTintWatcher(Appearance& look, Defaults& defaults, QObject* parent = nullptr);

private:
    void update();

    Appearance& m_look;
    Defaults& m_defaults;
};
