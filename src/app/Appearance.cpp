#include "Appearance.h"

#include <QDirIterator>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQuickStyle>

namespace app {

void SetUpAppearance()
{
    QDirIterator fonts(QStringLiteral(":/tovi/fonts"));
    while (fonts.hasNext())
        QFontDatabase::addApplicationFont(fonts.next());
    QFont font(QStringLiteral("Noto Sans"));
    font.setPixelSize(16);
    QGuiApplication::setFont(font);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
}

} // namespace app
