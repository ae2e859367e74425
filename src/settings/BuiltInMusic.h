#pragma once

#include <QList>
#include <QString>
#include <QUrl>

namespace settings {

// One of the tracks that come with the app.
struct BuiltInTrack {
    QString title;
    QString author;
    QUrl source;
};

// The app's own tracks, in the order of the settings page; track n is entry n - 1. They
// are made by scripts/make-music.sh and built into the app's resources.
inline QList<BuiltInTrack> BuiltInMusic()
{
    const QString author = QStringLiteral("Tovi");
    return {
        {QStringLiteral("Dimineață"), author,
         QUrl(QStringLiteral("qrc:/tovi/music/dimineata.ogg"))},
        {QStringLiteral("Ape liniștite"), author,
         QUrl(QStringLiteral("qrc:/tovi/music/ape-linistite.ogg"))},
        {QStringLiteral("Seară"), author, QUrl(QStringLiteral("qrc:/tovi/music/seara.ogg"))},
    };
}

} // namespace settings
