#pragma once

// A later run of the app, as most UI tests want it: a data folder that a first run has left
// (with the gestures and categories a test asks for), and the home page opened on it.

#include "CommonVariables.h"
#include "StoredFiles.h"
#include "UiHarness.h"
#include "records/Categories.h"
#include "records/PersonalData.h"

namespace ui {

inline bool startupDone(AppSession& s)
{
    return s.Root().splash() && s.Root().splash()->StartupDone();
}

// The home page on screen in full, the scene change's dark veil gone.
inline bool homeFullyShown(AppSession& s)
{
    QQuickItem* home = s.Item(u"Home"_s);
    return s.Scene() == core::CommonVariables::ScenesApplication && home && home->isVisible() &&
           qFuzzyCompare(AppSession::Opacity(home), 1.0) && !s.Shown(u"sceneVeil"_s);
}

// A later run's data folder: a first run stopped in the onboarding, then the personal data
// with these gestures and, when given, these categories written over what it left.
inline bool prepareLaterRun(const QString& folder,
                            platform::doubles::MemoryPreferences& preferences,
                            const core::Gestures& gestures, const QStringList& categories = {})
{
    {
        AppSession first(folder, preferences);
        first.Start();
        if (!first.Loaded() || !first.RunUntilScene(core::CommonVariables::ScenesOnBoarding))
            return false;
    }
    core::StoredFiles files(folder);
    core::PersonalData personal;
    personal.Gestures = gestures;
    if (!files.Write(core::CommonVariables::PersonalDataPathFile, personal))
        return false;
    return categories.isEmpty() ||
           files.Write(core::CommonVariables::CategoriesPathFile, core::Categories{categories});
}

// Starts the run and waits for the main scene, half a second into its fade from the dark.
inline bool openMainScene(AppSession& s)
{
    s.Start();
    return s.Loaded() && s.RunUntil([&] { return startupDone(s); }) &&
           s.RunUntilScene(core::CommonVariables::ScenesApplication) && (s.Run(0.5), true);
}

// Starts the run and waits for the home page, its first quote `firstQuote` when given.
inline bool openHome(AppSession& s, const QString& firstQuote = {})
{
    s.Start();
    if (!s.Loaded() || !s.RunUntil([&] { return startupDone(s); }))
        return false;
    if (!firstQuote.isEmpty() && !s.SeedNextDraw(firstQuote)) {
        qWarning("%s is not among the unseen quotes", qPrintable(firstQuote));
        return false;
    }
    return s.RunUntil([&] { return homeFullyShown(s); });
}

} // namespace ui
