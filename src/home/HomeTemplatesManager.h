#pragma once

#include "GlobalManager.h"
#include "ScreenshotHandler.h"
#include "TemplatePrefab.h"
#include "engine/FrameClock.h"
#include "engine/Page.h"
#include "engine/Random.h"
#include "platform/Toast.h"
#include "templates/TemplateCatalog.h"

#include <QObject>

namespace home {

// The picture page: a row of template thumbnails with a sliding marker, a large preview of
// the chosen one, and the save with its overlay and progress bar.
class HomeTemplatesManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(int currentTemplatePosition READ currentTemplatePosition NOTIFY selectionChanged)
    // The chosen template's index in the row (from 0), as the layouts count.
    Q_PROPERTY(int currentTemplateIndex READ currentTemplateIndex NOTIFY selectionChanged)
    // The marker's left edge in layout units from the row's start.
    Q_PROPERTY(double markerX READ markerX NOTIFY selectionChanged)
    // The marker's place along the row, in layout units from the first thumbnail.
    Q_PROPERTY(double markerOffset READ markerOffset WRITE setMarkerOffset NOTIFY selectionChanged)
    Q_PROPERTY(QList<home::TemplatePrefab*> templatesSlider READ templatesSlider CONSTANT)
    Q_PROPERTY(QList<home::TemplatePrefab*> templatePreviews READ templatePreviews CONSTANT)
    // The templates' names, in the row's order.
    Q_PROPERTY(QStringList templateNames READ templateNames CONSTANT)
    Q_PROPERTY(bool savingShown READ savingShown NOTIFY savingChanged)
    Q_PROPERTY(double savingOpacity READ savingOpacity NOTIFY savingChanged)
    Q_PROPERTY(QString savingPageText READ savingPageText NOTIFY savingChanged)
    Q_PROPERTY(double progress READ progress NOTIFY savingChanged)
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY savingChanged)

public:
    static constexpr double SlotWidth = 390.0;
    static constexpr double MarkerSeconds = 0.45;
    // The marker's left edge under the first thumbnail: the row's margin less the marker's
    // overhang.
    static constexpr double MarkerStartX = 60.0 - 12.0;

    struct Services {
        const core::QuoteState& quotes;
        GlobalManager& globalManager;
        ScreenshotHandler& screenshotHandler;
        engine::Page& page;
        platform::Toast& toast;
        engine::FrameClock& clock;
        engine::Random& random;
    };

    explicit HomeTemplatesManager(Services services, QObject* parent = nullptr);

    Q_INVOKABLE void SelectTemplate(int position);
    // The thumbnail at `index` (from 0) was tapped.
    Q_INVOKABLE void SelectThumbnail(int index) { SelectTemplate(index + 1); }
    Q_INVOKABLE void StartSave();
    Q_INVOKABLE void ClosePage();
    void ClosePageIfActiveInHierarchy();
    // The back key: fades the page out when it is shown (a save in progress keeps it) and
    // says whether the page took the key.
    Q_INVOKABLE bool CloseOnBack();

    int currentTemplatePosition() const { return m_currentTemplatePosition; }
    int currentTemplateIndex() const { return m_currentTemplatePosition - 1; }
    double markerX() const { return MarkerStartX + m_markerOffset; }
    double markerOffset() const { return m_markerOffset; }
    void setMarkerOffset(double offset);
    QList<TemplatePrefab*> templatesSlider() const { return m_thumbnails; }
    QList<TemplatePrefab*> templatePreviews() const { return m_previews; }
    QStringList templateNames() const { return TemplateCatalog::Names(); }
    bool savingShown() const { return m_savingShown; }
    double savingOpacity() const { return m_savingOpacity; }
    QString savingPageText() const { return m_savingPageText; }
    double progress() const { return m_progress; }
    bool isSaving() const { return m_isSaving; }
    bool selectionInProgress() const { return m_selectionInProgress; }
    bool isSwitchingPage() const { return m_isSwitchingPage; }
    int direction() const { return m_direction; }
    int totalTemplates() const { return m_totalTemplates; }

Q_SIGNALS:
    void selectionChanged();
    void savingChanged();
    // The page was shown: the thumbnail row goes back to its start.
    void scrollRowToStart();

private:
    void pageShown();
    void SelectTemplateDone();
    void savingUpdateCallBack(int newValue);
    void savingStartCompleteCallBack();
    void screenshotSliderUpdateCallBack(int newValue);
    void sliderFirstPhaseCompleteCallBack();
    void sliderLastPhaseCompleteCallBack();
    void savingCompleteCallBack();
    void pageOnCompleteCallBack();
    void saveFinished(bool ok);
    void setSaving(bool shown, double opacity, double progress);

    GlobalManager& m_globalManager;
    ScreenshotHandler& m_screenshotHandler;
    engine::Page& m_page;
    platform::Toast& m_toast;
    engine::FrameClock& m_clock;
    engine::Random& m_random;
    QList<TemplatePrefab*> m_thumbnails;
    QList<TemplatePrefab*> m_previews;
    int m_direction = 1;
    int m_currentTemplatePosition = 1;
    int m_totalTemplates = TemplatePrefab::Count;
    bool m_selectionInProgress = false;
    bool m_isSwitchingPage = false;
    bool m_isSaving = false;
    double m_markerOffset = 0.0;
    bool m_savingShown = false;
    double m_savingOpacity = 0.0;
    QString m_savingPageText;
    double m_progress = 0.0;
    // The saver's answer and the overlay end in either order; a failure is told once no
    // overlay is on screen.
    int m_untoldFailures = 0;
    // Pictures handed over whose outcome has not come yet; this save waits for its own.
    int m_answersDue = 0;
    bool m_awaitingAnswer = false;
};

} // namespace home
