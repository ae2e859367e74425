// Tovi: inspirational quotes, one at a time.

#include "AppRoot.h"
#include "AppWindow.h"
#include "Appearance.h"
#include "StartupWatch.h"
#include "TrayIcon.h"
#include "engine/FrameDriver.h"
#include "platform/DataFolder.h"
#include "platform/desktop/DbusScreenAwake.h"
#include "platform/desktop/DesktopClipboard.h"
#include "platform/desktop/DesktopLaunch.h"
#include "platform/desktop/DesktopLinkOpener.h"
#include "platform/desktop/DesktopSpeech.h"
#include "platform/desktop/DialogAudioFilePicker.h"
#include "platform/desktop/LazyAudioPlayer.h"
#include "platform/desktop/NetworkWebClient.h"
#include "platform/desktop/PicturesFolderSaver.h"
#include "platform/desktop/SettingsPreferences.h"
#include "startup/QuoteListPrefetch.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QtQml/QQmlExtensionPlugin>

#include <cstdio>
#include <utility>

Q_IMPORT_QML_PLUGIN(ToviPlugin)

namespace {

void describeOptions(QCommandLineParser& parser, const QList<QCommandLineOption>& own)
{
    parser.setApplicationDescription(QStringLiteral("Citate inspiraționale, unul câte unul."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOptions(own);
    parser.addOptions(platform::DesktopLaunch::Options());
}

// Who makes the app: where the desktop keeps its preferences ("~/.config/Tovi/tovi.conf")
// and the reverse-domain id its desktop entry goes by ("ro.tovi.Tovi").
void nameTheApp()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Tovi"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("tovi.ro"));
    QCoreApplication::setApplicationName(QStringLiteral("tovi"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TOVI_VERSION));
}

// Where the preferences were kept while the app had no organization's name.
QString olderPreferencesFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Unknown Organization/tovi.conf");
}

// The tray, where the desktop has one. Closing the window then keeps the app running in the
// tray only if the user chose that.
void addTray(app::AppRoot& root, QQuickWindow& window)
{
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    app::QuoteOfTheDay& day = *root.quoteOfTheDay();
    auto* tray = new app::TrayIcon(day, &root);
    auto showWindow = [&window] {
        window.show();
        window.raise();
        window.requestActivate();
    };
    QObject::connect(tray, &app::TrayIcon::openRequested, &window, showWindow);
    QObject::connect(tray, &app::TrayIcon::newQuoteRequested, &window, [&root, showWindow] {
        showWindow();
        root.ShowNewQuote();
    });
    QObject::connect(tray, &app::TrayIcon::quitRequested, qApp, &QCoreApplication::quit);
    QObject::connect(tray, &app::TrayIcon::menuOpening, &root, &app::AppRoot::RefreshQuoteOfTheDay);
    auto keepOnClose = [&day] { QGuiApplication::setQuitOnLastWindowClosed(!day.keepInTray()); };
    QObject::connect(&day, &app::QuoteOfTheDay::keepInTrayChanged, tray, keepOnClose);
    keepOnClose();
    day.SetTrayShown(true);
}

// The folder named by --data-dir, read straight from the arguments before the application
// (and its parser) exists; empty without one. The parser is what counts: a read begun for
// another folder is simply not used.
QString dataDirArgument(int argc, char* argv[])
{
    QString folder;
    for (int i = 1; i < argc; ++i) {
        const QByteArrayView arg(argv[i]);
        if (arg == "--data-dir" && i + 1 < argc)
            folder = QString::fromLocal8Bit(argv[++i]);
        else if (arg.startsWith("--data-dir="))
            folder = QString::fromLocal8Bit(arg.sliced(11));
    }
    return folder;
}

bool asksForHelpOrVersion(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "-h" || arg == "--help" || arg == "-v" || arg == "--version" || arg == "-?")
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    app::StartupWatch::Mark("main");
    QCommandLineOption dataDir(QStringLiteral("data-dir"),
                               QStringLiteral("Keep the app's files in DIR."),
                               QStringLiteral("DIR"));
    QCommandLineOption server(QStringLiteral("server"),
                              QStringLiteral("Use the quote server at URL (https://)."),
                              QStringLiteral("URL"));
    QCommandLineOption caFile(
        QStringLiteral("ca-file"),
        QStringLiteral("Also trust the certificate authority in FILE (PEM), for a self-hosted "
                       "server."),
        QStringLiteral("FILE"));
    QCommandLineOption loopbackHttp(
        QStringLiteral("allow-loopback-http"),
        QStringLiteral("For development: take an http:// --server on this machine too."));
    const QList<QCommandLineOption> options{dataDir, server, caFile, loopbackHttp};
    if (asksForHelpOrVersion(argc, argv)) {
        // Answered without a window, so it works without a display too.
        QCoreApplication application(argc, argv);
        nameTheApp();
        QCommandLineParser parser;
        describeOptions(parser, options);
        parser.process(application);
        return 0;
    }

    // A later run waits longest for its quote list: reading it begins before anything else.
    startup::QuoteListPrefetch prefetch(QDir(platform::DataFolderPath(dataDirArgument(argc, argv)))
                                            .filePath(core::CommonVariables::QuotesListPathFile));

    // QApplication rather than QGuiApplication: the tray's menu is a widget.
    QApplication application(argc, argv);
    nameTheApp();
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Tovi"));
    QGuiApplication::setDesktopFileName(QStringLiteral("ro.tovi.Tovi"));

    // The default type and the controls style, before any layout is loaded.
    const app::Appearance appearance;
    QCommandLineParser parser;
    describeOptions(parser, options);
    parser.process(application);

    // Without its folder the app would take every start for a first run: it does not start.
    const core::Result<QString> dataFolder = platform::DataFolder(parser.value(dataDir));
    if (!dataFolder) {
        std::fprintf(stderr, "tovi: cannot keep the app's files there: %s\n",
                     qUtf8Printable(dataFolder.GetError().ToString()));
        return 1;
    }
    const QString folder = dataFolder.Value();

    // Refused before a running instance is asked to come forward: the user hears why.
    if (parser.isSet(server)) {
        if (const std::optional<QString> refusal =
                client::ServerAddress::Refusal(parser.value(server), parser.isSet(loopbackHttp))) {
            std::fprintf(stderr, "tovi: --server: %s\n", qUtf8Printable(*refusal));
            return 1;
        }
    }
    platform::DesktopLaunch launch(parser, folder, parser.isSet(dataDir) ? folder : QString());
    if (launch.HandedOver())
        return 0;
    // With a data folder of its own, the app keeps its preferences there too.
    std::unique_ptr<platform::SettingsPreferences> preferences;
    if (parser.isSet(dataDir)) {
        preferences = std::make_unique<platform::SettingsPreferences>(
            folder + QStringLiteral("/preferences.ini"));
    } else {
        preferences = std::make_unique<platform::SettingsPreferences>();
        preferences->TakeOverOlderFile(olderPreferencesFile());
    }
    platform::DbusScreenAwake screenAwake;
    platform::DesktopClipboard clipboard;
    platform::PicturesFolderSaver gallery;
    platform::LazyAudioPlayer audioPlayer;
    platform::DialogAudioFilePicker audioFilePicker;
    platform::DesktopLinkOpener links;
    platform::NetworkWebClient web;
    if (parser.isSet(caFile) && !web.AddCaFile(parser.value(caFile))) {
        std::fprintf(stderr, "tovi: no certificate in %s\n", qUtf8Printable(parser.value(caFile)));
        return 1;
    }
    platform::NetworkInformationConnectivity connectivity;
    const client::ServerAddress serverAddress(
        parser.isSet(server) ? parser.value(server) : core::CommonVariables::SecuredDefaultWebsite);
    platform::DesktopSpeech speech;
    app::AppRoot root(folder, {.preferences = *preferences,
                               .screenAwake = screenAwake,
                               .clipboard = clipboard,
                               .gallery = gallery,
                               .audioPlayer = audioPlayer,
                               .audioFilePicker = audioFilePicker,
                               .links = links,
                               .web = web,
                               .connectivity = connectivity,
                               .server = serverAddress,
                               .speech = speech});
    root.SetNotifications(launch.Notifications());
    root.SetQuoteListPrefetch(prefetch);
    engine::FrameDriver driver(root.clock());

    // Start-up first: a later run's quote list is read on a worker thread while the layouts
    // load.
    root.Start();
    app::StartupWatch::Mark("set-up");
    QQmlApplicationEngine engine;
    app::StartupWatch::Mark("engine");
    QQuickWindow* window = app::LoadWindow(engine, root);
    if (!window)
        return 1;
    app::StartupWatch::Mark("layouts");
    launch.BringForward(*window);
    // What the start does not need waits: the tray until the first frame is on screen, the
    // music's set-up until the app is ready (before the splash's music begins), the search
    // for a voice until the home page is there.
    QObject::connect(&root, &app::AppRoot::startedChanged, &audioPlayer,
                     &platform::LazyAudioPlayer::Prepare);
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window, [&root, window] { addTray(root, *window); },
        static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
    QObject::connect(&root, &app::AppRoot::sceneChanged, &speech, [&root, &speech] {
        static bool asked = false;
        if (root.main() && !std::exchange(asked, true))
            speech.FindVoice();
    });
    return QApplication::exec();
}
