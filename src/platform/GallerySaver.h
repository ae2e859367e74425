#pragma once

#include <QImage>
#include <QString>

#include <functional>

namespace platform {

// Puts a picture into the device's gallery, in an album. Encoding and writing happen off
// the UI thread; `done` is called back on the UI thread with whether the picture was saved.
class GallerySaver {
public:
    virtual ~GallerySaver() = default;
    virtual void SaveImage(const QImage& image, const QString& album, const QString& fileName,
                           std::function<void(bool saved)> done) = 0;
};

} // namespace platform
