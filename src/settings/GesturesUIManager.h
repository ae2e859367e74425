#pragma once

#include "CheckBox.h"
#include "CheckBoxToggler.h"
#include "FileManager.h"
#include "SharedState.h"
#include "engine/FrameClock.h"
#include "engine/Page.h"
#include "engine/Task.h"
#include "home/GesturesManager.h"
#include "platform/Toast.h"

#include <QObject>

namespace settings {

// The gesture settings page: three checkboxes for the double tap, the swipe and the long
// press on the home quote, each applied to the home page and stored as soon as it changes.
class GesturesUIManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(settings::CheckBox* generatingTemplate READ generatingTemplate CONSTANT)
    Q_PROPERTY(settings::CheckBox* visualizeQuote READ visualizeQuote CONSTANT)
    Q_PROPERTY(settings::CheckBox* copyQuote READ copyQuote CONSTANT)
    // A tap anywhere on a row flips its checkbox.
    Q_PROPERTY(settings::CheckBoxToggler* generatingTemplateRow READ generatingTemplateRow CONSTANT)
    Q_PROPERTY(settings::CheckBoxToggler* visualizeQuoteRow READ visualizeQuoteRow CONSTANT)
    Q_PROPERTY(settings::CheckBoxToggler* copyQuoteRow READ copyQuoteRow CONSTANT)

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

    void ToggleGeneratingTemplate();
    void ToggleVisualizeQuote();
    void ToggleCopyQuote();

    CheckBox* generatingTemplate() { return &m_generatingTemplate; }
    CheckBox* visualizeQuote() { return &m_visualizeQuote; }
    CheckBox* copyQuote() { return &m_copyQuote; }
    CheckBoxToggler* generatingTemplateRow() { return &m_generatingTemplateRow; }
    CheckBoxToggler* visualizeQuoteRow() { return &m_visualizeQuoteRow; }
    CheckBoxToggler* copyQuoteRow() { return &m_copyQuoteRow; }

private:
    engine::Task InitiatePage();
    void showStoredGestures();
    void apply();

    Services m_services;
    core::PersonalData& personalData;
    CheckBox m_generatingTemplate;
    CheckBox m_visualizeQuote;
    CheckBox m_copyQuote;
    CheckBoxToggler m_generatingTemplateRow{&m_generatingTemplate};
    CheckBoxToggler m_visualizeQuoteRow{&m_visualizeQuote};
    CheckBoxToggler m_copyQuoteRow{&m_copyQuote};
    engine::TaskSet m_tasks;
};

} // namespace settings
