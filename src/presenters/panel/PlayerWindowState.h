#pragma once

#include "platform/files/Defaults.h"

#include <QObject>
#include <QString>

// The player window's own state that the rest of the program follows: pinned above
// other windows, the compact player, and whether the player shows at all. Each
// notifies only when its value changes. Main thread only.
class PlayerWindowState : public QObject {
    Q_OBJECT

public:
    // User-defaults keys.
    static inline const QString pinnedKey = QStringLiteral("pinned");
    static inline const QString miniKey = QStringLiteral("mini");

    // Reads the stored "pinned" (true when absent or not a flag) and "mini" (false
    // likewise) from defaults, which keeps "pinned" from then on.
    explicit PlayerWindowState(Defaults& defaults = Defaults::standard(), QObject* parent = nullptr);

    bool pinned() const { return m_pinned; }
    // Writes "pinned" on every assignment, changed or not.
    void setPinned(bool pinned);
    bool mini() const { return m_mini; }
    // "mini" is written by the panel's controller, not here.
    void setMini(bool mini);
    // What only the player shows (the preview's song second by second) is kept up to
    // date only while it shows. True until the window says otherwise.
    bool visible() const { return m_visible; }
    void setVisible(bool visible);

Q_SIGNALS:
    void pinnedChanged();
    void miniChanged();
    void visibleChanged();

private:
    Defaults& m_defaults;
    bool m_pinned = true;
    bool m_mini = false;
    bool m_visible = true;
};
