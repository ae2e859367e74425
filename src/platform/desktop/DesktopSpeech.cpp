#include "DesktopSpeech.h"

#include <QLocale>
#include <QLoggingCategory>
#include <QTextToSpeech>
#include <QTimer>

Q_LOGGING_CATEGORY(lcSpeech, "tovi.speech")

namespace platform {

DesktopSpeech::DesktopSpeech(QObject* parent) : QObject(parent)
{
    QTimer::singleShot(0, this, &DesktopSpeech::findVoice);
}

DesktopSpeech::~DesktopSpeech()
{
    m_done = {};
    if (m_engine)
        m_engine->stop(QTextToSpeech::BoundaryHint::Immediate);
}

void DesktopSpeech::findVoice()
{
    if (QTextToSpeech::availableEngines().isEmpty()) {
        qCDebug(lcSpeech) << "[!] No speech engine: the quotes are not read aloud";
        return;
    }
    m_engine = new QTextToSpeech(this);
    if (m_engine->state() == QTextToSpeech::Error) {
        qCDebug(lcSpeech) << "[!] The speech engine did not start:" << m_engine->errorString();
        return;
    }
    const QList<QLocale> locales = m_engine->availableLocales();
    const auto romanian = std::find_if(locales.begin(), locales.end(), [](const QLocale& l) {
        return l.language() == QLocale::Romanian;
    });
    if (romanian == locales.end()) {
        qCDebug(lcSpeech) << "[!] The speech engine has no Romanian voice";
        return;
    }
    m_engine->setLocale(*romanian);
    if (m_engine->availableVoices().isEmpty())
        return;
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
    m_done = {};
    if (m_engine)
        m_engine->stop(QTextToSpeech::BoundaryHint::Immediate);
}

void DesktopSpeech::finish()
{
    if (auto done = std::exchange(m_done, {}))
        done();
}

} // namespace platform
