#pragma once

#include "SharedInstance.h"

#include <QString>

#include <functional>
#include <optional>

// The open panel that lets the user pick one image file. The windowing layer
// installs its implementation at launch; without one nothing can be chosen.
// Main thread only.
class ImageFilePanel {
public:
    // The chosen file's path; none when the user cancelled.
    using Done = std::function<void(std::optional<QString> path)>;

    ImageFilePanel() = default;
    // Uninstalls itself when it is the shared panel.
    virtual ~ImageFilePanel();
    ImageFilePanel(const ImageFilePanel&) = delete;
    ImageFilePanel& operator=(const ImageFilePanel&) = delete;

    // Shows the panel, with message as its prompt, and returns at once. done runs
    // exactly once, later, when the user confirms or cancels.
    virtual void chooseImageFile(const QString& message, Done done) = 0;

    // The installed panel; null when there is none.
    static ImageFilePanel* shared() { return SharedInstance<ImageFilePanel>::installed(); }
};
