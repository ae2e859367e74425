#pragma once

#include <QObject>

namespace settings {

// The state of one checkbox or switch of a page. The layout's control shows `isOn` and
// reports the user's taps with SetIsOn(); `valueChanged` is what the page's controller
// acts on, as on a tap.
class CheckBox : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isOn READ isOn NOTIFY isOnChanged)
    Q_PROPERTY(bool interactable READ interactable NOTIFY interactableChanged)

public:
    using QObject::QObject;

    bool isOn() const { return m_isOn; }
    bool interactable() const { return m_interactable; }

    // As a tap: fires valueChanged when the state changes.
    Q_INVOKABLE void SetIsOn(bool on)
    {
        if (on == m_isOn)
            return;
        m_isOn = on;
        Q_EMIT isOnChanged();
        Q_EMIT valueChanged(on);
    }
    // Shows a stored state without acting on it.
    void SetIsOnWithoutNotify(bool on)
    {
        if (on == m_isOn)
            return;
        m_isOn = on;
        Q_EMIT isOnChanged();
    }
    void SetInteractable(bool interactable)
    {
        if (interactable == m_interactable)
            return;
        m_interactable = interactable;
        Q_EMIT interactableChanged();
    }

Q_SIGNALS:
    void isOnChanged();
    void interactableChanged();
    void valueChanged(bool on);

private:
    bool m_isOn = false;
    bool m_interactable = true;
};

} // namespace settings
