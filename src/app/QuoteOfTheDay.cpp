/*
 * Keeps one quote per calendar day and the tray preference together in a JSON file. The
 * constructor loads both; Refresh and setKeepInTray each change their part in memory, rewrite the
 * whole file and then signal. A failed write is only logged, so the change still holds for this
 * run.
 */
#include "QuoteOfTheDay.h"

#include "home/GlobalManager.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSaveFile>

namespace app {

namespace {
Q_LOGGING_CATEGORY(lcDesktop, "tovi.desktop")

const QString DayKey = QStringLiteral("day");
const QString QuoteKey = QStringLiteral("quote");
const QString KeepInTrayKey = QStringLiteral("keepInTray");
} // namespace

QuoteOfTheDay::QuoteOfTheDay(const QString& dataFolder, engine::Random& random, Today today,
                             QObject* parent)
    : QObject(parent)
    , m_path(dataFolder + QLatin1Char('/') + FileName)
    , m_random(random)
    , m_today(today ? std::move(today) : Today([] { return QDate::currentDate(); }))
{
    load();
}

void QuoteOfTheDay::load()
{
    const QFileInfo info(m_path);
    if (!info.exists())
        return;
    QFile file(m_path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        qCWarning(lcDesktop) << "[!] Cannot read" << m_path;
        return;
    }
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    // A parse error yields a null document, so this check catches broken JSON as well as a valid
    // top-level array.
    if (!doc.isObject()) {
        // A damaged file costs only the day's quote and the tray switch: both start anew.
        qCWarning(lcDesktop) << "[!] Damaged" << m_path << "-" << error.errorString();
        return;
    }
    const QJsonObject object = doc.object();
    // A missing or malformed day becomes an invalid date, which equals no real day, so Refresh
    // draws anew.
    m_day = QDate::fromString(object.value(DayKey).toString(), Qt::ISODate);
    m_quote = object.value(QuoteKey).toString();
    m_keepInTray = object.value(KeepInTrayKey).toBool(false);
}

bool QuoteOfTheDay::save() const
{
    QJsonObject object{
        {DayKey, m_day.toString(Qt::ISODate)}, {QuoteKey, m_quote}, {KeepInTrayKey, m_keepInTray}};
    // QSaveFile replaces the old file only on commit, so a failed write leaves the previous
    // contents intact.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(object).toJson()) < 0 ||
        !file.commit()) {
        qCWarning(lcDesktop) << "[!] Cannot write" << m_path << "-" << file.errorString();
        return false;
    }
    return true;
}

void QuoteOfTheDay::Refresh(const QStringList& quotes)
{
    const QDate today = m_today();
    if (quotes.isEmpty())
        return;
    // A quote drawn on 3 May stays through that day while the list still holds it; on 4 May, or
    // once it is removed, another draw follows.
    if (m_day == today && !m_quote.isEmpty() && quotes.contains(m_quote))
        return;
    m_day = today;
    m_quote = quotes.at(m_random.Range(0, int(quotes.size())));
    save();
    Q_EMIT quoteChanged();
}

QString QuoteOfTheDay::quote() const
{
    // Only the returned text is processed; m_quote stays as drawn, since Refresh looks it up in
    // the list by exact match.
    return home::GlobalManager::MultiLineRemover(m_quote, QLatin1Char('@'), QLatin1Char('\n'));
}

void QuoteOfTheDay::setKeepInTray(bool keep)
{
    if (keep == m_keepInTray)
        return;
    m_keepInTray = keep;
    save();
    Q_EMIT keepInTrayChanged();
}

} // namespace app
