#pragma once

#include "FavoritesLogicHandler.h"
#include "OwnQuotesManager.h"
#include "platform/Toast.h"

#include <QDateTime>
#include <QObject>

namespace favorites {

// A copy of the favorites in a file of the user's choosing: every favorite with its
// category, and the user's own quotes, as readable JSON with the app's version and the time
// of the export. Importing merges a copy into the favorites and the own quotes: nothing
// already there is lost or doubled. A copy without own quotes (from an earlier version)
// reads as before, and earlier versions pass over them.
class FavoritesBackup : public QObject {
    Q_OBJECT

public:
    static inline const QString Format = QStringLiteral("tovi-favorites");
    static constexpr int FormatVersion = 1;
    // Far above any real copy; a bigger file is not one.
    static constexpr qint64 MaxFileBytes = 64 * 1024 * 1024;

    static inline const QString Text_Refused =
        QStringLiteral("Fișierul ales nu este o copie a favoritelor Tovi. Nu s-a schimbat nimic.");
    static inline const QString Text_NotWritten =
        QStringLiteral("Copia favoritelor nu a putut fi scrisă în fișierul ales.");
    static inline const QString Text_NotRead = QStringLiteral("Fișierul ales nu a putut fi citit.");

    struct Outcome {
        bool ok = false;
        int count = 0;   // favorites written, or favorites that came in
        QString message; // for the user
    };

    FavoritesBackup(FavoritesLogicHandler& favorites, platform::Toast& toast, QString appVersion,
                    QObject* parent = nullptr);

    // The own quotes the copy carries; none when not set.
    void SetOwnQuotes(OwnQuotesManager* own) { m_own = own; }

    // The clock of the export's time stamp; tests fix it.
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };

    QByteArray ExportJson() const;
    Outcome Export(const QString& path) const;
    Outcome ImportJson(const QByteArray& json);
    Outcome Import(const QString& path);

    // The export and import of the favorites page; the user is told how it went, and the
    // page shows what came in.
    Q_INVOKABLE void ExportTo(const QUrl& file);
    Q_INVOKABLE void ImportFrom(const QUrl& file);

    // "1 citat", "5 citate", "20 de citate".
    static QString QuotesText(int count);

private:
    FavoritesLogicHandler& m_favorites;
    platform::Toast& m_toast;
    QString m_appVersion;
    OwnQuotesManager* m_own = nullptr;
};

} // namespace favorites
