/*
 * Reads text aloud once a Romanian voice has been found. FindVoice() probes the engine on a worker
 * thread, and useVoice() then builds the engine that is kept, on this object's thread. Say()
 * stores a completion callback that the engine's state changes trigger through finish(); Stop()
 * discards it instead. Without a voice, Say() completes at once, so callers need no separate path.
 */
#include "DesktopSpeech.h"

#include <QLocale>
#include <QLoggingCategory>
#include <QPointer>
#include <QTextToSpeech>
#include <QThreadPool>
#include <optional>

Q_LOGGING_CATEGORY(lcSpeech, "tovi.speech")

namespace platform {

namespace {

// The Romanian locale of the default engine, or none. Asked on a worker thread: connecting to
// a speech service that has to be started, or that cannot be, takes a while.
std::optional<QLocale> romanianLocale()
{
    if (QTextToSpeech::availableEngines().isEmpty()) {
        qCDebug(lcSpeech) << "[!] No speech engine: the quotes are not read aloud";
        return std::nullopt;
    }
    // A throwaway engine that lives and dies on the worker thread; the one used for speaking is
    // made in useVoice().
    QTextToSpeech probe;
    if (probe.state() == QTextToSpeech::Error) {
        qCDebug(lcSpeech) << "[!] The speech engine did not start:" << probe.errorString();
        return std::nullopt;
    }
    const QList<QLocale> locales = probe.availableLocales();
    for (const QLocale& locale : locales) {
        if (locale.language() == QLocale::Romanian)
            return locale;
    }
    qCDebug(lcSpeech) << "[!] The speech engine has no Romanian voice";
    return std::nullopt;
}

} // namespace

DesktopSpeech::DesktopSpeech(QObject* parent) : QObject(parent)
{
}

void DesktopSpeech::FindVoice()
{
    QPointer<DesktopSpeech> self(this);
    // The answer comes back to this object's thread, or nowhere if it is gone by then.
    QThreadPool::globalInstance()->start([self] {
        std::optional<QLocale> locale = romanianLocale();
        if (!locale)
            return;
        QMetaObject::invokeMethod(
            self.data(),
            [self, locale] {
                if (self)
                    self->useVoice(*locale);
            },
            Qt::QueuedConnection);
    });
}

DesktopSpeech::~DesktopSpeech()
{
    // Dropped before stopping, so the state change that stopping causes cannot call back into a
    // caller that may be gone.
    m_done = {};
    if (m_engine)
        m_engine->stop(QTextToSpeech::BoundaryHint::Immediate);
}

void DesktopSpeech::useVoice(const QLocale& locale)
{
    m_engine = new QTextToSpeech(this);
    m_engine->setLocale(locale);
    // Leaves m_hasVoice false, so Say() goes on completing without speaking.
    if (m_engine->state() == QTextToSpeech::Error || m_engine->availableVoices().isEmpty())
        return;
    // Ready counts as the end only after Speaking was seen; otherwise a Ready reported before the
    // speech begins would complete it too early. An error completes it in either case, so the
    // caller is not left waiting.
    connect(m_engine, &QTextToSpeech::stateChanged, this, [this](QTextToSpeech::State state) {
        if (state == QTextToSpeech::Speaking)
            m_spoke = true;
        else if (state == QTextToSpeech::Error || (state == QTextToSpeech::Ready && m_spoke))
            finish();
    });
    m_hasVoice = true;
    qCDebug(lcSpeech) << "[#] Reading aloud with" << m_engine->voice().name();
    if (voiceChanged)
        voiceChanged();
}

void DesktopSpeech::Say(const QString& text, std::function<void()> done)
{
    // A new text replaces the one being read, whose callback runs now, before m_done is
    // overwritten.
    finish();
    if (!m_hasVoice) {
        if (done)
            done();
        return;
    }
    m_done = std::move(done);
    m_spoke = false;
    m_engine->say(text);
}

void DesktopSpeech::Stop()
{
    // Unlike finish(), this forgets the callback without calling it: a stopped text does not
    // report completion.
    m_done = {};
    if (m_engine)
        m_engine->stop(QTextToSpeech::BoundaryHint::Immediate);
}

void DesktopSpeech::finish()
{
    // Moved out before the call, so a callback that starts the next text through Say() does not
    // have its new callback wiped or run twice.
    if (auto done = std::exchange(m_done, {}))
        done();
}

} // namespace platform
