#pragma once

#include "DoubleClickButton.h"
#include "GlobalManager.h"
#include "LongClickButton.h"
#include "SwipeTouch.h"
#include "engine/FrameClock.h"
#include "platform/Clipboard.h"
#include "platform/Toast.h"

#include <QObject>
#include <QPointF>

namespace home {

// The three gestures on the home quote: a horizontal swipe moves through the history, a
// long press copies the quote and a double tap raises doubleTapped for the layout's action.
// The quote area feeds it its pointer events; the detectors run once per frame while a
// press lasts.
class GesturesManager : public QObject {
    Q_OBJECT

public:
    enum class Directions { Top = 0, Right = 1, Bottom = 2, Left = 3 };
    Q_ENUM(Directions)

    struct Services {
        GlobalManager& globalManager;
        platform::Clipboard& clipboard;
        platform::Toast& toast;
        engine::FrameClock& clock;
    };

    explicit GesturesManager(Services services, QObject* parent = nullptr);
    ~GesturesManager() override;

    void ChangeGestureSettings(bool canGenerateTemplate, bool canSwipeQuotes,
                               bool canCopyToClipboard);
    Q_INVOKABLE void CopyQuoteToClipboard();
    Q_INVOKABLE void SwipeQuotes(const QString& direction);

    Q_INVOKABLE void PointerDown(double x, double y);
    Q_INVOKABLE void PointerMoved(double x, double y);
    Q_INVOKABLE void PointerUp();

    SwipeTouch& Swipe() { return m_swipe; }
    DoubleClickButton& DoubleClick() { return m_doubleClick; }
    LongClickButton& LongClick() { return m_longClick; }

Q_SIGNALS:
    void doubleTapped();

private:
    void update(double deltaTime);
    void stopUpdates();

    GlobalManager& m_globalManager;
    platform::Clipboard& m_clipboard;
    platform::Toast& m_toast;
    engine::FrameClock& m_clock;
    SwipeTouch m_swipe;
    DoubleClickButton m_doubleClick;
    LongClickButton m_longClick;
    bool m_held = false;
    int m_updateId = 0;
};

} // namespace home
