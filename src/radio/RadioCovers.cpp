/*
 * Cover commands of the radio with bodies that do nothing: the setters and fetches return at once,
 * and both cover-taking commands give false.
 */
#include "Radio.h"

// Station covers: being built.
void Radio::setCoverStyle(const std::optional<CoverStyle>&, const QString&) {}
void Radio::setCustomCover(const QImage&, const QString&) {}
void Radio::chooseCover() {}
bool Radio::pasteCover() { return false; }
bool Radio::dropCover(const QMimeData&) { return false; }
void Radio::fetchMusicCovers() {}
void Radio::completeMosaicFromWeb(const QString&, const QList<int>&, const QList<QImage>&, const PlaylistDetails&) {}
void Radio::loadNowArtwork(const QString&) {}
