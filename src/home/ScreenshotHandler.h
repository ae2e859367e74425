#pragma once

#include "platform/GallerySaver.h"
#include "platform/Toast.h"

#include <QImage>
#include <QObject>

#include <functional>

namespace home {

// Turns the chosen template into a picture in the gallery. TakeScreenshot paints the
// template with the quote on a worker thread, so the window keeps drawing its frames
// meanwhile; the picture comes back to the UI thread, is named by the local time there and
// goes to the gallery saver.
class ScreenshotHandler : public QObject {
    Q_OBJECT

public:
    static inline const QString Album = QStringLiteral("Tovi");
    static inline const QString SaveFailedText =
        QStringLiteral("Fotografia nu a putut fi salvată.");

    using Painting = std::function<QImage()>;
    // Runs `paint` somewhere and calls `done` with its picture on the UI thread, unless
    // `context` is gone by then.
    using Runner = std::function<void(Painting paint, QObject* context,
                                      std::function<void(const QImage&)> done)>;
    // The app's runner: the painting goes to the worker threads' pool.
    static void PaintOnWorker(Painting paint, QObject* context,
                              std::function<void(const QImage&)> done);

    explicit ScreenshotHandler(platform::GallerySaver& saver, QObject* parent = nullptr)
        : QObject(parent)
        , m_saver(saver)
    {
    }
    // Paints the pictures through `runner` from now on: tests run them on their own clock.
    void SetRunner(Runner runner) { m_runner = std::move(runner); }

    // Template `templateId` with `mainText` on it, at width x height.
    void TakeScreenshot(int templateId, const QString& mainText, int width, int height);
    // The picture never came: it is lost, and said so.
    void Abandon();
    bool CapturePending() const { return takeScreenshotOnNextFrame; }

    // "tovi-" and the local time by the saving pattern, ".png".
    static QString FileNameFor(const QDateTime& localTime);

Q_SIGNALS:
    // The picture's painting began.
    void captureRequested(int width, int height);
    // The picture went to the saver; `saved` comes later with the outcome.
    void captureTaken();
    void saved(bool ok);

private:
    void Captured(quint64 capture, const QImage& image);

    platform::GallerySaver& m_saver;
    Runner m_runner = PaintOnWorker;
    bool takeScreenshotOnNextFrame = false;
    // Tells a late picture of an abandoned capture from the one awaited.
    quint64 m_capture = 0;
};

} // namespace home
