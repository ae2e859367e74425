/*
 * Chooses the quote on the home page, keeps the history around it, and drives the heart, the log
 * line and the template pictures. A fresh quote passes from SetNewQuote, which draws it from
 * UnseenQuotes, to AssignQuote, which files the outgoing one in LeftQuotes, and on to
 * SetOnlyQuote, which replaces CurrentTovi and refreshes the text, the subtext and the heart.
 * Steps through the history enter at SetOnlyQuote directly. The heart and log animations are
 * chained by tween completions, and a picture is taken by a task that spans several frames.
 */
#include "GlobalManager.h"

#include "CommonVariables.h"
#include "LimiterHandler.h"
#include "platform/QtColor.h"
#include "startup/GetFileQuotes.h"

namespace home {

using core::CommonVariables;

using platform::ToQColor;

GlobalManager::GlobalManager(Services services, QObject* parent)
    : QObject(parent)
    , m_quotes(services.quotes)
    , m_fileManager(services.fileManager)
    , m_favorites(services.favorites)
    , m_clock(services.clock)
    , m_random(services.random)
    , m_screenshotArea(services.screenshotArea)
    , m_screenshotHandler(services.screenshotHandler)
{
    setObjectName(QStringLiteral("Core Managers"));
    // Favorites can also change on other pages, and the heart of the current quote has to follow.
    connect(&m_favorites, &favorites::FavoritesLogicHandler::favoritesChanged, this,
            &GlobalManager::ResolveFavoriteBtnState);
}

void GlobalManager::Init(const std::function<void(const core::Gestures&)>& applyGestures)
{
    ValidatePersonalData();
    LeftQuotes.clear();
    RightQuotes.clear();
    setCurrentQuoteText(CommonVariables::Quotes_DefaultQuote);
    if (applyGestures)
        applyGestures(m_quotes.PersonalData.Gestures);
    SetGlobalQuote();
    // Assigning the first quote pushed whatever CurrentTovi held before it into LeftQuotes.
    // Without this second clearing, a first swipe left would show that entry.
    LeftQuotes.clear();
}

void GlobalManager::ValidatePersonalData()
{
    // The record is a value here and always present; the start-up fills it from the file.
}

void GlobalManager::SetGlobalQuote()
{
    if (!pressedNotificationContent.isEmpty()) {
        AssignQuote(pressedNotificationContent);
        // Used up once shown, so the next call draws a new quote instead of repeating the
        // notification's.
        pressedNotificationContent = QStringLiteral("");
        return;
    }
    SetNewQuote();
}

void GlobalManager::Generate()
{
    SetNewQuote();
}

void GlobalManager::SetNewQuote()
{
    // Reloads while one quote may still be left, because that one can be the quote on screen, and
    // its removal below would leave nothing to draw.
    if (m_quotes.UnseenQuotes.size() <= 1)
        m_tasks.Start(startup::GetFileQuotes(m_fileManager, m_clock));
    // UnseenQuotes marks line breaks with '@' while the shown text has real ones, so the text is
    // turned back before the search. A quote shown as "A", a break and "B" is removed as "A@B"; a
    // text not in the list removes nothing.
    if (m_currentQuoteText != Placeholder)
        m_quotes.UnseenQuotes.removeOne(MultiLineRemover(m_currentQuoteText, u'\n', u'@'));
    if (m_quotes.UnseenQuotes.isEmpty()) {
        // Nothing to draw from, not even after a reload: say so instead of a quote.
        setCurrentQuoteText(NoQuoteText);
        return;
    }
    // Range must exclude its upper bound, as the size itself is not a valid index.
    const int index = m_random.Range(0, int(m_quotes.UnseenQuotes.size()));
    AssignQuote(m_quotes.UnseenQuotes.at(index));
}

void GlobalManager::AssignQuote(const QString& quote)
{
    // A new quote ends the way forward: what was swiped back from can no longer be reached.
    if (!RightQuotes.isEmpty())
        RightQuotes = QStringList();
    // The oldest entry makes room before the append, which keeps the history within its limit.
    if (LeftQuotes.size() == core::LimiterHandler::MAX_QUOTES_FOR_SWIPES)
        LeftQuotes.removeFirst();
    LeftQuotes.append(m_quotes.CurrentTovi);
    SetOnlyQuote(quote);
}

// Leaves both history lists alone, which lets SwipeQuotes move entries between them itself.
// CurrentTovi has to be set before the heart is resolved, because isFavorite reads it.
void GlobalManager::SetOnlyQuote(const QString& quote)
{
    m_quotes.CurrentTovi = MultiLineRemover(quote, u'@', u'\n');
    setCurrentQuoteText(m_quotes.CurrentTovi);
    ResolveSubtextPosition();
    ResolveFavoriteBtnState();
}

QString GlobalManager::MultiLineRemover(const QString& phrase, QChar delimiter, QChar replace)
{
    if (!phrase.contains(delimiter))
        return phrase;
    QString result = phrase;
    return result.replace(delimiter, replace);
}

void GlobalManager::SetQuoteTextHeight(double height)
{
    m_quoteTextHeight = height;
    ResolveSubtextPosition();
}

// A text 137 high gives an offset of 90 and one 237 high gives 145, as each unit of height adds
// 0.55. It runs on a new quote and again when the view reports a new height.
void GlobalManager::ResolveSubtextPosition()
{
    // Downwards from the quote's centre, growing with the quote's height.
    const double offset = (m_quoteTextHeight - 137.0) * 0.55 + 90.0;
    if (offset != m_subtextOffset) {
        m_subtextOffset = offset;
        Q_EMIT subtextOffsetChanged();
    }
}

bool GlobalManager::isFavorite() const
{
    return !m_quotes.CurrentTovi.isNull() && m_favorites.CheckThisForFavorite(m_quotes.CurrentTovi);
}

void GlobalManager::ResolveFavoriteBtnState()
{
    ChangeFavoriteIconColor(isFavorite() ? ToQColor(CommonVariables::AppColor)
                                         : ToQColor(CommonVariables::WhiteColor));
}

void GlobalManager::Favorite(const QString& quote, const QString& categoryName)
{
    // An empty quote stands for the one on screen.
    const QString text = quote.isEmpty() ? m_quotes.CurrentTovi : quote;
    switch (m_favorites.ToggleFavorite(text, categoryName)) {
    case favorites::FavoritesLogicHandler::Toggle::Added:
        AnimateFavoriteIcon();
        ChangeFavoriteIconColor(ToQColor(CommonVariables::AppColor));
        ShowLog(CommonVariables::Logs_QuoteAddedSuccessfully);
        break;
    case favorites::FavoritesLogicHandler::Toggle::Removed:
        ChangeFavoriteIconColor(ToQColor(CommonVariables::WhiteColor));
        ShowLog(CommonVariables::Logs_QuoteEliminatedSuccessfully);
        break;
    case favorites::FavoritesLogicHandler::Toggle::NotSaved:
        // Undone: the heart keeps what is stored, and the toast says why.
        ResolveFavoriteBtnState();
        break;
    }
}

void GlobalManager::TakeScreenshot(int templateIndex)
{
    m_tasks.Start(StartTakeScreenshot(templateIndex));
}

engine::Task GlobalManager::StartTakeScreenshot(int templateIndex)
{
    // The index counts from one and the template id from zero, so index 1 picks template 0.
    m_screenshotArea.templateId = templateIndex - 1;
    m_screenshotArea.ShowArea();
    const TemplatePrefab& shown = m_screenshotArea.ShownTemplate();
    m_screenshotHandler.TakeScreenshot(shown.templateId(), shown.mainText(),
                                       CommonVariables::Template_SaveWidth,
                                       CommonVariables::Template_SaveHeigth);
    co_await m_clock.WaitEndOfFrame();
    // The picture is painted on a worker, in its own time: the area stays until it is
    // taken, and a picture that never comes counts as a failed save.
    const double giveUpAt = m_clock.Time() + CaptureGiveUpSeconds;
    co_await m_clock.WaitUntil([this, giveUpAt] {
        return !m_screenshotHandler.CapturePending() || m_clock.Time() >= giveUpAt;
    });
    // Reached after a finished capture and after a timeout alike; in the second case the request
    // is still pending and is given up before the area is hidden.
    m_screenshotHandler.Abandon();
    m_screenshotArea.HideArea();
}

// Swells the heart to 1.2, then hands over to ReturnAnimationFavoriteIcon, without which it would
// stay enlarged.
void GlobalManager::AnimateFavoriteIcon()
{
    m_clock.Tweens()
        .ScaleTo(this, "heartScale", 1.2, 0.3)
        .SetEase(u"easeOutBack")
        .OnComplete([this] { ReturnAnimationFavoriteIcon(); });
}

void GlobalManager::ReturnAnimationFavoriteIcon()
{
    m_clock.Tweens().ScaleTo(this, "heartScale", 1.0).SetEase(u"easeOutBack");
}

void GlobalManager::ChangeFavoriteIconColor(const QColor& color)
{
    if (color == m_heartColor)
        return;
    m_heartColor = color;
    Q_EMIT heartChanged();
}

void GlobalManager::ShowLog(const QString& text)
{
    m_inProgressLog = true;
    m_logText = text;
    Q_EMIT logChanged();
    // Down by the distance (the layout's y grows downwards), a second's rest, back up.
    m_clock.Tweens()
        .MoveBy(this, "logShift", LogDistance, 0.7)
        .SetEase(u"easeInOutExpo")
        .OnComplete([this] { HideLog(); });
}

// Both moves are relative, so this one must take back exactly the distance ShowLog added, or the
// line would drift with each message. A full run lasts 0.7 + 1.0 + 0.3 = 2 seconds.
void GlobalManager::HideLog()
{
    m_clock.Tweens()
        .MoveBy(this, "logShift", -LogDistance, 0.3)
        .SetDelay(1.0)
        .SetEase(u"easeInOutExpo")
        .OnComplete([this] { ToggleInProgressLog(); });
}

void GlobalManager::ToggleInProgressLog()
{
    // The slide-out always ends the log line, even if two ever overlapped.
    m_inProgressLog = false;
    Q_EMIT logChanged();
}

void GlobalManager::setCurrentQuoteText(const QString& text)
{
    m_currentQuoteText = text;
    // A final line opened by a dash is the author's, set apart under the quote.
    const qsizetype cut = text.lastIndexOf(AuthorMark);
    // A mark that is absent (-1) or opens the text (0) leaves everything in the body and the
    // author empty. Otherwise the author starts one character after the cut, so only the first
    // character of the mark is dropped.
    m_quoteBody = cut > 0 ? text.left(cut) : text;
    m_quoteAuthor = cut > 0 ? text.mid(cut + 1) : QString();
    Q_EMIT quoteChanged();
}

double GlobalManager::quoteFontSize() const
{
    // Only the body counts, not the author, and a body of exactly LongQuoteLength still gets the
    // normal size.
    return m_quoteBody.size() > LongQuoteLength ? LongQuoteFontSize : QuoteFontSize;
}

void GlobalManager::setHeartScale(double scale)
{
    m_heartScale = scale;
    Q_EMIT heartChanged();
}

void GlobalManager::setLogShift(double shift)
{
    m_logShift = shift;
    Q_EMIT logChanged();
}

} // namespace home
