/*
 * Builds the feedback links. makeURL joins a base address with fully percent-encoded query pairs.
 * feedbackMailURL fills in a mail subject and a body template that ends with the app and system
 * versions. openFeedbackForm opens the form address with those versions as query values. The
 * system string joins the product name with a shortened kernel version.
 */
#include "Feedback.h"
#include "ScriptInterpreter.h"

#include "platform/process/AppVersion.h"

#include <QRegularExpression>
#include <QStringList>
#include <QSysInfo>

std::optional<QUrl> Feedback::makeURL(const QString& base, const Pairs& pairs)
{
    QUrl url(base, QUrl::StrictMode);
    // An empty, malformed or schemeless base gives no URL at all.
    if (base.isEmpty() || !url.isValid() || url.scheme().isEmpty())
        return std::nullopt;
    // Encoded here in full: Qt's own query encoding keeps "+" as it is, which
    // web servers read as a space.
    QStringList items;
    for (const auto& [name, value] : pairs)
        items << QString::fromLatin1(QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value));
    url.setQuery(items.join(QLatin1Char('&')), QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

std::optional<QUrl> Feedback::feedbackMailURL()
{
    const QString fourBreaks = QStringLiteral("\n\n\n\n");
    const QString body = QStringLiteral("What happened, or what would you like Mivaro to do?") + fourBreaks +
                         QStringLiteral("If it's a bug: what did you do right before it?") + fourBreaks +
                         QStringLiteral("---\nMivaro ") + versionString() + QStringLiteral(", ") +
                         systemVersionString();
    return makeURL(mailAddress, {{QStringLiteral("subject"), QStringLiteral("Mivaro feedback")},
                                 {QStringLiteral("body"), body}});
}

void Feedback::openFeedbackForm()
{
    // The query key names the system as the form has always called it.
    const auto url = makeURL(formAddress, {{QStringLiteral("mivaro"), versionString()},
                                           {QStringLiteral("macos"), systemVersionString()}});
    if (url)
        ScriptInterpreter::openUrl(*url);
}

QString Feedback::versionString(const QString& shortVersion, const QString& build)
{
    return AppVersion::text(shortVersion, build);
}

QString Feedback::versionString()
{
    return AppVersion::text();
}

QString Feedback::kernelVersionString(const QString& release)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d+)\\.(\\d+)(?:\\.(\\d+))?"));
    const QRegularExpressionMatch match = pattern.match(release);
    // A release that does not begin with two dot-separated numbers gives "?".
    if (!match.hasMatch())
        return QStringLiteral("?");
    QString version = match.captured(1) + QLatin1Char('.') + match.captured(2);
    // An empty or zero third part is left out, since it reads as 0. So "6.8.0-45" gives "6.8" and
    // "6.8.2" gives "6.8.2".
    if (match.captured(3).toLongLong() >= 1)
        version += QLatin1Char('.') + match.captured(3);
    return version;
}

QString Feedback::systemVersionString()
{
    return QSysInfo::prettyProductName() + QLatin1Char(' ') + kernelVersionString(QSysInfo::kernelVersion());
}
