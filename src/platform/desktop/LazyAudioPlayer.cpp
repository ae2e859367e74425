#include "LazyAudioPlayer.h"

#include "AudioModule.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTimer>

namespace platform {

namespace {
Q_LOGGING_CATEGORY(lcAudioModule, "tovi.audio")
} // namespace

LazyAudioPlayer::LazyAudioPlayer(QString modulePath, QObject* parent)
    : AudioPlayer(parent)
    , m_modulePath(std::move(modulePath))
{
}

LazyAudioPlayer::~LazyAudioPlayer()
{
    // The player's code is the module's, which stays loaded to the end of the process.
    delete m_player;
}

QString LazyAudioPlayer::InstalledModule()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/tovi/modules/") +
           QString::fromLatin1(audio_module::FileName);
}

AudioPlayer* LazyAudioPlayer::player() const
{
    if (m_player || m_tried)
        return m_player;
    m_tried = true;
    m_module.setFileName(m_modulePath);
    using Make = AudioPlayer* (*)();
    auto make = reinterpret_cast<Make>(m_module.resolve(audio_module::MakePlayer));
    m_prepare = reinterpret_cast<Prepare_t>(m_module.resolve(audio_module::PreparePlayer));
    if (!make || !m_prepare) {
        qCWarning(lcAudioModule).noquote()
            << QStringLiteral("[!] The music player could not be loaded (%1): the music plays to "
                              "nothing")
                   .arg(m_module.errorString());
        return nullptr;
    }
    m_player = make();
    auto* self = const_cast<LazyAudioPlayer*>(this);
    // The module has a metaobject of its own for the player's base class, so the signal is
    // connected by its name.
    QObject::connect(m_player, SIGNAL(stateChanged()), self, SIGNAL(stateChanged()));
    m_player->SetVolume(m_volume);
    return m_player;
}

void LazyAudioPlayer::Prepare()
{
    if (AudioPlayer* real = player())
        m_prepare(real);
}

void LazyAudioPlayer::SetSource(const QUrl& source)
{
    const State before = LoadState();
    m_source = source;
    m_playing = false;
    // An empty clip needs no player, nor its module.
    if (AudioPlayer* real = m_player ? m_player : source.isEmpty() ? nullptr : player()) {
        real->SetSource(source);
        return;
    }
    if (LoadState() != before)
        Q_EMIT stateChanged();
}

QUrl LazyAudioPlayer::Source() const
{
    return m_player ? m_player->Source() : m_source;
}

AudioPlayer::State LazyAudioPlayer::LoadState() const
{
    if (m_player)
        return m_player->LoadState();
    // Without the module a clip is taken as it comes, and plays to nothing.
    return m_source.isEmpty() ? State::Empty : State::Ready;
}

void LazyAudioPlayer::Play()
{
    if (m_player)
        m_player->Play();
    else
        m_playing = !m_source.isEmpty();
}

void LazyAudioPlayer::Stop()
{
    m_playing = false;
    if (m_player)
        m_player->Stop();
}

bool LazyAudioPlayer::IsPlaying() const
{
    return m_player ? m_player->IsPlaying() : m_playing;
}

void LazyAudioPlayer::SetVolume(double volume)
{
    m_volume = volume;
    if (m_player)
        m_player->SetVolume(volume);
}

double LazyAudioPlayer::Volume() const
{
    return m_player ? m_player->Volume() : m_volume;
}

bool LazyAudioPlayer::HasOutputDevice() const
{
    const AudioPlayer* real = player();
    return real && real->HasOutputDevice();
}

void LazyAudioPlayer::Probe(const QUrl& source, QObject* context, std::function<void(bool)> done)
{
    if (AudioPlayer* real = player()) {
        real->Probe(source, context, std::move(done));
        return;
    }
    // Nothing can tell whether the file plays: it is taken, and plays to nothing like the
    // rest. Answered later, as the player answers.
    QTimer::singleShot(0, context, [done = std::move(done)] { done(true); });
}

} // namespace platform
