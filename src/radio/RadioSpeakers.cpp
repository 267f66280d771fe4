#include "Radio.h"

// AirPlay speakers: being built.
void Radio::refreshSpeakers(SpeakerCompletion) {}
MusicResult<QList<AirPlayDevice>> Radio::fetchSpeakers(const MusicBridge&) { return QList<AirPlayDevice>(); }
Radio::SpeakerList Radio::applySpeakerList(const MusicResult<QList<AirPlayDevice>>&) { return std::nullopt; }
void Radio::setSpeakers(const QList<AirPlayDevice>&) {}
void Radio::playOnlyOnSpeaker(const AirPlayDevice&) {}
void Radio::toggleSpeaker(const AirPlayDevice&, const QList<AirPlayDevice>&) {}
QString Radio::speakerSymbol(const QString&, const QString&) { return {}; }
void Radio::setSpeakersDone(const MusicResult<void>&) {}
