// Reading the list answer: the time and the peak memory it takes for a real list, and for the
// hostile 50 MB answers a server could send instead (tiny elements, most of them refused).
//
//   100000 quotes: T ms, peak +M MB over the body
//   50 MB of {}: T ms, peak +M MB over the body (refused)
//   50 MB of {}, parsed whole: T ms, peak +M MB over the body (N elements)

#include "../BenchQuotes.h"
#include "client/Downloader.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace {

// A /proc/self/status figure such as "VmHWM:", in bytes; -1 if the system has none.
qint64 statusBytes(QByteArrayView key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> lines = status.readAll().split('\n');
    for (const QByteArray& line : lines) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

// Makes the peak resident set start again from the current one.
bool resetPeak()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
}

QByteArray repeated(const QByteArray& element, qint64 bytes)
{
    QByteArray json;
    json.reserve(bytes + element.size() + 2);
    json += '[';
    while (json.size() + element.size() + 1 < bytes) {
        if (json.size() > 1)
            json += ',';
        json += element;
    }
    json += ']';
    return json;
}

QByteArray realList(int count)
{
    QByteArray json = "[";
    const QStringList quotes = bench::makeQuotes(count).List;
    for (int i = 0; i < quotes.size(); ++i) {
        if (i > 0)
            json += ',';
        json += "{\"id\":" + QByteArray::number(i + 1) + ",\"quote\":\"" + quotes[i].toUtf8() +
                "\",\"favorites\":0}";
    }
    json += ']';
    return json;
}

void measure(const char* name, const QByteArray& body)
{
    const bool reset = resetPeak();
    const qint64 before = statusBytes("VmRSS:");
    QElapsedTimer timer;
    timer.start();
    const std::optional<QList<client::Quote>> quotes = client::Downloader::ReadListAnswer(body);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    const qint64 peak = reset ? statusBytes("VmHWM:") : -1;
    std::printf("%s (%.1f MB): %.1f ms, peak +%.1f MB over the body%s\n", name,
                double(body.size()) / 1e6, ms, peak < 0 ? -1.0 : double(peak - before) / 1e6,
                quotes ? "" : " (refused)");
}

// The same body parsed whole before anything is looked at, as a reader without the count
// would: what the count saves.
void measureWhole(const char* name, const QByteArray& body)
{
    const bool reset = resetPeak();
    const qint64 before = statusBytes("VmRSS:");
    QElapsedTimer timer;
    timer.start();
    const QJsonDocument document = QJsonDocument::fromJson("{ \"array\": " + body + "}");
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    const qint64 peak = reset ? statusBytes("VmHWM:") : -1;
    std::printf("%s, parsed whole: %.1f ms, peak +%.1f MB over the body (%lld elements)\n", name,
                ms, peak < 0 ? -1.0 : double(peak - before) / 1e6,
                qlonglong(document.object().value(u"array").toArray().size()));
}

} // namespace

int main()
{
    constexpr qint64 Hostile = client::Downloader::MaxListBytes;
    measure("100000 quotes", realList(100'000));
    const QByteArray empties = repeated("{}", Hostile);
    measure("50 MB of {}", empties);
    measureWhole("50 MB of {}", empties);
    measure("50 MB of {\"quote\":\"a\"}", repeated("{\"quote\":\"a\"}", Hostile));
    return 0;
}
