#include "StringHelper.h"

#include "WorkerPool.h"

#include "nrbf/Binder.h"
#include "nrbf/Utf8.h"
#include "records/Quotes.h"

#include <QStringMatcher>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <bitset>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <utility>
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

    // `folded` is scratch for a keyword outside the first plane, one for each thread.
    bool Matches(const char16_t* text, qsizetype n, QString& folded) const
    {
        if (m_size == 0)
            return true;
        if (n < m_size)
            return false;
        if (m_surrogates) {
            StringHelper::FoldLowered(QStringView(text, n), folded);
            return m_matcher.indexIn(folded) >= 0;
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

using core::nrbf::Graph;
using core::nrbf::RawText;
using core::nrbf::TextBlocks;
using core::nrbf::TextRef;
namespace Utf8 = core::nrbf::Utf8;

const QString TooLarge = QStringLiteral("the file is too large to read");
const QString NotUtf8 = QStringLiteral("a string is not valid UTF-8");

// A quick hash of a text's every unit for the look-up of the own quotes, which pays for it
// for every stored quote found (qHash without a seed takes SipHash, several times slower):
// four words at a time, each lane mixed by a multiplication, then the lanes.
std::size_t hashOf(QStringView text)
{
    constexpr std::uint64_t K0 = 0x9E3779B97F4A7C15u, K1 = 0xC2B2AE3D27D4EB4Fu;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.utf16());
    std::size_t left = std::size_t(text.size()) * sizeof(char16_t);
    std::uint64_t lanes[4] = {K0 ^ left, K1, K0 + K1, K1 - K0};
    const auto mix = [](std::uint64_t lane, std::uint64_t word) {
        lane = (lane ^ word) * K1;
        return lane ^ (lane >> 31);
    };
    for (; left >= 32; left -= 32, bytes += 32) {
        for (int k = 0; k < 4; ++k) {
            std::uint64_t word;
            std::memcpy(&word, bytes + 8 * k, 8);
            lanes[k] = mix(lanes[k], word);
        }
    }
    for (int k = 0; left > 0; ++k) {
        std::uint64_t word = 0;
        const std::size_t n = std::min<std::size_t>(left, 8);
        std::memcpy(&word, bytes, n);
        lanes[k] = mix(lanes[k], word);
        left -= n;
        bytes += n;
    }
    std::uint64_t hash = lanes[0];
    for (int k = 1; k < 4; ++k)
        hash = mix(hash, lanes[k]);
    return std::size_t(hash ^ (hash >> 29));
}

// Whether `text` lower-cased and folded is `key`, as StringHelper::FoldLowered folds it, unit
// by unit without a copy.
bool foldsTo(QStringView text, QStringView key)
{
    const qsizetype n = text.size();
    if (key.size() != n)
        return false;
    const std::array<char16_t, 0x10000>& table = foldTable();
    const char16_t* in = text.utf16();
    const char16_t* folded = key.utf16();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = in[i];
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(in[i + 1])) {
            const char32_t lower = QChar::toLower(QChar::surrogateToUcs4(c, in[i + 1]));
            if (folded[i] != QChar::highSurrogate(lower) ||
                folded[i + 1] != QChar::lowSurrogate(lower))
                return false;
            ++i;
        } else if (table[c] != folded[i]) {
            return false;
        }
    }
    return true;
}

// The own quotes found, in their order and each once, and the stored quotes found that are
// their twins: those with an own quote's key, its text lower-cased and folded as the search
// compares texts. A twin written exactly as the own quote stays where it is, as do the list's
// repeats of it; of those written otherwise, the first takes the own quote's form unless one
// written alike was found, and the others leave. An own quote that the list shows so is not
// found a second time after it. Of own quotes with the same key, the one the own list holds
// last is the one their twins show.
//
// Keys are not made up front: the own quotes found are looked up by a signature (their length
// and three units as the key has them), and a stored quote found is folded only when an own
// quote has its signature; the keys of own quotes whose signature another has are hashed, so
// that many of one signature are not compared one by one. The look-up is made before the
// stored list is searched and only read while it is; each own quote's marks are set by
// whichever thread finds a twin of it.
class OwnFound {
public:
    // A stored quote found written otherwise than the own quote it is the twin of: where it is
    // among its piece's finds, and that own quote (in m_found).
    struct Twin {
        qsizetype at = 0;
        qsizetype own = 0;
    };

    void Search(const QStringList& own, const FoldedMatcher& matcher)
    {
        m_own = &own;
        std::vector<char16_t> padded; // the matcher reads a little past a text's end
        QString folded;
        for (qsizetype i = 0; i < own.size(); ++i) {
            const QString& quote = own[i];
            padded.resize(std::size_t(quote.size() + FoldedMatcher::ReadPast));
            std::copy_n(quote.utf16(), quote.size(), padded.data());
            if (matcher.Matches(padded.data(), quote.size(), folded))
                add(i);
        }
        hashSharedSignatures();
        m_met = std::make_unique<std::atomic<bool>[]>(m_found.size());
        m_alike = std::make_unique<std::atomic<bool>[]>(m_found.size());
    }

    bool Empty() const { return m_found.empty(); }

    // `quote`, a stored quote found at `at` among its piece's finds: a twin written otherwise
    // is added to `twins`. `key` is scratch, one for each thread.
    void Meet(const QString& quote, qsizetype at, QString& key, std::vector<Twin>& twins) const
    {
        const std::uint64_t signature = signatureOf(quote);
        if (!m_sketch.test(sketchOf(signature)))
            return; // no own quote found of its length and those folded units
        const Shared* shared = findSignature(signature);
        if (!shared)
            return;
        qsizetype twin = -1;
        if (shared->count == 1) {
            const QString& candidate = textOf(shared->first);
            if (candidate == quote) {
                twin = shared->first;
            } else {
                StringHelper::FoldLowered(quote, key);
                if (foldsTo(candidate, key))
                    twin = shared->first;
            }
        } else {
            StringHelper::FoldLowered(quote, key);
            const std::size_t hash = hashOf(key);
            for (qsizetype k = shared->first; k >= 0; k = m_next[std::size_t(k)]) {
                if (m_keyHash[std::size_t(k)] == hash &&
                    (twin < 0 || m_last[std::size_t(k)] > m_last[std::size_t(twin)]) &&
                    foldsTo(textOf(k), key))
                    twin = k;
            }
        }
        if (twin < 0)
            return;
        m_met[std::size_t(twin)].store(true, std::memory_order_relaxed);
        if (quote == textOf(twin))
            m_alike[std::size_t(twin)].store(true, std::memory_order_relaxed);
        else
            twins.push_back({at, twin});
    }

    // The twins written otherwise, in the order of `found`, the stored quotes found: each
    // piece's `twins` at its `offset` there.
    template <class Pieces>
    void PlaceTwins(QStringList& found, const Pieces& pieces) const
    {
        std::vector<bool> placed(m_found.size());
        std::vector<qsizetype> leaving;
        for (const auto& piece : pieces) {
            for (const Twin& twin : piece.twins) {
                const auto own = std::size_t(twin.own);
                const qsizetype at = piece.offset + twin.at;
                if (m_alike[own].load(std::memory_order_relaxed) || placed[own]) {
                    leaving.push_back(at);
                } else {
                    found[at] = (*m_own)[m_last[own]];
                    placed[own] = true;
                }
            }
        }
        if (leaving.empty())
            return;
        QString* quotes = found.data();
        qsizetype to = leaving.front();
        std::size_t next = 0;
        for (qsizetype from = to; from < found.size(); ++from) {
            if (next < leaving.size() && leaving[next] == from)
                ++next;
            else
                quotes[to++] = std::move(quotes[from]);
        }
        found.resize(to);
    }

    // After the stored quotes found: the own quotes found that the list does not show.
    void AppendTo(QStringList& found) const
    {
        for (std::size_t k = 0; k < m_found.size(); ++k) {
            if (!m_met[k].load(std::memory_order_relaxed))
                found.append((*m_own)[m_found[k]]);
        }
    }

private:
    struct Slot {
        std::size_t hash = 0;
        qsizetype found = -1; // index in m_found, -1 for an empty slot
    };
    // The own quotes found with one signature, through m_next.
    struct Shared {
        std::uint64_t signature = 0;
        qsizetype first = -1; // -1 for an empty slot
        qsizetype count = 0;
    };

    const QString& textOf(qsizetype k) const { return (*m_own)[m_found[std::size_t(k)]]; }

    // A key is as long as its text: lower-casing keeps every unit outside a pair in one unit,
    // and a pair in a pair, whose units count as 0 here.
    static std::uint64_t signatureOf(QStringView text)
    {
        const qsizetype n = text.size();
        std::uint64_t signature = std::uint64_t(n) * 0x9E3779B97F4A7C15u;
        if (n > 0) {
            const std::array<char16_t, 0x10000>& table = foldTable();
            const auto unit = [&](qsizetype i) -> std::uint64_t {
                const char16_t c = text[i].unicode();
                return QChar::isSurrogate(c) ? 0 : table[c];
            };
            signature ^= (unit(0) | unit(n / 2) << 16 | unit(n - 1) << 32) * 0xC2B2AE3D27D4EB4Fu;
        }
        return signature;
    }
    // Most stored quotes found are told apart from every own quote found by their signature
    // looked up in a bit set.
    static constexpr std::size_t SketchBits = std::size_t(1) << 18;
    static std::size_t sketchOf(std::uint64_t signature)
    {
        return std::size_t(signature >> 46) & (SketchBits - 1);
    }

    // Own quote `i`, found: a text not found before joins the others of its signature; the
    // last of the own list holding a text is the one its twins show.
    void add(qsizetype i)
    {
        const QString& quote = (*m_own)[i];
        if (2 * (m_found.size() + 1) > m_slots.size())
            grow(m_slots, [](const Slot& slot) { return slot.found >= 0; });
        const std::size_t hash = hashOf(quote);
        std::size_t at = hash & (m_slots.size() - 1);
        for (; m_slots[at].found >= 0; at = (at + 1) & (m_slots.size() - 1)) {
            const Slot& slot = m_slots[at];
            if (slot.hash == hash && textOf(slot.found) == quote) {
                m_last[std::size_t(slot.found)] = i;
                return;
            }
        }
        const auto k = qsizetype(m_found.size());
        m_slots[at] = Slot{hash, k};
        m_found.push_back(i);
        m_last.push_back(i);

        const std::uint64_t signature = signatureOf(quote);
        m_sketch.set(sketchOf(signature));
        if (2 * (m_sharedCount + 1) > m_shared.size())
            grow(m_shared, [](const Shared& shared) { return shared.first >= 0; });
        at = spread(signature) & (m_shared.size() - 1);
        while (m_shared[at].first >= 0 && m_shared[at].signature != signature)
            at = (at + 1) & (m_shared.size() - 1);
        Shared& shared = m_shared[at];
        if (shared.first < 0) {
            shared.signature = signature;
            ++m_sharedCount;
        }
        m_next.push_back(shared.first);
        shared.first = k;
        ++shared.count;
    }

    // The keys of the own quotes whose signature others have too.
    void hashSharedSignatures()
    {
        m_keyHash.assign(m_found.size(), 0);
        QString key;
        for (const Shared& shared : m_shared) {
            if (shared.count < 2)
                continue;
            for (qsizetype k = shared.first; k >= 0; k = m_next[std::size_t(k)]) {
                StringHelper::FoldLowered(textOf(k), key);
                m_keyHash[std::size_t(k)] = hashOf(key);
            }
        }
    }

    const Shared* findSignature(std::uint64_t signature) const
    {
        for (std::size_t at = spread(signature) & (m_shared.size() - 1); m_shared[at].first >= 0;
             at = (at + 1) & (m_shared.size() - 1)) {
            if (m_shared[at].signature == signature)
                return &m_shared[at];
        }
        return nullptr;
    }

    // Open addressing, a power of two in size.
    template <class Entry, class Used>
    static void grow(std::vector<Entry>& slots, Used used)
    {
        std::vector<Entry> old =
            std::exchange(slots, std::vector<Entry>(std::max<std::size_t>(64, 2 * slots.size())));
        for (const Entry& entry : old) {
            if (!used(entry))
                continue;
            std::size_t at = std::size_t(slotHash(entry)) & (slots.size() - 1);
            while (used(slots[at]))
                at = (at + 1) & (slots.size() - 1);
            slots[at] = entry;
        }
    }
    static std::size_t slotHash(const Slot& slot) { return slot.hash; }
    static std::size_t slotHash(const Shared& shared) { return spread(shared.signature); }
    static std::size_t spread(std::uint64_t signature)
    {
        return std::size_t(signature ^ (signature >> 29));
    }

    const QStringList* m_own = nullptr;
    std::vector<qsizetype> m_found;     // indices in the own list, each text once
    std::vector<qsizetype> m_last;      // the last index in the own list of each one's text
    std::vector<qsizetype> m_next;      // the next of the same signature, or -1
    std::vector<std::size_t> m_keyHash; // of those whose signature is shared
    std::vector<Slot> m_slots;          // by text
    std::vector<Shared> m_shared;       // by signature
    std::size_t m_sharedCount = 0;
    std::unique_ptr<std::atomic<bool>[]> m_met;   // a twin found in the list
    std::unique_ptr<std::atomic<bool>[]> m_alike; // a twin found written alike
    std::bitset<SketchBits> m_sketch;
};

// A piece of a stored list searched on its own: its quotes found, or the first text in it
// that is not UTF-8; its finds that are own quotes' twins written otherwise, and where its
// finds start among all of them.
struct PieceFound {
    QStringList found;
    std::optional<core::Error> error;
    std::vector<OwnFound::Twin> twins;
    qsizetype offset = 0;
};

// How many list entries a piece has: enough that a piece costs far more than handing it
// out, few enough that the pieces of a long list keep every helper busy to the end.
constexpr qsizetype EntriesPerPiece = 2048;
// The blocks that the quotes found are kept in. A quote found keeps its whole block alive, so
// a search that finds a few quotes holds a block for each of them at most, not the list.
constexpr qsizetype KeptBlockUnits = 32 * 1024 - 64;

// Each text is decoded (and so checked, as the full read checks it) straight into the room
// that the found quotes are kept in, and matched there; the room of a text not found is
// taken by the next one.
void searchPiece(const Graph& graph, const TextRef* from, const TextRef* to,
                 const FoldedMatcher& matcher, const OwnFound& own, const unsigned char* fileEnd,
                 PieceFound& piece)
{
    TextBlocks kept(KeptBlockUnits);
    QString folded;
    QString key;
    piece.found.reserve(to - from);
    constexpr qsizetype Slack = std::max(Utf8::WriteSlack, FoldedMatcher::ReadPast);
    for (const TextRef* entry = from; entry != to; ++entry) {
        if (entry->IsNull()) {
            if (matcher.Matches(nullptr, 0, folded)) {
                piece.found.append(QString());
                if (!own.Empty())
                    own.Meet(piece.found.back(), piece.found.size() - 1, key, piece.twins);
            }
            continue;
        }
        const RawText& text = graph.rawTexts[entry->index];
        char16_t* room = kept.Room(text.size, Slack);
        const qsizetype units = fileEnd - (text.bytes + text.size) >= Utf8::ReadSlack
                                    ? Utf8::DecodePadded(text.bytes, text.size, room)
                                    : Utf8::Decode(text.bytes, text.size, room);
        if (units < 0) {
            piece.error = core::Error{text.offset, NotUtf8};
            return;
        }
        if (matcher.Matches(room, units, folded)) {
            piece.found.append(TextBlocks::String(kept.Commit(units)));
            if (!own.Empty())
                own.Meet(piece.found.back(), piece.found.size() - 1, key, piece.twins);
        }
    }
}

// Every text of the file that is not an entry of the list is checked too, as the full read
// would: the first that is not UTF-8.
std::optional<core::Error> checkOtherTexts(const Graph& graph, const QList<TextRef>& list)
{
    std::vector<unsigned char> listed(graph.rawTexts.size(), 0);
    for (const TextRef& entry : list) {
        if (!entry.IsNull())
            listed[entry.index] = 1;
    }
    std::vector<char16_t> scratch;
    for (std::size_t i = 0; i < graph.rawTexts.size(); ++i) {
        const RawText& text = graph.rawTexts[i];
        if (listed[i])
            continue;
        scratch.resize(std::size_t(text.size) + 1);
        if (Utf8::Decode(text.bytes, text.size, scratch.data()) < 0)
            return core::Error{text.offset, NotUtf8};
    }
    return std::nullopt;
}

// The error the full read gives of several: the first in the file.
void keepFirst(std::optional<core::Error>& first, const std::optional<core::Error>& other)
{
    if (other && (!first || other->offset < first->offset))
        first = other;
}

} // namespace

core::Result<QStringList> StringHelper::SearchStoredQuotes(QByteArrayView file,
                                                           const QString& loweredKeyword,
                                                           const QStringList& own)
{
    WorkerPool& pool = WorkerPool::Shared();
    const QString needle = NormalizeText(loweredKeyword);

    // The matcher is made, and the own quotes searched, while the file is parsed.
    std::optional<FoldedMatcher> matcher;
    OwnFound ownFound;
    bool ownTooLarge = false;
    WorkerPool::Job ownPass = pool.Start(
        1,
        [&](std::size_t) {
            try {
                matcher.emplace(needle);
                ownFound.Search(own, *matcher);
            } catch (const std::bad_alloc&) {
                ownTooLarge = true;
            }
        },
        1);

    core::Result<Graph> parsed = Graph::ParseTextsAsBytes(file);
    if (!parsed)
        return parsed.GetError();
    const Graph& graph = parsed.Value();
    core::Result<core::QuoteTexts> record = core::nrbf::Binder(graph).BindRoot<core::QuoteTexts>();
    if (!record)
        return record.GetError();
    const QList<TextRef>& list = record.Value().List;
    const auto* const fileEnd = reinterpret_cast<const unsigned char*>(file.data()) + file.size();
    ownPass.Wait();
    if (ownTooLarge)
        return core::Error{-1, TooLarge};

    // The list is cut into pieces searched side by side, their finds then put back in order.
    const auto pieces = std::size_t((list.size() + EntriesPerPiece - 1) / EntriesPerPiece);
    std::vector<PieceFound> found(pieces);
    std::unique_ptr<std::atomic<bool>[]> done = std::make_unique<std::atomic<bool>[]>(pieces);
    std::optional<core::Error> error;
    QStringList all;
    try {
        WorkerPool::Job search = pool.Start(
            pieces,
            [&](std::size_t i) {
                const TextRef* from = list.constData() + qsizetype(i) * EntriesPerPiece;
                const TextRef* to =
                    list.constData() + std::min(list.size(), qsizetype(i + 1) * EntriesPerPiece);
                try {
                    searchPiece(graph, from, to, *matcher, ownFound, fileEnd, found[i]);
                } catch (const std::bad_alloc&) { // as the full read tells it
                    found[i].error = core::Error{-1, TooLarge};
                }
                done[i].store(true, std::memory_order_release);
            },
            WorkerPool::MostHelpers);
        error = checkOtherTexts(graph, list);
        // This thread takes pieces too, and between them puts the finds of those done, in
        // order, into the result.
        std::size_t joined = 0;
        const auto joinDone = [&] {
            for (; joined < pieces && done[joined].load(std::memory_order_acquire); ++joined) {
                found[joined].offset = all.size();
                if (pieces == 1 && ownFound.Empty())
                    all = std::move(found[joined].found);
                else
                    all.append(std::move(found[joined].found));
            }
        };
        do {
            joinDone();
        } while (search.RunOne());
        search.Wait();
        joinDone();
        for (const PieceFound& piece : found)
            keepFirst(error, piece.error);
        if (!error && !ownFound.Empty()) {
            ownFound.PlaceTwins(all, found);
            ownFound.AppendTo(all);
        }
    } catch (const std::bad_alloc&) {
        keepFirst(error, core::Error{-1, TooLarge});
    }
    if (error)
        return *error;
    return all;
}

core::StoredFiles::ReadStatus StringHelper::ReadStoredFile(const QString& path, QByteArray& bytes,
                                                           QString& reason)
{
    WorkerPool& pool = WorkerPool::Shared();
    return core::StoredFiles::ReadBytes(
        path, bytes, reason,
        [&pool](std::size_t count, const std::function<void(std::size_t)>& piece) {
            pool.Start(count, piece, WorkerPool::MostHelpers).Wait();
        });
}

void StringHelper::ReleaseLater(QStringList&& quotes)
{
    WorkerPool::Shared().Post([gone = std::move(quotes)]() mutable { QStringList().swap(gone); });
}

} // namespace search
