#pragma once

// What the music tests share: three stand-in tracks, the fade's length, stored settings
// and small files that pass for the user's own music.

#include "records/Music.h"
#include "settings/AudioManager.h"

#include <QDir>
#include <QFile>
#include <QUrl>

namespace musictest {

using namespace Qt::StringLiterals;

inline constexpr double Frame = 1.0 / 60.0;
// A fade over the whole volume range.
inline constexpr double FadeSeconds =
    settings::AudioManager::MaxVolume * settings::AudioManager::speed;

inline const QUrl Track1(u"qrc:/music/1.ogg"_s);
inline const QUrl Track2(u"qrc:/music/2.ogg"_s);
inline const QUrl Track3(u"qrc:/music/3.ogg"_s);

inline core::Music musicOf(bool play, int index, const QString& path = {})
{
    core::Music music;
    music.Play = play;
    music.MusicIndex = index;
    music.CustomMusicLocation = path;
    return music;
}

// A file in `folder` that the test player takes for music.
inline QString musicFile(const QDir& folder, const QString& name)
{
    const QString path = folder.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    f.write("ID3");
    return path;
}

} // namespace musictest
