#pragma once

#include "platform/screen/OpenFilePanel.h"

#include <memory>

class QFileDialog;
class QFileSystemModel;

// The open panel as a file dialog: files of the asked types only (one filter of
// all their name patterns), the message as its title, brought to the front.
// One dialog, made at the first request, serves every request and is only hidden
// between them: taking a file dialog down writes Qt's file dialog settings to disk
// (with a sync) and tears down its widgets and folder model, which held the main
// thread some 30 ms just as an import began. It goes with the panel, at quit.
// Its folder model watches no folder: each change in a folder it had listed (the
// name field's completion lists every folder of a typed path) listed the whole
// folder again on the main thread, open or hidden, and a busy one (a temporary
// folder of 2,000 entries) held it for up to 125 ms at a time. Every folder it
// listed is listed afresh when it opens instead; a file that comes while it is
// open shows once its folder is opened again.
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
    // Every folder the dialog's model has listed is listed again before it shows.
    void listAfresh(QFileSystemModel& folders);

    std::unique_ptr<QFileDialog> m_dialog;
    // The request the dialog answers now; empty while it is hidden.
    Done m_done;
};
