#pragma once

#include "QuoteOfTheDay.h"

#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>

class QAction;

namespace app {

// The app's icon in the desktop's tray: its menu shows the quote of the day and opens the
// window, shows a new quote or quits. Made only where the desktop has a tray.
class TrayIcon : public QObject {
    Q_OBJECT

public:
    static inline const QString OpenText = QStringLiteral("Deschide Tovi");
    static inline const QString NewQuoteText = QStringLiteral("Citat nou");
    static inline const QString QuitText = QStringLiteral("Ieșire");
    // A menu line is one line: longer quotes are wrapped at about this many characters.
    static constexpr int LineLength = 48;

    explicit TrayIcon(QuoteOfTheDay& quoteOfTheDay, QObject* parent = nullptr);

    // The quote's text as the menu's lines show it, the author on a line of its own.
    static QString MenuText(const QString& shownQuote);

    QMenu& Menu() { return m_menu; }

Q_SIGNALS:
    void openRequested();
    void newQuoteRequested();
    void quitRequested();
    // The menu is about to open: the day may have changed since the quote was drawn.
    void menuOpening();

private:
    void showQuote();

    QuoteOfTheDay& m_quoteOfTheDay;
    QMenu m_menu;
    QAction* m_quote = nullptr;
    QSystemTrayIcon m_icon;
};

} // namespace app
