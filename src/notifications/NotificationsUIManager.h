#pragma once

#include "CustomTimePicker.h"
#include "FileManager.h"
#include "NotificationsManager.h"
#include "engine/FadingOverlay.h"
#include "engine/FrameClock.h"
#include "engine/Task.h"
#include "platform/Toast.h"
#include "records/PersonalData.h"

#include <QColor>
#include <QObject>
#include <QVariantList>

namespace notifications {

// The notification settings page: the new-quotes switch, the random-quotes switch and,
// while that is on, the count per day, the days and the daily window, whose two times are
// picked in a dialog with the wheel time picker; and where the random quotes and the tray's
// quote of the day come from. Every change is stored at once; a change
// of the random-quote settings re-plans the notifications. A change whose settings or plan
// cannot be stored is undone, on the page and in both files, and the user is told.
class NotificationsUIManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool newQuotes READ newQuotes NOTIFY switchesChanged)
    Q_PROPERTY(bool randomQuotes READ randomQuotes NOTIFY switchesChanged)
    Q_PROPERTY(bool scheduleNotificationPanel READ scheduleNotificationPanel NOTIFY switchesChanged)
    Q_PROPERTY(QString quotesNumberText READ quotesNumberText NOTIFY quotesNumberChanged)
    Q_PROPERTY(QVariantList dayColors READ dayColors NOTIFY daysChanged)
    Q_PROPERTY(QString fromDate READ fromDate NOTIFY windowChanged)
    Q_PROPERTY(QString toDate READ toDate NOTIFY windowChanged)
    // A core::QuoteSource, and why it gives no quote when it has none (empty otherwise).
    Q_PROPERTY(int quotesSource READ quotesSource NOTIFY sourceChanged)
    Q_PROPERTY(QString sourceNotice READ sourceNotice NOTIFY sourceChanged)
    // The time dialog.
    Q_PROPERTY(engine::FadingOverlay* modal READ modal CONSTANT)
    Q_PROPERTY(QString typeDate READ typeDate NOTIFY modalChanged)
    Q_PROPERTY(notifications::CustomTimePicker* customTimePicker READ customTimePicker CONSTANT)

public:
    static inline const QString From = QStringLiteral("from");
    static inline const QString To = QStringLiteral("to");
    static constexpr double OpenSeconds = 0.5;
    static constexpr double CloseSeconds = 0.3;
    static constexpr int PushMinutes = 30;
    static inline const QString NoFavoritesNotice =
        QStringLiteral("Nu ai încă citate favorite: până adaugi unul, primești citate din toate.");
    static inline const QString NoOwnQuotesNotice =
        QStringLiteral("Nu ai încă citate proprii: până scrii unul în „Citatele mele”, primești "
                       "citate din toate.");

    struct Services {
        core::PersonalData& personalData;
        core::FileManager& fileManager;
        NotificationsManager& notifications;
        engine::FrameClock& clock;
        platform::Toast& toast;
        std::function<core::DateTime()> now = &core::DateTime::Now;
    };

    explicit NotificationsUIManager(Services services, QObject* parent = nullptr);

    // Shows the stored settings, at the end of the current frame.
    Q_INVOKABLE void InitiatePage();
    Q_INVOKABLE void ToggleNewQuotesNotification(bool on);
    Q_INVOKABLE void ToggleRandomQuotes(bool on);
    Q_INVOKABLE void IncrementQuotesNumber();
    Q_INVOKABLE void DecrementQuotesNumber();
    void UpdateQuotesNumber(bool onEnable);
    Q_INVOKABLE void ToggleDayOfWeek(int day);
    // Stored at once; the random quotes, when on, are planned again from the new source.
    Q_INVOKABLE void SetQuotesSource(int source);
    void RefreshIcons(bool onEnable);
    void Schedule();

    Q_INVOKABLE void OpenChangeTimeModal(const QString& type);
    Q_INVOKABLE void ConfirmChangeTime();
    Q_INVOKABLE void CloseChangeTimeModal();

    // The time under the picker's wheels, today's date at that hour and minute.
    core::DateTime customTimePickerDate;

    bool newQuotes() const { return m_newQuotes; }
    bool randomQuotes() const { return m_randomQuotes; }
    bool scheduleNotificationPanel() const { return m_panelShown; }
    QString quotesNumberText() const { return m_quotesNumberText; }
    QVariantList dayColors() const;
    bool IsDayChosen(int day) const;
    QString fromDate() const { return m_fromDate; }
    QString toDate() const { return m_toDate; }
    int quotesSource() const { return m_quotesSource; }
    QString sourceNotice() const { return m_sourceNotice; }
    engine::FadingOverlay* modal() { return &m_modal; }
    bool changeTimeModal() const { return m_modal.shown(); }
    double modalOpacity() const { return m_modal.opacity(); }
    QString typeDate() const { return m_typeDate; }
    CustomTimePicker* customTimePicker() { return &m_picker; }
    int quotesNumber() const { return m_quotesNumber; }
    bool isSwitching() const { return m_modal.fading(); }
    const QList<core::WeekendDays>& weekDays() const { return *m_weekDays; }

    static QString TimeText(core::DateTime time);

Q_SIGNALS:
    void switchesChanged();
    void quotesNumberChanged();
    void daysChanged();
    void windowChanged();
    void modalChanged();
    void sourceChanged();
    // The page goes back to its top.
    void scrollToTop();

private:
    engine::Task initiate();
    core::DateTime todayAt(const QString& timeText) const;
    core::DateTime todayAt(QTime time) const;
    void setWindowTexts(const QString& from, const QString& to);
    void showSource();
    void showStored();
    // Stores the settings as changed on the page and, with `plan`, the plan that makes them
    // true: both, or neither and the page back at the settings stored before. False when the
    // change was undone.
    bool store(const std::function<void()>& plan = {});

    core::PersonalData& m_personalData;
    core::FileManager& m_fileManager;
    NotificationsManager& m_notifications;
    engine::FrameClock& m_clock;
    platform::Toast& m_toast;
    std::function<core::DateTime()> m_now;
    CustomTimePicker m_picker;
    engine::FadingOverlay m_modal;
    engine::TaskSet m_tasks;

    // The settings as last stored or shown: what a change that cannot be stored goes back to.
    core::Notifications m_stored;
    QList<core::WeekendDays> m_ownDays;
    QList<core::WeekendDays>* m_weekDays = &m_ownDays;
    int m_quotesNumber = 0;
    bool m_newQuotes = true;
    bool m_randomQuotes = false;
    bool m_panelShown = false;
    int m_quotesSource = 0;
    QString m_sourceNotice;
    QString m_quotesNumberText = QStringLiteral("0");
    QString m_fromDate = QStringLiteral("09:00");
    QString m_toDate = QStringLiteral("18:00");
    QString m_typeDate;
    core::DateTime selectedDate;
};

} // namespace notifications
