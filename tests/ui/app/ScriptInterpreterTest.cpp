// The interpreter chosen through the environment: the user's own choice kept, and
// ours kept out of what a link opens.

#include "ui/app/ScriptInterpreter.h"

#include <QDesktopServices>
#include <QObject>
#include <QUrl>

#include <gtest/gtest.h>

#include <optional>

namespace script_interpreter_test {

// Stands in for the program a link starts: sees the environment as it is then.
class LinkOpener : public QObject {
    Q_OBJECT
public:
    std::optional<QByteArray> seen;
public Q_SLOTS:
    void open(const QUrl&) { seen = qgetenv("QV4_FORCE_INTERPRETER"); }
};

TEST(ScriptInterpreter, OursStaysOutOfWhatALinkOpensAndTheUsersGoesOn)
{
    LinkOpener opener;
    QDesktopServices::setUrlHandler(QStringLiteral("mivaro-test"), &opener, "open");
    const QUrl link(QStringLiteral("mivaro-test:page"));
    qunsetenv("QV4_JIT_CALL_THRESHOLD");

    // The user's own choice: kept, and the opened program gets it too.
    qputenv("QV4_FORCE_INTERPRETER", "0");
    EXPECT_FALSE(ScriptInterpreter::preferInterpreted());
    EXPECT_TRUE(ScriptInterpreter::openUrl(link));
    EXPECT_EQ(opener.seen, QByteArray("0"));

    // Ours: set for the engines, unset for the opened program, set again after.
    qunsetenv("QV4_FORCE_INTERPRETER");
    EXPECT_TRUE(ScriptInterpreter::preferInterpreted());
    EXPECT_EQ(qgetenv("QV4_FORCE_INTERPRETER"), QByteArray("1"));
    opener.seen.reset();
    EXPECT_TRUE(ScriptInterpreter::openUrl(link));
    EXPECT_EQ(opener.seen, QByteArray());
    EXPECT_EQ(qgetenv("QV4_FORCE_INTERPRETER"), QByteArray("1"));

    QDesktopServices::unsetUrlHandler(QStringLiteral("mivaro-test"));
    qunsetenv("QV4_FORCE_INTERPRETER");
}

} // namespace script_interpreter_test

#include "ScriptInterpreterTest.moc"
