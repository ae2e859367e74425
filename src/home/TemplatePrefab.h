#pragma once

#include "SharedState.h"

#include <QObject>

namespace home {

// One background template showing a quote: a thumbnail, a large preview, a capture
// template or a settings page preview. The layout draws template `templateId` with
// `mainText` on it.
class TemplatePrefab : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString mainText READ mainText NOTIFY mainTextChanged)
    Q_PROPERTY(int templateId READ templateId CONSTANT)
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)

public:
    // How many templates the layouts offer.
    static constexpr int Count = 6;

    TemplatePrefab(int templateId, const core::QuoteState& quotes, QObject* parent = nullptr)
        : QObject(parent)
        , m_templateId(templateId)
        , m_quotes(quotes)
    {
        RefreshContent();
    }

    // Puts the quote shown on the home page on the template.
    Q_INVOKABLE void RefreshContent()
    {
        const QString quote = m_quotes.CurrentTovi;
        if (quote == m_mainText)
            return;
        m_mainText = quote;
        Q_EMIT mainTextChanged();
    }

    // A settings page thumbnail opens its full-screen preview.
    Q_INVOKABLE void PreviewThisTemplate() { Q_EMIT previewRequested(m_templateId); }

    QString mainText() const { return m_mainText; }
    int templateId() const { return m_templateId; }
    bool shown() const { return m_shown; }
    void SetShown(bool shown)
    {
        if (shown == m_shown)
            return;
        m_shown = shown;
        Q_EMIT shownChanged();
    }

Q_SIGNALS:
    void mainTextChanged();
    void shownChanged();
    void previewRequested(int templateId);

private:
    int m_templateId;
    const core::QuoteState& m_quotes;
    QString m_mainText;
    bool m_shown = false;
};

} // namespace home
