#include "Appearance.h"

#include <QFont>
#include <QFontDatabase>
#include <QFuture>
#include <QGuiApplication>
#include <QQuickStyle>
#include <QtConcurrent/QtConcurrentRun>

#include <utility>

namespace app {

namespace {

struct BundledFont {
    QString file;
    QString family;
    QString style;
};

// The app's typefaces, bundled so that it looks the same everywhere.
QList<BundledFont> bundledFonts()
{
    const QString serif = QStringLiteral("Noto Serif");
    const QString sans = QStringLiteral("Noto Sans");
    return {
        {QStringLiteral(":/tovi/fonts/NotoSerif-Regular.ttf"), serif, QStringLiteral("Regular")},
        {QStringLiteral(":/tovi/fonts/NotoSerif-Italic.ttf"), serif, QStringLiteral("Italic")},
        {QStringLiteral(":/tovi/fonts/NotoSerif-Bold.ttf"), serif, QStringLiteral("Bold")},
        {QStringLiteral(":/tovi/fonts/NotoSans-Regular.ttf"), sans, QStringLiteral("Regular")},
        {QStringLiteral(":/tovi/fonts/NotoSans-Bold.ttf"), sans, QStringLiteral("Bold")},
    };
}

void addBundledFonts()
{
    // A bundled face is added only where the system lacks it: adding one means reading and
    // indexing the whole file, and the desktop mostly has them installed.
    for (const BundledFont& font : bundledFonts()) {
        if (!QFontDatabase::styles(font.family).contains(font.style))
            QFontDatabase::addApplicationFont(font.file);
    }
}

QFuture<void>& fontsAdded()
{
    static QFuture<void> added;
    return added;
}

bool& fontsBegun()
{
    static bool begun = false;
    return begun;
}

} // namespace

Appearance::Appearance()
{
    // Naming the family looks nothing up yet.
    QFont font(QStringLiteral("Noto Sans"));
    font.setPixelSize(16);
    QGuiApplication::setFont(font);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
}

Appearance::~Appearance()
{
    // The font database goes with the application, so its worker must be done before it.
    // Once the application is gone (an Appearance that outlives it, as a static one does),
    // its thread pool is closed: a task it never ran would be waited for forever.
    if (QCoreApplication::instance())
        WaitForBundledFonts();
}

void BeginAddingBundledFonts()
{
    // Reading the system's font list takes a while and every function of the font database
    // may be called from any thread, so it is read on a worker.
    if (std::exchange(fontsBegun(), true))
        return;
    fontsAdded() = QtConcurrent::run(addBundledFonts);
}

QFuture<void> BundledFontsAdded()
{
    BeginAddingBundledFonts();
    return fontsAdded();
}

void WaitForBundledFonts()
{
    fontsAdded().waitForFinished();
}

} // namespace app
