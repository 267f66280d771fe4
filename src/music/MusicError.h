#pragma once

#include <QString>

// How a Music operation failed. `message` is shown to the user as it stands:
// Music's own error text or one of the bridge's. `code` is the AppleScript
// error number Music reported, 0 for failures the bridge finds itself.
struct MusicError {
    QString message;
    int code = 0;

    bool operator==(const MusicError&) const = default;
};
