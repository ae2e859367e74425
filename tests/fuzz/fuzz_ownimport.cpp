// libFuzzer target for the import of a file of own quotes, the one reader of a file the user
// picks from anywhere. Any bytes, read as text and as CSV, must be split into quotes added,
// lines skipped and lines refused without a fault, and every quote added must keep the limits
// of an own quote, come back unchanged through the editor's form, and be there once.

#include "ownquotes/OwnQuotesImport.h"

#include <QSet>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

using ownquotes::OwnQuote;
using ownquotes::OwnQuotesImport;

[[noreturn]] void failed(const char* what, const QString& quote)
{
    std::fprintf(stderr, "fuzz_ownimport: %s: %s\n", what, qUtf8Printable(quote));
    std::abort();
}

// The lines a text file has, as the import counts them: a final line feed ends the last.
int textLines(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    if (bytes.isEmpty())
        return 0;
    const int feeds = int(bytes.count('\n'));
    return bytes.endsWith('\n') ? feeds : feeds + 1;
}

void check(QByteArrayView bytes, OwnQuotesImport::Format format)
{
    OwnQuotesImport import({QStringLiteral("Un citat din listă, deja știut.")});
    const OwnQuotesImport::Plan plan = import.Read(bytes, format);
    const int lines = int(bytes.count('\n')) + 1;
    int last = 0;
    for (const OwnQuotesImport::Refusal& refusal : plan.refused) {
        if (refusal.line < 1 || refusal.line > lines || refusal.line < last ||
            refusal.reason.isEmpty())
            std::abort();
        last = refusal.line;
    }
    if (format == OwnQuotesImport::Format::Text &&
        plan.added.size() + plan.skipped + plan.refused.size() != textLines(bytes))
        std::abort();
    QSet<QString> keys;
    for (const QString& stored : plan.added) {
        const OwnQuote back = OwnQuote::FromStored(stored);
        const OwnQuote again = OwnQuote::Cleaned(back.text, back.author);
        if (again.Check() != OwnQuote::Problem::None)
            failed("an added quote breaks the limits", stored);
        if (again.Stored() != stored)
            failed("an added quote changes through the editor", stored);
        const QString key = OwnQuotesImport::KeyOf(stored);
        if (keys.contains(key) || import.Knows(stored) == false)
            failed("an added quote is there twice, or not known after", stored);
        keys.insert(key);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    check(bytes, OwnQuotesImport::Format::Text);
    check(bytes, OwnQuotesImport::Format::Csv);
    return 0;
}
