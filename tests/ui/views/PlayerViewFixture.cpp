/*
 * Runs the player view fixture. A process-wide message handler collects QML warnings, and TearDown
 * fails the test on them. startStations builds a radio on four playlist stations, with its sounds
 * silenced and its dice fixed. showPlayer loads the player's QQuickView over a PlayerScene whose
 * host actions append strings to calls. startStations must run before showPlayer, because the
 * scene is built over radio. The mouse helpers send QTest events to the view in window
 * coordinates, and find looks only inside the form that is visible.
 */
#include "PlayerViewFixture.h"

#include "platform/files/Defaults.h"
#include "radio/RadioDefaults.h"
#include "ui/views/QmlModules.h"
#include "radio/Radio.h"
#include "radio/DialMotion.h"

#include <QCoreApplication>
#include <QEvent>
#include <QQmlEngine>
#include <QTest>
#include <QtMath>

namespace {

// handle is a plain static function with no user pointer, so it reaches the live catcher through
// this pointer. With two catchers alive, the later one takes the pointer, and whichever is
// destroyed first clears it.
QmlMessageCatcher* catcher = nullptr;

// A single match counts, whether on the category, the file or the text. A null category or file
// reads as empty. Example: a warning whose file is "qrc:/x.qml" matches, and so does any text
// containing "qml" in any case. A C++ warning with no category, no file and none of these words
// does not match.
bool fromQml(const QMessageLogContext& context, const QString& text)
{
    const QLatin1StringView category(context.category ? context.category : "");
    const QLatin1StringView file(context.file ? context.file : "");
    return category.startsWith(QLatin1StringView("qml")) || category.startsWith(QLatin1StringView("js"))
        || category.startsWith(QLatin1StringView("qt.qml")) || category.startsWith(QLatin1StringView("qt.quick"))
        || file.contains(QLatin1StringView("qrc:")) || file.endsWith(QLatin1StringView(".qml"))
        || text.contains(QLatin1StringView("qrc:/")) || text.contains(QLatin1StringView("qml"), Qt::CaseInsensitive)
        || text.contains(QLatin1StringView("QQuick")) || text.contains(QLatin1StringView("Binding loop"));
}

} // namespace

// The pointer is set before installing, so a message that arrives right after installation already
// finds this catcher. m_previous keeps the prior handler, both to forward to and to restore.
QmlMessageCatcher::QmlMessageCatcher()
{
    catcher = this;
    m_previous = qInstallMessageHandler(&QmlMessageCatcher::handle);
}

// The handler is restored before the pointer is cleared. A message logged in between still reaches
// handle, which then sends it to Qt's default output.
QmlMessageCatcher::~QmlMessageCatcher()
{
    qInstallMessageHandler(m_previous);
    catcher = nullptr;
}

// Returns a copy taken under the lock, since handle may append from whichever thread logs.
QStringList QmlMessageCatcher::messages() const
{
    std::lock_guard lock(m_mutex);
    return m_messages;
}

void QmlMessageCatcher::clear()
{
    std::lock_guard lock(m_mutex);
    m_messages.clear();
}

// Only warnings, criticals and fatals that fromQml accepts are recorded. Every message, recorded
// or not, then goes on to the previous handler, or to Qt's default output when there is none, so
// the test log still shows it.
void QmlMessageCatcher::handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    QmlMessageCatcher* self = catcher;
    if (self && (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg) && fromQml(context, text)) {
        std::lock_guard lock(self->m_mutex);
        self->m_messages.append(text);
    }
    if (self && self->m_previous)
        self->m_previous(type, context, text);
    else
        qt_message_output(type, context, text);
}

PlayerViewFixture::PlayerViewFixture() = default;

PlayerViewFixture::~PlayerViewFixture()
{
    // The view goes first, so QML drops its bindings to the scene. The scene then goes before the
    // volume and swipe objects it was built over.
    closePlayer();
    scene.reset();
    volume.reset();
    swipe.reset();
    // A play or a fade still in hand on the Music queue must end before the queue goes.
    radio.reset();
    time.advance(30);
}

// The player is closed before the messages are read, so warnings raised while the view is torn
// down also fail the test. All collected messages are printed, one per line.
void PlayerViewFixture::TearDown()
{
    closePlayer();
    const QStringList messages = qmlMessages.messages();
    EXPECT_TRUE(messages.isEmpty()) << "QML said:\n" << qPrintable(messages.join(QLatin1Char('\n')));
}

// Station 1 is named longName and the others "Station 2" to "Station 4". Their ids become the
// default station list before startRadio reads the defaults.
Radio& PlayerViewFixture::startStations()
{
    LibraryBuilder library;
    QStringList ids;
    for (int i = 1; i <= 4; ++i) {
        library.playlist(playlistID(i), i == 1 ? longName : QStringLiteral("Station %1").arg(i), 3);
        ids.append(playlistID(i));
    }
    setLibrary(library);
    RadioDefaults::setTexts(RadioDefaults::stations, ids);
    Radio& r = startRadio();
    // The switch and tick sounds become no-ops, and the dice always draw 0.5, so no test plays
    // sound or depends on chance.
    r.tuner().switchSoundPlayer = [] {};
    r.dialMotion().tickSoundPlayer = [] {};
    r.dialMotion().setDiceRandom([] { return 0.5; });
    return r;
}

void PlayerViewFixture::applyLook(const PlayerLook& look)
{
    Appearance& appearance = environment.appearance();
    // With the night switch off, the day theme set below is the one that shows.
    appearance.setNightSwitch(false);
    appearance.setDayTheme(look.theme);
    appearance.setGlassMode(look.glass);
    appearance.player().setSplitTransport(look.splitTransport);
}

// Each call replaces swipe, volume, scene and view with new ones. The host actions only write
// strings into calls, which tests compare as whole lists, such as {"close"}.
void PlayerViewFixture::showPlayer(bool swipeLearned, bool systemHasLiquidGlass)
{
    Defaults::standard().setBool(SwipeDemo::learnedKey, swipeLearned);
    swipe = std::make_unique<SwipeDemo>();
    volume = std::make_unique<MusicVolume>(bridge);
    PlayerActions actions;
    actions.close = [this] { calls.append(QStringLiteral("close")); };
    actions.setMini = [this](bool mini) { calls.append(mini ? QStringLiteral("mini on") : QStringLiteral("mini off")); };
    actions.fullScreen = [this] { calls.append(QStringLiteral("full screen")); };
    actions.speakerMenu = [this](QPointF) { calls.append(QStringLiteral("speaker menu")); };
    scene = std::make_unique<PlayerScene>(*radio, playerWindow, *swipe, *volume, std::move(actions), environment.appearance(),
                                          systemHasLiquidGlass);

    view = std::make_unique<QQuickView>();
    // As the application loads it: the module's view, its scene a required property.
    QmlModules::addImportPath(*view->engine());
    // A required property has to be given before the component is created, so this comes before
    // setSource.
    view->setInitialProperties({{QStringLiteral("scene"), QVariant::fromValue(scene.get())}});
    // The root item follows the window's size, so fit's resize also sizes the root, which the
    // loading test checks.
    view->setResizeMode(QQuickView::SizeRootObjectToView);
    view->setSource(QmlModules::view(QStringLiteral("PlayerView")));
    // A failed ASSERT returns only from showPlayer; callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop the test.
    ASSERT_EQ(view->status(), QQuickView::Ready);
    view->setPosition(100, 100);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    ASSERT_NO_FATAL_FAILURE(fit());
    // The pointer starts off the card. Qt drops a move to where the pointer already
    // is, so a test that goes where the last one ended would otherwise hover nothing.
    moveTo(QPointF(-40, -40));
}

void PlayerViewFixture::fit()
{
    QQuickItem* root = view->rootObject();
    ASSERT_TRUE(root);
    // Rounding up keeps a fractional width such as 349.5 from being clipped: the window gets 350.
    // processEvents delivers the resize before the frame is drawn.
    view->resize(qCeil(root->implicitWidth()), qCeil(root->implicitHeight()));
    QCoreApplication::processEvents();
    render();
}

QImage PlayerViewFixture::render()
{
    // Grabbing polishes, lays out and paints the whole scene, as a frame does.
    return view ? view->grabWindow() : QImage();
}

void PlayerViewFixture::closePlayer()
{
    if (!view)
        return;
    view.reset();
    // Runs now the deferred deletions that the view's teardown queued, rather than leaving them
    // for a later event loop turn.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Depth-first, in child order; the first match wins.
QQuickItem* findIn(QQuickItem* item, const QString& name)
{
    if (!item)
        return nullptr;
    if (item->objectName() == name)
        return item;
    const QList<QQuickItem*> children = item->childItems();
    for (QQuickItem* child : children) {
        if (QQuickItem* found = findIn(child, name))
            return found;
    }
    return nullptr;
}

QQuickItem* PlayerViewFixture::find(const QString& name) const
{
    // Both forms are kept: only the one on show counts.
    QQuickItem* root = view ? view->rootObject() : nullptr;
    if (!root)
        return nullptr;
    // The root's own children are the forms. A hidden form is skipped whole, so its items are
    // never returned even though they exist.
    if (root->objectName() == name)
        return root;
    const QList<QQuickItem*> forms = root->childItems();
    for (QQuickItem* form : forms) {
        if (!form->isVisible())
            continue;
        if (QQuickItem* found = findIn(form, name))
            return found;
    }
    return nullptr;
}

QPointF PlayerViewFixture::inWindow(const QQuickItem* item, QPointF point) const
{
    // Scene coordinates are the window's own, which is what the QTest mouse helpers take.
    return item->mapToScene(point);
}

QPointF PlayerViewFixture::centreOf(const QQuickItem* item) const
{
    return inWindow(item, QPointF(item->width() / 2, item->height() / 2));
}

void PlayerViewFixture::moveTo(QPointF point)
{
    // toPoint rounds each coordinate, so 12.5 becomes 13.
    QTest::mouseMove(view.get(), point.toPoint());
}

void PlayerViewFixture::click(QPointF point)
{
    QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, point.toPoint());
}

void PlayerViewFixture::press(QPointF point)
{
    QTest::mousePress(view.get(), Qt::LeftButton, Qt::NoModifier, point.toPoint());
}

void PlayerViewFixture::release(QPointF point)
{
    QTest::mouseRelease(view.get(), Qt::LeftButton, Qt::NoModifier, point.toPoint());
}

void PlayerViewFixture::restDial()
{
    // Runs at most 1200 frames of 1/120 s, which is ten virtual seconds, and stops as soon as the
    // dial rests.
    for (int frame = 0; frame < 1200 && radio->dialMotion().dialMoving(); ++frame)
        time.advance(1.0 / 120);
    settle();
}
