#pragma once

// The quote list the benchmarks measure with: generated, but shaped like the real one.

#include "DateTime.h"
#include "records/Quotes.h"

#include <QString>

#include <iterator>
#include <random>

namespace bench {

using core::Quotes;

// Everyday Romanian words, every diacritic among them in both cases, so the UTF-8 in the
// file is as mixed as in the real list.
inline constexpr QStringView words[] = {
    u"înțelepciunea",
    u"își",
    u"are",
    u"rădăcina",
    u"în",
    u"școală",
    u"și",
    u"țara",
    u"râul",
    u"pâinea",
    u"viața",
    u"omul",
    u"liniștea",
    u"dragostea",
    u"timpul",
    u"găsește",
    u"învață",
    u"rămâne",
    u"mâine",
    u"niciodată",
    u"fericirea",
    u"adevărul",
    u"speranța",
    u"munca",
    u"răbdarea",
    u"inima",
    u"lumea",
    u"drumul",
    u"cine",
    u"nu",
    u"se",
    u"de",
    u"la",
    u"cu",
    u"pe",
    u"este",
    u"mai",
    u"bine",
    u"decât",
    u"frumos",
    u"așa",
    u"până",
    u"când",
    u"după",
    u"fără",
    u"Ștefan",
    u"Țăranul",
    u"ROMÂNIA",
    u"ĂSTA",
    u"Înainte",
    u"Iași",
    u"București",
    u"Mihai",
    u"Eminescu",
    u"ȚARĂ",
    u"ÎNCEPUT",
};

// One quote of 40 to 200 characters. A quarter of them run over several lines ("@" is the
// line break), as quotes with their author on a line of its own do.
inline QString makeQuote(std::mt19937& random)
{
    const auto length = qsizetype(40 + random() % 161);
    const bool lineBreaks = random() % 4 == 0;
    QString text;
    text.reserve(length + 32);
    bool sentenceStart = true;
    while (text.size() < length) {
        const QStringView word = words[random() % std::size(words)];
        if (sentenceStart) {
            text += word.first(1).toString().toUpper();
            text += word.sliced(1);
        } else {
            text += word;
        }
        const unsigned gap = random() % 12;
        sentenceStart = gap == 0;
        if (lineBreaks && gap < 2)
            text += u'@';
        else if (gap == 0)
            text += u". ";
        else if (gap == 1)
            text += u", ";
        else
            text += u' ';
    }
    text.truncate(length);
    if (text.back() == u' ' || text.back() == u'@' || text.back() == u',')
        text.back() = u'.';
    return text;
}

inline Quotes makeQuotes(qsizetype count)
{
    std::mt19937 random(20240101); // fixed: every run measures the same list
    Quotes quotes;
    quotes.List.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        quotes.List.append(makeQuote(random));
    quotes.BuildNumber = 20240101;
    quotes.LastUpdateTime = core::DateTime(638396640000000000, core::DateTimeKind::Local);
    return quotes;
}

} // namespace bench
