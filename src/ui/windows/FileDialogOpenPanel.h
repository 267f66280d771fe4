#pragma once

#include "platform/screen/OpenFilePanel.h"

// The open panel as a file dialog: files of the asked types only (one filter of
// all their name patterns), the message as its title, brought to the front.
class FileDialogOpenPanel final : public OpenFilePanel {
public:
    void chooseFile(const QString& message, const QStringList& mimeTypes, Done done) override;
    // "Supported Files (*.png *.jpg …)" from the types' name patterns.
    static QString nameFilter(const QStringList& mimeTypes);
};
