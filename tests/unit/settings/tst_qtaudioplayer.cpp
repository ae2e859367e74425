// The real player on Qt Multimedia with a built-in track, as the app plays it. On a machine
// without an audio device the player says so and the rest goes on as usual.

#include "../TestSupport.h"
#include "platform/desktop/QtAudioPlayer.h"
#include "settings/AudioManager.h"
#include "settings/BuiltInMusic.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using platform::AudioPlayer;
using platform::QtAudioPlayer;

// Exercises the real player in two ways: alone, and under an audio manager whose clock is stepped
// by hand. The fade needs only clock steps, but loading and probing are waited for with QTRY
// macros, which keep the event loop running up to a time limit. That playback starts is checked
// only where an output device exists; loading, volume and source are checked everywhere.
class TestQtAudioPlayer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void playsABuiltInTrack()
    {
        // Captures from before Prepare, so that its warning about a missing device is counted.
        LogCapture log;
        QtAudioPlayer player;
        QVERIFY(!player.Prepared()); // nothing is set up before it is needed
        player.SetVolume(0.5);
        player.Prepare();
        QVERIFY(player.Prepared());
        const bool device = player.HasOutputDevice();
        QCOMPARE(log.LinesStartingWith(u"[!] No audio output device").size(), device ? 0 : 1);
        QCOMPARE(player.Volume(), 0.5); // a volume set before the set-up is kept

        const QUrl track = settings::BuiltInMusic().front().source;
        player.SetSource(track);
        QCOMPARE(player.Source(), track);
        QTRY_VERIFY_WITH_TIMEOUT(player.LoadState() != AudioPlayer::State::Loading, 10000);
        QCOMPARE(player.LoadState(), AudioPlayer::State::Ready);
        player.SetVolume(0.25);
        QCOMPARE(player.Volume(), 0.25);
        player.Play();
        if (device)
            QTRY_VERIFY_WITH_TIMEOUT(player.IsPlaying(), 10000);
        player.Stop();
        QVERIFY(!player.IsPlaying());
        player.SetSource({});
        QCOMPARE(player.LoadState(), AudioPlayer::State::Empty);
    }

    void theManagerGoesOnWithTheRealPlayer()
    {
        QtAudioPlayer player;
        engine::FrameClock clock;
        QList<QUrl> tracks;
        for (const settings::BuiltInTrack& track : settings::BuiltInMusic())
            tracks.append(track.source);
        settings::AudioManager audio(player, clock, tracks);
        core::Music music;
        // The index counts from 1, so 3 is tracks[2].
        music.MusicIndex = 3;
        clock.Advance(1.0 / 60.0);
        audio.CheckAndPlay(music);
        // These 1.2 s pass on the hand clock and not in real time, so the volume can be at its end
        // while the track is still loading; the load is waited for afterwards.
        clock.AdvanceBy(1.2);
        QCOMPARE(player.Source(), tracks[2]);
        QCOMPARE(audio.playingMusicId(), 3);
        QVERIFY(qAbs(player.Volume() - 0.5) < 1e-6);
        QTRY_VERIFY_WITH_TIMEOUT(player.LoadState() != AudioPlayer::State::Loading, 10000);
        QCOMPARE(player.LoadState(), AudioPlayer::State::Ready);
    }

    void probesFilesWithoutTouchingThePlayback()
    {
        QTemporaryDir folder;
        const QString music = folder.filePath(u"melodie #1 100%.ogg"_s);
        QVERIFY(QFile::copy(u":/tovi/music/seara.ogg"_s, music));
        const QString text = folder.filePath(u"nu e muzică.mp3"_s);
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Acesta este un text, nu un cântec.\n");
        // Closed first so that the text is on disk when the probe reads it; the .mp3 name alone
        // must not make it playable.
        file.close();

        QtAudioPlayer player;
        const QUrl track = settings::BuiltInMusic().front().source;
        player.SetSource(track);
        QList<bool> answers;
        for (const QString& path : {music, text})
            player.Probe(QUrl::fromLocalFile(path), &player,
                         [&answers](bool ok) { answers.append(ok); });
        // Allows for one timeout per file. The checks below do not depend on which probe finishes
        // first: they look for one true and one false, not for positions.
        QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 2, 2 * QtAudioPlayer::ProbeTimeoutMs);
        QVERIFY(answers.contains(true));
        QVERIFY(answers.contains(false));
        QCOMPARE(answers.indexOf(true), answers.lastIndexOf(true));
        QCOMPARE(player.Source(), track);
    }
};

QTEST_GUILESS_MAIN(TestQtAudioPlayer)
#include "tst_qtaudioplayer.moc"
