#pragma once

#include "Result.h"
#include "nrbf/RecordFile.h"

#include <QByteArray>
#include <QDir>
#include <QList>
#include <QLoggingCategory>
#include <QSet>

#include <functional>
#include <optional>

Q_DECLARE_LOGGING_CATEGORY(lcStorage)

namespace core {

// Something about a stored file that the user may need to hear of.
struct StorageProblem {
    enum class Kind {
        Damaged,     // unusable content, put aside when it could be moved
        Unreadable,  // could not be read at all (permissions, I/O): left as it is
        WriteFailed, // a save that did not reach the disk
    };
    Kind kind;
    QString fileName;
    QString detail;
    QString keptAs; // where a damaged file was put aside
};

// Reading and writing whole record files in the data folder. A save replaces its file
// atomically, so a crash leaves the old or the new file, never a torn one. A file whose
// content is unusable is moved aside under a name that says so rather than overwritten
// later; a file that cannot be read at all is left alone for the rest of the run, neither
// written over nor removed, so nothing of it is lost. Every such event is kept, and handed
// to the listener, for the app to tell the user about.
class StoredFiles {
public:
    // Far above any real file; anything larger is not one of ours.
    static constexpr qint64 MaxFileBytes = qint64(512) * 1024 * 1024;

    explicit StoredFiles(QString dataFolder);

    QString DataFolder() const { return m_folder.path(); }
    QString PathOf(const QString& fileName) const { return m_folder.filePath(fileName); }
    bool Exists(const QString& fileName) const;
    bool Remove(const QString& fileName);

    // Removes what saves of these files left behind when the process died between writing
    // the temporary file and the rename. Returns how many were removed. Only temporaries
    // untouched for LeftoverAgeSeconds go: a younger one may be a save under way in another
    // process using the folder (a second start, tovi-data).
    int RemoveLeftoverSaves(const QStringList& fileNames);
    static constexpr qint64 LeftoverAgeSeconds = 10 * 60;

    enum class ReadStatus { Loaded, Missing, Damaged, Unreadable };
    template <class T>
    struct ReadOutcome {
        ReadStatus status = ReadStatus::Missing;
        T record{};
    };

    // A file read and parsed, with nothing done about it yet: safe on any thread.
    template <class T>
    struct ParsedFile {
        ReadStatus status = ReadStatus::Missing;
        Result<T> record = Error{};
        QString reason; // why it is damaged or unreadable
    };

    template <nrbf::StoredRecord T>
    static ParsedFile<T> Parse(const QString& path)
    {
        ParsedFile<T> parsed;
        parsed.status = readStream(path, parsed.reason, [&parsed](nrbf::ByteStream& stream) {
            parsed.record = nrbf::ReadRecord<T>(stream);
        });
        if (parsed.status != ReadStatus::Loaded)
            return parsed;
        if (!parsed.record) {
            parsed.status = ReadStatus::Damaged;
            parsed.reason = parsed.record.GetError().ToString();
        }
        return parsed;
    }

    // A file's bytes whole, on the same terms as Parse reads them (a regular file, within
    // MaxFileBytes), into `bytes`, whose storage is reused. Loaded when they all came, else
    // why not; the bytes say nothing yet about the content.
    static ReadStatus ReadBytes(const QString& path, QByteArray& bytes, QString& reason);
    // Runs piece(i) once for every i below count, side by side, and returns when all are done.
    using InPieces =
        std::function<void(std::size_t count, const std::function<void(std::size_t)>& piece)>;
    // The same, a long file copied in pieces side by side by `inPieces`: copying from the
    // system's cache, more than anything, is what reading a long file whole costs.
    static ReadStatus ReadBytes(const QString& path, QByteArray& bytes, QString& reason,
                                const InPieces& inPieces);

    // Takes a parsed file in: a damaged one is put aside, an unreadable one left alone, and
    // either is reported.
    template <nrbf::StoredRecord T>
    ReadOutcome<T> Finish(const QString& fileName, ParsedFile<T> parsed)
    {
        ReadOutcome<T> outcome;
        outcome.status = parsed.status;
        if (parsed.status == ReadStatus::Loaded)
            outcome.record = std::move(parsed.record).Value();
        else if (parsed.status == ReadStatus::Damaged)
            putAside(fileName, parsed.reason);
        else if (parsed.status == ReadStatus::Unreadable)
            leaveUnreadable(fileName, parsed.reason);
        return outcome;
    }

    template <nrbf::StoredRecord T>
    ReadOutcome<T> Read(const QString& fileName)
    {
        return Finish(fileName, Parse<T>(PathOf(fileName)));
    }

    template <nrbf::StoredRecord T>
    bool Write(const QString& fileName, const T& record)
    {
        return writeBytes(fileName, nrbf::WriteRecord(record));
    }

    // A large file written off the UI thread: ask MayWrite first, write with WriteWhole on the
    // worker, and report a failure back here.
    bool MayWrite(const QString& fileName) const { return !m_leftAlone.contains(fileName); }
    static bool WriteWhole(const QString& path, const QByteArray& bytes, QString& reason);
    void ReportWriteFailure(const QString& fileName, const QString& reason);

    const QList<StorageProblem>& Problems() const { return m_problems; }
    QList<StorageProblem> TakeProblems() { return std::exchange(m_problems, {}); }
    // Called on the thread that finishes reads and writes, once for each problem found.
    void SetProblemListener(std::function<void(const StorageProblem&)> listener)
    {
        m_listener = std::move(listener);
    }

private:
    // Opens the file and hands it to `parse` as a stream: Loaded once `parse` has run to
    // the end without a failure to read (whatever it made of the bytes), else why not.
    static ReadStatus readStream(const QString& path, QString& reason,
                                 const std::function<void(nrbf::ByteStream&)>& parse);
    void leaveUnreadable(const QString& fileName, const QString& reason);
    bool writeBytes(const QString& fileName, const QByteArray& bytes);
    void putAside(const QString& fileName, const QString& reason);
    void report(StorageProblem problem);

    QDir m_folder;
    QList<StorageProblem> m_problems;
    QSet<QString> m_leftAlone; // files that could not be read in this run
    std::function<void(const StorageProblem&)> m_listener;
};

} // namespace core
