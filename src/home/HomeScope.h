#pragma once

#include "GesturesManager.h"
#include "GlobalManager.h"
#include "HomeButtonsActions.h"
#include "HomeTemplatesManager.h"
#include "ReadAloud.h"
#include "ScreenshotHandler.h"
#include "ScreenshotManager.h"
#include "engine/FrameClock.h"
#include "engine/Page.h"
#include "engine/Random.h"
#include "favorites/FavoritesLogicHandler.h"
#include "favorites/HomeCategories.h"
#include "platform/Clipboard.h"
#include "platform/GallerySaver.h"
#include "platform/Share.h"
#include "platform/Toast.h"

#include <QObject>

namespace home {

// The home subsystem of the main scene: the quote page with its gestures and action bar, and
// the picture page over it with its capture. Builds and wires its controllers from what it is
// handed, owns them while the scene is shown, and is all the home page's layout receives.
class HomeScope : public QObject {
    Q_OBJECT
    Q_PROPERTY(engine::Page* page READ page CONSTANT)
    Q_PROPERTY(home::GlobalManager* globalManager READ globalManager CONSTANT)
    Q_PROPERTY(home::GesturesManager* gestures READ gestures CONSTANT)
    Q_PROPERTY(home::HomeButtonsActions* footer READ footer CONSTANT)
    Q_PROPERTY(engine::Page* picturePage READ picturePage CONSTANT)
    Q_PROPERTY(home::HomeTemplatesManager* templates READ templates CONSTANT)
    Q_PROPERTY(home::ScreenshotManager* screenshotArea READ screenshotArea CONSTANT)
    Q_PROPERTY(home::ScreenshotHandler* screenshotHandler READ screenshotHandler CONSTANT)
    Q_PROPERTY(home::ReadAloud* readAloud READ readAloud CONSTANT)

public:
    static inline const QString PicturePageName = QStringLiteral("Picture");

    struct Services {
        // The home page as the page switcher shows and hides it.
        engine::Page& page;
        core::QuoteState& quotes;
        core::FileManager& fileManager;
        favorites::FavoritesLogicHandler& favorites;
        favorites::HomeCategories& homeCategories;
        platform::Clipboard& clipboard;
        platform::Toast& toast;
        platform::Share& share;
        platform::GallerySaver& gallery;
        platform::Speech& speech;
        platform::MusicDuck& music;
        engine::FrameClock& clock;
        engine::Random& random;
    };

    explicit HomeScope(Services services, QObject* parent = nullptr);

    // Opens the page: applies the stored gesture switches and shows the first quote. Apart
    // from the constructor, so that what the page opens with can be set first.
    void Start();

    engine::Page* page() { return &m_page; }
    GlobalManager* globalManager() { return &m_globalManager; }
    GesturesManager* gestures() { return &m_gestures; }
    HomeButtonsActions* footer() { return &m_footer; }
    engine::Page* picturePage() { return &m_picturePage; }
    HomeTemplatesManager* templates() { return &m_templates; }
    ScreenshotManager* screenshotArea() { return &m_screenshotArea; }
    ScreenshotHandler* screenshotHandler() { return &m_screenshotHandler; }
    ReadAloud* readAloud() { return &m_readAloud; }

private:
    engine::Page& m_page;
    engine::Page m_picturePage{PicturePageName};
    ScreenshotManager m_screenshotArea;
    ScreenshotHandler m_screenshotHandler;
    GlobalManager m_globalManager;
    GesturesManager m_gestures;
    HomeButtonsActions m_footer;
    HomeTemplatesManager m_templates;
    ReadAloud m_readAloud;
};

} // namespace home
