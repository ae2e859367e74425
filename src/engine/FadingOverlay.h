#pragma once

#include <QObject>

#include <functional>

namespace engine {

class FrameClock;

// A dialog over a page, and its fade: shown from the moment it opens until its closing fade
// ends, its opacity rising from 0 to 1 as it opens and falling back as it closes (easeOutCubic
// on the frame clock). While it fades it takes no other order, so a tap during a fade cannot
// start a second one. The layout binds the dialog's `visible` and `opacity` to it.
class FadingOverlay : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(double opacity READ opacity NOTIFY changed)

public:
    FadingOverlay(FrameClock& clock, double openSeconds, double closeSeconds,
                  QObject* parent = nullptr);

    bool shown() const { return m_shown; }
    double opacity() const { return m_opacity; }
    // Between the start and the end of a fade.
    bool fading() const { return m_fading; }
    // During the closing fade.
    bool closing() const { return m_closing; }

    // Shows the overlay at opacity 0 and fades it in; `opened` runs once it is fully shown.
    // Refused (false) during a fade.
    bool Open(std::function<void()> opened = {});
    // Fades the overlay out and hides it; `closed` runs once it is hidden. Refused (false)
    // during a fade or while it is not shown.
    bool Close(std::function<void()> closed = {});
    // Hides it now, ending any fade without its callback.
    void CloseAtOnce();

Q_SIGNALS:
    void changed();

private:
    void fade(int from, int to, double seconds, std::function<void()> done);
    void set(bool shown, double opacity);

    FrameClock& m_clock;
    double m_openSeconds;
    double m_closeSeconds;
    bool m_shown = false;
    double m_opacity = 0.0;
    bool m_fading = false;
    bool m_closing = false;
};

} // namespace engine
