/*
 * Builds the settings page's music entries and template views once, then brings them up to date
 * each time the page is shown. Showing the page starts InitiatePage(), and hiding it closes the
 * preview without a fade. A tap on a thumbnail comes back as a signal that picks the matching
 * preview and opens the overlay around it.
 */
#include "SettingsManager.h"

#include "CommonVariables.h"

using namespace Qt::StringLiterals;

namespace settings {

using core::CommonVariables;

SettingsManager::SettingsManager(Services services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_preview(m_services.clock, PreviewOpenSeconds, PreviewCloseSeconds)
{
    setObjectName(QStringLiteral("Settings"));
    // Entry 0 is the user's own file; entry n is built-in track n.
    m_musicCards.append(new MusicCardPrefab(0, {}, {}, this));
    // Three tracks give four entries, 0 to 3, so an entry's position in the list is also its music
    // id.
    for (int i = 0; i < m_services.tracks.size(); ++i) {
        const BuiltInTrack& track = m_services.tracks[i];
        m_musicCards.append(new MusicCardPrefab(i + 1, track.title, track.author, this));
    }
    // The card keeps a reference to the front entry, so entry 0 has to be in the list by now.
    m_customCard = new CustomMusicCardPrefab(*m_musicCards.front(),
                                             {.music = music(),
                                              .savePersonalData = [this] { savePersonalData(); },
                                              .playMusic = [this](int id) { PlayMusic(id); },
                                              .clock = m_services.clock},
                                             this);

    for (int i = 0; i < home::TemplatePrefab::Count; ++i) {
        // Each template gets two objects, a thumbnail and a preview, so that showing or hiding a
        // preview leaves the thumbnail alone. Only the thumbnail's request is connected.
        auto* thumbnail = new home::TemplatePrefab(i, m_services.quotes, this);
        connect(thumbnail, &home::TemplatePrefab::previewRequested, this,
                &SettingsManager::OpenTemplatePreview);
        m_templatePrefabs.append(thumbnail);
        m_templatePreviews.append(new home::TemplatePrefab(i, m_services.quotes, this));
    }

    connect(&m_services.page, &engine::Page::shownChanged, this, [this](bool shown) {
        if (shown)
            m_tasks.Start(InitiatePage());
        else
            closePreviewAtOnce();
    });
    // The user's file went missing while it was to play: the entry of the track that plays
    // in its place is the one marked.
    connect(&m_services.audioManager, &AudioManager::customMusicUnavailable, this,
            [this] { markEntries(effectiveSelection()); });
    // The page's first fade-in already shows the stored music.
    showStoredMusic();
}

engine::Task SettingsManager::InitiatePage()
{
    RefreshTemplatePrefabs();
    RefreshScrollRects();
    co_await m_services.clock.WaitEndOfFrame();
    showStoredMusic();
}

void SettingsManager::RefreshTemplatePrefabs()
{
    // as_const keeps the loop from detaching a shared list and copying it.
    for (home::TemplatePrefab* thumbnail : std::as_const(m_templatePrefabs))
        thumbnail->RefreshContent();
    for (home::TemplatePrefab* preview : std::as_const(m_templatePreviews))
        preview->RefreshContent();
}

void SettingsManager::RefreshScrollRects()
{
    Q_EMIT scrollsReset();
}

void SettingsManager::OpenTemplatePreview(int templateId)
{
    // During a fade the preview on screen must not be swapped for another.
    if (m_preview.fading())
        return;
    // Sets every preview, not just the wanted one: opening 2 after 0 has to hide 0 as well. An id
    // that matches none would open the overlay with no preview shown.
    for (home::TemplatePrefab* preview : std::as_const(m_templatePreviews))
        preview->SetShown(preview->templateId() == templateId);
    m_preview.Open();
}

void SettingsManager::CloseTemplatePreview()
{
    m_preview.Close();
}

void SettingsManager::closePreviewAtOnce()
{
    // Leaving the page (the back key) leaves no preview behind for the next visit.
    m_preview.CloseAtOnce();
}

void SettingsManager::OpenPage(startup::PagesManipulator::PageId page)
{
    m_services.pages.Open(page);
}

void SettingsManager::savePersonalData()
{
    // The change stays in memory when the save fails, so callers carry on as usual and only the
    // user is told.
    if (!m_services.fileManager.SavePersonalData())
        m_services.toast.Show(CommonVariables::Storage_SaveFailed);
}

} // namespace settings
