#pragma once

#include "SharedState.h"
#include "TemplatePrefab.h"

#include <QList>
#include <QObject>

namespace home {

// What the next picture shows: one capture template per template position, of which the
// one to capture is shown, filled with the current quote, while the area is shown.
class ScreenshotManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool areaShown READ areaShown NOTIFY areaShownChanged)
    Q_PROPERTY(QList<home::TemplatePrefab*> templates READ templates CONSTANT)

public:
    explicit ScreenshotManager(const core::QuoteState& quotes, QObject* parent = nullptr);

    // 0-based; a value beyond the templates falls back to the first when the area shows.
    int templateId = 0;

    void ShowArea();
    void HideArea();
    bool areaShown() const { return m_areaShown; }
    QList<TemplatePrefab*> templates() const { return m_templates; }
    // The capture template shown, or the first one before the area was ever shown.
    const TemplatePrefab& ShownTemplate() const;

Q_SIGNALS:
    void areaShownChanged();

private:
    QList<TemplatePrefab*> m_templates;
    bool m_areaShown = false;
};

} // namespace home
