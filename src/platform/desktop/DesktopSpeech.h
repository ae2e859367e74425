#pragma once

#include "platform/Speech.h"

#include <QObject>

#include <memory>

class QTextToSpeech;

namespace platform {

// Speech through Qt TextToSpeech (speech-dispatcher with espeak-ng on Debian). The engine is
// looked for once the event loop runs, so that a slow or missing speech service never holds
// up the first frame; until then, and for good if no Romanian voice turns up, there is none.
class DesktopSpeech : public QObject, public Speech {
    Q_OBJECT

public:
    explicit DesktopSpeech(QObject* parent = nullptr);
    ~DesktopSpeech() override;

    bool HasVoice() const override { return m_hasVoice; }
    void Say(const QString& text, std::function<void()> done) override;
    void Stop() override;

private:
    void findVoice();
    void finish();

    QTextToSpeech* m_engine = nullptr;
    bool m_hasVoice = false;
    bool m_spoke = false;
    std::function<void()> m_done;
};

} // namespace platform
