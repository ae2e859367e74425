#include "Appearance.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQuickStyle>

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

} // namespace

void SetUpAppearance()
{
    // A bundled face is added only where the system lacks it: adding one means reading and
    // indexing the whole file at start-up, and the desktop mostly has them installed.
    for (const BundledFont& font : bundledFonts()) {
        if (!QFontDatabase::styles(font.family).contains(font.style))
            QFontDatabase::addApplicationFont(font.file);
    }
    QFont font(QStringLiteral("Noto Sans"));
    font.setPixelSize(16);
    QGuiApplication::setFont(font);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
}

} // namespace app
