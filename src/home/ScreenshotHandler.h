#pragma once

#include "platform/GallerySaver.h"
#include "platform/Toast.h"

#include <QImage>
#include <QObject>

namespace home {

// Turns the capture area into a picture in the gallery. TakeScreenshot asks the layout for
// an off-screen rendering of the area at the given size (captureRequested); the layout
// hands the rendered image back to Captured, which names it by the local time and gives it
// to the gallery saver.
class ScreenshotHandler : public QObject {
    Q_OBJECT

public:
    static inline const QString Album = QStringLiteral("Tovi");
    static inline const QString SaveFailedText =
        QStringLiteral("Fotografia nu a putut fi salvată.");

    ScreenshotHandler(platform::GallerySaver& saver, QObject* parent = nullptr)
        : QObject(parent)
        , m_saver(saver)
    {
    }

    void TakeScreenshot(int width, int height);
    Q_INVOKABLE void Captured(const QImage& image);
    // The layout never rendered the area: the picture is lost, and said so.
    void Abandon();
    bool CapturePending() const { return takeScreenshotOnNextFrame; }

    // "tovi-" and the local time by the saving pattern, ".png".
    static QString FileNameFor(const QDateTime& localTime);

Q_SIGNALS:
    void captureRequested(int width, int height);
    // The picture went to the saver; `saved` comes later with the outcome.
    void captureTaken();
    void saved(bool ok);

private:
    platform::GallerySaver& m_saver;
    bool takeScreenshotOnNextFrame = false;
};

} // namespace home
