#include "SettingsWindow.h"

#include "look/Appearance.h"
#include "platform/files/Defaults.h"
#include "platform/time/Scheduler.h"
#include "presenters/settings/SettingsScene.h"
#include "ui/views/FirstFrameTrace.h"
#include "ui/views/QmlModules.h"
#include "ui/views/ViewIncubation.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>
#include <QQmlEngine>
#include <QQuickWidget>
#include <QScreen>
#include <QVariantMap>
#include <QWindow>

SettingsWindow::SettingsWindow(Radio& radio, const PlayerWindowState& window, SettingsModel& model,
                               SettingsActions actions, Defaults& defaults, SleepAlarm& sleep, ListeningStats& stats, QMenuBar* mainMenu, QWidget* parent)
    : QMainWindow(parent)
    , m_defaults(defaults)
    , m_scene(std::make_unique<SettingsScene>(radio, window, model, std::move(actions), Appearance::shared(), defaults,
                                               sleep, stats))
{
    setWindowTitle(QStringLiteral("Mivaro Settings"));
    setMinimumSize(minimumSize);
    resize(size);
    if (mainMenu)
        setMenuBar(mainMenu);

    // The controls' one style on every desktop; the palette is the scene's.
    QmlModules::chooseControlsStyle();

    m_scene->stats()->confirm = [this](const QString& message, const QString& reason, const QString& action,
                                       std::function<void()> confirmed) {
        auto* box = new QMessageBox(QMessageBox::Warning, windowTitle(), message, QMessageBox::NoButton, this);
        box->setInformativeText(reason);
        QPushButton* destructive = box->addButton(action, QMessageBox::DestructiveRole);
        box->setDefaultButton(box->addButton(QMessageBox::Cancel));
        box->setWindowModality(Qt::WindowModal);
        box->setAttribute(Qt::WA_DeleteOnClose);
        connect(box, &QMessageBox::finished, box, [box, destructive, confirmed = std::move(confirmed)] {
            if (box->clickedButton() == destructive)
                confirmed();
        });
        box->open();
    };
    m_scene->stats()->chooseSavePath = [this](const QString& suggested,
                                              std::function<void(std::optional<QString>)> done) {
        auto* dialog = new QFileDialog(this, QStringLiteral("Save the Recap"));
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->setMimeTypeFilters({QStringLiteral("image/png")});
        dialog->setDefaultSuffix(QStringLiteral("png"));
        dialog->selectFile(suggested);
        dialog->setWindowModality(Qt::WindowModal);
        connect(dialog, &QFileDialog::finished, dialog, [dialog, done = std::move(done)](int result) {
            const QStringList files = dialog->selectedFiles();
            if (result == QDialog::Accepted && !files.isEmpty())
                done(files.first());
            else
                done(std::nullopt);
        });
        dialog->open();
    };
    model.onAlert = [this](const QString& message, const QString& reason) {
        auto* box = new QMessageBox(QMessageBox::Warning, windowTitle(), message, QMessageBox::Ok, this);
        box->setInformativeText(reason);
        box->setWindowModality(Qt::WindowModal);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    };
    m_scene->dials()->confirmDelete = [this](const QString& message, const QString& reason,
                                             std::function<void()> confirmed) {
        // One line however long the dial's name: the middle gives way.
        QString line = message;
        line.replace(u'\n', u' ').replace(u'\t', u' ');
        auto* box = new QMessageBox(QMessageBox::Warning, windowTitle(), QString(), QMessageBox::NoButton, this);
        box->setText(box->fontMetrics().elidedText(line, Qt::ElideMiddle, 360));
        box->setInformativeText(reason);
        QPushButton* remove = box->addButton(QStringLiteral("Delete Dial"), QMessageBox::DestructiveRole);
        box->setDefaultButton(box->addButton(QMessageBox::Cancel));
        box->setWindowModality(Qt::WindowModal);
        box->setAttribute(Qt::WA_DeleteOnClose);
        connect(box, &QMessageBox::finished, box, [box, remove, confirmed] {
            if (box->clickedButton() == remove)
                confirmed();
        });
        box->open();
    };

    // The menu bar and the alerts take the scene's palette too.
    auto applyPalette = [this] {
        QPalette colours = palette();
        colours.setColor(QPalette::Window, m_scene->sidebarColor());
        colours.setColor(QPalette::WindowText, m_scene->textColor());
        colours.setColor(QPalette::Base, m_scene->baseColor());
        colours.setColor(QPalette::Text, m_scene->textColor());
        colours.setColor(QPalette::Button, m_scene->baseColor());
        colours.setColor(QPalette::ButtonText, m_scene->textColor());
        colours.setColor(QPalette::Highlight, SettingsScene::accentPink());
        colours.setColor(QPalette::HighlightedText, Qt::white);
        setPalette(colours);
    };
    applyPalette();
    connect(m_scene.get(), &SettingsScene::darkChanged, this, applyPalette);

    m_engine = QmlModules::takeEngine();
    m_view = new QQuickWidget(m_engine.get(), this);
    m_view->setResizeMode(QQuickWidget::SizeRootObjectToView);
    // The root view takes the scene as its required property, which only a
    // component made here can give (Qt 6.4's widget has no initial properties).
    m_content = std::make_unique<ViewIncubation>(
        *m_view->engine(), QmlModules::view(QStringLiteral("SettingsView")),
        QVariantMap{{QStringLiteral("scene"), QVariant::fromValue(m_scene.get())}}, m_view);
    m_content->onReady = [view = m_view, content = m_content.get()](QObject* root) {
        view->setContent(content->url(), content->component(), root);
    };
    setCentralWidget(m_view);
}

SettingsWindow::~SettingsWindow()
{
    // The views go before the scene they read, and the scene before the engine. What
    // the view still had in the making is made to its end as it goes, while all it
    // reads is there; a page made then shows nothing.
    m_going = true;
    m_content.reset();
    delete m_view;
    m_view = nullptr;
    m_scene.reset();
    m_engine.reset();
}

void SettingsWindow::prepare(std::function<void()> whenReady)
{
    // Its native window too, unmapped, in a turn of its own once the view is made: a
    // showing then only maps it (making it took some 5-10 ms of the showing's stretch).
    m_content->whenReady([this, whenReady = std::move(whenReady)] {
        if (testAttribute(Qt::WA_WState_Created)) {
            if (whenReady)
                whenReady();
            return;
        }
        Scheduler::shared().post(this, [this, whenReady] {
            winId();
            drawFirstFrameAhead(whenReady);
        });
    });
    m_content->start();
}

void SettingsWindow::drawFirstFrameAhead(std::function<void()> whenReady)
{
    // Drawn once unseen, in two turns of their own (the view's frame, then the
    // window's), the view keeps its picture and scene graph and the window its
    // buffer: the first writes into fresh buffers were most of a showing's stretch.
    // A showing that came first has drawn it for real.
    Scheduler::shared().after(ViewIncubation::pauseSeconds, this, [this, whenReady = std::move(whenReady)] {
        if (!isVisible()) {
            placeOnce();
            setAttribute(Qt::WA_DontShowOnScreen);
            show();  // only lays out and draws the view at its size: nothing is mapped
        }
        Scheduler::shared().after(ViewIncubation::pauseSeconds, this, [this, whenReady] {
            if (testAttribute(Qt::WA_DontShowOnScreen)) {
                repaint();
                hideUnseen();
            }
            if (whenReady)
                whenReady();
        });
    });
}

void SettingsWindow::hideUnseen()
{
    if (!testAttribute(Qt::WA_DontShowOnScreen))
        return;
    hide();
    setAttribute(Qt::WA_DontShowOnScreen, false);
}

bool SettingsWindow::viewReady() const
{
    return m_content->ready();
}

void SettingsWindow::showInFront()
{
    if (m_going)
        return;
    m_content->finish();
    hideUnseen();
    placeOnce();
    // Its native window hidden from elsewhere: the widget, still counting itself
    // shown, would not map it again.
    if (isVisible() && windowHandle() && !windowHandle()->isVisible())
        hide();
    FirstFrameTrace::nextPaint(m_view, QStringLiteral("settings"));
    if (isMinimized())
        showNormal();
    else
        show();
    // The view draws its frame now, before the window is exposed, which then paints
    // and uploads it once: left to its own turn, the frame came after the expose had
    // uploaded the picture kept from before, and waited for the X server to copy that.
    QCoreApplication::sendPostedEvents(m_view, QEvent::UpdateLater);
    raise();
    activateWindow();
}

void SettingsWindow::showInFrontWhenDrawn()
{
    if (m_going)
        return;
    // Shown unseen while the page's later items are made, the view draws them a slice
    // at a time as they come: the first frame of a whole page at once was longer than
    // a frame. Once nothing is in the making and the view has drawn the last of it,
    // the window's frame is drawn unseen, and a pause after that it shows.
    if (!isVisible()) {
        placeOnce();
        setAttribute(Qt::WA_DontShowOnScreen);
        show();
    }
    m_content->whenIdle([this] {
        Scheduler::shared().after(viewFrameSeconds, this, [this] {
            if (testAttribute(Qt::WA_DontShowOnScreen)) {
                repaint();
                hideUnseen();
            }
            Scheduler::shared().after(ViewIncubation::pauseSeconds, this, [this] { showInFront(); });
        });
    });
}

std::optional<QRect> SettingsWindow::keptFrame(const Defaults& defaults, const QList<QRect>& screens)
{
    const std::optional<QVariantMap> kept = defaults.dictionaryValue(frameKey);
    if (!kept)
        return std::nullopt;
    int values[4];
    const char* names[4] = {"x", "y", "width", "height"};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = kept->value(QLatin1String(names[i])).toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    const QRect frame(values[0], values[1], std::max(values[2], minimumSize.width()),
                      std::max(values[3], minimumSize.height()));
    // On some screen enough to be taken by its title bar.
    for (const QRect& screen : screens) {
        const QRect shared = screen.intersected(frame);
        if (shared.width() >= 100 && shared.height() >= 40)
            return frame;
    }
    return std::nullopt;
}

void SettingsWindow::placeOnce()
{
    if (m_placed)
        return;
    m_placed = true;
    placeAtFirst();
}

void SettingsWindow::placeAtFirst()
{
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.append(screen->availableGeometry());
    if (const std::optional<QRect> frame = keptFrame(m_defaults, screens)) {
        setGeometry(*frame);
        return;
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame(QPoint(), size);
    frame.moveCenter(screen->availableGeometry().center());
    setGeometry(frame);
}

void SettingsWindow::keepFrame()
{
    // The unseen showing keeps nothing: the window is where it was placed.
    if (!m_placed || !isVisible() || testAttribute(Qt::WA_DontShowOnScreen))
        return;
    const QRect frame = geometry();
    m_defaults.setDictionary(frameKey, {{QStringLiteral("x"), frame.x()},
                                        {QStringLiteral("y"), frame.y()},
                                        {QStringLiteral("width"), frame.width()},
                                        {QStringLiteral("height"), frame.height()}});
}

void SettingsWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    m_scene->setWindowShown(!testAttribute(Qt::WA_DontShowOnScreen));
}

void SettingsWindow::hideEvent(QHideEvent* event)
{
    QMainWindow::hideEvent(event);
    m_scene->setWindowShown(false);
}

void SettingsWindow::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    keepFrame();
}

void SettingsWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    keepFrame();
}
