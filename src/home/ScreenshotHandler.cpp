/*
 * Carries one capture at a time from painting to the gallery saver, with `saved` telling the
 * outcome. TakeScreenshot marks a capture as pending, numbers it and gives the painting to the
 * runner; Captured accepts a picture only while its number is the latest and still awaited, and
 * Abandon gives the pending one up.
 */
#include "ScreenshotHandler.h"

#include "CommonVariables.h"
#include "templates/TemplateCatalog.h"

#include <QDateTime>
#include <QFutureWatcher>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

namespace home {

void ScreenshotHandler::PaintOnWorker(Painting paint, QObject* context,
                                      std::function<void(const QImage&)> done)
{
    auto* watcher = new QFutureWatcher<QImage>(context);
    // Connected before setFuture, so even a painting that ends at once is reported. The watcher is
    // a child of `context` and dies with it.
    QObject::connect(watcher, &QFutureWatcher<QImage>::finished, context,
                     [watcher, done = std::move(done)] {
                         watcher->deleteLater();
                         done(watcher->result());
                     });
    watcher->setFuture(QtConcurrent::run(std::move(paint)));
}

void ScreenshotHandler::TakeScreenshot(int templateId, const QString& mainText, int width,
                                       int height)
{
    takeScreenshotOnNextFrame = true;
    const quint64 capture = ++m_capture;
    Q_EMIT captureRequested(width, height);
    const QSize size(width, height);
    m_runner([templateId, mainText,
              size] { return TemplateCatalog::Render(templateId, mainText, size); },
             this, [this, capture](const QImage& image) { Captured(capture, image); });
}

void ScreenshotHandler::Captured(quint64 capture, const QImage& image)
{
    // If capture 1 is abandoned and 2 begun, the late picture of 1 finds the flag set again, and
    // only the number turns it away.
    if (!takeScreenshotOnNextFrame || capture != m_capture)
        return;
    // Cleared before the signals, so a slot may start the next capture from them.
    takeScreenshotOnNextFrame = false;
    if (image.isNull()) {
        // Too large to paint here: nothing to hand over.
        Q_EMIT saved(false);
        return;
    }
    QPointer<ScreenshotHandler> self = this;
    m_saver.SaveImage(image, Album, FileNameFor(QDateTime::currentDateTime()), [self](bool ok) {
        if (self)
            Q_EMIT self->saved(ok);
    });
    Q_EMIT captureTaken();
}

void ScreenshotHandler::Abandon()
{
    if (!takeScreenshotOnNextFrame)
        return;
    takeScreenshotOnNextFrame = false;
    Q_EMIT saved(false);
}

QString ScreenshotHandler::FileNameFor(const QDateTime& localTime)
{
    return u"tovi-" + localTime.toString(core::CommonVariables::Pattern_TemplateSaving) + u".png";
}

} // namespace home
