/*
 * Puts the day's quote in the tray icon's menu and tooltip and turns clicks into signals, leaving
 * the work to whoever is connected. The quote is rewritten whenever QuoteOfTheDay reports a
 * change, which a listener to menuOpening may cause just before the menu appears.
 */
#include "TrayIcon.h"

#include <QAction>
#include <QIcon>

namespace app {

TrayIcon::TrayIcon(QuoteOfTheDay& quoteOfTheDay, QObject* parent)
    : QObject(parent)
    , m_quoteOfTheDay(quoteOfTheDay)
{
    m_quote = m_menu.addAction(QString());
    // Shown for reading, not for choosing.
    m_quote->setEnabled(false);
    m_menu.addSeparator();
    connect(m_menu.addAction(OpenText), &QAction::triggered, this, &TrayIcon::openRequested);
    connect(m_menu.addAction(NewQuoteText), &QAction::triggered, this,
            &TrayIcon::newQuoteRequested);
    m_menu.addSeparator();
    connect(m_menu.addAction(QuitText), &QAction::triggered, this, &TrayIcon::quitRequested);
    connect(&m_menu, &QMenu::aboutToShow, this, &TrayIcon::menuOpening);

    connect(&m_quoteOfTheDay, &QuoteOfTheDay::quoteChanged, this, &TrayIcon::showQuote);
    // A quote loaded before this object existed sends no signal, so it is fetched once here.
    showQuote();

    m_icon.setIcon(QIcon(QStringLiteral(":/tovi/icons/tovi.svg")));
    // The icon does not take ownership of the menu, which stays a member here.
    m_icon.setContextMenu(&m_menu);
    connect(&m_icon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                // Only a plain click opens the window; a right click, which brings up the menu,
                // has another reason.
                if (reason == QSystemTrayIcon::Trigger)
                    Q_EMIT openRequested();
            });
    m_icon.show();
}

QString TrayIcon::MenuText(const QString& shownQuote)
{
    QStringList lines;
    const QStringList paragraphs = shownQuote.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& paragraph : paragraphs) {
        QString line;
        const QStringList words = paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString& word : words) {
            // The 1 is the joining space: after 40 characters a word of 7 still fits, making 48,
            // while one of 8 starts a new line. A word longer than the limit stands uncut on its
            // own line.
            if (!line.isEmpty() && line.size() + 1 + word.size() > LineLength) {
                lines.append(line);
                line.clear();
            }
            line += line.isEmpty() ? word : QLatin1Char(' ') + word;
        }
        if (!line.isEmpty())
            lines.append(line);
    }
    // A lone "&" would mark a shortcut letter in a menu.
    return lines.join(QLatin1Char('\n')).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

void TrayIcon::showQuote()
{
    const QString quote = m_quoteOfTheDay.quote();
    // The tooltip takes the quote as it is, without the menu's wrapping and doubled "&".
    m_quote->setText(quote.isEmpty() ? QStringLiteral("Citatul zilei") : MenuText(quote));
    m_icon.setToolTip(quote.isEmpty() ? QStringLiteral("Tovi")
                                      : QStringLiteral("Citatul zilei:\n") + quote);
}

} // namespace app
