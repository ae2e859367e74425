#include "RequestsHandler.h"

#include "CommonVariables.h"
#include "FileManager.h"
#include "FormEncoding.h"
#include "SharedState.h"
#include "TextRules.h"
#include "platform/QtColor.h"

namespace client {

using core::CommonVariables;

namespace {

// The e-mail error and the informative message share this position, so whichever is inserted later
// stands on top and pushes the other down.
constexpr int EmailRowPosition = 4;
const QString EmailErrorKind = QStringLiteral("emailError");
const QString QuoteErrorKind = QStringLiteral("quoteError");
const QString MessageKind = QStringLiteral("message");
// Shown under the e-mail input while it is being filled in.
const QString InformativeMessage =
    QStringLiteral("Adresa de e-mail este folosită doar pentru a vă răspunde.");

QColor color(const core::Color& c)
{
    return platform::ToQColor(c);
}

} // namespace

RequestsHandler::RequestsHandler(Services services, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_emailBorderColor(color(CommonVariables::InactiveColorBtn))
    , m_quoteBorderColor(color(CommonVariables::InactiveColorBtn))
{
    connect(&m_services.page, &engine::Page::shownChanged, this, [this](bool shown) {
        if (shown)
            pageShown();
    });
    // The submit colours are not in the initialiser list; this call gives them their first values,
    // those of an incomplete form.
    ResolveSubmitButton();
}

bool RequestsHandler::IsValidEmailInput(const QString& text)
{
    // The length is that of the text as typed; the syntax is checked on the trimmed text.
    return text.size() > 4 && core::TextRules::IsValidMail(text);
}

bool RequestsHandler::IsValidQuoteInput(const QString& text)
{
    return text.size() >= core::SubmissionLimits::QuoteMinLength;
}

bool RequestsHandler::setInput(QString& field, const QString& text, int maxLength)
{
    QString kept = text;
    const bool cut = kept.size() > maxLength;
    if (cut) {
        qsizetype size = maxLength;
        // Half of a surrogate pair is no character: the cut goes before the whole pair.
        if (size > 0 && kept.at(size - 1).isHighSurrogate())
            --size;
        kept.truncate(size);
    }
    // Told even when the kept text is the one held: the input shows more than it.
    if (field == kept && !cut)
        return false;
    field = kept;
    Q_EMIT inputsChanged();
    ResolveSubmitButton();
    return cut;
}

void RequestsHandler::setQuote(const QString& text)
{
    if (setInput(m_quote, text, QuoteMaxLength)) {
        QuoteOverflowed();
    } else if (m_quoteOverflowed && m_quote.size() < m_overflowedAt) {
        // The notice stays while the quote stands at its limit, and goes once it is shorter.
        m_quoteOverflowed = false;
        Q_EMIT inputsChanged();
    }
}

void RequestsHandler::QuoteOverflowed()
{
    m_overflowedAt = m_quote.size();
    if (m_quoteOverflowed)
        return;
    m_quoteOverflowed = true;
    Q_EMIT inputsChanged();
}

int RequestsHandler::MaxLength(const QString& kind) const
{
    if (kind == u"fullName")
        return FullNameMaxLength;
    if (kind == u"age")
        return AgeMaxLength;
    if (kind == u"email")
        return EmailMaxLength;
    if (kind == u"hashtag")
        return HashtagMaxLength;
    if (kind == u"instagram")
        return InstagramMaxLength;
    return QuoteMaxLength;
}

bool RequestsHandler::quoteLimitShown() const
{
    return m_quoteOverflowed || QuoteMaxLength - m_quote.size() <= QuoteRemainingShownFrom;
}

QString RequestsHandler::quoteLimitText() const
{
    const qsizetype left = QuoteMaxLength - m_quote.size();
    if (m_quoteOverflowed)
        return CommonVariables::Request_QuoteTooLong.arg(QuoteMaxLength);
    if (left <= 0)
        return QStringLiteral("Ai ajuns la limita de %1 de caractere.").arg(QuoteMaxLength);
    if (left == 1)
        return QStringLiteral("Mai poți scrie un caracter.");
    // Romanian puts "de" between a number and its noun from 20 on, except after 01 to 19.
    const qsizetype lastTwo = left % 100;
    if (lastTwo >= 1 && lastTwo <= 19)
        return QStringLiteral("Mai poți scrie %1 caractere.").arg(left);
    return QStringLiteral("Mai poți scrie %1 de caractere.").arg(left);
}

void RequestsHandler::pageShown()
{
    // Errors and the message are cleared on every showing, even when the inputs are kept. The keep
    // flag holds for one showing only: it is used up here, and the next showing empties the form
    // unless the flag is set again.
    Q_EMIT scrollToTop();
    RemoveInformativeMessage();
    TryRemoveEmailError();
    TryRemoveInputError();
    if (!m_forceMaintainInputs)
        SetupInputFields({}, {}, {}, {}, {}, {});
    else
        m_forceMaintainInputs = false;
}

void RequestsHandler::SetupInputFields(const QString& fullName, const QString& age,
                                       const QString& quote, const QString& instagram,
                                       const QString& email, const QString& hashtag)
{
    setFullName(fullName);
    setAge(age);
    setEmail(email);
    setHashtag(hashtag);
    setInstagram(instagram);
    setQuote(quote);
    Q_EMIT inputsChanged();
    Q_EMIT inputsReset();
    ResolveSubmitButton();
}

void RequestsHandler::SubmitForm()
{
    // A second press while a request is under way does nothing, so the same form is not posted or
    // counted twice.
    if (m_isSending)
        return;
    // Validation comes before the limit because ValidateLimit already counts the submission; a
    // form with errors must not use one up.
    ValidateData();
    if (m_errorEmailInput || m_errorQuoteInput)
        return;
    if (ValidateLimit()) {
        m_tasks.Start(StartPublishRequest());
    } else {
        qCDebug(lcClient) << "[!] Exceeded limit for the 12 hours.";
        m_services.toast.Show(CommonVariables::Request_ExceededLimit);
    }
}

void RequestsHandler::ValidateData()
{
    if (IsValidEmailInput(m_email)) {
        m_errorEmailInput = false;
    } else {
        // The flag tells that the error row is already there, so pressing submit repeatedly on a
        // bad address adds only one.
        if (!m_errorEmailInput)
            AddErrorPrefab(QStringLiteral("email"));
        m_errorEmailInput = true;
    }
    if (IsValidQuoteInput(m_quote)) {
        m_errorQuoteInput = false;
    } else {
        if (!m_errorQuoteInput)
            AddErrorPrefab(QStringLiteral("quote"));
        m_errorQuoteInput = true;
    }
}

bool RequestsHandler::ValidateLimit()
{
    core::Requests& requests = m_services.quotes.PersonalData.Requests;
    if (!(requests.NextResetDate.Ticks() > core::DateTime::Now().Ticks())) {
        requests = core::Requests{};
        savePersonalData();
    }
    return requests.CurrentRequestsSent < CommonVariables::Request_MaxSends;
}

void RequestsHandler::CountSend()
{
    ++m_services.quotes.PersonalData.Requests.CurrentRequestsSent;
    savePersonalData();
}

void RequestsHandler::savePersonalData()
{
    // The count still holds for this run; the user hears that it was not kept.
    if (!m_services.files.SavePersonalData())
        m_services.toast.Show(CommonVariables::Storage_SaveFailed);
}

void RequestsHandler::AddErrorPrefab(const QString& errorType)
{
    // Anything other than "email" is treated as the quote error.
    if (errorType == u"email") {
        m_rows.Insert(EmailRowPosition, EmailErrorKind, CommonVariables::Request_Fields_EmailError);
        m_emailBorderColor = color(CommonVariables::AppColor);
    } else {
        // The last row is the submit button, so the error goes in just above it. With the 8 fixed
        // rows it lands at 7 and the button moves to 8; if the e-mail error is already shown,
        // these become 8 and 9.
        m_rows.Insert(m_rows.Count() - 1, QuoteErrorKind,
                      CommonVariables::Request_Fields_QuoteError);
        m_quoteBorderColor = color(CommonVariables::AppColor);
    }
    Q_EMIT looksChanged();
}

void RequestsHandler::TryRemoveEmailError()
{
    if (!m_errorEmailInput)
        return;
    // Removed by kind, as the row's position depends on which other rows have been inserted.
    m_rows.RemoveKind(EmailErrorKind);
    m_errorEmailInput = false;
    m_emailBorderColor = color(CommonVariables::InactiveColorBtn);
    Q_EMIT looksChanged();
}

void RequestsHandler::TryRemoveInputError()
{
    if (!m_errorQuoteInput)
        return;
    m_rows.RemoveKind(QuoteErrorKind);
    m_errorQuoteInput = false;
    m_quoteBorderColor = color(CommonVariables::InactiveColorBtn);
    Q_EMIT looksChanged();
}

void RequestsHandler::PutInformativeMessage()
{
    if (m_informativeMessageActive)
        return;
    m_rows.Insert(EmailRowPosition, MessageKind, InformativeMessage);
    m_informativeMessageActive = true;
}

void RequestsHandler::RemoveInformativeMessage()
{
    if (!m_informativeMessageActive)
        return;
    m_rows.RemoveKind(MessageKind);
    m_informativeMessageActive = false;
}

void RequestsHandler::SetForceMaintainInputs()
{
    m_forceMaintainInputs = true;
}

void RequestsHandler::TryAgain()
{
    // The flag has to be set before the switch, because pageShown reads it when the form appears
    // and would otherwise empty the fields.
    SetForceMaintainInputs();
    m_services.pages.SwitchPageTo(FormPageName);
}

void RequestsHandler::SendMore()
{
    m_services.pages.SwitchPageTo(FormPageName);
}

void RequestsHandler::ResolveSubmitButton()
{
    // These are the same two checks ValidateData makes, so the active colours match what a
    // submission would accept. Only the look changes here; SubmitForm does its own checking.
    const bool ready = IsValidEmailInput(m_email) && IsValidQuoteInput(m_quote);
    m_submitColor = color(ready ? CommonVariables::AppColor : CommonVariables::InactiveColorBtn);
    m_submitTextColor =
        color(ready ? CommonVariables::WhiteColor : CommonVariables::InactiveColorText);
    Q_EMIT looksChanged();
}

QByteArray RequestsHandler::FormBody() const
{
    // All six fields are sent, even those left blank: an empty age goes out as "age=".
    return FormEncoding::Encode({{QStringLiteral("fullName"), m_fullName},
                                 {QStringLiteral("age"), m_age},
                                 {QStringLiteral("quote"), m_quote},
                                 {QStringLiteral("instagram"), m_instagram},
                                 {QStringLiteral("email"), m_email},
                                 {QStringLiteral("hashtag"), m_hashtag}});
}

engine::Task RequestsHandler::StartPublishRequest()
{
    m_isSending = true;
    m_loadingShown = true;
    Q_EMIT resultChanged();
    std::unique_ptr<platform::WebReply> reply =
        m_services.web.PostForm(m_services.server.RequestPublishLink(), FormBody());
    constexpr double deadline = Downloader::DeadlineSeconds(MaxAnswerBytes);
    co_await Downloader::WaitFor(m_services.clock, *reply, deadline);
    const platform::WebResponse response = Downloader::Outcome(*reply, deadline);
    reply.reset();
    m_loadingShown = false;
    m_isSending = false;
    // Only a stored submission is a success, and only it counts against the allowance: an
    // error status shows the failure page.
    if (Downloader::Answered(response)) {
        CountSend();
        showResult(CommonVariables::Request_Success_TopText,
                   CommonVariables::Request_Success_InfoText, false, true);
    } else if (response.status == 429) {
        showResult(QStringLiteral("Limită atinsă"), CommonVariables::Request_ExceededLimit, false,
                   false);
    } else if (response.status == 413) {
        showResult(QStringLiteral("Citat prea lung"),
                   QStringLiteral("Citatul este prea lung pentru server. Scurtează-l și "
                                  "încearcă din nou."),
                   true, false);
    } else if (response.timedOut) {
        showResult(CommonVariables::Request_Error_TopText,
                   QStringLiteral("Serverul nu a răspuns la timp. Te rugăm să mai încerci mai "
                                  "târziu."),
                   true, false);
    } else {
        showResult(CommonVariables::Request_Error_TopText, CommonVariables::Request_Error_InfoText,
                   true, false);
    }
}

void RequestsHandler::showResult(const QString& title, const QString& info, bool tryAgain,
                                 bool sendMore)
{
    m_bigTitle = title;
    m_infoText = info;
    m_tryAgainShown = tryAgain;
    m_sendMoreShown = sendMore;
    Q_EMIT resultChanged();
    // The result page only for a user still on the form: one who went elsewhere meanwhile
    // is not pulled back, and hears the result where they are.
    startup::PagesManipulator& pages = m_services.pages;
    if (pages.currentPage() == &m_services.page && !pages.isSwitching()) {
        pages.SwitchPageTo(ResultPageName);
        return;
    }
    m_services.toast.Show(info);
    // What was typed for a send that did not go through waits on the form.
    if (tryAgain)
        SetForceMaintainInputs();
}

} // namespace client
