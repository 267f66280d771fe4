#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>
#include <utility>

// Feedback from the settings window: a prepared mail to Mivaro's maker and the
// web form, both carrying Mivaro's version and the system's.
namespace Feedback {

// Where feedback goes: the one place these addresses are set.
inline const QString mailAddress = QStringLiteral("mailto:mivaro@tolvanhurst.com");
inline const QString formAddress = QStringLiteral("https://tolvanhurst.com/mivaro/feedback");

using Pairs = QList<std::pair<QString, QString>>;

// The base with the pairs as its query, in their order, every character of a
// name or value arriving as written ("&", "=", "+", "#", line breaks); none when
// the base is not a URL.
std::optional<QUrl> makeURL(const QString& base, const Pairs& pairs);

// The mail to the feedback address: its subject, the questions and the versions.
std::optional<QUrl> feedbackMailURL();
// Opens the web form in the user's browser; nothing when its address is no URL.
void openFeedbackForm();

// "1.4 beta (build 57)"; "?" for a part that is missing.
QString versionString(const QString& shortVersion, const QString& build);
QString versionString();
// The kernel's release as major.minor, and .patch only from 1 on: "6.1" for
// "6.1.0-18-amd64"; "?" when it names no version.
QString kernelVersionString(const QString& release);
// The distribution's name and the kernel's version: "Debian GNU/Linux 12 (bookworm) 6.1".
QString systemVersionString();

} // namespace Feedback
