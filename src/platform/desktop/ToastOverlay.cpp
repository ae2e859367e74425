#include "ToastOverlay.h"

namespace platform {

ToastOverlay::ToastOverlay(QObject* parent) : QObject(parent)
{
    m_hide.setSingleShot(true);
    m_hide.setInterval(ShowMilliseconds);
    connect(&m_hide, &QTimer::timeout, this, [this] {
        m_shown = false;
        Q_EMIT changed();
    });
}

void ToastOverlay::Show(const QString& text)
{
    m_text = text;
    m_shown = true;
    m_hide.start();
    Q_EMIT changed();
}

} // namespace platform
