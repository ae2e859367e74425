#pragma once

#include <QObject>

namespace engine {

// A switchable page or view of the main scene: whether it is shown and how opaque it is.
// The layout binds its item to these; the page's controller listens to shownChanged for
// its show and hide handlers.
class Page : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)
    Q_PROPERTY(double opacity READ opacity NOTIFY opacityChanged)

public:
    explicit Page(QString name, QObject* parent = nullptr) : QObject(parent), m_name(std::move(name))
    {
        setObjectName(m_name);
    }

    QString name() const { return m_name; }
    bool shown() const { return m_shown; }
    double opacity() const { return m_opacity; }

    void SetShown(bool shown)
    {
        if (shown == m_shown)
            return;
        m_shown = shown;
        Q_EMIT shownChanged(shown);
    }
    void SetOpacity(double opacity)
    {
        if (opacity == m_opacity)
            return;
        m_opacity = opacity;
        Q_EMIT opacityChanged();
    }

Q_SIGNALS:
    void shownChanged(bool shown);
    void opacityChanged();

private:
    QString m_name;
    bool m_shown = false;
    double m_opacity = 1.0;
};

} // namespace engine
