#pragma once

#include "engine/Random.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

namespace app {

// The quote of the day that the desktop's tray shows: drawn once, at the first start of a day,
// and kept for the rest of it, with the choice whether closing the window keeps the app in
// the tray. Both are kept in a small file of the desktop's own in the data folder.
class QuoteOfTheDay : public QObject {
    Q_OBJECT
    // The day's quote as the home page shows it (line feeds); empty until one is drawn.
    Q_PROPERTY(QString quote READ quote NOTIFY quoteChanged)
    Q_PROPERTY(bool keepInTray READ keepInTray WRITE setKeepInTray NOTIFY keepInTrayChanged)
    // The desktop has a tray and the app's icon is in it.
    Q_PROPERTY(bool trayShown READ trayShown NOTIFY trayShownChanged)

public:
    static inline const QString FileName = QStringLiteral("Desktop.json");
    using Today = std::function<QDate()>;

    QuoteOfTheDay(const QString& dataFolder, engine::Random& random, Today today = {},
                  QObject* parent = nullptr);

    // Keeps today's quote, or draws one from `quotes` (stored form) when the kept one is from
    // another day or not among them (the source changed, say); an empty list draws nothing.
    void Refresh(const QStringList& quotes);

    QString quote() const;
    bool keepInTray() const { return m_keepInTray; }
    void setKeepInTray(bool keep);
    bool trayShown() const { return m_trayShown; }
    void SetTrayShown(bool shown)
    {
        if (shown != m_trayShown) {
            m_trayShown = shown;
            Q_EMIT trayShownChanged();
        }
    }

Q_SIGNALS:
    void quoteChanged();
    void keepInTrayChanged();
    void trayShownChanged();

private:
    void load();
    bool save() const;

    QString m_path;
    engine::Random& m_random;
    Today m_today;
    QDate m_day;
    QString m_quote; // stored form, "@" for line breaks
    bool m_keepInTray = false;
    bool m_trayShown = false;
};

} // namespace app
