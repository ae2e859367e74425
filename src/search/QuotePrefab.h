#pragma once

#include "SearchAdapter.h"
#include "engine/FrameClock.h"
#include "engine/Task.h"
#include "favorites/HomeCategories.h"

#include <QColor>
#include <QObject>
#include <QPointer>

namespace search {

// One search result row. Its heart takes the quote out of the favorites, files it into
// "General" when that is the only category, or slides the row left to uncover a picker of
// the categories. The row lives as long as its place in the list view, which hands it one
// quote after another as it recycles it; every hand-over finds it closed.
//
// Offsets are in layout units of the 1080-wide design, like every other move.
class QuotePrefab : public QObject {
    Q_OBJECT
    Q_PROPERTY(search::SearchAdapter* adapter READ adapter WRITE setAdapter NOTIFY adapterChanged)
    Q_PROPERTY(QString quoteName READ quoteName WRITE setQuoteName NOTIFY quoteNameChanged)
    Q_PROPERTY(QColor heartColor READ heartColor NOTIFY heartColorChanged)
    Q_PROPERTY(double offset READ offset WRITE setOffset NOTIFY offsetChanged)
    Q_PROPERTY(double pickerX READ pickerX NOTIFY offsetChanged)
    Q_PROPERTY(favorites::HomeCategories* picker READ picker NOTIFY pickerChanged)
    Q_PROPERTY(bool categoriesOpen READ categoriesOpen NOTIFY pickerChanged)

public:
    static constexpr double PickerX = 935.0;
    static constexpr double OpenDistance = -840.0;
    static constexpr double PickerCloseDistance = 50.0;
    static constexpr double MoveSeconds = 0.7;
    static constexpr double PickerCloseSeconds = 0.6;

    explicit QuotePrefab(QObject* parent = nullptr);
    ~QuotePrefab() override;

    Q_INVOKABLE void OpenCategories();
    void CheckForOtherOpenExpand();
    void ChangeFavoriteIconColor(const QColor& color);
    Q_INVOKABLE void CloseExpand();
    Q_INVOKABLE void CloseIfOpen();
    void CloseExpandEnd();
    Q_INVOKABLE void AssignQuote();
    // The picker's button at `row` was tapped.
    Q_INVOKABLE void SelectCategory(int row);

    // The list view shows the row (again, maybe with another quote) or puts it away.
    Q_INVOKABLE void OnEnable();
    Q_INVOKABLE void OnDisable();

    bool categoriesIsOpen = false;
    bool isExpanding = false;

    SearchAdapter* adapter() const { return m_adapter; }
    void setAdapter(SearchAdapter* adapter);
    QString quoteName() const { return m_quoteName; }
    void setQuoteName(const QString& quote);
    QColor heartColor() const { return m_heartColor; }
    double offset() const { return m_offset; }
    void setOffset(double offset);
    double pickerX() const { return PickerX + m_pickerShift; }
    favorites::HomeCategories* picker() const { return m_picker; }
    bool categoriesOpen() const { return categoriesIsOpen; }

Q_SIGNALS:
    void adapterChanged();
    void quoteNameChanged();
    void heartColorChanged();
    void offsetChanged();
    void pickerChanged();

private:
    engine::Task DestroyAfterAnimation(QPointer<favorites::HomeCategories> obj);
    void destroyPicker();
    void resolveHeart();

    QPointer<SearchAdapter> m_adapter;
    engine::TaskSet m_tasks;
    QString m_quoteName;
    QColor m_heartColor = Qt::white;
    double m_offset = 0.0;
    double m_pickerShift = 0.0;
    QPointer<favorites::HomeCategories> m_picker;
};

} // namespace search
