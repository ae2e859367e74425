#pragma once

#include "Result.h"
#include "nrbf/RecordFile.h"

#include <QByteArray>
#include <QDir>
#include <QList>
#include <QLoggingCategory>

#include <optional>

Q_DECLARE_LOGGING_CATEGORY(lcStorage)

namespace core {

// Something about a stored file that the user may need to hear of.
struct StorageProblem {
    enum class Kind { Damaged, WriteFailed };
    Kind kind;
    QString fileName;
    QString detail;
    QString keptAs; // where a damaged file was put aside
};

// Reading and writing whole record files in the data folder. A save replaces its file
// atomically, so a crash leaves the old or the new file, never a torn one. A file that
// cannot be read is moved aside under a name that says so rather than overwritten later,
// and every such event is kept for the app to tell the user about.
class StoredFiles {
public:
    explicit StoredFiles(QString dataFolder);

    QString DataFolder() const { return m_folder.path(); }
    QString PathOf(const QString& fileName) const { return m_folder.filePath(fileName); }
    bool Exists(const QString& fileName) const;
    bool Remove(const QString& fileName);

    enum class ReadStatus { Loaded, Missing, Damaged };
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
        QString openError;
    };

    template <nrbf::StoredRecord T>
    static ParsedFile<T> Parse(const QString& path)
    {
        ParsedFile<T> parsed;
        QByteArray bytes;
        if (!readBytes(path, bytes, parsed.status, parsed.openError))
            return parsed;
        parsed.record = nrbf::ReadRecord<T>(bytes);
        parsed.status = parsed.record ? ReadStatus::Loaded : ReadStatus::Damaged;
        return parsed;
    }

    // Takes a parsed file in: a damaged one is put aside and reported.
    template <nrbf::StoredRecord T>
    ReadOutcome<T> Finish(const QString& fileName, ParsedFile<T> parsed)
    {
        ReadOutcome<T> outcome;
        outcome.status = parsed.status;
        if (parsed.status == ReadStatus::Loaded) {
            outcome.record = std::move(parsed.record).Value();
        } else if (parsed.status == ReadStatus::Damaged) {
            if (!parsed.openError.isEmpty())
                reportUnreadable(fileName, parsed.openError);
            else
                putAside(fileName, parsed.record.GetError().ToString());
        }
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

    const QList<StorageProblem>& Problems() const { return m_problems; }
    QList<StorageProblem> TakeProblems() { return std::exchange(m_problems, {}); }

private:
    static bool readBytes(const QString& path, QByteArray& bytes, ReadStatus& status,
                          QString& openError);
    void reportUnreadable(const QString& fileName, const QString& reason);
    bool writeBytes(const QString& fileName, const QByteArray& bytes);
    void putAside(const QString& fileName, const QString& reason);

    QDir m_folder;
    QList<StorageProblem> m_problems;
};

} // namespace core
