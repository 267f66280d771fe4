#pragma once

#include <QString>

#include <optional>

// Whether Mivaro starts when the user logs in. The settings window asks the
// status each time it shows, as the user may change it outside Mivaro.
class LoginItem {
public:
    enum class Status {
        NotRegistered,
        Enabled,
        // Registered, but the system waits for the user's approval: reads off.
        RequiresApproval,
    };

    virtual ~LoginItem() = default;
    virtual Status status() const = 0;
    // Registers (on) or unregisters (off); why it failed, or nothing.
    virtual std::optional<QString> setRegistered(bool on) = 0;
};

// The login item of XDG desktops: "com.tolvanhurst.mivaro.desktop" (named as the
// launcher's entry) in the user's autostart folder, starting this program.
// Anything else in its place (another program's entry, no desktop entry, a
// folder, an unreadable file) reads off; registering sets it aside and writes a
// fresh entry. An earlier version's "mivaro.desktop" of this program reads on,
// and goes with the next change.
class AutostartEntry : public LoginItem {
public:
    // folder: empty means $XDG_CONFIG_HOME/autostart; program: empty means this program.
    explicit AutostartEntry(const QString& folder = {}, const QString& program = {});

    QString path() const { return m_path; }
    // The entry's Exec value for a program: quoted as the Desktop Entry rules
    // ask when it holds a reserved character, "%" doubled, backslashes escaped.
    static QString execValue(const QString& program);

    Status status() const override;
    std::optional<QString> setRegistered(bool on) override;

private:
    Status statusOf(const QString& path) const;

    QString m_path;
    QString m_earlierPath;
    QString m_program;
};
