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

    template <nrbf::StoredRecord T>
    ReadOutcome<T> Read(const QString& fileName)
    {
        ReadOutcome<T> outcome;
        QByteArray bytes;
        if (!readBytes(fileName, bytes, outcome.status))
            return outcome;
        Result<T> record = nrbf::ReadRecord<T>(bytes);
        if (!record) {
            putAside(fileName, record.GetError().ToString());
            outcome.status = ReadStatus::Damaged;
            return outcome;
        }
        outcome.status = ReadStatus::Loaded;
        outcome.record = std::move(record).Value();
        return outcome;
    }

    template <nrbf::StoredRecord T>
    bool Write(const QString& fileName, const T& record)
    {
        return writeBytes(fileName, nrbf::WriteRecord(record));
    }

    const QList<StorageProblem>& Problems() const { return m_problems; }
    QList<StorageProblem> TakeProblems() { return std::exchange(m_problems, {}); }

private:
    bool readBytes(const QString& fileName, QByteArray& bytes, ReadStatus& status);
    bool writeBytes(const QString& fileName, const QByteArray& bytes);
    void putAside(const QString& fileName, const QString& reason);

    QDir m_folder;
    QList<StorageProblem> m_problems;
};

} // namespace core
