// The real player and the music manager against a real sound server (a private PulseAudio
// with a null sink) that is killed and started again while the music plays: the music comes
// back by itself. Skipped where PulseAudio or its GStreamer sink is not installed.

#include "engine/FrameClock.h"
#include "platform/desktop/QtAudioPlayer.h"
#include "records/Music.h"
#include "settings/AudioManager.h"
#include "settings/BuiltInMusic.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using platform::AudioPlayer;

namespace {

constexpr double Frame = 1.0 / 60.0;

// A PulseAudio server of the test's own, on a socket in a temporary folder.
class SoundServer {
public:
    SoundServer()
    {
        m_program = QStandardPaths::findExecutable(u"pulseaudio"_s);
        m_pactl = QStandardPaths::findExecutable(u"pactl"_s);
        QDir(m_folder.path()).mkpath(u"home"_s);
        QDir(m_folder.path()).mkpath(u"run"_s);
    }
    ~SoundServer() { Stop(); }

    bool Installed() const { return !m_program.isEmpty() && !m_pactl.isEmpty(); }
    QString Address() const { return u"unix:"_s + socket(); }

    bool Start()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"HOME"_s, m_folder.filePath(u"home"_s));
        env.insert(u"XDG_RUNTIME_DIR"_s, m_folder.filePath(u"run"_s));
        env.insert(u"PULSE_RUNTIME_PATH"_s, m_folder.filePath(u"run"_s));
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(
            m_program,
            {u"-n"_s, u"--daemonize=no"_s, u"--exit-idle-time=-1"_s, u"--use-pid-file=no"_s,
             u"--log-level=error"_s, u"-L"_s, u"module-null-sink sink_name=tovi_test"_s, u"-L"_s,
             u"module-native-protocol-unix socket="_s + socket() + u" auth-anonymous=1"_s});
        return m_process.waitForStarted() && QTest::qWaitFor([this] { return Answers(); }, 10000);
    }
    // As a crash does: no goodbye to the clients.
    void Kill()
    {
        m_process.kill();
        m_process.waitForFinished();
        QFile::remove(socket());
    }
    void Stop()
    {
        if (m_process.state() != QProcess::NotRunning)
            Kill();
    }
    bool Answers() const { return run({u"info"_s}).has_value(); }
    // The streams playing into the server.
    int Streams() const
    {
        const std::optional<QString> list = run({u"list"_s, u"short"_s, u"sink-inputs"_s});
        return list ? int(list->split(u'\n', Qt::SkipEmptyParts).size()) : -1;
    }

private:
    QString socket() const { return m_folder.filePath(u"run/native"_s); }
    std::optional<QString> run(const QStringList& arguments) const
    {
        QProcess pactl;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"PULSE_SERVER"_s, Address());
        pactl.setProcessEnvironment(env);
        pactl.start(m_pactl, arguments);
        if (!pactl.waitForFinished(5000) || pactl.exitCode() != 0)
            return std::nullopt;
        return QString::fromUtf8(pactl.readAllStandardOutput());
    }

    QTemporaryDir m_folder;
    QString m_program;
    QString m_pactl;
    QProcess m_process;
};

} // namespace

class TestSoundServer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void musicReturnsAfterTheSoundServerRestarts()
    {
        SoundServer server;
        if (!server.Installed())
            QSKIP("PulseAudio is not installed");
        QVERIFY(server.Start());
        // Before Qt Multimedia is set up: it connects where this says.
        qputenv("PULSE_SERVER", server.Address().toUtf8());

        platform::QtAudioPlayer player;
        engine::FrameClock clock;
        QList<QUrl> tracks;
        for (const settings::BuiltInTrack& track : settings::BuiltInMusic())
            tracks.append(track.source);
        settings::AudioManager audio(player, clock, tracks);
        // The hand clock moves a frame each time the condition is asked, while the player's
        // own events come in real time.
        const auto until = [&clock](const std::function<bool()>& done, int ms) {
            return QTest::qWaitFor(
                [&] {
                    clock.Advance(Frame);
                    return done();
                },
                ms);
        };
        clock.Advance(Frame);
        core::Music music;
        music.MusicIndex = 2;
        audio.CheckAndPlay(music);
        const auto playingToTheServer = [&] {
            return player.IsPlaying() && player.LoadState() == AudioPlayer::State::Ready &&
                   server.Streams() > 0;
        };
        if (!until(playingToTheServer, 15000))
            QSKIP("The player does not play to PulseAudio here (no GStreamer pulsesink)");

        QList<AudioPlayer::State> states;
        connect(&player, &AudioPlayer::stateChanged, this,
                [&] { states.append(player.LoadState()); });
        server.Kill();
        // The output is lost; a try while the server is still gone loses it again, and the
        // track is never taken for a bad file meanwhile.
        QVERIFY(until([&] { return states.count(AudioPlayer::State::OutputLost) >= 2; }, 30000));
        QVERIFY(!states.contains(AudioPlayer::State::Failed));
        QVERIFY(server.Start());
        QVERIFY(until(playingToTheServer, 30000));
        QCOMPARE(player.Source(), tracks[1]);
        QCOMPARE(audio.playingMusicId(), 2);
        QVERIFY(qAbs(player.Volume() - settings::AudioManager::MaxVolume) < 1e-6);
    }
};

QTEST_GUILESS_MAIN(TestSoundServer)
#include "tst_soundserver.moc"
