#include "RequestsHandler.h"

#include "CommonVariables.h"
#include "Extensions.h"
#include "FileManager.h"
#include "FormEncoding.h"
#include "SharedState.h"
#include "platform/QtColor.h"

namespace client {

using core::CommonVariables;

namespace {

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
    ResolveSubmitButton();
}

bool RequestsHandler::IsValidEmailInput(const QString& text)
{
    // The length is that of the text as typed; the syntax is checked on the trimmed text.
    return text.size() > 4 && core::Extensions::IsValidMail(text);
}

bool RequestsHandler::IsValidQuoteInput(const QString& text)
{
    return text.size() >= 6;
}

void RequestsHandler::setInput(QString& field, const QString& text)
{
    if (field == text)
        return;
    field = text;
    Q_EMIT inputsChanged();
    ResolveSubmitButton();
}

void RequestsHandler::pageShown()
{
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
    m_fullName = fullName;
    m_age = age;
    m_email = email;
    m_hashtag = hashtag;
    m_instagram = instagram;
    m_quote = quote;
    Q_EMIT inputsChanged();
    Q_EMIT inputsReset();
    ResolveSubmitButton();
}

void RequestsHandler::SubmitForm()
{
    if (m_isSending)
        return;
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
    if (requests.CurrentRequestsSent >= CommonVariables::Request_MaxSends)
        return false;
    ++requests.CurrentRequestsSent;
    savePersonalData();
    return true;
}

void RequestsHandler::savePersonalData()
{
    // The count still holds for this run; the user hears that it was not kept.
    if (!m_services.files.SavePersonalData())
        m_services.toast.Show(CommonVariables::Storage_SaveFailed);
}

void RequestsHandler::AddErrorPrefab(const QString& errorType)
{
    if (errorType == u"email") {
        m_rows.Insert(EmailRowPosition, EmailErrorKind, CommonVariables::Request_Fields_EmailError);
        m_emailBorderColor = color(CommonVariables::AppColor);
    } else {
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
    SetForceMaintainInputs();
    m_services.pages.SwitchPageTo(FormPageName);
}

void RequestsHandler::SendMore()
{
    m_services.pages.SwitchPageTo(FormPageName);
}

void RequestsHandler::ResolveSubmitButton()
{
    const bool ready = IsValidEmailInput(m_email) && IsValidQuoteInput(m_quote);
    m_submitColor = color(ready ? CommonVariables::AppColor : CommonVariables::InactiveColorBtn);
    m_submitTextColor =
        color(ready ? CommonVariables::WhiteColor : CommonVariables::InactiveColorText);
    Q_EMIT looksChanged();
}

QByteArray RequestsHandler::FormBody() const
{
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
    // Only a stored submission is a success: an error status shows the failure page.
    if (Downloader::Answered(response)) {
        m_bigTitle = CommonVariables::Request_Success_TopText;
        m_infoText = CommonVariables::Request_Success_InfoText;
        m_sendMoreShown = true;
        m_tryAgainShown = false;
    } else {
        m_bigTitle = CommonVariables::Request_Error_TopText;
        m_infoText = CommonVariables::Request_Error_InfoText;
        m_sendMoreShown = false;
        m_tryAgainShown = true;
    }
    m_loadingShown = false;
    m_isSending = false;
    Q_EMIT resultChanged();
    m_services.pages.SwitchPageTo(ResultPageName);
}

} // namespace client
