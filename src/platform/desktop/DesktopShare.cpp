#include "DesktopShare.h"

namespace platform {

DesktopShare::DesktopShare(Clipboard& clipboard, Toast& toast, UrlOpener openUrl, QObject* parent)
    : QObject(parent)
    , m_clipboard(clipboard)
    , m_toast(toast)
    , m_openUrl(std::move(openUrl))
{
}

void DesktopShare::ShareText(const QString& text)
{
    m_text = text;
    m_open = true;
    Q_EMIT changed();
}

void DesktopShare::CopyText()
{
    m_clipboard.SetText(m_text);
    m_toast.Show(QStringLiteral("Citat copiat!"));
    Close();
}

void DesktopShare::SendByEmail()
{
    if (!m_openUrl(MailtoUrl(m_text)))
        m_toast.Show(QStringLiteral("Nu am găsit o aplicație de e-mail."));
    Close();
}

void DesktopShare::Close()
{
    if (!m_open)
        return;
    m_open = false;
    Q_EMIT changed();
}

QUrl DesktopShare::MailtoUrl(const QString& text)
{
    // Line feeds as CR LF, as mail bodies have them; every reserved character escaped, so a
    // "&" or "#" in a quote cannot end the body early.
    QString body = text;
    body.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return QUrl(u"mailto:?body=" + QString::fromLatin1(QUrl::toPercentEncoding(body)),
                QUrl::StrictMode);
}

} // namespace platform
