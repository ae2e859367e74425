#pragma once

#include "FileManager.h"
#include "ScreenshotHandler.h"
#include "ScreenshotManager.h"
#include "SharedState.h"
#include "engine/FrameClock.h"
#include "engine/Random.h"
#include "engine/Task.h"
#include "favorites/FavoritesLogicHandler.h"

#include <QColor>
#include <QObject>
#include <QStringList>

namespace home {

// The home page: one quote at a time, drawn at random from the quotes not yet passed, with
// a back and a forward history, the heart that files it as a favorite and the log line
// that says so.
class GlobalManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString currentQuoteText READ currentQuoteText NOTIFY quoteChanged)
    // The quote as the page lays it out: its own text, the author's line ("— Author", or
    // empty) and the text's type size in layout units, smaller for a long quote.
    Q_PROPERTY(QString quoteBody READ quoteBody NOTIFY quoteChanged)
    Q_PROPERTY(QString quoteAuthor READ quoteAuthor NOTIFY quoteChanged)
    Q_PROPERTY(double quoteFontSize READ quoteFontSize NOTIFY quoteChanged)
    Q_PROPERTY(bool hasQuote READ hasQuote NOTIFY quoteChanged)
    Q_PROPERTY(double subtextOffset READ subtextOffset NOTIFY subtextOffsetChanged)
    Q_PROPERTY(QColor heartColor READ heartColor NOTIFY heartChanged)
    Q_PROPERTY(bool isFavorite READ isFavorite NOTIFY heartChanged)
    Q_PROPERTY(double heartScale READ heartScale WRITE setHeartScale NOTIFY heartChanged)
    Q_PROPERTY(QString logText READ logText NOTIFY logChanged)
    // How far the log line has slid down, in layout units.
    Q_PROPERTY(double logShift READ logShift WRITE setLogShift NOTIFY logChanged)
    Q_PROPERTY(bool inProgressLog READ inProgressLog NOTIFY logChanged)

public:
    static inline const QString Placeholder = QStringLiteral("Lorem Ipsum");
    static inline const QString NoQuoteText =
        QStringLiteral("Niciun citat de arătat deocamdată. Revino puțin mai târziu.");
    static constexpr double LogDistance = 450.0;
    static inline const QString AuthorMark = QStringLiteral("\n— ");
    static constexpr int LongQuoteLength = 160;
    static constexpr double QuoteFontSize = 70.0;
    static constexpr double LongQuoteFontSize = 58.0;

    struct Services {
        core::QuoteState& quotes;
        core::FileManager& fileManager;
        favorites::FavoritesLogicHandler& favorites;
        engine::FrameClock& clock;
        engine::Random& random;
        // The capture area and its handler, for pictures of the quote.
        ScreenshotManager& screenshotArea;
        ScreenshotHandler& screenshotHandler;
    };

    explicit GlobalManager(Services services, QObject* parent = nullptr);

    // Sets the page up; `applyGestures` receives the stored gesture switches.
    void Init(const std::function<void(const core::Gestures&)>& applyGestures = {});
    void ValidatePersonalData();
    void SetGlobalQuote();
    Q_INVOKABLE void Generate();
    void SetNewQuote();
    void AssignQuote(const QString& quote);
    void SetOnlyQuote(const QString& quote);
    static QString MultiLineRemover(const QString& phrase, QChar delimiter, QChar replace);
    // The height the quote text needs, in layout units, as the layout measured it.
    Q_INVOKABLE void SetQuoteTextHeight(double height);
    void ResolveSubtextPosition();
    void ResolveFavoriteBtnState();
    Q_INVOKABLE void Favorite(const QString& quote, const QString& categoryName);

    void TakeScreenshot(int templateIndex);
    // Shows template `templateIndex` (from 1) in the capture area, has it captured at the
    // picture size and hides the area again once the picture is taken.
    engine::Task StartTakeScreenshot(int templateIndex);
    static constexpr double CaptureGiveUpSeconds = 2.0;

    // The quote the app was opened with (from a notification), shown first when set.
    QString pressedNotificationContent;

    QStringList LeftQuotes;
    QStringList RightQuotes;

    QString CurrentTovi() const { return m_quotes.CurrentTovi; }
    QString currentQuoteText() const { return m_currentQuoteText; }
    QString quoteBody() const { return m_quoteBody; }
    QString quoteAuthor() const { return m_quoteAuthor; }
    double quoteFontSize() const;
    bool hasQuote() const
    {
        return !m_quotes.CurrentTovi.isNull() && m_currentQuoteText == m_quotes.CurrentTovi;
    }
    double subtextOffset() const { return m_subtextOffset; }
    QColor heartColor() const { return m_heartColor; }
    bool isFavorite() const;
    double heartScale() const { return m_heartScale; }
    void setHeartScale(double scale);
    QString logText() const { return m_logText; }
    double logShift() const { return m_logShift; }
    void setLogShift(double shift);
    bool inProgressLog() const { return m_inProgressLog; }

Q_SIGNALS:
    void quoteChanged();
    void subtextOffsetChanged();
    void heartChanged();
    void logChanged();

private:
    void setCurrentQuoteText(const QString& text);
    void AnimateFavoriteIcon();
    void ReturnAnimationFavoriteIcon();
    void ChangeFavoriteIconColor(const QColor& color);
    void ShowLog(const QString& text);
    void HideLog();
    void ToggleInProgressLog();

    core::QuoteState& m_quotes;
    core::FileManager& m_fileManager;
    favorites::FavoritesLogicHandler& m_favorites;
    engine::FrameClock& m_clock;
    engine::Random& m_random;
    engine::TaskSet m_tasks;
    ScreenshotManager& m_screenshotArea;
    ScreenshotHandler& m_screenshotHandler;
    QString m_currentQuoteText;
    QString m_quoteBody;
    QString m_quoteAuthor;
    double m_quoteTextHeight = 137.0;
    double m_subtextOffset = 90.0;
    QColor m_heartColor = Qt::white;
    double m_heartScale = 1.0;
    QString m_logText;
    double m_logShift = 0.0;
    bool m_inProgressLog = false;
};

} // namespace home
