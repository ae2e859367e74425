#pragma once

#include "OwnQuote.h"

#include <QByteArrayView>
#include <QList>
#include <QSet>
#include <QStringList>

namespace ownquotes {

// Own quotes read from a file the user picked, before anything is stored: plain UTF-8 text
// with one quote a line and an optional author after " — " or " - " at its end, or CSV
// with the columns text and author (a header row naming them is passed over). Empty lines
// and quotes already there (own or stored, compared as the search compares) are skipped;
// lines that are not valid UTF-8 or break the limits of an own quote are refused, with
// their numbers.
class OwnQuotesImport {
public:
    enum class Format { Text, Csv };
    // CSV for a name ending in ".csv", text otherwise.
    static Format FormatOf(const QString& fileName);

    struct Refusal {
        int line = 0; // counted from 1, where the quote starts
        QString reason;
    };
    struct Plan {
        QStringList added; // stored forms, in the file's order
        int skipped = 0;   // empty lines and duplicates
        QList<Refusal> refused;
    };

    // `known`: the quotes already there, own and stored, in their stored form.
    explicit OwnQuotesImport(const QStringList& known);
    void AddKnown(const QStringList& known);
    // Whether a quote (in its stored form) is among those known, as the search compares.
    bool Knows(const QString& stored) const { return m_keys.contains(KeyOf(stored)); }

    Plan Read(QByteArrayView bytes, Format format);

    // "3 adăugate, 1 sărit, 2 refuzate" and the refused lines, for the user.
    static QString Summary(const Plan& plan);
    static QString RefusedLines(const Plan& plan, int most = 10);

    // The key the search would match a quote by: lower-cased and folded.
    static QString KeyOf(const QString& stored);
    // A few units of the key and its length, cheap to take: quotes with the same key have the
    // same signature, so only those with an own quote's signature need their key.
    static quint64 SignatureOf(QStringView stored);

private:
    void take(Plan& plan, int line, const OwnQuote& quote);

    QSet<QString> m_keys;
};

} // namespace ownquotes
