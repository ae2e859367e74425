/*
 * Builds one capture template per position and keeps their shown flags in step with `templateId`.
 * ShowArea applies the id, so it must be set before that call; HideArea changes only the area's
 * flag, and the chosen template stays marked as shown.
 */
#include "ScreenshotManager.h"

namespace home {

ScreenshotManager::ScreenshotManager(const core::QuoteState& quotes, QObject* parent)
    : QObject(parent)
{
    for (int i = 0; i < TemplatePrefab::Count; ++i)
        m_templates.append(new TemplatePrefab(i, quotes, this));
}

void ScreenshotManager::ShowArea()
{
    // With six templates the last valid id is 5, so 6 or -1 becomes 0.
    if (templateId > m_templates.size() - 1 || templateId < 0)
        templateId = 0;
    for (int i = 0; i < m_templates.size(); ++i) {
        m_templates[i]->SetShown(i == templateId);
        if (i == templateId)
            m_templates[i]->RefreshContent();
    }
    m_areaShown = true;
    Q_EMIT areaShownChanged();
}

const TemplatePrefab& ScreenshotManager::ShownTemplate() const
{
    for (const TemplatePrefab* prefab : m_templates) {
        if (prefab->shown())
            return *prefab;
    }
    return *m_templates.front();
}

void ScreenshotManager::HideArea()
{
    m_areaShown = false;
    Q_EMIT areaShownChanged();
}

} // namespace home
