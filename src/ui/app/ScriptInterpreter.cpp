#include "ScriptInterpreter.h"

#include <QByteArray>
#include <QDesktopServices>
#include <QUrl>

namespace ScriptInterpreter {

namespace {

constexpr char forced[] = "QV4_FORCE_INTERPRETER";

// Set by preferInterpreted, not by the user.
bool chosenHere = false;

} // namespace

bool preferInterpreted()
{
    if (qEnvironmentVariableIsSet("QV4_JIT_CALL_THRESHOLD") || qEnvironmentVariableIsSet(forced))
        return false;
    chosenHere = qputenv(forced, "1");
    return chosenHere;
}

bool openUrl(const QUrl& url)
{
    if (!chosenHere)
        return QDesktopServices::openUrl(url);
    // The program is started within the call, with the environment as it is then.
    qunsetenv(forced);
    const bool opened = QDesktopServices::openUrl(url);
    qputenv(forced, "1");
    return opened;
}

} // namespace ScriptInterpreter
