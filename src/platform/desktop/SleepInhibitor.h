#pragma once

#include <QString>

#include <memory>

// Keeps the machine from falling asleep when idle while held; the display may
// still sleep unless the kind says otherwise. begin() and end() are main-thread
// calls; held() follows them.
class SleepInhibitor {
public:
    virtual ~SleepInhibitor() = default;

    // Takes the hold with a reason for the user to see. Nothing when held already.
    virtual void begin(const QString& reason) = 0;
    // Lets go of it. Nothing when not held.
    virtual void end() = 0;
    virtual bool held() const = 0;
    // Whether the system can be kept awake at all.
    virtual bool available() const = 0;
};

// logind's Inhibit("idle", "Mivaro", reason, "block") on the system bus: logind
// hands back a file descriptor, and the hold lasts until it is closed.
//
// Without a system bus or logind, held() still follows begin() and end(), so
// the caller's logic stays the same, but nothing keeps the machine awake.
class LogindSleepInhibitor final : public SleepInhibitor {
public:
    LogindSleepInhibitor();
    ~LogindSleepInhibitor() override;

    void begin(const QString& reason) override;
    void end() override;
    bool held() const override { return m_held; }
    bool available() const override;

private:
    struct Private;
    std::unique_ptr<Private> d;
    bool m_held = false;
};
