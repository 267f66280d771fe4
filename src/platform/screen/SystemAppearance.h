#pragma once

#include <QObject>
#include <QString>

class Defaults;

// Whether the system's appearance is dark. The global setting
// "AppleInterfaceStyle" is the user's override when it holds text ("Dark" means
// dark, any other text light); otherwise the desktop's colour scheme decides
// where it states a preference (DesktopSettings, the one installed when this is
// made); otherwise the application palette does (a window colour darker than its
// text is a dark appearance). Main thread only.
class SystemAppearance : public QObject {
    Q_OBJECT
public:
    static inline const QString interfaceStyleKey = QStringLiteral("AppleInterfaceStyle");

    explicit SystemAppearance(Defaults& defaults, QObject* parent = nullptr);
    ~SystemAppearance() override;

    bool isDark() const { return m_dark; }

    // What the setting and the palette say now, without looking at the last report.
    static bool readDark(const Defaults& defaults);

Q_SIGNALS:
    // Only when the answer really changed.
    void darkChanged(bool dark);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void recheck();

    Defaults& m_defaults;
    bool m_dark = false;
};
