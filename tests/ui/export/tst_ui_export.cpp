// A real save from the export page: the window's own layouts render the capture area, and
// the desktop gallery writes the PNG into a pictures folder of the test's own. Every frame
// of the app is ticked on the hand clock; only the render and the writing thread are
// waited for.

#include "CommonVariables.h"
#include "app/AppRoot.h"
#include "app/Appearance.h"
#include "platform/desktop/PicturesFolderSaver.h"
#include "platform/doubles/PlatformDoubles.h"
#include "records/Quotes.h"
#include "UiHarness.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

#include <cmath>

Q_IMPORT_QML_PLUGIN(ToviPlugin)

using namespace Qt::StringLiterals;
using core::CommonVariables;
using platform::doubles::MemoryPreferences;

namespace {

constexpr double Frame = 1.0 / 60.0;
// Wall-clock limits for what runs outside the hand clock: the window's render of the
// capture area, the writing thread. Far above what either takes.
constexpr int RenderTimeoutMs = 10'000;
constexpr int WriteTimeoutMs = 20'000;

const QStringList Quotes{
    u"Cine se scoală de dimineață departe ajunge."_s,
    u"Răbdarea este amară, dar rodul ei este dulce.@— Jean-Jacques Rousseau"_s,
    u"Nu lăsa pe mâine ce poți face astăzi."_s,
    u"Încet, încet se face oțetul."_s,
};

// A later run: the quote list is on disk and the first-run preference is set, so the
// splash goes straight to the main scene.
bool prepareLaterRun(const QString& folder, MemoryPreferences& preferences)
{
    core::StoredFiles files(folder);
    preferences.values.insert(CommonVariables::PrefsFirstRun, u"Mon Jan 15 09:30:00 2024"_s);
    return files.Write(CommonVariables::QuotesListPathFile,
                       core::Quotes{Quotes, 1, core::DateTime::Now()});
}

// The app in its window, as main.cpp builds it, with the real desktop gallery.
class ExportSession {
public:
    ExportSession(const QString& dataFolder, MemoryPreferences& preferences,
                  const QString& picturesFolder)
        : m_gallery(picturesFolder)
        , m_root(dataFolder, {preferences, m_screenAwake, m_clipboard, m_gallery, m_audioPlayer,
                              m_audioFilePicker, m_links, m_web, m_connectivity, m_server})
        , m_animations(m_root.clock())
    {
    }

    bool Start()
    {
        m_root.Start();
        m_engine.addImportPath(u"qrc:/qt/qml"_s);
        m_engine.setInitialProperties({{u"app"_s, QVariant::fromValue(&m_root)}});
        m_engine.load(QUrl(u"qrc:/qt/qml/Tovi/Main.qml"_s));
        if (!m_engine.rootObjects().isEmpty())
            m_window = qobject_cast<QQuickWindow*>(m_engine.rootObjects().front());
        if (!m_window)
            return false;
        m_window->resize(405, 720);
        if (!QTest::qWaitForWindowExposed(m_window))
            return false;
        ProcessEvents();
        return true;
    }

    app::AppRoot& Root() { return m_root; }
    engine::FrameClock& Clock() { return m_root.clock(); }

    void ProcessEvents()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    void Step()
    {
        Clock().Advance(Frame);
        m_animations.advance();
        ProcessEvents();
    }
    void Run(double seconds)
    {
        for (int i = 0, frames = int(std::ceil(seconds / Frame - 1e-9)); i < frames; ++i)
            Step();
    }
    bool RunUntil(const std::function<bool()>& done, double seconds)
    {
        const double until = Clock().Time() + seconds;
        while (!done()) {
            if (Clock().Time() >= until)
                return false;
            Step();
        }
        return true;
    }

    // Saves template `position` from the open export page and plays the overlay out. True
    // when the gallery said it saved; `failure` says what went wrong otherwise.
    bool Save(int position, QString& failure)
    {
        home::HomeTemplatesManager* page = m_root.main()->home()->templates();
        home::ScreenshotHandler* handler = m_root.main()->home()->screenshotHandler();
        page->SelectTemplate(position);
        Run(0.6);
        if (page->currentTemplatePosition() != position) {
            failure = u"template %1 was not selected"_s.arg(position);
            return false;
        }
        QSignalSpy requested(handler, &home::ScreenshotHandler::captureRequested);
        QSignalSpy saved(handler, &home::ScreenshotHandler::saved);
        page->StartSave();
        if (!RunUntil([&] { return requested.count() > 0; }, 3.0)) {
            failure = u"the picture was never asked for"_s;
            return false;
        }
        // The window renders the area on its own schedule; the hand clock waits for it, so
        // the give-up stays out of the way on a slow machine.
        if (!QTest::qWaitFor([&] { return !handler->CapturePending(); }, RenderTimeoutMs)) {
            failure = u"the window never rendered the capture area (grabToImage)"_s;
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

private:
    platform::doubles::RecordingScreenAwake m_screenAwake;
    platform::doubles::RecordingClipboard m_clipboard;
    platform::doubles::FakeAudioPlayer m_audioPlayer;
    platform::doubles::ScriptedAudioFilePicker m_audioFilePicker;
    platform::doubles::RecordingLinkOpener m_links;
    platform::doubles::UnreachableWeb m_web;
    platform::doubles::SwitchableConnectivity m_connectivity;
    const client::ServerAddress m_server{core::CommonVariables::SecuredDefaultWebsite};
    platform::PicturesFolderSaver m_gallery;
    app::AppRoot m_root;
    ui::HandClockAnimations m_animations;
    // Destroyed before the root: the layouts hold pointers into it.
    QQmlApplicationEngine m_engine;
    QQuickWindow* m_window = nullptr;
};

QStringList picturesIn(const QDir& album)
{
    return album.entryList({u"*.png"_s}, QDir::Files, QDir::Name);
}

// How many pixels two pictures of the same size differ in.
qsizetype differingPixels(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    qsizetype count = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int column = 0; column < x.width(); ++column)
            count += p[column] != q[column];
    }
    return count;
}

// The PNG header's bit depth and colour type: 8 and 2 for three 8-bit channels, no alpha.
std::pair<int, int> pngDepthAndColorType(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {-1, -1};
    const QByteArray header = file.read(26);
    if (header.size() < 26 || !header.startsWith("\x89PNG\r\n\x1a\n") || header.mid(12, 4) != "IHDR")
        return {-1, -1};
    return {quint8(header[24]), quint8(header[25])};
}

qsizetype distinctColors(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QSet<QRgb> colors;
    for (int row = 0; row < rgb.height(); row += 3) {
        const auto* p = reinterpret_cast<const QRgb*>(rgb.constScanLine(row));
        for (int column = 0; column < rgb.width(); column += 3)
            colors.insert(p[column]);
    }
    return colors.size();
}

} // namespace

class TestUiExport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { ui::PrepareApplication(); }

    void savedPicturesAreOpaqueSquarePngsOfWhatWasChosen()
    {
        QTemporaryDir data;
        QTemporaryDir pictures;
        MemoryPreferences preferences;
        QVERIFY(prepareLaterRun(data.path(), preferences));
        ExportSession s(data.path(), preferences, pictures.path());
        QVERIFY(s.Start());
        QVERIFY(s.RunUntil([&] {
            return s.Root().sceneLoader()->currentScene() == CommonVariables::ScenesApplication &&
                   s.Root().main() && s.Root().main()->home()->globalManager()->hasQuote();
        }, 10.0));
        s.Run(1.0);

        s.Root().main()->home()->footer()->ScreenAction();
        s.Run(1.0);
        QVERIFY(s.Root().main()->home()->exportPage()->shown());

        const QDir album(QDir(pictures.path()).filePath(home::ScreenshotHandler::Album));
        static const QRegularExpression name(
            u"^tovi-(\\d{4}-\\d{2}-\\d{2}-\\d{6})(-\\d+)?\\.png$"_s);
        QString failure;
        QStringList before;
        // Each save leaves one new file; it is read back the way a viewer would.
        const auto saveAndRead = [&](int position, QImage& picture) {
            before = picturesIn(album);
            const QDateTime started = QDateTime::currentDateTime();
            if (!s.Save(position, failure))
                return false;
            QStringList added = picturesIn(album);
            for (const QString& old : std::as_const(before))
                added.removeOne(old);
            if (added.size() != 1) {
                failure = u"%1 new pictures: %2"_s.arg(added.size()).arg(added.join(u", "));
                return false;
            }
            const QRegularExpressionMatch match = name.match(added.front());
            const QDateTime named = QDateTime::fromString(match.captured(1),
                                                          CommonVariables::Pattern_TemplateSaving);
            if (!match.hasMatch() || named < started.addSecs(-1) ||
                named > QDateTime::currentDateTime()) {
                failure = u"badly named: "_s + added.front();
                return false;
            }
            const auto [depth, colorType] = pngDepthAndColorType(album.filePath(added.front()));
            if (depth != 8 || colorType != 2) {
                failure = u"%1: bit depth %2, colour type %3, not 8-bit RGB"_s.arg(added.front())
                              .arg(depth)
                              .arg(colorType);
                return false;
            }
            QImageReader reader(album.filePath(added.front()));
            if (reader.format() != "png") {
                failure = added.front() + u" is not a PNG"_s;
                return false;
            }
            picture = reader.read();
            return !picture.isNull();
        };

        QImage firstTemplate;
        QVERIFY2(saveAndRead(1, firstTemplate), qPrintable(failure));
        QCOMPARE(firstTemplate.size(), QSize(1080, 1080));
        QVERIFY2(!firstTemplate.hasAlphaChannel(), qPrintable(QString::number(firstTemplate.format())));
        // Something was drawn: not a blank or a single colour.
        QVERIFY2(distinctColors(firstTemplate) > 50,
                 qPrintable(QString::number(distinctColors(firstTemplate))));

        QImage secondTemplate;
        QVERIFY2(saveAndRead(2, secondTemplate), qPrintable(failure));
        QCOMPARE(secondTemplate.size(), QSize(1080, 1080));
        QVERIFY(!secondTemplate.hasAlphaChannel());
        const qsizetype templatesDiffer = differingPixels(firstTemplate, secondTemplate);
        QVERIFY2(templatesDiffer > 1080 * 1080 / 4, qPrintable(QString::number(templatesDiffer)));

        const QString firstQuote = s.Root().main()->home()->globalManager()->CurrentTovi();
        s.Root().main()->home()->globalManager()->Generate();
        QVERIFY(s.Root().main()->home()->globalManager()->CurrentTovi() != firstQuote);
        s.Step();
        QImage otherQuote;
        QVERIFY2(saveAndRead(2, otherQuote), qPrintable(failure));
        const qsizetype quotesDiffer = differingPixels(secondTemplate, otherQuote);
        QVERIFY2(quotesDiffer > 2000, qPrintable(QString::number(quotesDiffer)));
        QCOMPARE(picturesIn(album).size(), 3);
    }
};

QTEST_MAIN(TestUiExport)
#include "tst_ui_export.moc"
