/*
 * Declares the object behind the updates page: read-only properties that a Qt view can bind to,
 * invokable methods for its buttons, and two change signals. The methods start coroutines kept in
 * two task sets, and these write the private fields and then emit a signal. Progress has its own
 * signal, so the steps of the bar do not make the view read all the other properties again.
 */
#pragma once

#include "VersionManager.h"
#include "engine/Page.h"

#include <QColor>
#include <QObject>

namespace client {

// The updates page: the local build and the date of the last list change, a check of the
// server's version, and an update run with a progress bar that downloads and stores the
// list while it runs.
class UpdatesManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool availabilityShown READ availabilityShown NOTIFY stateChanged)
    Q_PROPERTY(QString availabilityText READ availabilityText NOTIFY stateChanged)
    Q_PROPERTY(QColor availabilityColor READ availabilityColor NOTIFY stateChanged)
    Q_PROPERTY(QString buildNumberText READ buildNumberText NOTIFY stateChanged)
    Q_PROPERTY(QString lastUpdateText READ lastUpdateText NOTIFY stateChanged)
    Q_PROPERTY(bool sliderShown READ sliderShown NOTIFY stateChanged)
    Q_PROPERTY(QString progressPercentage READ progressPercentage NOTIFY progressChanged)
    Q_PROPERTY(double progressValue READ progressValue NOTIFY progressChanged)
    Q_PROPERTY(bool checkButtonShown READ checkButtonShown NOTIFY stateChanged)
    Q_PROPERTY(bool updateButtonShown READ updateButtonShown NOTIFY stateChanged)
    Q_PROPERTY(bool cancelButtonShown READ cancelButtonShown NOTIFY stateChanged)
    Q_PROPERTY(bool checking READ checking NOTIFY stateChanged)
    Q_PROPERTY(bool opened READ opened NOTIFY stateChanged)

public:
    // The shortest time, in seconds, that a run which is neither cancelled nor stopped shows its
    // bar, however fast the download is.
    static constexpr double ProgressSeconds = 4.0;

    // Holds references only, so the objects behind them must outlive the manager.
    struct Services {
        VersionManager& versionManager;
        platform::WebClient& web;
        const ServerAddress& server;
        core::QuoteState& quotes;
        engine::Page& page;
        engine::FrameClock& clock;
    };

    explicit UpdatesManager(Services services, QObject* parent = nullptr);

    Q_INVOKABLE void CheckForUpdates();
    Q_INVOKABLE void StartUpdate();
    Q_INVOKABLE void CancelUpdate();
    Q_INVOKABLE void Clearfix();

    void tweenOnUpdateCallBack(int newValue);
    void tweenOnCompleteCallBack();

    // This and isUpdating have no Q_PROPERTY, so they serve C++ callers and a view cannot bind to
    // them.
    bool existUpdate() const { return m_existUpdate; }
    bool isUpdating() const { return m_isUpdating; }
    bool availabilityShown() const { return m_availabilityShown; }
    QString availabilityText() const { return m_availabilityText; }
    QColor availabilityColor() const { return m_availabilityColor; }
    QString buildNumberText() const { return m_buildNumberText; }
    QString lastUpdateText() const { return m_lastUpdateText; }
    bool sliderShown() const { return m_sliderShown; }
    QString progressPercentage() const { return m_progressPercentage; }
    double progressValue() const { return m_progressValue; }
    bool checkButtonShown() const { return m_checkShown; }
    bool updateButtonShown() const { return m_updateShown; }
    bool cancelButtonShown() const { return m_cancelShown; }
    bool checking() const { return m_checking; }
    bool opened() const { return m_opened; }

    // The percentage as shown: p rounded half to even, then "%".
    static QString FormatPercentage(float p);
    // What the page says when a check or an update went wrong.
    static QString FailureText(CheckFailure failure);

Q_SIGNALS:
    // Shared by all properties except the two progress ones; emit it after the whole group of
    // fields is set, so a view never reads a half-changed page.
    void stateChanged();
    void progressChanged();

private:
    void pageShown();
    engine::Task UpdateAvailability();
    // The result is written through the reference, so it must live until the awaited task ends.
    engine::Task GetRemoteVersion(UpdateCheck& result);
    engine::Task ShowProgress();
    void ErrorWhileUpdate(CheckFailure failure);
    void SetLastStepForUpdate(const QString& message, const QColor& updateTextColor,
                              bool checkForUpdatesBtnActive, bool updateBtnActive,
                              bool cancelBtnActive);
    void SwitchButtons(bool checkForUpdatesBtnActive, bool updateBtnActive, bool cancelBtnActive);
    void setProgress(double p, const QString& text);

    Services m_services;
    // What the last conclusive check or run found; a failure does not change it.
    bool m_existUpdate = false;
    // True from the start of ShowProgress until the run succeeds, finds nothing newer, fails or is
    // cancelled.
    bool m_isUpdating = false;
    bool m_checking = false;
    // Tells only that the progress curve has ended; the download is awaited separately.
    bool m_progressDone = false;
    // The opposite of m_sliderShown: the message and the bar take the same turn, one hidden while
    // the other shows.
    bool m_availabilityShown = true;
    QString m_availabilityText;
    QColor m_availabilityColor;
    QString m_buildNumberText;
    QString m_lastUpdateText;
    bool m_sliderShown = false;
    QString m_progressPercentage = QStringLiteral("0%");
    // In percent, from 0 to 100, unlike the tween's own 0 to 1000.
    double m_progressValue = 0.0;
    bool m_checkShown = true;
    bool m_updateShown = false;
    bool m_cancelShown = false;
    // Becomes true when the first check ends and is not set back.
    bool m_opened = false;
    // Kept apart from m_updateTasks, so that cancelling an update does not stop a check. Both sets
    // are declared last and are therefore destroyed before the fields their tasks use.
    engine::TaskSet m_checkTasks;
    engine::TaskSet m_updateTasks;
};

} // namespace client
