#pragma once

#include "platform/Speech.h"

#include <QObject>
#include <memory>

class QLocale;
class QTextToSpeech;

namespace platform {

// Speech through Qt TextToSpeech (speech-dispatcher with espeak-ng on Debian). A Romanian
// voice is looked for on a worker thread, so that a slow or missing speech service never holds
// up the app; until one is found, and for good if none is, there is no voice.
class DesktopSpeech : public QObject, public Speech {
    Q_OBJECT

public:
    explicit DesktopSpeech(QObject* parent = nullptr);
    ~DesktopSpeech() override;

    // Starts looking for a Romanian voice; the app calls it once its window is up.
    void FindVoice();

    bool HasVoice() const override { return m_hasVoice; }
    void Say(const QString& text, std::function<void()> done) override;
    void Stop() override;

private:
    void useVoice(const QLocale& locale);
    void finish();

    QTextToSpeech* m_engine = nullptr;
    bool m_hasVoice = false;
    bool m_spoke = false;
    std::function<void()> m_done;
};

} // namespace platform
