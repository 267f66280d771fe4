#pragma once

#include "platform/ImageFilePanel.h"

// The image open panel as a file dialog: image files only (what the image readers
// of this Qt can read), the message as its title, brought to the front.
class FileDialogImagePanel final : public ImageFilePanel {
public:
    void chooseImageFile(const QString& message, Done done) override;
};
