/*
 * Writes pictures as PNG files in the background and reports each result through a callback.
 * SaveImage works out the album folder and queues WritePng on a one-thread pool. A watcher then
 * brings the path back to the saver's own thread, where an empty path means failure.
 */
#include "PicturesFolderSaver.h"

#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QImageWriter>
#include <QSaveFile>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

namespace platform {

PicturesFolderSaver::PicturesFolderSaver(QString picturesFolder, QObject* parent)
    : QObject(parent)
    , m_folder(picturesFolder.isEmpty()
                   ? QStandardPaths::writableLocation(QStandardPaths::PicturesLocation)
                   : std::move(picturesFolder))
{
    // WritePng looks for a free name and only later creates the file, so two saves at once could
    // settle on the same path.
    m_pool.setMaxThreadCount(1);
}

PicturesFolderSaver::~PicturesFolderSaver()
{
    m_pool.waitForDone();
}

QString PicturesFolderSaver::WritePng(const QImage& image, const QString& folder,
                                      const QString& fileName)
{
    if (image.isNull() || !QDir().mkpath(folder))
        return {};
    const QFileInfo name(fileName);
    QString path = QDir(folder).filePath(fileName);
    // With photo.png and photo-2.png present, the path ends as photo-3.png.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = QDir(folder).filePath(name.completeBaseName() + u'-' + QString::number(n) + u'.' +
                                     name.suffix());
    // The data takes the final name only at commit, so a failed write leaves no partial PNG there.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    QImageWriter writer(&file, "png");
    if (!writer.write(image.convertToFormat(QImage::Format_RGB888)) || !file.commit())
        return {};
    return path;
}

void PicturesFolderSaver::SaveImage(const QImage& image, const QString& album,
                                    const QString& fileName, std::function<void(bool saved)> done)
{
    const QString folder = QDir(m_folder).filePath(album);
    auto* watcher = new QFutureWatcher<QString>(this);
    // Connected before setFuture, so that a quick finish is not missed.
    connect(watcher, &QFutureWatcher<QString>::finished, this, [watcher, done = std::move(done)] {
        if (done)
            done(!watcher->result().isEmpty());
        watcher->deleteLater();
    });
    watcher->setFuture(QtConcurrent::run(
        &m_pool, [image, folder, fileName] { return WritePng(image, folder, fileName); }));
}

} // namespace platform
