/*
 * Answers the IdleDesktop questions from the X server and the session and system buses. X11 values
 * are read by blocking xcb round-trips on a background pool through readX, which takes the X
 * connection on the calling thread and hands the result back through `context`. Each bus question
 * goes through ask, which never waits and passes either the reply or an error reply to its answer.
 * readScreenLocked joins two such answers through a shared countdown. declareUserActivity falls
 * back to resetting the X server's own screen saver when the desktop's service does not answer.
 */
#include "platform/desktop/DesktopIdle.h"

#include "platform/time/BackgroundWork.h"
#include "platform/time/Scheduler.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QPointer>

#include <xcb/dpms.h>
#include <xcb/screensaver.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <unistd.h>

namespace {

// Qt's own connection to the X server, when the application runs on X11. Asked for
// on the main thread; xcb's calls are safe from any thread.
struct XServer {
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
};

// Empty (null connection) without a GUI application, off X11, or with no screen; otherwise the
// first screen's root window is used.
XServer xServer()
{
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return {};
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    if (!screens.rem)
        return {};
    return {connection, screens.data->root};
}

// xcb hands each reply back as memory the caller must free with free(); wrapping it lets every
// return path release it.
template <typename Reply>
using ReplyPointer = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
ReplyPointer<Reply> owned(Reply* reply)
{
    return ReplyPointer<Reply>(reply, &std::free);
}

// Blocks for one round-trip. A failed request yields a null reply (its error is not collected),
// which reads as 0. For example, 90500 ms since the last input gives 90.5 seconds.
double idleSecondsOf(XServer x)
{
    if (!x.connection)
        return 0;
    auto info = owned(
        xcb_screensaver_query_info_reply(x.connection, xcb_screensaver_query_info(x.connection, x.root), nullptr));
    return info ? info->ms_since_user_input / 1000.0 : 0;
}

// Both fields stay 0 unless their replies arrive. displaySleep needs the DPMS extension and both
// DPMS replies.
IdleDesktop::IdleSettings idleSettingsOf(XServer x)
{
    IdleDesktop::IdleSettings settings;
    if (!x.connection)
        return settings;
    if (auto saver = owned(xcb_get_screen_saver_reply(x.connection, xcb_get_screen_saver(x.connection), nullptr)))
        settings.screenSaver = saver->timeout;
    // The extension's presence is checked before any DPMS request is sent, so a server without
    // DPMS gets none.
    const xcb_query_extension_reply_t* dpms = xcb_get_extension_data(x.connection, &xcb_dpms_id);
    if (!dpms || !dpms->present)
        return settings;
    auto info = owned(xcb_dpms_info_reply(x.connection, xcb_dpms_info(x.connection), nullptr));
    auto timeouts = owned(xcb_dpms_get_timeouts_reply(x.connection, xcb_dpms_get_timeouts(x.connection), nullptr));
    if (info && timeouts)
        settings.displaySleep = DesktopIdle::displaySleepFromDpms(info->state, timeouts->standby_timeout,
                                                                  timeouts->suspend_timeout, timeouts->off_timeout);
    return settings;
}

// Reads off the main thread, delivers on it.
template <typename Result>
void readX(QObject* context, std::function<Result(XServer)> read, std::function<void(Result)> done)
{
    // Taken here, on the calling thread, and copied into the task. The background thread then only
    // uses the plain connection pointer and root.
    const XServer x = xServer();
    BackgroundWork::runOn(BackgroundWork::pool(), context, [x, read = std::move(read)] { return read(x); },
                          std::move(done));
}

// Asks without waiting; `answer` runs once, later, on the main thread with the reply,
// or with an error reply when none came in time; never once `context` is gone.
void ask(const QDBusConnection& bus, const QDBusMessage& call, QObject* context,
         std::function<void(const QDBusMessage&)> answer)
{
    // The error reply is posted instead of being passed at once, so `answer` still runs later and
    // never inside the caller's own call.
    if (!bus.isConnected()) {
        Scheduler::shared().post(context, [answer = std::move(answer)] {
            answer(QDBusMessage::createError(QDBusError::Disconnected, QString()));
        });
        return;
    }
    // The watcher is parented to `context`, so destroying `context` destroys the watcher and its
    // pending answer. With a null context (declareUserActivity), only deleteLater frees it.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, DesktopIdle::answerMilliseconds), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [answer = std::move(answer)](QDBusPendingCallWatcher* finished) {
                         // The deletion only happens back in the event loop, so the reply is still
                         // valid for `answer` below.
                         finished->deleteLater();
                         answer(finished->reply());
                     });
}

// Properties.Get wraps its value in a variant, and one level is unwrapped here. An error reply, a
// missing argument or anything but a true bool reads as false.
bool boolAnswer(const QDBusMessage& reply)
{
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    QVariant value = reply.arguments().constFirst();
    if (value.canConvert<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value.typeId() == QMetaType::Bool && value.toBool();
}

// logind's inhibitors, a(ssssuu): what, who, why, mode, uid, pid. An "idle" block
// held by another process keeps the display on.
bool anotherProgramBlocksIdle(const QDBusMessage& reply)
{
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    const QDBusArgument list = reply.arguments().constFirst().value<QDBusArgument>();
    if (list.currentType() != QDBusArgument::ArrayType)
        return false;
    // This process's own inhibitors are left out, so holding one ourselves does not read as
    // another program blocking.
    const uint ownPid = uint(::getpid());
    bool blocked = false;
    list.beginArray();
    // Every entry is read to the end, even after a match, so the array is fully consumed before
    // endArray.
    while (!list.atEnd()) {
        QString what, who, why, mode;
        uint uid = 0, pid = 0;
        list.beginStructure();
        list >> what >> who >> why >> mode >> uid >> pid;
        list.endStructure();
        // `what` is a colon-separated list: "sleep:idle" counts, while "sleep" alone or any
        // "delay" mode does not.
        if (mode == QLatin1String("block") && what.split(QLatin1Char(':')).contains(QLatin1String("idle"))
            && pid != ownPid)
            blocked = true;
    }
    list.endArray();
    return blocked;
}

} // namespace

DesktopIdle::DesktopIdle(const QString& screenSaverService) : m_screenSaver(screenSaverService) {}

// The first stage to act is the smallest positive timeout, and 0 means that stage is off. For
// example, standby 0, suspend 600 and off 300 give 300. All zeros give 0.
double DesktopIdle::displaySleepFromDpms(bool enabled, int standby, int suspend, int off)
{
    if (!enabled)
        return 0;
    int first = 0;
    for (const int timeout : {standby, suspend, off})
        if (timeout > 0 && (first == 0 || timeout < first))
            first = timeout;
    return first;
}

void DesktopIdle::readIdleSettings(QObject* context, std::function<void(IdleSettings)> done)
{
    readX<IdleSettings>(context, idleSettingsOf, std::move(done));
}

void DesktopIdle::readIdleSeconds(QObject* context, std::function<void(double)> done)
{
    readX<double>(context, idleSecondsOf, std::move(done));
}

void DesktopIdle::readScreenLocked(QObject* context, std::function<void(bool)> done)
{
    // Both are asked; locked when either says so, once both answered or timed out.
    struct Pending {
        int left = 2;
        bool locked = false;
        std::function<void(bool)> done;
    };
    // Shared by both copies of `answer`. `left` counts the replies still due, so `done` runs once,
    // after the second. If `context` goes first, it never runs.
    auto pending = std::make_shared<Pending>(Pending{2, false, std::move(done)});
    auto answer = [pending](const QDBusMessage& reply) {
        // Either reply saying true wins, whichever order they arrive in.
        pending->locked = pending->locked || boolAnswer(reply);
        if (--pending->left == 0)
            pending->done(pending->locked);
    };
    QDBusMessage lockedHint = QDBusMessage::createMethodCall(
        DesktopBus::logindService, DesktopBus::logindOwnSessionPath,
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    // Get's arguments: the interface holding the property, then the property's name.
    lockedHint << DesktopBus::logindSession << QStringLiteral("LockedHint");
    // `answer` is copied, not moved, because the second question below uses it too.
    ask(QDBusConnection::systemBus(), lockedHint, context, answer);
    const QDBusMessage active = QDBusMessage::createMethodCall(m_screenSaver, DesktopBus::screenSaverPath,
                                                               DesktopBus::screenSaverInterface,
                                                               QStringLiteral("GetActive"));
    ask(QDBusConnection::sessionBus(), active, context, answer);
}

void DesktopIdle::readDisplaySleepBlocked(QObject* context, std::function<void(bool)> done)
{
    const QDBusMessage inhibitors = QDBusMessage::createMethodCall(
        DesktopBus::logindService, DesktopBus::logindPath,
        DesktopBus::logindManager, QStringLiteral("ListInhibitors"));
    ask(QDBusConnection::systemBus(), inhibitors, context,
        [done = std::move(done)](const QDBusMessage& reply) { done(anotherProgramBlocksIdle(reply)); });
}

void DesktopIdle::declareUserActivity()
{
    const QDBusMessage call = QDBusMessage::createMethodCall(m_screenSaver, DesktopBus::screenSaverPath,
                                                             DesktopBus::screenSaverInterface,
                                                             QStringLiteral("SimulateUserActivity"));
    // Taken now on the calling thread, and used later in the answer.
    const XServer x = xServer();
    // Without the desktop's service, the X server's own saver starts over.
    ask(QDBusConnection::sessionBus(), call, nullptr, [x](const QDBusMessage& reply) {
        // A proper reply means the desktop's service took the activity. Without X there is nothing
        // to reset.
        if (reply.type() == QDBusMessage::ReplyMessage || !x.connection)
            return;
        // xcb only buffers the request, and the flush sends it.
        xcb_force_screen_saver(x.connection, XCB_SCREEN_SAVER_RESET);
        xcb_flush(x.connection);
    });
}
