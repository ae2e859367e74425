#pragma once

#include "GlobalManager.h"
#include "engine/FrameClock.h"
#include "engine/Page.h"
#include "engine/Task.h"
#include "favorites/FavoritesLogicHandler.h"
#include "favorites/HomeCategories.h"
#include "platform/Share.h"

#include <QObject>

namespace home {

// The home page's action bar ("FooterActions"): collapsed, extended (the extra buttons slid
// open) or with the category strip open; it shares the quote, decides what the heart does,
// files the quote from the strip and fades in the picture page.
class HomeButtonsActions : public QObject {
    Q_OBJECT
    // Horizontal offsets of the bar's groups in layout units (of the 1080-wide reference,
    // scaled where they are drawn, so a resize keeps them right), and the arrow's turn in
    // degrees.
    Q_PROPERTY(
        double generateOffset READ generateOffset WRITE setGenerateOffset NOTIFY layoutChanged)
    Q_PROPERTY(double actionsOffset READ actionsOffset WRITE setActionsOffset NOTIFY layoutChanged)
    Q_PROPERTY(double categoriesOffset READ categoriesOffset WRITE setCategoriesOffset NOTIFY
                   layoutChanged)
    Q_PROPERTY(double arrowAngle READ arrowAngle WRITE setArrowAngle NOTIFY layoutChanged)
    Q_PROPERTY(bool extendButtonsShown READ extendButtonsShown NOTIFY layoutChanged)
    Q_PROPERTY(bool categoriesShown READ categoriesShown NOTIFY layoutChanged)
    Q_PROPERTY(bool extended READ extended NOTIFY layoutChanged)
    Q_PROPERTY(bool categoriesOpen READ categoriesOpen NOTIFY layoutChanged)
    Q_PROPERTY(favorites::HomeCategories* homeCategories READ homeCategories CONSTANT)
    // Where the groups are, in layout units from the bar's left edge, and what shows: the
    // strip still covers the bar while it slides away after closing, and the groups under it
    // are hidden meanwhile, or their edges would peek out beside its rounded ends.
    Q_PROPERTY(double generateX READ generateX NOTIFY layoutChanged)
    Q_PROPERTY(double actionsX READ actionsX NOTIFY layoutChanged)
    Q_PROPERTY(double categoriesX READ categoriesX NOTIFY layoutChanged)
    Q_PROPERTY(bool stripVisible READ stripVisible NOTIFY layoutChanged)
    Q_PROPERTY(bool groupsVisible READ groupsVisible NOTIFY layoutChanged)

public:
    static constexpr double MoveSeconds = 0.7;
    static constexpr double ArrowDelay = 0.1;
    static constexpr double PickSeconds = 0.6;
    // The groups' places when the bar is collapsed, in layout units.
    static constexpr double GenerateX = 40.0;
    static constexpr double ActionsX = 480.0;
    static constexpr double CategoriesX = 75.0;

    struct Services {
        GlobalManager& globalManager;
        favorites::FavoritesLogicHandler& favorites;
        favorites::HomeCategories& homeCategories;
        platform::Share& share;
        engine::Page& picturePage;
        engine::FrameClock& clock;
    };

    explicit HomeButtonsActions(Services services, QObject* parent = nullptr);

    Q_INVOKABLE void ToggleExtended();
    Q_INVOKABLE void ToggleCategories();
    Q_INVOKABLE void CheckForCollapsed();
    Q_INVOKABLE void ShareText();
    Q_INVOKABLE void FavoriteAction();
    Q_INVOKABLE void ScreenAction();
    // The strip's button at `row` was pressed: files the quote there, closes the strip.
    Q_INVOKABLE void SelectCategory(int row);

    int extendedActionsType = 1;
    int extendedCategoriesType = 1;
    bool isExtendedActionsInProcess = false;
    bool isExtendedCategoriesInProcess = false;
    bool isTransitionFromExtendToCategories = false;
    bool isSwitchingPicturePage = false;

    double generateOffset() const { return m_generateOffset; }
    double actionsOffset() const { return m_actionsOffset; }
    double categoriesOffset() const { return m_categoriesOffset; }
    double arrowAngle() const { return m_arrowAngle; }
    void setGenerateOffset(double v) { set(m_generateOffset, v); }
    void setActionsOffset(double v) { set(m_actionsOffset, v); }
    void setCategoriesOffset(double v) { set(m_categoriesOffset, v); }
    void setArrowAngle(double v) { set(m_arrowAngle, v); }
    bool extendButtonsShown() const { return m_extendButtonsShown; }
    bool categoriesShown() const { return m_categoriesShown; }
    bool extended() const { return extendedActionsType == -1; }
    bool categoriesOpen() const { return extendedCategoriesType == -1; }
    double generateX() const { return GenerateX + m_generateOffset; }
    double actionsX() const { return ActionsX + m_actionsOffset; }
    double categoriesX() const { return CategoriesX + m_categoriesOffset; }
    bool stripVisible() const;
    bool groupsVisible() const { return !stripVisible(); }
    favorites::HomeCategories* homeCategories() const { return &m_homeCategories; }

Q_SIGNALS:
    void layoutChanged();

private:
    void ToggleActionsIsDone();
    void ToggleCategoriesIsDone();
    void tweenOnCompleteCallBack();
    void move(const char* property, double distance);
    void turnArrow(std::function<void()> done);
    void showGroups(bool extendButtons, bool categories);
    void set(double& field, double value);
    engine::Task pick(favorites::CategoryPrefab* item);

    GlobalManager& m_globalManager;
    favorites::FavoritesLogicHandler& m_favorites;
    favorites::HomeCategories& m_homeCategories;
    platform::Share& m_share;
    engine::Page& m_picturePage;
    engine::FrameClock& m_clock;
    engine::TaskSet m_tasks;
    double m_generateOffset = 0.0;
    double m_actionsOffset = 0.0;
    double m_categoriesOffset = 0.0;
    double m_arrowAngle = 0.0;
    bool m_extendButtonsShown = false;
    bool m_categoriesShown = false;
    int m_stripOpenings = 0;
};

} // namespace home
