/*
 * Runs the updates page as a set of flags and texts that change together and are then announced by
 * a signal. A check compares the server's version with the local list's and, when it is higher,
 * offers the update button. An update run starts a progress curve and the download side by side,
 * waits for both, and picks its closing message from the result flags of VersionManager.
 * Cancelling, failing and finishing all pass through SetLastStepForUpdate, which swaps the bar for
 * a message, and then clear m_isUpdating so that another run can start.
 */
#include "UpdatesManager.h"

#include "CommonVariables.h"
#include "SharedState.h"
#include "platform/QtColor.h"

#include <cmath>

namespace client {

using core::CommonVariables;

namespace {
QColor appColor()
{
    return platform::ToQColor(CommonVariables::AppColor);
}
QColor inactiveColor()
{
    return platform::ToQColor(CommonVariables::InactiveColorText);
}
} // namespace

UpdatesManager::UpdatesManager(Services services, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_availabilityColor(inactiveColor())
{
    connect(&m_services.page, &engine::Page::shownChanged, this, [this](bool shown) {
        if (shown)
            pageShown();
    });
    // Fills the texts at once, so they are there before the first shownChanged arrives.
    pageShown();
}

void UpdatesManager::pageShown()
{
    // Read again at every showing: a background update may have replaced the list since.
    m_buildNumberText = u"Build " + QString::number(m_services.quotes.CurrentVersion);
    m_lastUpdateText =
        CommonVariables::Updates_LastUpdate +
        m_services.quotes.LastQuoteUpdates.ToQDateTime().toString(QStringLiteral("dd.MM.yyyy"));
    Q_EMIT stateChanged();
}

// Ignored during an update as well as during a check: the answer would overwrite the message and
// buttons that the run controls.
void UpdatesManager::CheckForUpdates()
{
    if (m_checking || m_isUpdating)
        return;
    m_checkTasks.Start(UpdateAvailability());
}

engine::Task UpdatesManager::UpdateAvailability()
{
    m_checking = true;
    Q_EMIT stateChanged();
    UpdateCheck remote;
    // The local lives in this coroutine's frame, so the reference handed over stays valid while
    // the call is suspended.
    co_await GetRemoteVersion(remote);
    m_checking = false;
    if (remote.failed()) {
        // Saying so beats showing the last answer as if it were new.
        m_availabilityColor = inactiveColor();
        // A failed check says nothing about versions, so m_existUpdate and the buttons keep their
        // earlier state.
        m_availabilityText = FailureText(remote.failure);
    } else if (remote.serverVersion && m_services.quotes.CurrentVersion < *remote.serverVersion) {
        // Only a strictly higher number counts: with local version 12, a server at 13 gets here,
        // while 12, 11 or an answer without a version goes to the branch below.
        m_existUpdate = true;
        m_availabilityColor = appColor();
        m_availabilityText = CommonVariables::Updates_UpdatesExist;
        m_checkShown = false;
        m_updateShown = true;
    } else {
        m_existUpdate = false;
        m_availabilityColor = inactiveColor();
        m_availabilityText = CommonVariables::Updates_NoUpdates;
    }
    // Set after failed checks too; it records that a check has ended, not that it succeeded.
    m_opened = true;
    Q_EMIT stateChanged();
}

engine::Task UpdatesManager::GetRemoteVersion(UpdateCheck& result)
{
    // The same call and the same reading as the background check's.
    co_await Downloader::DownloadQuotesVersion(m_services.versionManager.downloadServices(),
                                               result);
}

// Swaps the message for the bar and the update button for the cancel button. The check button
// needs no change, because the paths that show the update button have already hidden it.
void UpdatesManager::StartUpdate()
{
    if (m_isUpdating)
        return;
    m_availabilityShown = false;
    m_sliderShown = true;
    m_updateShown = false;
    m_cancelShown = true;
    // Clears what an earlier run left on the bar before it becomes visible.
    setProgress(0.0, QStringLiteral("0%"));
    Q_EMIT stateChanged();
    m_updateTasks.Start(ShowProgress());
}

engine::Task UpdatesManager::ShowProgress()
{
    m_isUpdating = true;
    // Must be false before the tween starts, or the true left by an earlier run would end the wait
    // below at once.
    m_progressDone = false;
    // The curve is the least time the run shows; the list is downloaded and stored
    // meanwhile, and the run ends when both are done.
    m_services.clock.Tweens()
        .Value(this, 0.0, 1000.0, ProgressSeconds)
        .SetEase(u"easeOutQuint")
        .OnUpdate([this](int v) { tweenOnUpdateCallBack(v); })
        .OnComplete([this] { m_progressDone = true; });
    // This is a whole check, which first waits for a background one under way and then asks for
    // the version again, so it can find nothing newer even though the page offered an update.
    engine::Task download = m_services.versionManager.DownloadUpdates();
    co_await download;
    // A download of 1 s still waits for the 4 s curve; one of 10 s finds the flag already set and
    // goes straight on.
    co_await m_services.clock.WaitUntil([this] { return m_progressDone; });

    const VersionManager& versions = m_services.versionManager;
    if (versions.listReplaced()) {
        tweenOnCompleteCallBack();
    } else if (!versions.newUpdates() && !versions.checkFailed()) {
        // The server has nothing newer after all.
        m_existUpdate = false;
        SetLastStepForUpdate(CommonVariables::Updates_NoUpdates, inactiveColor(), true, false,
                             false);
        m_isUpdating = false;
    } else {
        // Reached when the check failed, or when a newer version was reported but the list was not
        // replaced.
        ErrorWhileUpdate(versions.failure());
    }
}

// The tween counts tenths of a percent from 0 to 1000: 755 gives 75.5 and the text 76%. At 1000
// the result would be 100, which is held at 99 until the list is replaced.
void UpdatesManager::tweenOnUpdateCallBack(int newValue)
{
    float p = float(newValue) / 10.0f;
    // A download still under way keeps the bar short of the end.
    if (!m_services.versionManager.listReplaced() && p > 99.0f)
        p = 99.0f;
    setProgress(p, FormatPercentage(p));
}

// Called by ShowProgress once both the curve and the download are done, not by the tween itself.
void UpdatesManager::tweenOnCompleteCallBack()
{
    SetLastStepForUpdate(CommonVariables::Updates_UpdatesFinished, appColor(), true, false, false);
    setProgress(100.0, FormatPercentage(100.0f));
    m_existUpdate = false;
    const QString version = QString::number(m_services.quotes.CurrentVersion);
    // The replaced list brought a new version and date, so the build and last-update texts are
    // read again.
    pageShown();
    qCDebug(lcClient).noquote() << u"[#] Finished to update the quotes to version " + version;
    m_isUpdating = false;
}

void UpdatesManager::CancelUpdate()
{
    if (!m_isUpdating)
        return;
    // Stopping the run aborts its download; nothing is stored.
    m_updateTasks.StopAll();
    // The tween is registered under this object rather than the task, so it is stopped separately;
    // otherwise it could go on moving the bar.
    m_services.clock.Tweens().StopAll(this);
    // Offers the same update again, so the user can restart it without another check.
    SetLastStepForUpdate(CommonVariables::Updates_UpdatesExist, appColor(), false, true, false);
    m_isUpdating = false;
}

// Shows the check button instead of the update button, so the way back to an update leads through
// a new check. m_existUpdate is left as it was.
void UpdatesManager::ErrorWhileUpdate(CheckFailure failure)
{
    SetLastStepForUpdate(FailureText(failure), inactiveColor(), true, false, false);
    qCDebug(lcClient) << "[!] Problems with API";
    m_isUpdating = false;
}

void UpdatesManager::SetLastStepForUpdate(const QString& message, const QColor& updateTextColor,
                                          bool checkForUpdatesBtnActive, bool updateBtnActive,
                                          bool cancelBtnActive)
{
    m_sliderShown = false;
    m_availabilityShown = true;
    m_availabilityColor = updateTextColor;
    m_availabilityText = message;
    // Comes last because its stateChanged also announces the message, colour and visibility set
    // above.
    SwitchButtons(checkForUpdatesBtnActive, updateBtnActive, cancelBtnActive);
}

void UpdatesManager::SwitchButtons(bool checkForUpdatesBtnActive, bool updateBtnActive,
                                   bool cancelBtnActive)
{
    m_checkShown = checkForUpdatesBtnActive;
    m_updateShown = updateBtnActive;
    m_cancelShown = cancelBtnActive;
    Q_EMIT stateChanged();
}

// Resets only the buttons; the message, the bar and any running task are left alone.
void UpdatesManager::Clearfix()
{
    SwitchButtons(true, false, false);
}

// For example, 2.5 gives 2%, 3.5 gives 4% and 98.6 gives 99%.
QString UpdatesManager::FormatPercentage(float p)
{
    // std::nearbyint rounds halves to the even neighbour in the default rounding mode.
    return QString::number(static_cast<long>(std::nearbyint(p))) + u'%';
}

QString UpdatesManager::FailureText(CheckFailure failure)
{
    switch (failure) {
    case CheckFailure::TimedOut:
        return QStringLiteral("Serverul nu a răspuns la timp. Încercați mai târziu.");
    case CheckFailure::UnreadableAnswer:
        return QStringLiteral("Răspunsul serverului nu a putut fi citit. Încercați mai târziu.");
    case CheckFailure::RefusedList:
        return QStringLiteral("Lista primită de la server nu este validă. Lista de citate a "
                              "rămas neschimbată.");
    case CheckFailure::NotStored:
        return QStringLiteral(
            "Lista nouă nu a putut fi salvată. Lista de citate a rămas neschimbată.");
    // Listed instead of using a default, so a compiler that warns about unhandled enumerators can
    // point out a new one.
    case CheckFailure::None:
    case CheckFailure::Unreachable:
    case CheckFailure::ServerError:
        break;
    }
    return CommonVariables::Error_InternalError;
}

// Sets the number and its text before the one signal, so the bar and the label never show
// different steps.
void UpdatesManager::setProgress(double p, const QString& text)
{
    m_progressValue = p;
    m_progressPercentage = text;
    Q_EMIT progressChanged();
}

} // namespace client
