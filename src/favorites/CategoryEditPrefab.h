#pragma once

#include "engine/FrameClock.h"
#include "engine/Task.h"

#include <QColor>
#include <QObject>

namespace favorites {

class CategoriesManager;

// One category on the category page: its name with the number of its favorites, its
// border, and (for every category but "General") the control that asks to remove it.
class CategoryEditPrefab : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString categoryName READ categoryName CONSTANT)
    Q_PROPERTY(int quotesCount READ quotesCount CONSTANT)
    Q_PROPERTY(QString categoryInfo READ categoryInfo NOTIFY valuesChanged)
    Q_PROPERTY(bool removeShown READ removeShown NOTIFY valuesChanged)
    Q_PROPERTY(QColor borderColor READ borderColor NOTIFY changed)
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    // The item's width in layout units, once its text has been measured.
    Q_PROPERTY(double minimumWidth READ minimumWidth NOTIFY widthChanged)

public:
    static constexpr double AdmisibleWidth = 950.0;
    static constexpr double RemoveControlWidth = 80.0;

    CategoryEditPrefab(CategoriesManager& manager, engine::FrameClock& clock, QString categoryName,
                       int quotesCount, QObject* parent = nullptr);

    Q_INVOKABLE void RemoveThis();
    void ChangeBorderColor(const QColor& newColor);
    static QString GetFormattedCount(int count);
    // The rendered width of categoryInfo, in layout units, as the layout measured it.
    Q_INVOKABLE void SetPreferredTextWidth(double width);
    void SetShown(bool shown);

    QString categoryName() const { return m_categoryName; }
    int quotesCount() const { return m_quotesCount; }
    QString categoryInfo() const { return m_categoryInfo; }
    bool removeShown() const { return m_removeShown; }
    QColor borderColor() const { return m_borderColor; }
    bool shown() const { return m_shown; }
    double minimumWidth() const { return m_minimumWidth; }
    double admisibleWidth() const { return AdmisibleWidth; }

Q_SIGNALS:
    void changed();
    void valuesChanged();
    void widthChanged();

private:
    engine::Task UpdatePrefabValues();
    void resolveWidth();

    CategoriesManager& m_manager;
    engine::FrameClock& m_clock;
    engine::TaskSet m_tasks;
    QString m_categoryName;
    int m_quotesCount = 0;
    QString m_categoryInfo;
    bool m_removeShown = true;
    bool m_valuesSet = false;
    QColor m_borderColor;
    bool m_shown = true;
    double m_extraWidth = RemoveControlWidth;
    double m_textWidth = 0.0;
    double m_minimumWidth = 0.0;
};

} // namespace favorites
