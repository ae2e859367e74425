// The app's player as the app makes it: Qt Multimedia's player from its module, loaded only
// once the music needs it, and a player that goes on in silence where the module is missing.

#include "../TestSupport.h"
#include "platform/desktop/AudioModule.h"
#include "platform/desktop/LazyAudioPlayer.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using platform::AudioPlayer;
using platform::LazyAudioPlayer;

namespace {

const QString Module = QStringLiteral(TOVI_AUDIO_MODULE);
const QUrl Track(u"qrc:/tovi/music/seara.ogg"_s);

// Whether this process has Qt Multimedia loaded.
bool multimediaLoaded()
{
    QFile maps(u"/proc/self/maps"_s);
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6Multimedia.so");
}

} // namespace

class TestLazyAudioPlayer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Where the app looks for the module is where the build puts it.
    void theAppFindsTheModuleBesideIt()
    {
        const QFileInfo expected(QStringLiteral(TOVI_APP_DIR) + u"/../lib/tovi/modules/"_s +
                                 QString::fromLatin1(platform::audio_module::FileName));
        QVERIFY2(expected.exists(), qPrintable(expected.filePath()));
        QCOMPARE(expected.canonicalFilePath(), QFileInfo(Module).canonicalFilePath());
    }

    // Nothing of Qt Multimedia is loaded for a player that has played nothing: a volume and an
    // empty clip need none. A clip loads it, and the player plays it as Qt Multimedia's does.
    void loadsQtMultimediaOnlyForAClip()
    {
        QVERIFY(!multimediaLoaded());
        LazyAudioPlayer player(Module);
        QSignalSpy changes(&player, &AudioPlayer::stateChanged);
        player.SetVolume(0.5);
        player.SetSource({});
        player.Stop();
        QCOMPARE(player.Volume(), 0.5);
        QCOMPARE(player.LoadState(), AudioPlayer::State::Empty);
        QVERIFY(!player.IsPlaying());
        QVERIFY(!player.Loaded());
        QVERIFY(!multimediaLoaded());
        QCOMPARE(changes.size(), 0);

        player.SetSource(Track);
        QVERIFY(player.Loaded());
        QVERIFY(multimediaLoaded());
        QCOMPARE(player.Source(), Track);
        QCOMPARE(player.Volume(), 0.5); // the volume set before is the module player's
        QTRY_VERIFY_WITH_TIMEOUT(player.LoadState() != AudioPlayer::State::Loading, 10000);
        QCOMPARE(player.LoadState(), AudioPlayer::State::Ready);
        QVERIFY(changes.size() >= 1); // the module player's changes reach the listeners
        player.SetVolume(0.25);
        QCOMPARE(player.Volume(), 0.25);
        player.Play();
        if (player.HasOutputDevice())
            QTRY_VERIFY_WITH_TIMEOUT(player.IsPlaying(), 10000);
        player.Stop();
        QVERIFY(!player.IsPlaying());
        const qsizetype before = changes.size();
        player.SetSource({});
        QCOMPARE(player.LoadState(), AudioPlayer::State::Empty);
        QCOMPARE(changes.size(), before + 1);
    }

    void preparesOnItsOwn()
    {
        LazyAudioPlayer player(Module);
        player.Prepare();
        QVERIFY(player.Loaded());
        QCOMPARE(player.LoadState(), AudioPlayer::State::Empty);
        bool answered = false;
        bool playable = false;
        player.Probe(Track, &player, [&](bool ok) {
            answered = true;
            playable = ok;
        });
        QTRY_VERIFY_WITH_TIMEOUT(answered, 10000);
        QVERIFY(playable);
    }

    // A module that is not there is said once; the music then plays to nothing, and a file
    // the user picks is taken, as nothing can tell whether it plays.
    void goesOnInSilenceWithoutItsModule()
    {
        LogCapture log;
        LazyAudioPlayer player(u"/nonexistent/"_s +
                               QString::fromLatin1(platform::audio_module::FileName));
        QSignalSpy changes(&player, &AudioPlayer::stateChanged);
        player.SetVolume(0.5);
        player.SetSource(Track);
        QVERIFY(!player.Loaded());
        QCOMPARE(player.Source(), Track);
        QCOMPARE(player.LoadState(), AudioPlayer::State::Ready);
        QCOMPARE(changes.size(), 1);
        player.Play();
        QVERIFY(player.IsPlaying());
        QVERIFY(!player.HasOutputDevice());
        QCOMPARE(player.Volume(), 0.5);

        bool answered = false;
        bool playable = false;
        player.Probe(QUrl::fromLocalFile(u"/tmp/cântec.mp3"_s), &player, [&](bool ok) {
            answered = true;
            playable = ok;
        });
        QVERIFY(!answered); // answered later, as the real player answers
        QTRY_VERIFY(answered);
        QVERIFY(playable);

        player.Stop();
        QVERIFY(!player.IsPlaying());
        player.SetSource({});
        QCOMPARE(player.LoadState(), AudioPlayer::State::Empty);
        QCOMPARE(changes.size(), 2);
        player.Prepare();
        QCOMPARE(log.LinesStartingWith(u"[!] The music player could not be loaded").size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestLazyAudioPlayer)
#include "tst_lazyaudioplayer.moc"
