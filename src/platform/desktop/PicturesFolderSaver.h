#pragma once

#include "platform/GallerySaver.h"

#include <QObject>
#include <QThreadPool>

namespace platform {

// The desktop gallery: PNG files in the user's pictures folder, one folder per album.
// Saves run one at a time on a thread of their own, so a name is never taken twice: a
// second picture with the same name gets a suffix ("-2", "-3", ...).
class PicturesFolderSaver : public QObject, public GallerySaver {
    Q_OBJECT

public:
    // `picturesFolder` empty: the platform's pictures location.
    explicit PicturesFolderSaver(QString picturesFolder = {}, QObject* parent = nullptr);
    ~PicturesFolderSaver() override;

    void SaveImage(const QImage& image, const QString& album, const QString& fileName,
                   std::function<void(bool saved)> done) override;

    // Writes the picture as a PNG of three 8-bit channels; the path written, or empty.
    static QString WritePng(const QImage& image, const QString& folder, const QString& fileName);

private:
    QString m_folder;
    QThreadPool m_pool;
};

} // namespace platform
