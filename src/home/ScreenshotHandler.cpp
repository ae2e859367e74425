#include "ScreenshotHandler.h"

#include "CommonVariables.h"

#include <QDateTime>
#include <QPointer>

namespace home {

void ScreenshotHandler::TakeScreenshot(int width, int height)
{
    takeScreenshotOnNextFrame = true;
    Q_EMIT captureRequested(width, height);
}

void ScreenshotHandler::Captured(const QImage& image)
{
    if (!takeScreenshotOnNextFrame)
        return;
    takeScreenshotOnNextFrame = false;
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
