#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class Defaults;
class DesktopSettings;

// The system's Reduce Motion accessibility setting: the flag in the defaults store's
// global domain is the user's override when set; otherwise it is on while the
// desktop has its animations switched off (through the settings portal), off when
// that is unknown. Read afresh on every ask; an instance tells its observers when
// the setting turns on or off.
class ReduceMotion : public QObject {
    Q_OBJECT
public:
    static inline const QString key = QStringLiteral("reduceMotion");

    // Whether motion should be reduced, as the store holds it now.
    static bool isEnabled(const Defaults& defaults, const DesktopSettings& desktop);
    static bool isEnabled(const Defaults& defaults);  // with the process-wide desktop settings
    static bool isEnabled();  // in the standard store

    // Observes the given store and desktop (the standard and process-wide ones when null).
    explicit ReduceMotion(Defaults* defaults = nullptr, QObject* parent = nullptr,
                          DesktopSettings* desktop = nullptr);

    bool enabled() const;

Q_SIGNALS:
    void changed(bool enabled);

private:
    void recheck();

    QPointer<Defaults> m_defaults;
    DesktopSettings& m_desktop;
    bool m_last = false;  // what observers last heard, to tell them only of real turns
};
