#pragma once

#include <QObject>

#include <functional>

namespace engine {

class FrameClock;

// A switchable page or view of the main scene: whether it is shown and how opaque it is.
// The layout binds its item to these; the page's controller listens to shownChanged for
// its show and hide handlers.
class Page : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)
    Q_PROPERTY(double opacity READ opacity NOTIFY opacityChanged)

public:
    explicit Page(QString name, QObject* parent = nullptr);

    QString name() const { return m_name; }
    bool shown() const { return m_shown; }
    double opacity() const { return m_opacity; }

    void SetShown(bool shown);
    void SetOpacity(double opacity);

    // Fades the page's opacity from `from` to `to` hundredths over `seconds`, easeOutCubic.
    // The tween is `owner`'s (it runs and stops with the controller that asked for it). A page
    // hidden when it starts fading in is shown at the first step above 0, so its show handler
    // runs then; a fade to 0 hides the page at its end. `step` follows each step, `done` the
    // end.
    void Fade(FrameClock& clock, QObject* owner, int from, int to, double seconds,
              std::function<void(int)> step = {}, std::function<void()> done = {});

Q_SIGNALS:
    void shownChanged(bool shown);
    void opacityChanged();

private:
    void tweenOnUpdateCallBack(int newValue);
    void tweenOnCompleteCallBack();

    QString m_name;
    bool m_shown = false;
    double m_opacity = 1.0;
    bool m_showOnStep = false;
    bool m_hideAtEnd = false;
};

} // namespace engine
