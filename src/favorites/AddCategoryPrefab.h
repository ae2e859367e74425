#pragma once

#include "engine/FrameClock.h"

#include <QColor>
#include <QObject>

namespace platform {
class Toast;
}

namespace favorites {

class CategoriesManager;

// The category page's first item: the input for a new category's name and its add control.
class AddCategoryPrefab : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(int characterLimit READ characterLimit NOTIFY stateChanged)
    Q_PROPERTY(QColor addIconColor READ addIconColor NOTIFY stateChanged)
    Q_PROPERTY(QColor borderColor READ borderColor NOTIFY stateChanged)

public:
    static constexpr int MinNameLength = 3;
    // In seconds, counted by the frame clock from construction.
    static constexpr double InitDelay = 0.01;

    AddCategoryPrefab(CategoriesManager& manager, platform::Toast& toast, engine::FrameClock& clock,
                      QObject* parent = nullptr);

    // `text` cut to at most `limit` UTF-16 units, never inside a character; all of it for a
    // negative limit.
    static QString CutAtCharacter(const QString& text, qsizetype limit);

    void InitPrefabValues();
    void RefreshInputState();
    Q_INVOKABLE void AddThis();

    QString text() const { return m_text; }
    void setText(const QString& text);
    int characterLimit() const { return m_characterLimit; }
    QColor addIconColor() const { return m_addIconColor; }
    QColor borderColor() const { return m_borderColor; }

Q_SIGNALS:
    void textChanged();
    void stateChanged();

private:
    CategoriesManager& m_manager;
    platform::Toast& m_toast;
    QString m_text;
    // Negative means no limit yet, and setText then keeps the whole text.
    int m_characterLimit = -1;
    QColor m_addIconColor;
    QColor m_borderColor;
};

} // namespace favorites
