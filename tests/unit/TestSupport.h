#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <mutex>

// Collects the app's log lines while alive, so tests can check them and their order.
class LogCapture {
public:
    LogCapture()
    {
        std::lock_guard lock(mutex());
        current() = this;
        m_previous = qInstallMessageHandler(&LogCapture::handler);
    }
    ~LogCapture()
    {
        std::lock_guard lock(mutex());
        qInstallMessageHandler(m_previous);
        current() = nullptr;
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const QList<QString>& Lines() const { return m_lines; }
    // Only the lines that start with the given marker ("[#]" or "[!]").
    QList<QString> LinesStartingWith(QStringView marker) const
    {
        QList<QString> picked;
        for (const QString& line : m_lines) {
            if (line.startsWith(marker))
                picked.append(line);
        }
        return picked;
    }

private:
    static void handler(QtMsgType, const QMessageLogContext&, const QString& message)
    {
        if (LogCapture* capture = current())
            capture->m_lines.append(message);
    }
    static LogCapture*& current()
    {
        static LogCapture* instance = nullptr;
        return instance;
    }
    static std::mutex& mutex()
    {
        static std::mutex m;
        return m;
    }

    QList<QString> m_lines;
    QtMessageHandler m_previous = nullptr;
};

// The whole content of a file, or nothing when it cannot be read.
inline QByteArray FileContent(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
