#pragma once

#include "Result.h"
#include "StoredFiles.h"

#include <QByteArrayView>
#include <QStringList>

namespace search {

// Text folding for the search: the Romanian letters with breve, circumflex and comma below
// become their base letters; everything else stays as it is.
class StringHelper {
public:
    StringHelper() = delete;

    // Â Ă Î â ă î Ș ș Ț ț to A A I a a i S s T t, one UTF-16 unit each, so the result is as
    // long as the text. The cedilla look-alikes (Ş ş Ţ ţ) are other letters and stay.
    static QString NormalizeText(const QString& text);
    static constexpr char16_t FoldUnit(char16_t c)
    {
        switch (c) {
        case u'\u00C2':
        case u'\u0102':
            return u'A';
        case u'\u00CE':
            return u'I';
        case u'\u00E2':
        case u'\u0103':
            return u'a';
        case u'\u00EE':
            return u'i';
        case u'\u0218':
            return u'S';
        case u'\u0219':
            return u's';
        case u'\u021A':
            return u'T';
        case u'\u021B':
            return u't';
        default:
            return c;
        }
    }

    // NormalizeText of the lower-cased text, in one pass into `out` (reused between calls
    // so a search over many quotes allocates once).
    static void FoldLowered(QStringView text, QString& out);

    // The quotes, in their order, whose folded lower-case form holds the folded keyword
    // (itself lower-cased already) as an ordinal substring.
    static QStringList SearchQuotes(const QStringList& quotes, const QString& loweredKeyword);

    // SearchQuotes over the list a stored quote file holds, from the file's bytes: the same
    // quotes in the same order, or the error that reading the file as a Quotes record gives.
    // Only the quotes found are kept as strings; the others are decoded, checked and
    // matched in room that the next quote reuses. A long list is searched in pieces on the
    // shared WorkerPool.
    //
    // Then the user's own quotes found by the same rule, in their order, each once and none
    // that the stored quotes found show already; a stored quote found with an own quote's
    // text as the search compares texts is shown as that own quote, in its place, once (as
    // ownquotes::AppendOwnMatches does both).
    static core::Result<QStringList> SearchStoredQuotes(QByteArrayView file,
                                                        const QString& loweredKeyword,
                                                        const QStringList& own = {});

    // The bytes of the stored file at `path` for SearchStoredQuotes, a long one copied in
    // pieces on the shared WorkerPool; as StoredFiles::ReadBytes.
    static core::StoredFiles::ReadStatus ReadStoredFile(const QString& path, QByteArray& bytes,
                                                        QString& reason);

    // `quotes` let go of on a helper thread: a long list of found quotes takes a while to
    // free, which the next search need not wait for.
    static void ReleaseLater(QStringList&& quotes);
};

} // namespace search
