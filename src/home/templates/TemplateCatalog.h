#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>
#include <QStringList>

class QPainter;

namespace home {

class BackgroundTemplate;

// The picture backgrounds the user can choose from, in the order they are offered, with
// their names. A template id past either end of the list means the first one.
class TemplateCatalog {
public:
    static int Count();
    static QStringList Names();
    static const BackgroundTemplate& At(int templateId);

    // Template `templateId` with `mainText` on it over [0, size], antialiased.
    static void Paint(QPainter& painter, int templateId, const QSizeF& size,
                      const QString& mainText);
    // The same, as a picture of its own; safe on any thread.
    static QImage Render(int templateId, const QString& mainText, const QSize& size);
};

} // namespace home
