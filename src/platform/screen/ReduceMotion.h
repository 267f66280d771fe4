#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class Defaults;

// The system's Reduce Motion accessibility setting: a flag in the defaults store's
// global domain is the user's override; otherwise it is on while the desktop has its
// animations switched off (DesktopSettings, the one installed), off while that is
// unknown. Read afresh on every ask; an instance tells its observers when the setting
// turns on or off.
class ReduceMotion : public QObject {
    Q_OBJECT
public:
    static inline const QString key = QStringLiteral("reduceMotion");

    // Whether motion should be reduced, as the store holds it now.
    static bool isEnabled(const Defaults& defaults);
    static bool isEnabled();  // in the standard store

    // Observes the given store (the standard one when null).
    explicit ReduceMotion(Defaults* defaults = nullptr, QObject* parent = nullptr);

    bool enabled() const;

Q_SIGNALS:
    void changed(bool enabled);

private:
    QPointer<Defaults> m_defaults;
    bool m_last = false;  // what observers last heard, to tell them only of real turns
};
