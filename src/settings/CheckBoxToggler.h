#pragma once

#include "CheckBox.h"

#include <QObject>
#include <QPointer>

namespace settings {

// Lets a tap anywhere on a row flip the row's checkbox, as a tap on the box itself would.
class CheckBoxToggler : public QObject {
    Q_OBJECT
    Q_PROPERTY(settings::CheckBox* theToggle READ theToggle CONSTANT)

public:
    explicit CheckBoxToggler(CheckBox* theToggle, QObject* parent = nullptr)
        : QObject(parent)
        , m_theToggle(theToggle)
    {
    }

    Q_INVOKABLE void OnPointerClick()
    {
        if (m_theToggle && m_theToggle->interactable())
            m_theToggle->SetIsOn(!m_theToggle->isOn());
    }

    CheckBox* theToggle() const { return m_theToggle; }

private:
    QPointer<CheckBox> m_theToggle;
};

} // namespace settings
