#pragma once

#include "FileManager.h"
#include "SharedState.h"
#include "engine/FrameClock.h"
#include "engine/Page.h"
#include "engine/Task.h"
#include "home/GesturesManager.h"
#include "platform/Toast.h"

#include <QObject>

namespace settings {

// The gesture settings page: three switches for the double tap, the swipe and the long press
// on the home quote, each applied to the home page and stored as soon as it changes. Each
// shows the stored setting.
class GesturesUIManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool generatingTemplate READ generatingTemplate NOTIFY switchesChanged)
    Q_PROPERTY(bool visualizeQuote READ visualizeQuote NOTIFY switchesChanged)
    Q_PROPERTY(bool copyQuote READ copyQuote NOTIFY switchesChanged)

public:
    struct Services {
        core::QuoteState& quotes;
        core::FileManager& fileManager;
        home::GesturesManager& gesturesManager;
        platform::Toast& toast;
        engine::Page& page;
        engine::FrameClock& clock;
    };

    explicit GesturesUIManager(Services services, QObject* parent = nullptr);

    Q_INVOKABLE void ToggleGeneratingTemplate(bool on);
    Q_INVOKABLE void ToggleVisualizeQuote(bool on);
    Q_INVOKABLE void ToggleCopyQuote(bool on);

    bool generatingTemplate() const { return personalData.Gestures.DoubleTap; }
    bool visualizeQuote() const { return personalData.Gestures.SlideTap; }
    bool copyQuote() const { return personalData.Gestures.LongTap; }

Q_SIGNALS:
    void switchesChanged();

private:
    engine::Task InitiatePage();
    // Applies the stored switches to the home page and stores them.
    void apply();

    Services m_services;
    core::PersonalData& personalData;
    engine::TaskSet m_tasks;
};

} // namespace settings
