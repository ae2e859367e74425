/*
 * Holds the state of a slide show in a form a layout can bind to. The lists of slides and dots are
 * constant while the objects in them change, so a view binds once to each object and follows its
 * own changed signal. Progress and both button flags share progressChanged, because a step alters
 * them together and announces them once.
 */
#pragma once

#include "SceneLoader.h"
#include "engine/FrameClock.h"

#include <QColor>
#include <QList>
#include <QObject>

namespace startup {

// One slide of the onboarding: shown or not, and its opacity during a cross-fade.
class OnBoardingSlide : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(double opacity READ opacity NOTIFY changed)

public:
    using QObject::QObject;
    bool shown() const { return m_shown; }
    double opacity() const { return m_opacity; }
    void Set(bool shown, double opacity)
    {
        // Hiding an already hidden slide is a common call, since each new fade clears the slides
        // outside it; equal values therefore send no signal.
        if (shown == m_shown && opacity == m_opacity)
            return;
        m_shown = shown;
        m_opacity = opacity;
        Q_EMIT changed();
    }

Q_SIGNALS:
    void changed();

private:
    bool m_shown = false;
    double m_opacity = 0.0;
};

// One page dot: its colour and its size in layout units.
class OnBoardingDot : public QObject {
    Q_OBJECT
    Q_PROPERTY(QColor color READ color NOTIFY changed)
    Q_PROPERTY(double size READ size NOTIFY changed)

public:
    using QObject::QObject;
    QColor color() const { return m_color; }
    double size() const { return m_size; }
    void Set(QColor color, double size)
    {
        // Unlike the slide's Set, this notifies even when nothing differs.
        m_color = color;
        m_size = size;
        Q_EMIT changed();
    }

Q_SIGNALS:
    void changed();

private:
    QColor m_color;
    double m_size = 9.0;
};

// The first-run slide show: three slides with page dots, next and back, and a final button
// that leaves for the main scene. Slides change with a 0.6 s cross-fade.
class OnBoardingUIManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(int progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(QList<startup::OnBoardingSlide*> sliderContents READ sliderContents CONSTANT)
    Q_PROPERTY(QList<startup::OnBoardingDot*> sliderDots READ sliderDots CONSTANT)
    Q_PROPERTY(bool nextButtonShown READ nextButtonShown NOTIFY progressChanged)
    Q_PROPERTY(bool lastNextButtonShown READ lastNextButtonShown NOTIFY progressChanged)

public:
    static constexpr int SlideCount = 3;
    // An index, so it has to stay at SlideCount - 1: NextInScene stops at this value, while
    // ChangeNextButton compares with the number of slides made.
    static constexpr int LastProgress = 2;
    static constexpr double FadeSeconds = 0.6;
    static constexpr double CurrentDotSize = 15.0;
    static constexpr double OtherDotSize = 9.0;

    OnBoardingUIManager(engine::FrameClock& clock, SceneLoader& sceneLoader,
                        QObject* parent = nullptr);

    Q_INVOKABLE void NextInScene();
    Q_INVOKABLE void BackInScene();
    Q_INVOKABLE void NextAnotherScene();

    int progress() const { return m_progress; }
    int previousProgress() const { return m_previousProgress; }
    bool isSwitching() const { return m_isSwitching; }
    QList<OnBoardingSlide*> sliderContents() const { return m_slides; }
    QList<OnBoardingDot*> sliderDots() const { return m_dots; }
    bool nextButtonShown() const { return m_nextButtonShown; }
    bool lastNextButtonShown() const { return m_lastNextButtonShown; }

Q_SIGNALS:
    void progressChanged();

private:
    // These helpers read m_progress, and some m_previousProgress too, so both must be set before
    // any of them runs.
    void ChangeNextButton();
    void ChangeSliderContents();
    void ChangeSliderDots();
    void AnimateSliderContent();
    void animateSliderUpdateCallBack(int newValue);
    void animateSliderCompleteCallBack();

    // Held by reference, so the clock and the loader must outlive this object.
    engine::FrameClock& m_clock;
    SceneLoader& m_sceneLoader;
    int m_progress = 0;
    // The slide left by the latest step, in either direction; equal to m_progress only until the
    // first step.
    int m_previousProgress = 0;
    // Filled once in the constructor, with this object as the parent that deletes the entries.
    QList<OnBoardingSlide*> m_slides;
    QList<OnBoardingDot*> m_dots;
    bool m_nextButtonShown = true;
    bool m_lastNextButtonShown = false;
    // Holds back NextInScene but not BackInScene, which restarts the fade instead.
    bool m_isSwitching = false;
};

} // namespace startup
