#include "StringHelper.h"

#include "nrbf/Binder.h"
#include "nrbf/Utf8.h"
#include "records/Quotes.h"

#include <QStringMatcher>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__x86_64__) && defined(__SSE2__)
#define TOVI_SEARCH_X86 1
#include <immintrin.h>
#endif

namespace search {

namespace {

// Every UTF-16 unit lower-cased and folded, looked up instead of computed: the search
// folds every character of every quote. Surrogates map to themselves (pairs are handled
// apart).
const std::array<char16_t, 0x10000>& foldTable()
{
    static const std::unique_ptr<std::array<char16_t, 0x10000>> table = [] {
        auto t = std::make_unique<std::array<char16_t, 0x10000>>();
        for (char32_t c = 0; c < 0x10000; ++c) {
            const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
            (*t)[c] = surrogate ? char16_t(c) : StringHelper::FoldUnit(char16_t(QChar::toLower(c)));
        }
        return t;
    }();
    return *table;
}

bool hasSurrogate(QStringView text)
{
    for (QChar c : text) {
        if (c.isSurrogate())
            return true;
    }
    return false;
}

// Whether text[0, n) folded holds the folded keyword, as SearchQuotes decides it for one
// quote. Candidate positions are found several at a time by comparing units with the few
// that fold to the keyword's first unit (and its second, where the processor has AVX2);
// only those positions are folded and compared in full.
class FoldedMatcher {
public:
    explicit FoldedMatcher(const QString& needle)
        : m_needle(needle)
        , m_pattern(reinterpret_cast<const char16_t*>(m_needle.utf16()))
        , m_size(m_needle.size())
        , m_table(foldTable())
        , m_surrogates(hasSurrogate(m_needle))
        , m_matcher(m_needle, Qt::CaseSensitive)
    {
        if (m_size == 0 || m_surrogates)
            return;
        for (char32_t c = 0; c < 0x10000; ++c) {
            if (c >= 0xD800 && c <= 0xDFFF)
                continue;
            for (int k = 0; k < std::min<int>(2, int(m_size)); ++k) {
                if (m_table[c] != m_pattern[k])
                    continue;
                if (m_setSize[k] < MostInSet)
                    m_sets[k][m_setSize[k]] = char16_t(c);
                ++m_setSize[k];
            }
        }
#ifdef TOVI_SEARCH_X86
        m_vector = m_setSize[0] <= 4;
        for (int i = 0; i < 4; ++i) // unused lanes repeat the first unit
            m_firstLanes[i] = _mm_set1_epi16(short(m_sets[0][i < m_setSize[0] ? i : 0]));
        m_pairs = __builtin_cpu_supports("avx2") && m_size >= 2 && m_setSize[0] <= MostInSet &&
                  m_setSize[1] <= MostInSet;
#endif
    }

    // `text` may be read up to ReadPast units past `n` (what is there does not matter).
    static constexpr qsizetype ReadPast = 16;

    bool Matches(const char16_t* text, qsizetype n)
    {
        if (m_size == 0)
            return true;
        if (n < m_size)
            return false;
        if (m_surrogates) {
            StringHelper::FoldLowered(QStringView(text, n), m_folded);
            return m_matcher.indexIn(m_folded) >= 0;
        }
        const qsizetype last = n - m_size; // the last position a match can start at
#ifdef TOVI_SEARCH_X86
        if (m_pairs)
            return matchPairs(text, last);
        if (m_vector) {
            for (qsizetype i = 0; i <= last; i += 8) {
                const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
                __m128i hits = _mm_cmpeq_epi16(units, m_firstLanes[0]);
                for (std::size_t k = 1; k < std::size(m_firstLanes); ++k)
                    hits = _mm_or_si128(hits, _mm_cmpeq_epi16(units, m_firstLanes[k]));
                // Two bits a unit: keep one of each.
                for (unsigned mask = unsigned(_mm_movemask_epi8(hits)) & 0x5555u; mask;
                     mask &= mask - 1) {
                    const qsizetype at = i + std::countr_zero(mask) / 2;
                    if (at <= last && restMatches(text + at))
                        return true;
                }
            }
            return false;
        }
#endif
        for (qsizetype i = 0; i <= last; ++i) {
            if (m_table[text[i]] == m_pattern[0] && restMatches(text + i))
                return true;
        }
        return false;
    }

private:
#ifdef TOVI_SEARCH_X86
    // Sixteen positions at a time, each kept only when its unit and the next both fold to
    // the keyword's first two: few positions are left to compare.
    __attribute__((target("avx2"))) static __m256i anyOf(__m256i units, const char16_t* set,
                                                         int count)
    {
        __m256i hits = _mm256_cmpeq_epi16(units, _mm256_set1_epi16(short(set[0])));
        for (int k = 1; k < count; ++k)
            hits =
                _mm256_or_si256(hits, _mm256_cmpeq_epi16(units, _mm256_set1_epi16(short(set[k]))));
        return hits;
    }
    __attribute__((target("avx2"))) bool matchPairs(const char16_t* text, qsizetype last) const
    {
        for (qsizetype i = 0; i <= last; i += 16) {
            const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + i));
            const __m256i second =
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + i + 1));
            const __m256i hits = _mm256_and_si256(anyOf(first, m_sets[0].data(), m_setSize[0]),
                                                  anyOf(second, m_sets[1].data(), m_setSize[1]));
            for (unsigned mask = unsigned(_mm256_movemask_epi8(hits)) & 0x5555'5555u; mask;
                 mask &= mask - 1) {
                const qsizetype at = i + std::countr_zero(mask) / 2;
                if (at <= last && restMatches(text + at))
                    return true;
            }
        }
        return false;
    }
#endif

    bool restMatches(const char16_t* at) const
    {
        for (qsizetype k = 1; k < m_size; ++k) {
            if (m_table[at[k]] != m_pattern[k])
                return false;
        }
        return true;
    }

    const QString m_needle;
    const char16_t* m_pattern;
    qsizetype m_size;
    const std::array<char16_t, 0x10000>& m_table;
    bool m_surrogates;
    QStringMatcher m_matcher;
    QString m_folded;
    // The units that fold to the keyword's first and second unit (as many as there are room
    // for), and how many there are in all.
    static constexpr int MostInSet = 8;
    std::array<std::array<char16_t, MostInSet>, 2> m_sets{};
    std::array<int, 2> m_setSize{};
#ifdef TOVI_SEARCH_X86
    bool m_vector = false;
    bool m_pairs = false;
    __m128i m_firstLanes[4]{};
#endif
};

} // namespace

QString StringHelper::NormalizeText(const QString& text)
{
    QString folded = text;
    for (QChar& c : folded)
        c = QChar(FoldUnit(c.unicode()));
    return folded;
}

void StringHelper::FoldLowered(QStringView text, QString& out)
{
    out.resize(text.size());
    const char16_t* in = text.utf16();
    char16_t* dst = reinterpret_cast<char16_t*>(out.data());
    const qsizetype n = text.size();
    const std::array<char16_t, 0x10000>& table = foldTable();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = in[i];
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(in[i + 1])) {
            const char32_t lower = QChar::toLower(QChar::surrogateToUcs4(c, in[i + 1]));
            dst[i] = QChar::highSurrogate(lower);
            dst[i + 1] = QChar::lowSurrogate(lower);
            ++i;
        } else {
            dst[i] = table[c];
        }
    }
}

QStringList StringHelper::SearchQuotes(const QStringList& quotes, const QString& loweredKeyword)
{
    const QString needle = NormalizeText(loweredKeyword);
    const qsizetype m = needle.size();
    QStringList found;
    if (m == 0)
        return quotes;
    const std::array<char16_t, 0x10000>& table = foldTable();
    const char16_t* pattern = reinterpret_cast<const char16_t*>(needle.utf16());
    const char16_t first = pattern[0];
    // Quotes are compared as they are read, without a folded copy. Letters outside the
    // first plane lower-case to letters outside it, so they matter only to a keyword that
    // holds some: then each quote is folded whole.
    const bool needleHasSurrogate = hasSurrogate(needle);
    const QStringMatcher matcher(needle, Qt::CaseSensitive);
    QString folded;
    for (const QString& quote : quotes) {
        const qsizetype n = quote.size();
        if (n < m)
            continue;
        const char16_t* text = reinterpret_cast<const char16_t*>(quote.utf16());
        if (needleHasSurrogate) {
            FoldLowered(quote, folded);
            if (matcher.indexIn(folded) >= 0)
                found.append(quote);
            continue;
        }
        for (qsizetype i = 0; i + m <= n; ++i) {
            if (table[text[i]] != first)
                continue;
            qsizetype k = 1;
            while (k < m && table[text[i + k]] == pattern[k])
                ++k;
            if (k == m) {
                found.append(quote);
                break;
            }
        }
    }
    return found;
}

namespace {

// A stretch of a stored list searched on its own: its quotes found, or the first text in it
// that is not UTF-8.
struct PartFound {
    QStringList found;
    std::optional<core::Error> error;
};

// Each text is decoded (and so checked, as the full read checks it) straight into the room
// that the found quotes are kept in, and matched there; the room of a text not found is
// taken by the next one.
PartFound searchPart(const core::nrbf::Graph& graph, const core::nrbf::TextRef* from,
                     const core::nrbf::TextRef* to, const QString& needle,
                     const unsigned char* fileEnd)
{
    using namespace core::nrbf;
    FoldedMatcher matcher(needle);
    qsizetype bytes = 0;
    for (const TextRef* entry = from; entry != to; ++entry)
        bytes += entry->IsNull() ? 0 : graph.rawTexts[entry->index].size;
    TextBlocks kept(bytes); // a text never has more units than bytes
    PartFound part;
    part.found.reserve(to - from);
    constexpr qsizetype Slack = std::max(Utf8::WriteSlack, FoldedMatcher::ReadPast);
    for (const TextRef* entry = from; entry != to; ++entry) {
        if (entry->IsNull()) {
            if (matcher.Matches(nullptr, 0))
                part.found.append(QString());
            continue;
        }
        const RawText& text = graph.rawTexts[entry->index];
        char16_t* room = kept.Room(text.size, Slack);
        const qsizetype units = fileEnd - (text.bytes + text.size) >= Utf8::ReadSlack
                                    ? Utf8::DecodePadded(text.bytes, text.size, room)
                                    : Utf8::Decode(text.bytes, text.size, room);
        if (units < 0) {
            part.error = core::Error{text.offset, QStringLiteral("a string is not valid UTF-8")};
            return part;
        }
        if (matcher.Matches(room, units))
            part.found.append(TextBlocks::String(kept.Commit(units)));
    }
    return part;
}

// Below this many entries a list is searched on the calling thread alone.
constexpr qsizetype EntriesPerThread = 8192;
constexpr unsigned MostThreads = 4;

} // namespace

core::Result<QStringList> StringHelper::SearchStoredQuotes(QByteArrayView file,
                                                           const QString& loweredKeyword)
{
    using namespace core::nrbf;
    core::Result<Graph> parsed = Graph::ParseTextsAsBytes(file);
    if (!parsed)
        return parsed.GetError();
    const Graph& graph = parsed.Value();
    core::Result<core::QuoteTexts> record = Binder(graph).BindRoot<core::QuoteTexts>();
    if (!record)
        return record.GetError();
    const QList<TextRef>& list = record.Value().List;
    const QString needle = NormalizeText(loweredKeyword);
    const auto* const fileEnd = reinterpret_cast<const unsigned char*>(file.data()) + file.size();

    // A long list is cut into a few stretches searched side by side, their finds then put
    // back in order.
    const unsigned threads = unsigned(std::clamp<qsizetype>(
        std::min<qsizetype>(list.size() / EntriesPerThread,
                            qsizetype(std::max(1u, std::thread::hardware_concurrency()))),
        1, MostThreads));
    std::vector<PartFound> parts(threads);
    {
        std::vector<std::jthread> helpers;
        const TextRef* const begin = list.constData();
        const qsizetype step = (list.size() + threads - 1) / threads;
        for (unsigned t = 0; t < threads; ++t) {
            const TextRef* from = begin + std::min(list.size(), t * step);
            const TextRef* to = begin + std::min(list.size(), (t + 1) * step);
            auto run = [&, from, to, t] {
                try {
                    parts[t] = searchPart(graph, from, to, needle, fileEnd);
                } catch (const std::bad_alloc&) { // as the full read tells it
                    parts[t].error =
                        core::Error{-1, QStringLiteral("the file is too large to read")};
                }
            };
            if (t + 1 == threads) {
                run();
                continue;
            }
            try {
                helpers.emplace_back(run);
            } catch (const std::system_error&) { // no thread to be had: this one does it
                run();
            }
        }
    }
    QStringList found;
    for (PartFound& part : parts) {
        if (part.error)
            return *part.error;
    }
    if (threads == 1) {
        found = std::move(parts.front().found);
    } else {
        qsizetype total = 0;
        for (const PartFound& part : parts)
            total += part.found.size();
        found.reserve(total);
        for (PartFound& part : parts)
            found.append(std::move(part.found));
    }

    // Every other text of the file is checked too, as the full read would.
    std::vector<bool> checked(graph.rawTexts.size(), false);
    for (const TextRef& entry : list) {
        if (!entry.IsNull())
            checked[entry.index] = true;
    }
    std::vector<char16_t> scratch;
    for (std::size_t i = 0; i < graph.rawTexts.size(); ++i) {
        const RawText& text = graph.rawTexts[i];
        if (checked[i])
            continue;
        scratch.resize(std::size_t(text.size) + 1);
        if (Utf8::Decode(text.bytes, text.size, scratch.data()) < 0)
            return core::Error{text.offset, QStringLiteral("a string is not valid UTF-8")};
    }
    return found;
}

} // namespace search
