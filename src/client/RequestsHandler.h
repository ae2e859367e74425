#pragma once

#include "Downloader.h"
#include "RequestFormRows.h"
#include "SubmissionLimits.h"
#include "engine/Page.h"
#include "platform/Toast.h"
#include "startup/PagesManipulator.h"

#include <QColor>
#include <QObject>

namespace client {

// The quote submission form: checks the e-mail and the quote, marks faulty inputs with an
// error row, allows 3 sends in 12 hours, posts the form and shows the result page.
class RequestsHandler : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString fullName READ fullName WRITE setFullName NOTIFY inputsChanged)
    Q_PROPERTY(QString age READ age WRITE setAge NOTIFY inputsChanged)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY inputsChanged)
    Q_PROPERTY(QString hashtag READ hashtag WRITE setHashtag NOTIFY inputsChanged)
    Q_PROPERTY(QString instagram READ instagram WRITE setInstagram NOTIFY inputsChanged)
    Q_PROPERTY(QString quote READ quote WRITE setQuote NOTIFY inputsChanged)
    Q_PROPERTY(client::RequestFormRows* rows READ rows CONSTANT)
    Q_PROPERTY(QColor emailBorderColor READ emailBorderColor NOTIFY looksChanged)
    Q_PROPERTY(QColor quoteBorderColor READ quoteBorderColor NOTIFY looksChanged)
    Q_PROPERTY(QColor submitColor READ submitColor NOTIFY looksChanged)
    Q_PROPERTY(QColor submitTextColor READ submitTextColor NOTIFY looksChanged)
    Q_PROPERTY(bool loadingShown READ loadingShown NOTIFY resultChanged)
    Q_PROPERTY(QString bigTitle READ bigTitle NOTIFY resultChanged)
    Q_PROPERTY(QString infoText READ infoText NOTIFY resultChanged)
    Q_PROPERTY(bool tryAgainShown READ tryAgainShown NOTIFY resultChanged)
    Q_PROPERTY(bool sendMoreShown READ sendMoreShown NOTIFY resultChanged)
    Q_PROPERTY(int quoteMaxLength READ quoteMaxLength CONSTANT)
    Q_PROPERTY(bool quoteLimitShown READ quoteLimitShown NOTIFY inputsChanged)
    Q_PROPERTY(bool quoteOverflowed READ quoteOverflowed NOTIFY inputsChanged)
    Q_PROPERTY(QString quoteLimitText READ quoteLimitText NOTIFY inputsChanged)

public:
    static inline const QString FormPageName = QStringLiteral("Request");
    static inline const QString ResultPageName = QStringLiteral("RequestSubmit");
    // The web client's cap on the answer to a submission, which sets the call's deadline.
    static constexpr qint64 MaxAnswerBytes = 64 * 1024;

    // What tovi-server takes of a request's body and the longest texts the inputs take, in
    // UTF-16 units (core::SubmissionLimits says how they are set).
    static constexpr qsizetype ServerBodyLimit = core::SubmissionLimits::ServerBodyLimit;
    static constexpr int EncodedBytesPerUnit = core::SubmissionLimits::EncodedBytesPerUnit;
    static constexpr int FullNameMaxLength = core::SubmissionLimits::FullNameMaxLength;
    static constexpr int AgeMaxLength = core::SubmissionLimits::AgeMaxLength;
    static constexpr int EmailMaxLength = core::SubmissionLimits::EmailMaxLength;
    static constexpr int HashtagMaxLength = core::SubmissionLimits::HashtagMaxLength;
    static constexpr int InstagramMaxLength = core::SubmissionLimits::InstagramMaxLength;
    static constexpr qsizetype FormFramingBytes = core::SubmissionLimits::FormFramingBytes;
    static constexpr int QuoteMaxLength = core::SubmissionLimits::QuoteMaxLength;
    // The quote's remaining room is shown from this many units before its limit.
    static constexpr int QuoteRemainingShownFrom = 100;

    // Reference members mean that each service must be given at construction and can't be swapped
    // later. The handler owns none of them, so they all have to outlive it.
    struct Services {
        platform::WebClient& web;
        const ServerAddress& server;
        core::QuoteState& quotes;
        core::FileManager& files;
        platform::Toast& toast;
        startup::PagesManipulator& pages;
        engine::Page& page;
        engine::FrameClock& clock;
    };

    explicit RequestsHandler(Services services, QObject* parent = nullptr);

    Q_INVOKABLE void SubmitForm();
    Q_INVOKABLE void ResolveSubmitButton();
    Q_INVOKABLE void TryRemoveEmailError();
    Q_INVOKABLE void TryRemoveInputError();
    Q_INVOKABLE void PutInformativeMessage();
    Q_INVOKABLE void RemoveInformativeMessage();
    Q_INVOKABLE void SetForceMaintainInputs();
    // The result page's buttons: back to the form, keeping the inputs or not.
    Q_INVOKABLE void TryAgain();
    Q_INVOKABLE void SendMore();
    // The longest text the input of this kind ("quote", "email", ...) takes.
    Q_INVOKABLE int MaxLength(const QString& kind) const;
    // The quote input refused what went past its limit: the user is told so.
    Q_INVOKABLE void QuoteOverflowed();

    void ValidateData();
    // Whether one more send fits the allowance (a window that ran out starts anew).
    bool ValidateLimit();
    // Counts a send the server took against the allowance.
    void CountSend();
    void AddErrorPrefab(const QString& errorType);
    void SetupInputFields(const QString& fullName, const QString& age, const QString& quote,
                          const QString& instagram, const QString& email, const QString& hashtag);

    // Static, so the two input checks depend on the text passed in and not on the state of a form.
    static bool IsValidEmailInput(const QString& text);
    static bool IsValidQuoteInput(const QString& text);
    // The form's body, fields in the order the server reads them.
    QByteArray FormBody() const;

    QString fullName() const { return m_fullName; }
    QString age() const { return m_age; }
    QString email() const { return m_email; }
    QString hashtag() const { return m_hashtag; }
    QString instagram() const { return m_instagram; }
    QString quote() const { return m_quote; }
    void setFullName(const QString& text) { setInput(m_fullName, text, FullNameMaxLength); }
    void setAge(const QString& text) { setInput(m_age, text, AgeMaxLength); }
    void setEmail(const QString& text) { setInput(m_email, text, EmailMaxLength); }
    void setHashtag(const QString& text) { setInput(m_hashtag, text, HashtagMaxLength); }
    void setInstagram(const QString& text) { setInput(m_instagram, text, InstagramMaxLength); }
    void setQuote(const QString& text);
    RequestFormRows* rows() { return &m_rows; }
    QColor emailBorderColor() const { return m_emailBorderColor; }
    QColor quoteBorderColor() const { return m_quoteBorderColor; }
    QColor submitColor() const { return m_submitColor; }
    QColor submitTextColor() const { return m_submitTextColor; }
    bool loadingShown() const { return m_loadingShown; }
    QString bigTitle() const { return m_bigTitle; }
    QString infoText() const { return m_infoText; }
    bool tryAgainShown() const { return m_tryAgainShown; }
    bool sendMoreShown() const { return m_sendMoreShown; }
    int quoteMaxLength() const { return QuoteMaxLength; }
    bool quoteLimitShown() const;
    bool quoteOverflowed() const { return m_quoteOverflowed; }
    QString quoteLimitText() const;
    bool errorEmailInput() const { return m_errorEmailInput; }
    bool errorQuoteInput() const { return m_errorQuoteInput; }
    bool informativeMessageActive() const { return m_informativeMessageActive; }
    bool isSending() const { return m_isSending; }

Q_SIGNALS:
    // Carries no value and doesn't tell which input changed; bindings to all six are evaluated
    // again.
    void inputsChanged();
    // Covers the two border colours and the two button colours. A change to one of those members
    // stays unseen by the page until this is emitted.
    void looksChanged();
    // Covers the loading mark, both texts and both buttons, so a new result can set all five
    // members first and then be announced once.
    void resultChanged();
    // The form goes back to its top, and the inputs' carets after their last character.
    void scrollToTop();
    void inputsReset();

private:
    void pageShown();
    void savePersonalData();
    engine::Task StartPublishRequest();
    void showResult(const QString& title, const QString& info, bool tryAgain, bool sendMore);
    // Sets the input, cut to `maxLength` units (never inside a character); true when cut.
    bool setInput(QString& field, const QString& text, int maxLength);

    Services m_services;
    RequestFormRows m_rows;
    QString m_fullName, m_age, m_email, m_hashtag, m_instagram, m_quote;
    bool m_errorEmailInput = false;
    bool m_errorQuoteInput = false;
    bool m_informativeMessageActive = false;
    bool m_forceMaintainInputs = false;
    bool m_isSending = false;
    bool m_quoteOverflowed = false;
    qsizetype m_overflowedAt = 0;
    // A default QColor is invalid, so the four colours have no usable value until they are
    // assigned.
    QColor m_emailBorderColor;
    QColor m_quoteBorderColor;
    QColor m_submitColor;
    QColor m_submitTextColor;
    bool m_loadingShown = false;
    QString m_bigTitle;
    QString m_infoText;
    bool m_tryAgainShown = false;
    bool m_sendMoreShown = false;
    // Members are destroyed in reverse order, so the task set goes first, while the fields above
    // still exist. Add new members that a task uses above this line.
    engine::TaskSet m_tasks;
};

} // namespace client
