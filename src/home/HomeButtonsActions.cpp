/*
 * Runs the home page's footer: a bar of extra actions and a strip of categories that slide in and
 * out, with the heart, share and picture page actions. Bar and strip each keep a sign that flips
 * on every toggle, -1 for open and 1 for closed, and it also gives the slides their direction. An
 * in-process flag for each is set when a slide starts and cleared by the arrow's completion
 * callback. The heart leads from the bar to the strip through these callbacks, so the one
 * collapses before the other opens.
 */
#include "HomeButtonsActions.h"

#include "CommonVariables.h"
#include "platform/QtColor.h"

namespace home {

using core::CommonVariables;

HomeButtonsActions::HomeButtonsActions(Services services, QObject* parent)
    : QObject(parent)
    , m_globalManager(services.globalManager)
    , m_favorites(services.favorites)
    , m_homeCategories(services.homeCategories)
    , m_share(services.share)
    , m_picturePage(services.picturePage)
    , m_clock(services.clock)
{
    setObjectName(QStringLiteral("FooterActions"));
}

void HomeButtonsActions::set(double& field, double value)
{
    // An unchanged value sends no signal, which spares the bindings a needless update.
    if (field == value)
        return;
    field = value;
    Q_EMIT layoutChanged();
}

void HomeButtonsActions::showGroups(bool extendButtons, bool categories)
{
    m_extendButtonsShown = extendButtons;
    m_categoriesShown = categories;
    Q_EMIT layoutChanged();
}

void HomeButtonsActions::move(const char* property, double distance)
{
    // Moves are relative, so opening and closing must use equal distances and must not overlap:
    // -350 and then +350 brings an offset back to where it began.
    m_clock.Tweens().MoveBy(this, property, distance, MoveSeconds).SetEase(u"easeInOutExpo");
}

void HomeButtonsActions::turnArrow(std::function<void()> done)
{
    // Half a turn about the vertical axis, backwards or forwards with the bar's state.
    m_clock.Tweens()
        .RotateBy(this, "arrowAngle", -0.5 * extendedActionsType * 360.0, MoveSeconds)
        .SetDelay(ArrowDelay)
        .SetEase(u"easeInOutBack")
        .OnComplete(std::move(done));
}

void HomeButtonsActions::ToggleExtended()
{
    // While the strip is open, the same toggle closes the strip and leaves the bar's state alone.
    if (extendedCategoriesType == -1) {
        ToggleCategories();
        return;
    }
    showGroups(true, false);
    if (isExtendedActionsInProcess)
        return;
    isExtendedActionsInProcess = true;
    // Flipped before the moves, so the sign used below is that of the state being moved to.
    extendedActionsType = -extendedActionsType;
    const int t = extendedActionsType;
    move("generateOffset", 350.0 * t);
    move("actionsOffset", 440.0 * t);
    turnArrow([this] { ToggleActionsIsDone(); });
    Q_EMIT layoutChanged();
}

void HomeButtonsActions::ToggleActionsIsDone()
{
    isExtendedActionsInProcess = false;
    if (!isTransitionFromExtendToCategories)
        return;
    // The heart came while the bar was still sliding open: collapse it first.
    if (extendedActionsType == -1) {
        // The flag stays set, so the end of this collapse comes back here with the sign at 1 and
        // goes on to open the strip.
        ToggleExtended();
        return;
    }
    isTransitionFromExtendToCategories = false;
    ToggleCategories();
}

void HomeButtonsActions::ToggleCategories()
{
    showGroups(false, true);
    if (isExtendedCategoriesInProcess)
        return;
    isExtendedCategoriesInProcess = true;
    const int old = extendedCategoriesType;
    extendedCategoriesType = -extendedCategoriesType;
    const int c = extendedCategoriesType;
    // Only an opening rebuilds the items and counts up; the count lets a waiting pick tell its own
    // opening from a later one.
    if (old == 1) {
        ++m_stripOpenings;
        m_homeCategories.UpdateData();
    }
    move("generateOffset", 680.0 * c);
    move("actionsOffset", 660.0 * c);
    move("categoriesOffset", 35.0 * c);
    turnArrow([this] { ToggleCategoriesIsDone(); });
    Q_EMIT layoutChanged();
}

void HomeButtonsActions::ToggleCategoriesIsDone()
{
    isExtendedCategoriesInProcess = false;
}

bool HomeButtonsActions::stripVisible() const
{
    // After a close the strip stays visible while it slides back, until its offset reaches -0.5;
    // hiding it on the sign alone would cut the slide off.
    return m_categoriesShown && (categoriesOpen() || m_categoriesOffset < -0.5);
}

void HomeButtonsActions::CheckForCollapsed()
{
    if (extendedActionsType == -1)
        ToggleExtended();
}

void HomeButtonsActions::ShareText()
{
    m_share.ShareText(m_globalManager.CurrentTovi());
}

void HomeButtonsActions::FavoriteAction()
{
    // Nothing to file while the page says there is no quote.
    if (m_globalManager.inProgressLog() || extendedCategoriesType == -1 ||
        !m_globalManager.hasQuote())
        return;
    using HeartTap = favorites::FavoritesLogicHandler::HeartTap;
    switch (m_favorites.HeartTapFor(m_globalManager.CurrentTovi())) {
    case HeartTap::Unfavorite:
        m_globalManager.Favorite(QString(), CommonVariables::DefaultCategory);
        return;
    case HeartTap::FileInDefault:
        m_globalManager.Favorite(QString(), CommonVariables::DefaultCategory);
        // Filing in the default category needs no strip, so an open bar is simply collapsed.
        if (extendedActionsType == -1)
            ToggleExtended();
        return;
    case HeartTap::PickCategory:
        break;
    }
    if (extendedActionsType == -1) {
        // Set before the toggle because ToggleActionsIsDone reads it. If the bar is still sliding
        // open, ToggleExtended returns early and that callback starts the collapse instead.
        isTransitionFromExtendToCategories = true;
        ToggleExtended();
    } else {
        ToggleCategories();
    }
}

void HomeButtonsActions::SelectCategory(int row)
{
    favorites::CategoryPrefab* item = m_homeCategories.Item(row);
    // A row outside the strip gives null, and a button made inactive by an earlier pick is passed
    // over.
    if (item && item->interactable())
        m_tasks.Start(pick(item));
}

engine::Task HomeButtonsActions::pick(favorites::CategoryPrefab* item)
{
    // Every button goes inactive first, so further taps during the waits below start no second
    // pick.
    favorites::DisableOtherButtonsPrefabs(m_homeCategories.Items());
    item->MarkPicked(platform::ToQColor(CommonVariables::AppColor));
    // The item is used only up to here: the strip owns it and may be rebuilt during the waits.
    m_globalManager.Favorite(QString(), item->categoryName());
    // Remembered for the check after the waits: picked in opening 3 and reopened as 4, the strip
    // is left open.
    const int opening = m_stripOpenings;
    co_await m_clock.WaitSeconds(PickSeconds);
    // A pick made while the strip still slides open closes it once it is open.
    co_await m_clock.WaitUntil([this] { return !isExtendedCategoriesInProcess; });
    // Closed by the user meanwhile (and maybe opened anew): the toggle would extend the
    // bar, or close a strip this pick never saw.
    if (extendedCategoriesType == -1 && m_stripOpenings == opening)
        ToggleExtended();
}

void HomeButtonsActions::ScreenAction()
{
    // Calls during a running fade are dropped; the fade's completion callback clears the flag.
    if (isSwitchingPicturePage)
        return;
    isSwitchingPicturePage = true;
    // Shown at once, transparent, so the page is ready by the fade's first step.
    m_picturePage.SetShown(true);
    m_picturePage.SetOpacity(0.0);
    m_picturePage.Fade(m_clock, this, 0, 100, 0.6, {}, [this] { tweenOnCompleteCallBack(); });
}

void HomeButtonsActions::tweenOnCompleteCallBack()
{
    isSwitchingPicturePage = false;
}

} // namespace home
