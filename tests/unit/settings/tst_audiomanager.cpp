// The background music on the hand clock, with a player that plays nothing: the fades and
// their phases, the choice between the built-in tracks and the user's file, and what
// happens when that file is gone.

#include "../TestSupport.h"
#include "MusicTestSupport.h"
#include "platform/doubles/PlatformDoubles.h"
#include "records/Music.h"
#include "settings/AudioManager.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using settings::AudioManager;

namespace {

using namespace musictest;

// Steps a manual clock frame by frame and checks what the audio manager does to a fake player.
// Player wires clock, fake and manager together; startAndSettle brings a test to a steady starting
// state, and run returns one Sample per frame so that a test can follow the course of a fade and
// not just its end. Fades move only when a test advances the clock, so checks made right after a
// call see just its immediate effects. A switch of tracks takes two fades, one down and one up,
// hence the waits of 2 * FadeSeconds plus a margin.
struct Sample {
    double time;
    double volume;
    QUrl source;
};

// The manager is built from the player and the clock, so both are declared before it and are
// destroyed after it. The files made by file() go with the folder when the struct does.
struct Player {
    engine::FrameClock clock;
    platform::doubles::FakeAudioPlayer player;
    AudioManager audio{player, clock, {Track1, Track2, Track3}};
    QTemporaryDir folder;

    // Frames of the clock, with what the player had at the end of each.
    QList<Sample> run(double seconds)
    {
        QList<Sample> samples;
        // The small slack keeps rounding in the summed frame times from adding a frame: 0.5 s is
        // meant to be 30 frames, not 31. A time between two frames is rounded up, so 0.02 s takes
        // 2.
        const double until = clock.Time() + seconds - 1e-9;
        while (clock.Time() < until) {
            clock.Advance(Frame);
            samples.append({clock.Time(), player.volume, player.source});
        }
        return samples;
    }
    void startAndSettle(const core::Music& music)
    {
        clock.Advance(Frame); // a frame has gone by before the splash asks for music
        audio.CheckAndPlay(music);
        run(FadeSeconds + 0.2);
    }
    QString file(const QString& name) { return musicFile(QDir(folder.path()), name); }
};

} // namespace

class TestAudioManager : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void startsFromTheStoredSettings_data()
    {
        // An empty expected URL means the user's own file, whose path is known only once the test
        // has made it. With a file stored, 0 or below chooses the file, while 3 still chooses its
        // track; without one, 0 and 7 both give track 1.
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("withFile");
        QTest::addColumn<QUrl>("expected");
        QTest::newRow("track 2") << 2 << false << Track2;
        QTest::newRow("track 3 with a file stored") << 3 << true << Track3;
        QTest::newRow("own file") << 0 << true << QUrl();
        QTest::newRow("below 0 with a file") << -1 << true << QUrl();
        QTest::newRow("0 without a file") << 0 << false << Track1;
        QTest::newRow("past the last track") << 7 << false << Track1;
    }
    void startsFromTheStoredSettings()
    {
        QFETCH(int, index);
        QFETCH(bool, withFile);
        QFETCH(QUrl, expected);
        Player p;
        // "#", "?" and "%" belong to the file's name, not to its address.
        const QString path = withFile ? p.file(u"cântec #1 ?100%.mp3"_s) : QString();
        p.startAndSettle(musicOf(true, index, path));
        QCOMPARE(p.player.source, expected.isEmpty() ? QUrl::fromLocalFile(path) : expected);
        QVERIFY(p.player.playing);
        // The round trip to a local path would lose everything after the # if the name were parsed
        // as a URL. A qrc address has no local path, so the tracks give an empty string.
        QCOMPARE(p.player.source.toLocalFile(), expected.isEmpty() ? path : QString());
        QCOMPARE(p.player.volume, AudioManager::MaxVolume);
        QCOMPARE(p.audio.playingMusicId(), expected.isEmpty()   ? 0
                                           : expected == Track1 ? 1
                                           : expected == Track2 ? 2
                                                                : 3);
    }

    void musicOffAtStartStaysSilent()
    {
        Player p;
        p.startAndSettle(musicOf(false, 2));
        // No source was ever set, so the player was not merely muted.
        QVERIFY(p.player.sources.isEmpty());
        QCOMPARE(p.player.volume, 0.0);
        QVERIFY(!p.audio.Busy());
    }

    void switchingTracksFadesOutThenIn()
    {
        Player p;
        p.startAndSettle(musicOf(true, 1));
        QCOMPARE(p.player.volume, 0.5);
        const double start = p.clock.Time();
        p.audio.Play(2, true, {});
        const QList<Sample> samples = p.run(2 * FadeSeconds + 0.3);

        qsizetype changed = -1;
        for (qsizetype i = 0; i < samples.size() && changed < 0; ++i) {
            if (samples[i].source == Track2)
                changed = i;
        }
        QVERIFY(changed > 0);
        // Down to silence over one fade, still on track 1 ...
        QVERIFY(qAbs(samples[changed].time - start - FadeSeconds) <= 2 * Frame);
        for (qsizetype i = 1; i < changed; ++i) {
            QCOMPARE(samples[i].source, Track1);
            QVERIFY(samples[i].volume < samples[i - 1].volume);
        }
        QVERIFY(samples[changed - 1].volume < 0.02);
        // ... then track 2 comes up from there to 0.5 over another.
        qsizetype full = -1;
        // The frame of the change has no predecessor in this fade, so it is left out of the
        // comparison. Equal volumes are allowed here because the level stays at 0.5 once it is
        // reached.
        for (qsizetype i = changed; i < samples.size(); ++i) {
            QVERIFY(samples[i].volume <= 0.5);
            if (i > changed)
                QVERIFY(samples[i].volume >= samples[i - 1].volume);
            if (full < 0 && samples[i].volume == 0.5)
                full = i;
        }
        QVERIFY(full > 0);
        QVERIFY(qAbs(samples[full].time - samples[changed].time - FadeSeconds) <= 2 * Frame);
        QVERIFY(p.player.playing);
        QVERIFY(!p.audio.Busy());
    }

    // Ducked while speech is heard: the player plays half of what the fades set, through a
    // running fade too, and the fades' own volume and its rules are untouched. The duck and
    // its end are fades of their own, never a jump.
    void duckHalvesThePlayerOnTopOfTheFades()
    {
        Player p;
        p.startAndSettle(musicOf(true, 1));
        p.audio.SetDuckGain(0.5);
        QCOMPARE(p.player.volume, 0.5); // nothing jumps at once
        const QList<Sample> ducking = p.run(AudioManager::DuckFadeSeconds);
        QVERIFY(ducking.size() >= int(AudioManager::DuckFadeSeconds / Frame) - 1);
        for (qsizetype i = 1; i < ducking.size(); ++i)
            QVERIFY(ducking[i].volume <= ducking[i - 1].volume);
        QVERIFY(ducking.front().volume > 0.4);
        QCOMPARE(p.player.volume, 0.25);
        QCOMPARE(p.audio.volume(), 0.5);

        p.audio.Play(1, false, {});
        for (const Sample& s : p.run(FadeSeconds / 2))
            QVERIFY(s.volume <= 0.25);
        QVERIFY(p.audio.volume() > 0.0 && p.audio.volume() < 0.5);
        QVERIFY(qAbs(p.player.volume - p.audio.volume() * 0.5) < 1e-9);

        // The end of the duck rises with the music still fading out under it.
        p.audio.SetDuckGain(1.0);
        p.run(AudioManager::DuckFadeSeconds);
        QCOMPARE(p.audio.DuckGain(), 1.0);
        QVERIFY(qAbs(p.player.volume - p.audio.volume()) < 1e-9);
        p.run(FadeSeconds);
        QCOMPARE(p.player.volume, 0.0);

        // Back on, with the duck set before the fade-in: it rises to half of 0.5.
        p.audio.SetDuckGain(0.5);
        p.audio.Play(1, true, {});
        p.run(FadeSeconds + 0.2);
        QCOMPARE(p.audio.volume(), 0.5);
        QCOMPARE(p.player.volume, 0.25);
        p.audio.SetDuckGain(1.0);
        QVERIFY(p.player.volume < 0.3);
        p.run(AudioManager::DuckFadeSeconds);
        QCOMPARE(p.player.volume, 0.5);
    }

    void musicOffDuringFadeInGoesDownFromWhereItIs()
    {
        Player p;
        p.clock.Advance(Frame);
        p.audio.CheckAndPlay(musicOf(true, 1));
        p.run(0.3 * FadeSeconds);
        const double reached = p.player.volume;
        QVERIFY(reached > 0.1 && reached < 0.2);

        p.audio.Play(1, false, {});
        const QList<Sample> samples = p.run(FadeSeconds);
        // Starting from the level reached means that even the first frame may not jump up towards
        // 0.5.
        double previous = reached;
        for (const Sample& s : samples) {
            QVERIFY2(s.volume <= previous,
                     qPrintable(u"%1 after %2"_s.arg(s.volume).arg(previous)));
            previous = s.volume;
        }
        QCOMPARE(p.player.volume, 0.0);
        // It is quiet after about as long as it had risen, and the track goes on at 0.
        QVERIFY(samples[qsizetype(0.3 * FadeSeconds / Frame) + 2].volume == 0.0);
        QVERIFY(p.player.playing);
        QCOMPARE(p.player.source, Track1);
    }

    void musicOnAgainSkipsTheFadeOut()
    {
        Player p;
        p.startAndSettle(musicOf(true, 2));
        p.audio.Play(2, false, {});
        p.run(FadeSeconds + 0.1);
        const qsizetype sourcesBefore = p.player.sources.size();
        p.audio.Play(2, true, {});
        // The source changes at once: there was nothing to fade out.
        QCOMPARE(p.player.sources.size(), sourcesBefore + 1);
        p.run(FadeSeconds + 0.1);
        QCOMPARE(p.player.volume, 0.5);
    }

    void aNewPlayCancelsTheRunningTransition()
    {
        Player p;
        p.startAndSettle(musicOf(true, 1));
        p.audio.Play(2, true, {});
        // Half a fade in, track 1 is still going down, so track 2 has not become the source yet
        // and must not do so later.
        p.run(0.5 * FadeSeconds);
        p.audio.Play(3, true, {});
        p.run(2 * FadeSeconds + 0.2);
        QVERIFY(!p.player.sources.contains(Track2));
        QCOMPARE(p.player.source, Track3);
        QCOMPARE(p.player.volume, 0.5);
    }

    void ownFileFadesInWhileItLoads()
    {
        Player p;
        const QString path = p.file(u"mine.mp3"_s);
        p.startAndSettle(musicOf(true, 1));
        // Switched only after track 1 has loaded, so that just the own file is held in the loading
        // state.
        p.player.loadAtOnce = false;
        p.audio.Play(0, true, path);
        p.run(FadeSeconds + 2 * Frame);
        QCOMPARE(p.player.source, QUrl::fromLocalFile(path));
        QCOMPARE(p.player.state, platform::AudioPlayer::State::Loading);
        QVERIFY(!p.player.playing);
        // The fade-in does not wait for the load: the volume climbs towards 0.5 while nothing
        // plays yet.
        p.run(0.5 * FadeSeconds);
        const double rising = p.player.volume;
        QVERIFY(rising > 0.1 && rising < 0.5);

        p.player.FinishLoading(true);
        p.run(2 * Frame);
        QVERIFY(p.player.playing);
        QCOMPARE(p.audio.playingMusicId(), 0);
        QVERIFY(p.player.volume > rising);
        p.run(FadeSeconds);
        QCOMPARE(p.player.volume, 0.5);
    }

    void anUnreachableOwnFilePlaysTrackOne_data()
    {
        QTest::addColumn<bool>("deleted");
        QTest::newRow("moved or deleted") << true;
        QTest::newRow("no longer playable") << false;
    }
    void anUnreachableOwnFilePlaysTrackOne()
    {
        // Both rows store the path of a file that did exist: one is gone from the disk, the other
        // is still there but refused by the player. This is arranged before the start, because the
        // start is what has to notice it.
        QFETCH(bool, deleted);
        Player p;
        const QString path = p.file(u"gone.mp3"_s);
        if (deleted)
            QFile::remove(path);
        else
            p.player.unplayable.append(QUrl::fromLocalFile(path));
        LogCapture log;
        QSignalSpy unavailable(&p.audio, &AudioManager::customMusicUnavailable);
        p.startAndSettle(musicOf(true, 0, path));
        QCOMPARE(p.player.source, Track1);
        QVERIFY(p.player.playing);
        QCOMPARE(p.player.volume, 0.5);
        QCOMPARE(p.audio.playingMusicId(), 1);
        // One failure is reported once, by signal and by a single log line that names the path;
        // IsUnavailable still knows the path afterwards.
        QCOMPARE(unavailable.size(), 1);
        QVERIFY(p.audio.IsUnavailable(path));
        QCOMPARE(log.LinesStartingWith(u"[!]").size(), 1);
        QVERIFY(log.LinesStartingWith(u"[!]").front().contains(path));
    }

    void checkPlayableAsksThePlayerWithoutTouchingThePlayback()
    {
        Player p;
        p.startAndSettle(musicOf(true, 2));
        const QString good = p.file(u"bun #1.mp3"_s);
        const QString bad = p.file(u"rău.mp3"_s);
        p.player.unplayable.append(QUrl::fromLocalFile(bad));
        QList<bool> answers;
        // The third path is never created. The answers are compared without advancing the clock,
        // so with this player they have all come by the time the loop ends, in the order asked.
        for (const QString& path : {good, bad, p.folder.filePath(u"lipsă.mp3"_s)})
            p.audio.CheckPlayable(path, &p.audio, [&answers](bool ok) { answers.append(ok); });
        QCOMPARE(answers, (QList<bool>{true, false, false}));
        QCOMPARE(p.player.probed.front(), QUrl::fromLocalFile(good));
        QCOMPARE(p.player.source, Track2);
        QCOMPARE(p.player.volume, 0.5);
    }

    // The sound server stops and starts again: the chosen music comes back by itself, at
    // its volume, after tries that wait longer each time while the server is gone.
    void musicReturnsAfterTheSoundServerRestarts_data()
    {
        QTest::addColumn<bool>("ownFile");
        QTest::addColumn<double>("downSeconds");
        QTest::newRow("track 2, a few seconds") << false << 3.0;
        QTest::newRow("track 2, two minutes") << false << 120.0;
        QTest::newRow("own file, a few seconds") << true << 3.0;
    }
    void musicReturnsAfterTheSoundServerRestarts()
    {
        QFETCH(bool, ownFile);
        QFETCH(double, downSeconds);
        Player p;
        core::Music music;
        music.MusicIndex = ownFile ? 0 : 2;
        music.CustomMusicLocation = ownFile ? p.file(u"a mea.mp3"_s) : QString();
        p.startAndSettle(music);
        const QUrl chosen = p.player.source;
        QVERIFY(p.player.playing);

        LogCapture log;
        p.player.SetOutputDown(true);
        QVERIFY(!p.player.playing);
        const qsizetype setsBefore = p.player.sources.size();
        p.run(downSeconds);
        const qsizetype tries = (p.player.sources.size() - setsBefore) / 2;
        QVERIFY(tries >= 1);
        // Waits that double up to the longest: a handful of tries, not one a frame.
        QVERIFY2(tries <= 4 + int(downSeconds / AudioManager::LongestReconnectSeconds),
                 qPrintable(QString::number(tries)));
        QVERIFY(!p.player.playing);

        p.player.SetOutputDown(false);
        p.run(AudioManager::LongestReconnectSeconds + 1.0);
        QVERIFY(p.player.playing);
        QCOMPARE(p.player.source, chosen);
        QCOMPARE(p.player.state, platform::AudioPlayer::State::Ready);
        QCOMPARE(p.player.volume, AudioManager::MaxVolume);
        QCOMPARE(p.audio.playingMusicId(), ownFile ? 0 : 2);
        QVERIFY(!log.LinesStartingWith(u"[!] The sound output is gone"_s).isEmpty());
        // Nothing more to try once it plays.
        const qsizetype setsAfter = p.player.sources.size();
        p.run(2 * AudioManager::LongestReconnectSeconds);
        QCOMPARE(p.player.sources.size(), setsAfter);
    }

    // A file set while the server is gone is not taken for an unplayable one.
    void ownFileChosenWhileTheServerIsGoneIsKept()
    {
        Player p;
        p.startAndSettle({});
        p.player.SetOutputDown(true);
        const QString path = p.file(u"a mea.mp3"_s);
        p.audio.Play(0, true, path);
        p.run(2.5);
        QVERIFY(!p.audio.IsUnavailable(path));
        QCOMPARE(p.player.source, QUrl::fromLocalFile(path));
        p.player.SetOutputDown(false);
        p.run(AudioManager::LongestReconnectSeconds + 1.0);
        QVERIFY(p.player.playing);
        QCOMPARE(p.player.source, QUrl::fromLocalFile(path));
    }
};

QTEST_GUILESS_MAIN(TestAudioManager)
#include "tst_audiomanager.moc"
