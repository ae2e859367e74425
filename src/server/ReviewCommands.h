#pragma once

#include "Database.h"

#include <QString>
#include <QStringList>

namespace server {

// The commands an operator runs on the host; each prints its outcome and answers the exit
// code.
int ImportQuotes(Database& db, const QString& file);
int ExportAnswers(Database& db, const QString& dir);
int ReviewSubmissions(Database& db, const QStringList& words, bool all);

// The quote text format of the app's built-in list, one quote a line. The line feed that ends
// the last line ends the file; it does not make one more, empty quote.
QStringList ReadQuoteText(const QByteArray& bytes, QString* error);

} // namespace server
