#pragma once

#include "platform/Clipboard.h"
#include "platform/Share.h"
#include "platform/Toast.h"

#include <QObject>
#include <QUrl>

#include <functional>

namespace platform {

// The desktop has no share sheet: sharing opens a small sheet of the window's own with the
// two things a desktop user does with a text, copying it and sending it by e-mail.
class DesktopShare : public QObject, public Share {
    Q_OBJECT
    Q_PROPERTY(bool open READ open NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)

public:
    // Hands the e-mail's address to the desktop: the app's link opener.
    using UrlOpener = std::function<bool(const QUrl&)>;

    DesktopShare(Clipboard& clipboard, Toast& toast, UrlOpener openUrl, QObject* parent = nullptr);

    void ShareText(const QString& text) override;
    Q_INVOKABLE void CopyText();
    Q_INVOKABLE void SendByEmail();
    Q_INVOKABLE void Close();

    // A "mailto:" address with the text as its body, encoded for any character.
    static QUrl MailtoUrl(const QString& text);

    bool open() const { return m_open; }
    QString text() const { return m_text; }

Q_SIGNALS:
    void changed();

private:
    Clipboard& m_clipboard;
    Toast& m_toast;
    UrlOpener m_openUrl;
    QString m_text;
    bool m_open = false;
};

} // namespace platform
