#include "StoredFiles.h"

#include <QDateTime>
#include <QFile>
#include <QSaveFile>

#include <unistd.h>

Q_LOGGING_CATEGORY(lcStorage, "tovi.storage")

namespace core {

StoredFiles::StoredFiles(QString dataFolder) : m_folder(std::move(dataFolder))
{
    if (!m_folder.exists())
        m_folder.mkpath(QStringLiteral("."));
}

bool StoredFiles::Exists(const QString& fileName) const
{
    return QFile::exists(PathOf(fileName));
}

bool StoredFiles::Remove(const QString& fileName)
{
    return QFile::remove(PathOf(fileName));
}

bool StoredFiles::readBytes(const QString& path, QByteArray& bytes, ReadStatus& status,
                            QString& openError)
{
    QFile file(path);
    if (!file.exists()) {
        status = ReadStatus::Missing;
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        openError = file.errorString();
        status = ReadStatus::Damaged;
        return false;
    }
    bytes = file.readAll();
    return true;
}

void StoredFiles::reportUnreadable(const QString& fileName, const QString& reason)
{
    // Unreadable here is not proof of damage: leave the file where it is.
    qCWarning(lcStorage).noquote() << "[!] Could not open" << fileName << "for reading:" << reason;
    m_problems.append({StorageProblem::Kind::Damaged, fileName, reason, {}});
}

bool StoredFiles::writeBytes(const QString& fileName, const QByteArray& bytes)
{
    QSaveFile file(PathOf(fileName));
    bool ok = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
    // The data must reach the disk before the rename does, or a power cut could leave an
    // empty file under the old name.
    ok = ok && ::fdatasync(file.handle()) == 0;
    ok = ok && file.commit();
    if (!ok) {
        const QString reason = file.errorString();
        file.cancelWriting();
        qCWarning(lcStorage).noquote() << "[!] Could not write" << fileName << "-" << reason;
        m_problems.append({StorageProblem::Kind::WriteFailed, fileName, reason, {}});
    }
    return ok;
}

void StoredFiles::putAside(const QString& fileName, const QString& reason)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString keptAs = fileName + u".damaged-" + stamp;
    for (int n = 2; QFile::exists(PathOf(keptAs)); ++n)
        keptAs = fileName + u".damaged-" + stamp + u'-' + QString::number(n);
    if (!QFile::rename(PathOf(fileName), PathOf(keptAs)))
        keptAs.clear();
    qCWarning(lcStorage).noquote() << "[!]" << fileName << u"is damaged (" + reason + u")"
                                   << (keptAs.isEmpty() ? QStringLiteral("and could not be moved aside")
                                                        : u"and was kept as " + keptAs);
    m_problems.append({StorageProblem::Kind::Damaged, fileName, reason, keptAs});
}

} // namespace core
