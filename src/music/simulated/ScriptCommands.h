#pragma once

#include "IndexedLibrary.h"
#include "MusicScript.h"
#include "SimulatedPlayer.h"

#include "music/ScriptHost.h"

#include <QString>

#include <variant>

// The scripts of the simulated Music app: each text the bridge sends, recognised
// (see MusicScript.h) and carried out on the library and the player, answered
// with the reply or the error Music would give. Holds no state of its own: any
// thread, as far as the player allows.
class ScriptCommands {
public:
    ScriptCommands(const IndexedLibrary& library, SimulatedPlayer& player);

    // The command a text names, or the syntax error of a text it does not know.
    static std::variant<MusicScript::Command, ScriptErrorInfo> compile(const QString& source);

    ScriptOutcome run(const MusicScript::Command& command);

private:
    const IndexedLibrary& m_library;
    SimulatedPlayer& m_player;
};
