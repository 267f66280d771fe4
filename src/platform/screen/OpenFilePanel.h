#pragma once

#include "platform/SharedInstance.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The open panel that lets the user pick one file of the given types. The
// windowing layer installs its implementation at launch; without one nothing can
// be chosen. Main thread only.
class OpenFilePanel {
public:
    // The chosen file's path; none when the user cancelled.
    using Done = std::function<void(std::optional<QString> path)>;

    OpenFilePanel() = default;
    // Uninstalls itself when it is the shared panel.
    virtual ~OpenFilePanel();
    OpenFilePanel(const OpenFilePanel&) = delete;
    OpenFilePanel& operator=(const OpenFilePanel&) = delete;

    // Shows the panel, with message as its prompt, offering files of these MIME
    // types only, and returns at once. done runs exactly once, later, when the
    // user confirms or cancels.
    virtual void chooseFile(const QString& message, const QStringList& mimeTypes, Done done) = 0;

    // The image types this Qt reads.
    static QStringList imageTypes();

    // The installed panel; null when there is none.
    static OpenFilePanel* shared() { return SharedInstance<OpenFilePanel>::installed(); }
};
