#pragma once

#include "platform/screen/OpenFilePanel.h"

#include <memory>

class QFileDialog;

// The open panel as a file dialog: files of the asked types only (one filter of
// all their name patterns), the message as its title, brought to the front.
// One dialog, made at the first request, serves every request and is only hidden
// between them: taking a file dialog down writes Qt's file dialog settings to disk
// (with a sync) and tears down its widgets and folder model, which held the main
// thread some 30 ms just as an import began. It goes with the panel, at quit.
class FileDialogOpenPanel final : public OpenFilePanel {
public:
    FileDialogOpenPanel();
    // A request still open then gets no answer: its caller is going too.
    ~FileDialogOpenPanel() override;

    // A request while the dialog is open takes it over: the earlier one is
    // answered as cancelled.
    void chooseFile(const QString& message, const QStringList& mimeTypes, Done done) override;
    // "Supported Files (*.png *.jpg …)" from the types' name patterns.
    static QString nameFilter(const QStringList& mimeTypes);

private:
    void answer(int result);
    // Whether the dialog's folder model watches its folders for changes.
    void watchFolders(bool on);

    std::unique_ptr<QFileDialog> m_dialog;
    // The request the dialog answers now; empty while it is hidden.
    Done m_done;
};
