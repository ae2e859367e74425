#pragma once

// Runs the whole app in a window, the way main.cpp builds it, but with memory-backed
// platform services and no real-time driver: every frame is ticked by hand.

#include "CommonVariables.h"
#include "StoredFiles.h"
#include "app/AppRoot.h"
#include "app/AppWindow.h"
#include "app/Appearance.h"
#include "platform/doubles/PlatformDoubles.h"
#include "records/Categories.h"
#include "records/Quotes.h"

#include <QAnimationDriver>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QMap>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace ui {

using namespace Qt::StringLiterals;

inline constexpr double Frame = 1.0 / 60.0;
inline const QSize PhoneSize{405, 720};

// What the app sets up before its window: the default type, the bundled fonts and the Basic
// controls style. The scene graph renders on this thread, so frames happen only when events
// are processed.
inline void PrepareApplication()
{
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;
    qputenv("QSG_RENDER_LOOP", "basic");
    static const app::Appearance appearance;
}

// Qt Quick's own animations (the toast's fade, the page dots' growth) read their time from
// the hand clock too, so what a test or a screenshot sees never depends on machine speed.
class HandClockAnimations : public QAnimationDriver {
public:
    explicit HandClockAnimations(engine::FrameClock& clock) : m_clock(clock) { install(); }
    ~HandClockAnimations() override { uninstall(); }
    qint64 elapsed() const override { return qint64(std::llround(m_clock.Time() * 1000.0)); }

private:
    engine::FrameClock& m_clock;
};

// One run of the app. The data folder and the preferences belong to the caller, so a second
// run can find what the first one left. Pictures go to a recording gallery and audio files
// come from a scripted picker unless the caller hands its own.
class AppSession {
public:
    // A server for the run to talk to, instead of none at all.
    struct Network {
        platform::WebClient& web;
        const client::ServerAddress& server;
    };

    AppSession(const QString& dataFolder, platform::doubles::MemoryPreferences& preferences,
               QSize size = PhoneSize, platform::GallerySaver* gallery = nullptr,
               platform::AudioFilePicker* picker = nullptr)
        : AppSession(dataFolder, preferences, size, gallery, picker, nullptr)
    {
    }
    AppSession(const QString& dataFolder, platform::doubles::MemoryPreferences& preferences,
               const Network& network, QSize size = PhoneSize)
        : AppSession(dataFolder, preferences, size, nullptr, nullptr, &network)
    {
    }

private:
    AppSession(const QString& dataFolder, platform::doubles::MemoryPreferences& preferences,
               QSize size, platform::GallerySaver* gallery, platform::AudioFilePicker* picker,
               const Network* network)
        : m_root(dataFolder, {.preferences = preferences,
                              .screenAwake = m_screenAwake,
                              .clipboard = m_clipboard,
                              .gallery = gallery ? *gallery : m_gallery,
                              .audioPlayer = m_audioPlayer,
                              .audioFilePicker = picker ? *picker : m_audioFilePicker,
                              .links = m_links,
                              .web = network ? network->web : m_web,
                              .connectivity = m_connectivity,
                              .server = network ? network->server : m_server,
                              .speech = m_speech})
        , m_animations(m_root.clock())
        , m_size(size)
    {
        PrepareApplication();
        // A control that asks for a page the switcher does not have fails the test it is
        // clicked in, however the test checks what it sees.
        QTest::failOnWarning(QRegularExpression(u"No page (named|has the id)"_s));
        m_root.SetNotifications(m_notifications);
        m_root.clock().SetSleepClock([this] { return std::exchange(m_slept, 0.0); });
        startup::SceneLoader* loader = m_root.sceneLoader();
        QObject::connect(loader, &startup::SceneLoader::currentSceneChanged, &m_root,
                         [this, loader] { m_scenes.append(loader->currentScene()); });
    }

public:
    AppSession(const AppSession&) = delete;
    AppSession& operator=(const AppSession&) = delete;

    // As main.cpp does it: the start-up first, so a later run's quote list is being read
    // while the layouts load, then the window. Loaded() tells whether it came up.
    void Start()
    {
        m_root.Start();
        m_window = app::LoadWindow(m_engine, m_root);
        if (!m_window)
            return;
        Resize(m_size);
        m_window->requestActivate();
        if (!QTest::qWaitForWindowExposed(m_window))
            m_window = nullptr;
        ProcessEvents();
    }

    // False when Main.qml did not make a window; the QML warnings say why.
    bool Loaded() const { return m_window != nullptr; }
    app::AppRoot& Root() { return m_root; }
    // The main scene and its home subsystem, null before the scene is shown.
    app::MainScene* Main() const { return m_root.main(); }
    home::HomeScope* Home() const { return Main() ? Main()->home() : nullptr; }
    engine::FrameClock& Clock() { return m_root.clock(); }
    QQuickWindow* Window() const { return m_window; }
    QString Scene() { return m_root.sceneLoader()->currentScene(); }
    // Every scene this run has changed to, in order.
    const QStringList& ScenesShown() const { return m_scenes; }
    const platform::doubles::RecordingScreenAwake& ScreenAwake() const { return m_screenAwake; }

    // Everything a frame of the real driver would see: the clock's frame, then the Qt events
    // it caused (bindings, the scene Loader, deleted controllers, rendering).
    void ProcessEvents()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    // Time passing without frames, as while the app's driver sleeps with only delayed calls
    // pending: an event now reads the time as of now, and the next frame is an ordinary one.
    void Idle(double seconds) { m_slept += seconds; }
    void Step()
    {
        m_root.clock().Skip(std::exchange(m_slept, 0.0));
        m_root.clock().Advance(Frame);
        m_animations.advance();
        ProcessEvents();
    }
    void Run(double seconds)
    {
        const int frames = int(std::ceil(seconds / Frame - 1e-9));
        for (int i = 0; i < frames; ++i)
            Step();
    }
    // Frames until `done` holds, at most `seconds` of them; true when it held. Some steps
    // wait on real work (the stored files are read on a worker thread), so on a loaded
    // machine the frames go on until `seconds` have passed on the wall clock as well.
    bool RunUntil(const std::function<bool()>& done, double seconds = 10.0)
    {
        const double until = Clock().Time() + seconds;
        QElapsedTimer wall;
        wall.start();
        while (!done()) {
            if (Clock().Time() >= until && wall.elapsed() >= qint64(seconds * 1000))
                return false;
            Step();
        }
        return true;
    }
    // Frames that each last as long as they took, as under the app's frame driver, until
    // `done` holds or `seconds` have passed: for waits on a server, whose calls have
    // deadlines on this clock that frames run ahead of real time would cut short.
    bool RunUntilInRealTime(const std::function<bool()>& done, double seconds = 10.0)
    {
        QElapsedTimer wall;
        wall.start();
        QElapsedTimer frame;
        frame.start();
        while (!done()) {
            if (wall.elapsed() >= qint64(seconds * 1000))
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            const double step = double(frame.nsecsElapsed()) / 1e9;
            frame.restart();
            m_root.clock().Advance(std::min(step, 0.1));
            m_animations.advance();
            ProcessEvents();
        }
        return true;
    }
    bool RunUntilScene(const QString& scene, double seconds = 10.0)
    {
        return RunUntil([&] { return Scene() == scene; }, seconds);
    }

    void Resize(QSize size)
    {
        m_window->resize(size);
        ProcessEvents();
    }

    // The item with this objectName anywhere in the window's item tree, or null.
    QQuickItem* Item(const QString& objectName) const
    {
        return m_window ? findItem(m_window->contentItem(), objectName) : nullptr;
    }
    // The item `child` inside the item `parent` (a list row, say), or null.
    QQuickItem* ItemIn(const QString& parent, const QString& child) const
    {
        QQuickItem* outer = Item(parent);
        return outer ? findItem(outer, child) : nullptr;
    }
    QString Text(const QString& objectName) const
    {
        QQuickItem* item = Item(objectName);
        return item ? item->property("text").toString() : QString();
    }
    // On screen: the item and all its parents visible, and not faded out.
    bool Shown(const QString& objectName) const
    {
        QQuickItem* item = Item(objectName);
        return item && item->isVisible() && Opacity(item) > 0.0;
    }
    static double Opacity(const QQuickItem* item)
    {
        double opacity = 1.0;
        for (; item; item = item->parentItem())
            opacity *= item->opacity();
        return opacity;
    }
    static QRectF SceneRect(const QQuickItem* item)
    {
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    }
    QRectF SceneRect(const QString& objectName) const
    {
        QQuickItem* item = Item(objectName);
        return item ? SceneRect(item) : QRectF();
    }
    QRectF WindowRect() const { return QRectF(QPointF(0, 0), QSizeF(m_window->size())); }

    // Presses and releases the left button on the item's centre, as a user would; false
    // when the item is not on screen to be clicked.
    bool Click(const QString& objectName) { return Click(Item(objectName)); }
    bool Click(QQuickItem* item)
    {
        if (!item || !item->isVisible() || Opacity(item) <= 0.0)
            return false;
        QTest::mouseClick(m_window, Qt::LeftButton, {}, SceneRect(item).center().toPoint());
        ProcessEvents();
        return true;
    }
    void PressKey(Qt::Key key)
    {
        QTest::keyClick(m_window, key);
        ProcessEvents();
    }

    QImage Grab()
    {
        ProcessEvents();
        return m_window->grabWindow();
    }

    // Makes the home page's next draw pick `quote` from the quotes not yet seen: the seed is
    // searched for here, with the same generator the app draws with.
    bool SeedNextDraw(const QString& quote)
    {
        const QStringList& unseen = m_root.quoteState().UnseenQuotes;
        const int index = int(unseen.indexOf(quote));
        if (index < 0)
            return false;
        for (std::uint32_t seed = 1; seed < 1'000'000; ++seed) {
            engine::Random probe(seed);
            if (probe.Range(0, int(unseen.size())) == index) {
                m_root.random().Seed(seed);
                return true;
            }
        }
        return false;
    }

    // Plays a save just begun on the export page out: the picture painted on its worker, the
    // gallery's answer and the overlay's end. True when the gallery saved the picture;
    // `failure` says what went wrong otherwise. Only the painting and the gallery's writing
    // threads are waited for in real time, far longer than either takes.
    bool FinishSave(QString& failure)
    {
        constexpr int RenderTimeoutMs = 10'000;
        constexpr int WriteTimeoutMs = 20'000;
        home::HomeTemplatesManager* page = Home()->templates();
        home::ScreenshotHandler* handler = Home()->screenshotHandler();
        QSignalSpy requested(handler, &home::ScreenshotHandler::captureRequested);
        QSignalSpy saved(handler, &home::ScreenshotHandler::saved);
        if (!RunUntil([&] { return !requested.isEmpty(); }, 3.0)) {
            failure = u"the picture was never asked for"_s;
            return false;
        }
        // The hand clock waits for the painting, so the give-up stays out of the way on a
        // slow machine.
        if (!QTest::qWaitFor([&] { return !handler->CapturePending(); }, RenderTimeoutMs)) {
            failure = u"the picture was never painted"_s;
            return false;
        }
        while (saved.isEmpty() && page->isSaving())
            Step();
        if (saved.isEmpty() && !QTest::qWaitFor([&] { return !saved.isEmpty(); }, WriteTimeoutMs)) {
            failure = u"the gallery never answered"_s;
            return false;
        }
        if (!RunUntil([&] { return !page->isSaving(); }, 3.0)) {
            failure = u"the overlay did not end"_s;
            return false;
        }
        if (!saved.front().front().toBool()) {
            failure = u"the gallery could not save"_s;
            return false;
        }
        return true;
    }

    // What the app copied to the clipboard, oldest first.
    QStringList& CopiedTexts() { return m_clipboard.texts; }
    // The recording gallery, when the session was not handed one.
    platform::doubles::RecordingGallerySaver& Gallery() { return m_gallery; }
    platform::doubles::FakeAudioPlayer& AudioPlayer() { return m_audioPlayer; }
    platform::doubles::ScriptedAudioFilePicker& AudioFilePicker() { return m_audioFilePicker; }
    platform::doubles::RecordingLinkOpener& Links() { return m_links; }
    platform::doubles::RecordingNotifications& Notifications() { return m_notifications; }
    platform::doubles::RecordingSpeech& Speech() { return m_speech; }
    platform::doubles::SwitchableConnectivity& Connectivity() { return m_connectivity; }

private:
    static QQuickItem* findItem(QQuickItem* item, const QString& objectName)
    {
        if (!item)
            return nullptr;
        if (item->objectName() == objectName)
            return item;
        const QList<QQuickItem*> children = item->childItems();
        for (QQuickItem* child : children) {
            if (QQuickItem* found = findItem(child, objectName))
                return found;
        }
        return nullptr;
    }

    platform::doubles::RecordingScreenAwake m_screenAwake;
    platform::doubles::RecordingClipboard m_clipboard;
    platform::doubles::RecordingGallerySaver m_gallery;
    platform::doubles::FakeAudioPlayer m_audioPlayer;
    platform::doubles::ScriptedAudioFilePicker m_audioFilePicker;
    platform::doubles::RecordingLinkOpener m_links;
    platform::doubles::UnreachableWeb m_web;
    platform::doubles::SwitchableConnectivity m_connectivity;
    const client::ServerAddress m_server{core::CommonVariables::SecuredDefaultWebsite};
    platform::doubles::RecordingNotifications m_notifications;
    platform::doubles::RecordingSpeech m_speech;
    app::AppRoot m_root;
    HandClockAnimations m_animations;
    // Destroyed before the root: the layouts hold pointers into it.
    QQmlApplicationEngine m_engine;
    QQuickWindow* m_window = nullptr;
    QSize m_size;
    QStringList m_scenes;
    double m_slept = 0.0;
};

// The built-in quotes, as the asset lists them (text, then "@— author" where there is one).
inline QStringList BuiltInQuotes()
{
    QFile file(u":/tovi/quotes/citate.txt"_s);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// A few quotes of the kind the app ships, one with an author.
inline const QStringList SampleQuotes{
    u"Cine se scoală de dimineață departe ajunge."_s,
    u"Răbdarea este amară, dar rodul ei este dulce.@— Jean-Jacques Rousseau"_s,
    u"Nu lăsa pe mâine ce poți face astăzi."_s,
    u"Încet, încet se face oțetul."_s,
};

// A later run's data folder: the quote list on disk and the first-run preference set, so the
// splash goes straight to the main scene; the user's categories too when given.
inline bool PrepareLaterRun(const QString& folder,
                            platform::doubles::MemoryPreferences& preferences,
                            const QStringList& categories = {})
{
    core::StoredFiles files(folder);
    preferences.values.insert(core::CommonVariables::PrefsFirstRun, u"Mon Jan 15 09:30:00 2024"_s);
    return files.Write(core::CommonVariables::QuotesListPathFile,
                       core::Quotes{SampleQuotes, 1, core::DateTime::Now()}) &&
           (categories.isEmpty() ||
            files.Write(core::CommonVariables::CategoriesPathFile, core::Categories{categories}));
}

// Everything about the files in a folder that a write, even of the same bytes, would change.
struct FileState {
    QByteArray bytes;
    QDateTime modified;
    QDateTime metadataChanged;
    bool operator==(const FileState&) const = default;
};
inline QMap<QString, FileState> FolderSnapshot(const QString& folder)
{
    QMap<QString, FileState> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        const QFileInfo info(path);
        files.insert(
            QDir(folder).relativeFilePath(path),
            {bytes, info.lastModified(), info.fileTime(QFileDevice::FileMetadataChangeTime)});
    }
    return files;
}

// The settings page scrolled, as a user would, until its row `name` is in view.
inline bool scrollSettingsTo(AppSession& s, const QString& name)
{
    QQuickItem* scroll = s.Item(QStringLiteral("settingsScroll"));
    QQuickItem* row = s.Item(name);
    if (!scroll || !row)
        return false;
    auto* content = scroll->property("contentItem").value<QQuickItem*>();
    const double y = row->mapToItem(content, QPointF(0, 0)).y();
    const double most =
        std::max(0.0, scroll->property("contentHeight").toDouble() - scroll->height());
    scroll->setProperty("contentY", std::clamp(y - scroll->height() / 3, 0.0, most));
    s.Run(0.2);
    return true;
}

} // namespace ui
