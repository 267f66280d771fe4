/*
 * Decides from the command line whether the program starts or answers at once. answer removes the
 * options that QGuiApplication takes for itself, then hands the rest to a QCommandLineParser that
 * knows only -h/--help and -v/--version. It returns an Answer with text and an exit status for
 * help, version or any usage error, or nothing so that startup goes on. A usage error puts the
 * program's name before the problem, adds the usage text after it and exits with usageExitCode.
 */
#include "CommandLine.h"

#include "platform/process/AppVersion.h"

#include <QCommandLineParser>

namespace CommandLine {

namespace {

// QGuiApplication's own options, which it takes out of the arguments itself: with a
// value after them, and without.
const char* const qtOptionsWithValue[] = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowicon",
    "qwindowtitle", "session", "style", "stylesheet", "display", "name", "title", "geometry", "qmljsdebugger",
};
// These take no value, so a flag written with "=value" does not count as Qt's and is kept.
const char* const qtFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

// The arguments without Qt's own options.
QStringList withoutQtOptions(const QStringList& arguments)
{
    QStringList kept;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // Both "-name" and "--name" are recognised. An argument with no leading dash gets an empty
        // name, which matches no option, so it is kept.
        QString name = argument.startsWith(u"--") ? argument.mid(2) : argument.startsWith(u'-') ? argument.mid(1) : QString();
        const qsizetype equals = name.indexOf(u'=');
        const bool hasValue = equals >= 0;
        // In "--style=fusion" the value is inline, so only the part before "=" is compared and no
        // following argument is skipped.
        if (hasValue)
            name.truncate(equals);
        bool qtOption = false;
        for (const char* option : qtOptionsWithValue) {
            if (name == QLatin1String(option)) {
                qtOption = true;
                // Written as "-style fusion", the next argument is skipped along with it. If the
                // option is the last argument, the loop simply ends.
                if (!hasValue)
                    ++i;  // its value
            }
        }
        for (const char* flag : qtFlags)
            qtOption = qtOption || (!hasValue && name == QLatin1String(flag));
        if (!qtOption)
            kept.append(argument);
    }
    return kept;
}

Answer usageError(const QString& problem)
{
    return {usageExitCode, {}, QStringLiteral("mivaro: ") + problem + u'\n' + usage()};
}

} // namespace

QString usage()
{
    return QStringLiteral(
        "Usage: mivaro [--help | --version]\n"
        "Turns a music library's playlists and albums into radio stations, each on its own clock.\n"
        "Starting it again while it runs shows or hides its player.\n"
        "\n"
        "  -h, --help     show this help and exit\n"
        "  -v, --version  show the version and exit\n"
        "\n"
        "Environment: MIVARO_MUSIC_FOLDER (a music folder for the library), MIVARO_MUSIC_LIBRARY\n"
        "(a library file), MIVARO_DEBUG (a trace on standard output). See mivaro(1).\n");
}

std::optional<Answer> answer(const QStringList& arguments)
{
    QCommandLineParser parser;
    // Options keep counting as options after a positional argument, instead of becoming positional
    // arguments themselves.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOption(help);
    parser.addOption(version);
    // The parser reads the first argument as the program's name.
    if (!parser.parse(QStringList{QStringLiteral("mivaro")} + withoutQtOptions(arguments)))
        return usageError(parser.errorText());
    // This is checked before help and version, so "--help extra" is a usage error rather than
    // help.
    if (!parser.positionalArguments().isEmpty())
        return usageError(QStringLiteral("unexpected argument \"%1\"").arg(parser.positionalArguments().constFirst()));
    // Help comes before version, so asking for both prints only the help.
    if (parser.isSet(help))
        return Answer{0, usage(), {}};
    if (parser.isSet(version))
        return Answer{0, QStringLiteral("Mivaro ") + AppVersion::text() + u'\n', {}};
    return std::nullopt;
}

} // namespace CommandLine
