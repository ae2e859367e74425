#include "StoredFiles.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

Q_LOGGING_CATEGORY(lcStorage, "tovi.storage")

namespace core {

namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

using ReadStatus = StoredFiles::ReadStatus;

// A stored file read a piece at a time, as the parse asks for more: the file is never held
// whole, which in a new process would cost a fresh page for every 4 KiB of it. The file may
// grow while it is read; past the cap it is not one of ours.
class FileStream final : public nrbf::ByteStream {
public:
    FileStream(int fd, qint64 size) : m_fd(fd), m_size(size) {}

    qint64 Read(char* into, qint64 capacity) override
    {
        for (;;) {
            const ssize_t n = ::read(m_fd, into, std::size_t(capacity));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return failed(ReadStatus::Unreadable, qt_error_string(errno));
            m_total += n;
            if (m_total > StoredFiles::MaxFileBytes) {
                return failed(
                    ReadStatus::Damaged,
                    QStringLiteral("larger than %1 bytes").arg(StoredFiles::MaxFileBytes));
            }
            return n;
        }
    }
    qint64 ExpectedSize() const override { return m_size; }

    // Up to `capacity` bytes from `offset` on, without moving the file's position, on any
    // thread: the number that came before the end of the file, or minus the error number.
    qint64 ReadAt(char* into, qint64 capacity, qint64 offset) const
    {
        qint64 got = 0;
        while (got < capacity) {
            const ssize_t n = ::pread(m_fd, into + got, std::size_t(capacity - got), offset + got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return -qint64(errno);
            if (n == 0)
                break;
            got += n;
        }
        return got;
    }
    // The first `count` bytes came through ReadAt; the next Read goes on after them.
    bool Skip(qint64 count)
    {
        m_total += count;
        if (::lseek(m_fd, off_t(count), SEEK_SET) >= 0)
            return true;
        failed(ReadStatus::Unreadable, qt_error_string(errno));
        return false;
    }
    void Fail(int error) { failed(ReadStatus::Unreadable, qt_error_string(error)); }

    // Loaded while every read went well.
    ReadStatus Failure() const { return m_failure; }
    const QString& Reason() const { return m_reason; }

private:
    qint64 failed(ReadStatus failure, QString reason)
    {
        m_failure = failure;
        m_reason = std::move(reason);
        return -1;
    }

    int m_fd;
    qint64 m_size;
    qint64 m_total = 0;
    ReadStatus m_failure = ReadStatus::Loaded;
    QString m_reason;
};

// Only a regular file of a plausible size is read: a FIFO would block the open or the read
// forever, a device could be endless.
ReadStatus refusedKind(const struct stat& info, QString& reason)
{
    if (S_ISDIR(info.st_mode)) {
        reason = qt_error_string(EISDIR);
        return ReadStatus::Unreadable;
    }
    if (!S_ISREG(info.st_mode)) {
        reason = QStringLiteral("not a regular file");
        return ReadStatus::Damaged;
    }
    if (info.st_size > StoredFiles::MaxFileBytes) {
        reason = QStringLiteral("larger than %1 bytes").arg(StoredFiles::MaxFileBytes);
        return ReadStatus::Damaged;
    }
    return ReadStatus::Loaded;
}

bool writeAll(int fd, const QByteArray& bytes, QString& reason)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n =
            ::write(fd, bytes.constData() + written, std::size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            reason = qt_error_string(n < 0 ? errno : ENOSPC);
            return false;
        }
        written += n;
    }
    return true;
}

} // namespace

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
    if (m_leftAlone.contains(fileName)) {
        qCWarning(lcStorage).noquote()
            << "[!] Did not remove" << fileName << "- it could not be read, so it is left as it is";
        return false;
    }
    return QFile::remove(PathOf(fileName));
}

int StoredFiles::RemoveLeftoverSaves(const QStringList& fileNames)
{
    // A save writes NAME.XXXXXX (six letters or digits) next to NAME, then renames it.
    static const QRegularExpression suffix(QStringLiteral("^\\.[A-Za-z0-9]{6}$"));
    const QDateTime settled = QDateTime::currentDateTimeUtc().addSecs(-LeftoverAgeSeconds);
    int removed = 0;
    for (const QString& name : fileNames) {
        const QStringList candidates =
            m_folder.entryList({name + u".??????"}, QDir::Files | QDir::Hidden);
        for (const QString& candidate : candidates) {
            if (!suffix.match(QStringView(candidate).mid(name.size())).hasMatch())
                continue;
            if (QFileInfo(PathOf(candidate)).lastModified().toUTC() > settled) {
                qCDebug(lcStorage).noquote()
                    << "[#] Left" << candidate << "alone: it is recent, maybe a save under way";
                continue;
            }
            if (QFile::remove(PathOf(candidate))) {
                ++removed;
                qCDebug(lcStorage).noquote()
                    << "[#] Removed the leftover of an unfinished save," << candidate;
            }
        }
    }
    return removed;
}

StoredFiles::ReadStatus StoredFiles::readStream(const QString& path, QString& reason,
                                                const std::function<void(nrbf::ByteStream&)>& parse)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat info {};
    if (::stat(native.constData(), &info) != 0) {
        if (errno == ENOENT)
            return ReadStatus::Missing;
        reason = qt_error_string(errno);
        return ReadStatus::Unreadable;
    }
    if (ReadStatus refused = refusedKind(info, reason); refused != ReadStatus::Loaded)
        return refused;

    // Non-blocking, in case the name was swapped for a FIFO since the check.
    const FileDescriptor fd(
        ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) {
        if (errno == ENOENT)
            return ReadStatus::Missing;
        reason = qt_error_string(errno);
        return ReadStatus::Unreadable;
    }
    if (::fstat(fd.get(), &info) != 0) {
        reason = qt_error_string(errno);
        return ReadStatus::Unreadable;
    }
    if (ReadStatus refused = refusedKind(info, reason); refused != ReadStatus::Loaded)
        return refused;

    FileStream stream(fd.get(), qint64(info.st_size));
    parse(stream);
    if (stream.Failure() != ReadStatus::Loaded)
        reason = stream.Reason();
    return stream.Failure();
}

StoredFiles::ReadStatus StoredFiles::ReadBytes(const QString& path, QByteArray& bytes,
                                               QString& reason)
{
    return ReadBytes(path, bytes, reason, {});
}

StoredFiles::ReadStatus StoredFiles::ReadBytes(const QString& path, QByteArray& bytes,
                                               QString& reason, const InPieces& inPieces)
{
    bytes.resize(0);
    return readStream(path, reason, [&bytes, &inPieces](nrbf::ByteStream& stream) {
        constexpr qint64 MinRoom = 64 * 1024;
        // Room past the expected end too, to see the end without growing.
        bytes.reserve(qsizetype(stream.ExpectedSize()) + MinRoom);
        constexpr qint64 PieceBytes = 1024 * 1024;
        if (inPieces && stream.ExpectedSize() >= 2 * PieceBytes) {
            // readStream hands every reader a FileStream.
            auto& file = static_cast<FileStream&>(stream);
            const qint64 size = stream.ExpectedSize();
            bytes.resize(qsizetype(size));
            std::vector<qint64> got(std::size_t((size + PieceBytes - 1) / PieceBytes));
            inPieces(got.size(), [&](std::size_t i) {
                const qint64 from = qint64(i) * PieceBytes;
                got[i] = file.ReadAt(bytes.data() + from, std::min(PieceBytes, size - from), from);
            });
            // A piece that came short ends the file, which shrank since it was measured; a
            // file that grew goes on below.
            qint64 filled = 0;
            for (std::size_t i = 0; i < got.size(); ++i) {
                if (got[i] < 0) {
                    file.Fail(int(-got[i]));
                    return;
                }
                filled += got[i];
                if (got[i] < std::min(PieceBytes, size - qint64(i) * PieceBytes))
                    break;
            }
            bytes.resize(qsizetype(filled));
            if (!file.Skip(filled))
                return;
        }
        for (;;) {
            const qsizetype filled = bytes.size();
            if (bytes.capacity() - filled < MinRoom)
                bytes.reserve(std::max(2 * bytes.capacity(), filled + MinRoom));
            bytes.resize(bytes.capacity()); // Qt leaves the new bytes as they are
            const qint64 got = stream.Read(bytes.data() + filled, qint64(bytes.size() - filled));
            bytes.resize(filled + qsizetype(std::max<qint64>(got, 0)));
            if (got <= 0)
                return;
        }
    });
}

void StoredFiles::leaveUnreadable(const QString& fileName, const QString& reason)
{
    // Unreadable is no proof of damage: the file stays, and nothing is written over it.
    qCWarning(lcStorage).noquote()
        << "[!] Could not read" << fileName << "-" << reason << "- it is left as it is";
    if (m_leftAlone.contains(fileName))
        return; // told already
    m_leftAlone.insert(fileName);
    report({StorageProblem::Kind::Unreadable, fileName, reason, {}});
}

bool StoredFiles::writeBytes(const QString& fileName, const QByteArray& bytes)
{
    QString reason;
    if (!MayWrite(fileName))
        reason = QStringLiteral("it could not be read, so it is left as it is");
    else if (WriteWhole(PathOf(fileName), bytes, reason))
        return true;
    ReportWriteFailure(fileName, reason);
    return false;
}

bool StoredFiles::WriteWhole(const QString& path, const QByteArray& bytes, QString& reason)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        reason = file.errorString();
    // Written straight to the descriptor, so that a short write keeps the system's reason (a
    // full disk, a size limit) instead of Qt's "Unknown error".
    else if (!writeAll(file.handle(), bytes, reason))
        ;
    // The data must reach the disk before the rename does, or a power cut could leave an
    // empty file under the old name.
    else if (::fdatasync(file.handle()) != 0)
        reason = qt_error_string(errno);
    else if (!file.commit())
        reason = file.errorString();
    else
        return true;
    file.cancelWriting();
    return false;
}

void StoredFiles::ReportWriteFailure(const QString& fileName, const QString& reason)
{
    qCWarning(lcStorage).noquote() << "[!] Could not write" << fileName << "-" << reason;
    report({StorageProblem::Kind::WriteFailed, fileName, reason, {}});
}

void StoredFiles::putAside(const QString& fileName, const QString& reason)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString keptAs = fileName + u".damaged-" + stamp;
    for (int n = 2; QFileInfo(PathOf(keptAs)).exists() || QFileInfo(PathOf(keptAs)).isSymLink();
         ++n)
        keptAs = fileName + u".damaged-" + stamp + u'-' + QString::number(n);
    // Only the name moves: QFile::rename would fall back to copying, which never ends for
    // a FIFO or a device.
    if (::rename(QFile::encodeName(PathOf(fileName)).constData(),
                 QFile::encodeName(PathOf(keptAs)).constData()) != 0)
        keptAs.clear();
    qCWarning(lcStorage).noquote()
        << "[!]" << fileName << u"is damaged (" + reason + u")"
        << (keptAs.isEmpty() ? QStringLiteral("and could not be moved aside")
                             : u"and was kept as " + keptAs);
    report({StorageProblem::Kind::Damaged, fileName, reason, keptAs});
}

void StoredFiles::report(StorageProblem problem)
{
    m_problems.append(problem);
    if (m_listener)
        m_listener(m_problems.back());
}

} // namespace core
