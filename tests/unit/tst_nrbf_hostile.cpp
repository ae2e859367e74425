// The stored-file reader against damaged and hostile input: every fault must come back as an
// error naming the byte it was found at, and files that are merely unusual must still load.

#include "NrbfStream.h"
#include "StreamedParse.h"
#include "nrbf/RecordFile.h"
#include "records/Categories.h"
#include "records/FavoritesList.h"
#include "records/ObsoleteRecords.h"
#include "records/PersonalData.h"
#include "records/Quotes.h"

#include <QTest>

#include <cstring>
#include <limits>

using namespace core;
using namespace core::nrbf;
using namespace nrbftest;
using namespace Qt::StringLiterals;

namespace {

// The truncation, byte-flip and damaged-file tests all start from this record, so a change here
// changes the bytes that each of them walks over. The path contains a two-byte letter and the
// dates use both Local and Utc kinds, which puts multi-byte text and differing kind bits within
// reach of the single-bit damage.
PersonalData SamplePersonalData()
{
    PersonalData data;
    data.Notifications.NewQuotesNotification = false;
    data.Notifications.ScheduledNotification = true;
    data.Notifications.QuotesPerDay = 5;
    data.Notifications.StartingTime = DateTime(637'000'000'000'000'000, DateTimeKind::Local);
    data.Notifications.EndingTime = DateTime(637'000'300'000'000'000, DateTimeKind::Local);
    data.Notifications.Days = {WeekendDays::Monday, WeekendDays::Saturday, WeekendDays::Sunday};
    data.Gestures.DoubleTap = true;
    data.Gestures.LongTap = true;
    data.Music.Play = false;
    data.Music.MusicIndex = 0;
    data.Music.CustomMusicLocation = QStringLiteral("/sdcard/Muzică/ploaie.mp3");
    data.Requests.NextResetDate = DateTime(638'000'000'000'000'000, DateTimeKind::Utc);
    data.Requests.CurrentRequestsSent = 3;
    return data;
}

// The number of entries matters elsewhere: refusesDamagedWrittenFiles checks that the written
// _size is 6 before patching it, and finds the second text by searching for it. The list repeats
// one text and holds null entries, so a written file contains both shared and absent strings.
Quotes SampleQuotes()
{
    Quotes quotes;
    quotes.List = {QStringLiteral("Primul citat@pe două rânduri"),
                   QStringLiteral("Al doilea"),
                   QString(),
                   QString(),
                   QStringLiteral("Primul citat@pe două rânduri"),
                   QStringLiteral("")};
    quotes.BuildNumber = 42;
    quotes.LastUpdateTime = DateTime(638'100'000'000'000'000, DateTimeKind::Local);
    return quotes;
}

// Two entries share a category and one has no text. refusesDamagedWrittenFiles searches the
// written form for a class-with-id record whose object id is 7, so adding, removing or reordering
// entries can shift the ids and make that search fail.
FavoritesList SampleFavorites()
{
    FavoritesList favorites;
    favorites.Quotes = {{QStringLiteral("Fii tu însuți."), QStringLiteral("Viață")},
                        {QStringLiteral("Ai răbdare."), QStringLiteral("Viață")},
                        {QString(), QStringLiteral("Dragoste")}};
    return favorites;
}

// Where `marker` ends in `bytes`, for damaging a written file at a known field.
qsizetype OffsetAfter(const QByteArray& bytes, QByteArrayView marker)
{
    // Finds the first occurrence only, so the marker has to be specific enough that no earlier
    // bytes match it.
    const qsizetype at = bytes.indexOf(marker);
    // A missing marker gives -1 instead of a plausible position, but callers add further distances
    // to the result and so must check the sum before patching. A marker of 8 bytes found at 20
    // gives 28, the first byte after it.
    return at < 0 ? -1 : at + marker.size();
}

// Takes the array by value, so the caller's file stays intact and can be damaged again for the
// next row. The offset must leave four bytes before the end, as nothing here checks it.
QByteArray Patched(QByteArray bytes, qsizetype at, std::int32_t value)
{
    // Copied with memcpy because the field can sit at any alignment. The bytes go in host order,
    // which agrees with the file's little-endian integers on a little-endian machine.
    std::memcpy(bytes.data() + at, &value, 4);
    return bytes;
}

// Why a read failed, for the message of a check that it did not.
template <class T>
const char* Why(const Result<T>& result)
{
    // The returned pointer has to outlive the call, hence the static buffer. There is one buffer
    // for each T, and the next call for the same T overwrites it, so use the text at once rather
    // than keeping the pointer.
    static QByteArray text;
    // GetError is reached only for a failed result. A successful one gives an empty text, so the
    // function may also be called when the check passes.
    text = result ? QByteArray() : result.GetError().ToString().toUtf8();
    return text.constData();
}

// Reads the file as the record of that class name: the error it was refused with, if any.
std::optional<Error> ReadAs(QStringView className, QByteArrayView file)
{
    // Starts out as a failure and is cleared only when a class matches. Without this, a row with a
    // misspelt class name would look like a file that was read. The offset -2 lies outside every
    // file, so it cannot pass for a real position either.
    std::optional<Error> error =
        Error{-2, QStringLiteral("no record %1 in this test").arg(className)};
    // The class is known only as text at run time, so each candidate type is tried and returns at
    // once unless its ClassName is the one asked for. T appears in no parameter and cannot be
    // deduced, which is why the calls below spell out operator().
    const auto as = [&]<class T>() {
        if (T::ClassName != className)
            return;
        const Result<T> read = ReadRecord<T>(file);
        // From here an empty optional means the file was read; it is filled again only if
        // ReadRecord refused the file.
        error.reset();
        if (!read)
            error = read.GetError();
    };
    // A class named in a test row must have its call in this list, or ReadAs answers with the -2
    // error whatever the file holds.
    as.operator()<PersonalData>();
    as.operator()<Notifications>();
    as.operator()<Gestures>();
    as.operator()<Quotes>();
    as.operator()<FavoritesList>();
    as.operator()<QuoteWithCategory>();
    as.operator()<Categories>();
    as.operator()<Obsolete::Favorites>();
    as.operator()<Obsolete::UserData>();
    return error;
}

// Read as a stream in pieces of any size, the file gives what it gives whole: the same
// graph, or the same error at the same byte. One byte at a time puts a window edge inside
// every field; larger pieces leave strings split between windows.
void CheckStreamedAlike(QByteArrayView file)
{
    // The parse of the complete buffer is the reference. This helper does not judge whether the
    // outcome is right, only that the stream path agrees with it, so callers check the outcome
    // itself separately.
    const Result<Graph> whole = Graph::Parse(file);
    const QString wholeDump = whole ? Dump(whole.Value()) : QString();
    // With pieces of 5 bytes, four-byte integers fall across piece edges at shifting places. The
    // last size, 1048576 bytes, hands over a small file in one go, which covers the stream path
    // without any splitting.
    for (const qsizetype piece : {1, 5, 300, 1 << 20}) {
        ChunkedStream stream(file, piece);
        const Result<Graph> streamed = Graph::Parse(stream);
        // Must come before the comparisons below: QCOMPARE leaves the function on a mismatch, so
        // Value and GetError are never called on a result of the wrong kind.
        QCOMPARE(bool(streamed), bool(whole));
        if (whole) {
            QCOMPARE(Dump(streamed.Value()), wholeDump);
        } else {
            // Offsets count from the start of the file, not from the start of the current piece. A
            // reader that forgot the bytes already consumed would fail here for the small pieces
            // and pass for the large one.
            QCOMPARE(streamed.GetError().offset, whole.GetError().offset);
            QCOMPARE(streamed.GetError().message, whole.GetError().message);
        }
        if (QTest::currentTestFailed()) {
            qWarning("read in pieces of %lld bytes", qlonglong(piece));
            return;
        }
    }
}

// What every refused file must give: where, inside the file, and what.
void CheckError(const Error& error, qint64 fileSize)
{
    // An offset equal to the file size is allowed, because a file that stops too early is at fault
    // exactly at its end. For a file cut to 0 bytes that makes 0 the one valid offset. A failed
    // check returns from this helper alone, so loops that call it ask currentTestFailed
    // afterwards.
    QVERIFY2(error.offset >= 0 && error.offset <= fileSize,
             qPrintable(QStringLiteral("offset %1 outside a file of %2 bytes: %3")
                            .arg(error.offset)
                            .arg(fileSize)
                            .arg(error.message)));
    QVERIFY(!error.message.isEmpty());
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot with a partner ending in _data runs
// once for each row that the partner adds, and reads the columns back by name with QFETCH. The
// slots fall into three groups: faults that Graph::Parse must find, faults that appear only when a
// graph is bound to a record type, and unusual files that must load.
class TestNrbfHostile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void refusesBrokenStructure_data();
    void refusesBrokenStructure();
    void refusesBadStrings_data();
    void refusesBadStrings();
    void acceptsMultiByteText_data();
    void acceptsMultiByteText();
    void refusesWrongMemberTypes_data();
    void refusesWrongMemberTypes();
    void refusesDamagedWrittenFiles_data();
    void refusesDamagedWrittenFiles();
    void hugeCountsFailFast_data();
    void hugeCountsFailFast();
    void refusesListsClaimingMillionsOfNulls_data();
    void refusesListsClaimingMillionsOfNulls();
    void deepNestingDoesNotRecurse();
    void sharingDoesNotMultiplyWork_data();
    void sharingDoesNotMultiplyWork();
    void truncationAtEveryOffset_data();
    void truncationAtEveryOffset();
    void everyByteFlipOfPersonalData();
    void ignoresUnknownMembers();
    void missingMembersKeepDefaults();
    void libraryNameDoesNotMatter_data();
    void libraryNameDoesNotMatter();
    void acceptsRecordsInAnyOrder();
    void arrayCapacityBeyondSize_data();
    void arrayCapacityBeyondSize();
    void sharedStringsAndSparseIds();
};

// Faults in the record structure itself, found by the parser before any binding.
namespace {

// A file whose fault comes after the Holder's root record: `lead` writes what comes first,
// `fault` the bytes the error must point at and the rest of the file.
struct HolderFault {
    const char* name;
    // May be null. Holder leaves one member value still to be written, so without a lead the fault
    // itself stands where that value is expected.
    void (*lead)(Stream&);
    // The first byte written here is the expected error offset. To point at a field inside a
    // record, the lead has to write the record up to that field, as the row for a negative run of
    // nulls does with the record type.
    void (*fault)(Stream&);
    QString message;
};

void AddHolderRow(const char* name, void (*lead)(Stream&), void (*fault)(Stream&),
                  const QString& message)
{
    // Each row starts from a fresh Holder, so no bytes carry over from one row to the next.
    Stream s = Holder();
    if (lead)
        lead(s);
    // Measured between the two callbacks, so no row counts offsets by hand. Where two runs of
    // nulls together pass their array, the lead fills 200 + 1 of 300 slots, 99 remain, and the
    // offset is the start of the run of 100 that does not fit.
    const qint64 at = s.Size();
    fault(s);
    QTest::newRow(name) << s.Data() << at << message;
}

} // namespace

void TestNrbfHostile::refusesBrokenStructure_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<QString>("message");

    // The file opens with a library record, so the fault is the very first byte.
    QTest::newRow("no stream header")
        << Stream().Library().End().Data() << qint64(0) << QStringLiteral("no stream header");
    {
        Stream s;
        // The header is a type byte, the root id, the header id, then the major and minor version.
        // The major version therefore sits at 1 + 4 + 4 = 9, where the error must point.
        s.Record(RecordType::SerializedStreamHeader).Int32(1).Int32(-1).Int32(2).Int32(0).End();
        QTest::newRow("format version 2.0")
            << s.Data() << qint64(9) << QStringLiteral("unsupported format version 2.0");
    }
    // Byte 0 is the header's record type and byte 1 the lowest byte of the root id. Changing it to
    // 5 leaves a well-formed file whose header names an object that is not there, and the error
    // points back at the header although it can be known only after the objects are read.
    QTest::newRow("root id not in the file")
        << Holder().Null().End().Data().replace(1, 1, "\x05") << qint64(1)
        << QStringLiteral("the root object 5 is not a record");
    {
        // Here the root id does exist, but belongs to the string held by the record's member.
        // Finding the id is not enough; the object must also be a record.
        Stream s;
        s.Header(3).Library().Class(1, "Gestures", {Obj("Extra")}).String(3, "x").End();
        QTest::newRow("root is a string")
            << s.Data() << qint64(1) << QStringLiteral("the root object 3 is not a record");
    }

    // clang-format off
    const HolderFault holderFaults[] = {
        {"message end in a value", nullptr, [](Stream& s) { s.End(); },
         QStringLiteral("unexpected record type 11 in a value")},
        {"stream header in a value", nullptr, [](Stream& s) { s.Header().End(); },
         QStringLiteral("unexpected record type 0 in a value")},
        {"unknown record type between objects", [](Stream& s) { s.Null(); },
         [](Stream& s) { s.Byte(0x20).End(); },
         QStringLiteral("unexpected record type 32 between objects")},
        {"reference between objects", [](Stream& s) { s.Null(); },
         [](Stream& s) { s.Reference(1).End(); },
         QStringLiteral("unexpected record type 9 between objects")},
        {"duplicate string id", [](Stream& s) { s.ObjectArray(3, 2).String(4, "a"); },
         [](Stream& s) { s.String(4, "b").End(); }, QStringLiteral("object id 4 appears twice")},
        {"duplicate string id in an array of texts",
         [](Stream& s) { s.StringArray(3, 3).String(4, "a").Null(); },
         [](Stream& s) { s.String(4, "b").End(); }, QStringLiteral("object id 4 appears twice")},
        {"text reusing its array's id", [](Stream& s) { s.StringArray(3, 2).String(5, "a"); },
         [](Stream& s) { s.String(3, "b").End(); }, QStringLiteral("object id 3 appears twice")},
        {"record reusing the root's id", [](Stream& s) { s.ObjectArray(3, 1); },
         [](Stream& s) { s.ClassWithId(1, 1).Null().End(); },
         QStringLiteral("object id 1 appears twice")},
        {"array containing an array of its own id", [](Stream& s) { s.ObjectArray(3, 1); },
         [](Stream& s) { s.ObjectArray(3, 0).End(); }, QStringLiteral("object id 3 appears twice")},
        {"dangling reference", nullptr, [](Stream& s) { s.Reference(9).End(); },
         QStringLiteral("reference to object 9, which is not in the file")},
        {"dangling reference after a good one", [](Stream& s) { s.ObjectArray(3, 2).Reference(1); },
         [](Stream& s) { s.Reference(-7).End(); },
         QStringLiteral("reference to object -7, which is not in the file")},
        {"class with id of unknown metadata", nullptr, [](Stream& s) { s.ClassWithId(3, 9).End(); },
         QStringLiteral("record 3 refers to metadata 9, which is not in the file")},
        {"class with id pointing at a string",
         [](Stream& s) { s.ObjectArray(3, 2).String(4, "not metadata"); },
         [](Stream& s) { s.ClassWithId(5, 4).End(); }, QStringLiteral("refers to metadata 4")},
        {"typed primitive value of type string",
         [](Stream& s) { s.Record(RecordType::MemberPrimitiveTyped); },
         [](Stream& s) { s.Byte(std::uint8_t(PrimitiveType::String)).Text("x").End(); },
         QStringLiteral("invalid primitive type 18")},
        {"run of nulls inside a record", nullptr, [](Stream& s) { s.Nulls256(2).End(); },
         QStringLiteral("a run of nulls inside a record")},
        {"run of nulls past its array", [](Stream& s) { s.ObjectArray(3, 3); },
         [](Stream& s) { s.Nulls256(4).End(); },
         QStringLiteral("a run of 4 nulls overflows its array")},
        {"runs of nulls that together pass the array",
         [](Stream& s) { s.StringArray(3, 300).Nulls(200).String(4, "x"); },
         [](Stream& s) { s.Nulls(100).End(); },
         QStringLiteral("a run of 100 nulls overflows its array")},
        {"run of 2^31-1 nulls in an array of ten", [](Stream& s) { s.ObjectArray(3, 10); },
         [](Stream& s) { s.Nulls(Int32Max).End(); },
         QStringLiteral("a run of 2147483647 nulls overflows its array")},
        {"empty run of nulls", [](Stream& s) { s.ObjectArray(3, 3); },
         [](Stream& s) { s.Nulls256(0).End(); }, QStringLiteral("a run of 0 nulls")},
        {"negative run of nulls",
         [](Stream& s) { s.ObjectArray(3, 3).Record(RecordType::ObjectNullMultiple); },
         [](Stream& s) { s.Int32(-3).End(); }, QStringLiteral("negative null run length (-3)")},
        {"negative array length",
         [](Stream& s) { s.Record(RecordType::ArraySingleObject).Int32(3); },
         [](Stream& s) { s.Int32(-1).End(); }, QStringLiteral("negative array length (-1)")},
        {"no message end", [](Stream& s) { s.Null(); }, [](Stream&) {},
         QStringLiteral("the file ends inside a record")},
    };
    // clang-format on
    for (const HolderFault& f : holderFaults)
        AddHolderRow(f.name, f.lead, f.fault, f.message);

    // The byte stands where Holder's member value should begin. The error must name the byte's
    // unsigned value, so 0xFF has to come out as 255 and not as -1.
    for (const std::uint8_t type : {std::uint8_t(18), std::uint8_t(0x7F), std::uint8_t(0xFF)}) {
        Stream s = Holder();
        const qint64 at = s.Size();
        s.Byte(type).End();
        QTest::addRow("unknown record type %d in a value", type)
            << s.Data() << at << QStringLiteral("unexpected record type %1 in a value").arg(type);
    }
    // A single character has no length prefix, so the reader has to judge it from its own bytes.
    // C0 AF spells a slash in two bytes where one is enough, ED A0 80 would be the surrogate
    // U+D800, and 80 continues a sequence that never began.
    for (const auto& [tag, bytes] : {std::pair{"lead byte 0xFF", QByteArray("\xFF")},
                                     std::pair{"overlong", QByteArray("\xC0\xAF")},
                                     std::pair{"surrogate", QByteArray("\xED\xA0\x80")},
                                     std::pair{"stray continuation", QByteArray("\x80")}}) {
        Stream s = Holder();
        s.Record(RecordType::MemberPrimitiveTyped).Byte(std::uint8_t(PrimitiveType::Char));
        // Taken after the record type and the primitive type, so the error must point at the first
        // byte of the character even when a later byte is what rules it out.
        const qint64 at = s.Size();
        s.Raw(bytes).End();
        QTest::addRow("char: %s", tag)
            << s.Data() << at << QStringLiteral("a character is not valid UTF-8");
    }

    // Faults in the records' own metadata, one byte into the record.
    struct MetadataFault {
        const char* name;
        // Writes everything after the header and library 2, beginning with the faulty record.
        // Because library 2 already exists, a row that writes the same library again gets the
        // duplicate id.
        void (*records)(Stream&);
        QString message;
    };
    // clang-format off
    const MetadataFault metadataFaults[] = {
        {"duplicate library id", [](Stream& s) { s.Library().Class(1, "Gestures", {}).End(); },
         QStringLiteral("library id 2 appears twice")},
        {"record of an unknown library", [](Stream& s) { s.Class(1, "Gestures", {}, 7).End(); },
         QStringLiteral("unknown library id 7")},
        {"member of a class in an unknown library",
         [](Stream& s) { s.Class(1, "Gestures", {Cls("Music", "Music", 8)}).Null().End(); },
         QStringLiteral("unknown library id 8")},
        {"unknown member type",
         [](Stream& s) {
             s.Class(1, "Gestures", {{"Odd", BinaryType(8), PrimitiveType::Null, {}, 0}}).Null().End();
         },
         QStringLiteral("unknown member type 8")},
    };
    // clang-format on
    for (const MetadataFault& f : metadataFaults) {
        Stream s;
        s.Header().Library();
        // One past the record type is the id field. Faults in metadata are reported there, even
        // when the offending value stands much later in the record, such as the library id that
        // closes a class.
        const qint64 at = s.Size() + 1;
        f.records(s);
        QTest::newRow(f.name) << s.Data() << at << f.message;
    }
    // Some of these values lie outside the known types, but 18 is PrimitiveType::String, a real
    // type that may not be used for a primitive member because text has its own member type. A
    // plain range check would let it through.
    for (const std::uint8_t type : {0, 4, 17, 18, 19, 200}) {
        Stream s;
        s.Header().Library().Record(RecordType::ClassWithMembersAndTypes).Int32(1).Text("Gestures");
        s.Int32(1).Text("DoubleTap").Byte(std::uint8_t(BinaryType::Primitive));
        // The record has one member, described by its name, then its member type, then the
        // primitive type. The error must point at this last byte, not at the start of the record.
        const qint64 at = s.Size();
        s.Byte(type).Int32(2).Byte(1).End();
        QTest::addRow("member of primitive type %d", type)
            << s.Data() << at << QStringLiteral("invalid primitive type %1").arg(type);
    }
    {
        Stream s;
        s.Header().Library().Record(RecordType::ClassWithMembersAndTypes).Int32(1).Text("Gestures");
        // Taken after the id and class name, so it is the offset of the count itself. A negative
        // count has to be caught before it is used as a size or a loop limit.
        const qint64 at = s.Size();
        s.Int32(-1).End();
        QTest::newRow("negative member count")
            << s.Data() << at << QStringLiteral("negative member count (-1)");
    }

    // Builds a Holder whose member is an array record with freely chosen shape, rank and lengths.
    // The rank is written as given and need not match the number of lengths, so rank 33 can be
    // tried without writing any.
    const auto binaryArray = [](std::uint8_t shape, std::int32_t rank,
                                std::initializer_list<std::int32_t> lengths) {
        Stream s = Holder();
        s.Record(RecordType::BinaryArray).Int32(3).Byte(shape).Int32(rank);
        for (std::int32_t length : lengths)
            s.Int32(length);
        s.Byte(std::uint8_t(BinaryType::Object)).End();
        return s.Data();
    };
    // All the rows below report the record type byte of the array, which directly follows the
    // Holder.
    const qint64 arrayAt = Holder().Size();
    QTest::newRow("array of unknown shape")
        << binaryArray(6, 1, {1}) << arrayAt << QStringLiteral("unknown array shape 6");
    QTest::newRow("array of rank 0")
        << binaryArray(0, 0, {}) << arrayAt << QStringLiteral("invalid array rank 0");
    QTest::newRow("array of rank 33")
        << binaryArray(2, 33, {}) << arrayAt << QStringLiteral("invalid array rank 33");
    // 65536 x 65536 is 2^32, which wraps to 0 in 32 bits and would pass for an empty array. The
    // next row's product, 4294967294, would wrap to -2. The slot count must therefore be worked
    // out in a wider type or checked before each multiplication.
    QTest::newRow("array of 65536 x 65536 slots")
        << binaryArray(2, 2, {65536, 65536}) << arrayAt << QStringLiteral("array too large");
    QTest::newRow("array of 2^31-1 x 2 slots")
        << binaryArray(2, 2, {Int32Max, 2}) << arrayAt << QStringLiteral("array too large");
}

void TestNrbfHostile::refusesBrokenStructure()
{
    QFETCH(QByteArray, file);
    QFETCH(qint64, offset);
    QFETCH(QString, message);

    const Result<Graph> graph = Graph::Parse(file);
    QVERIFY2(!graph, "the file parsed");
    // Compared with contains because some rows give only the telling part of a message, such as
    // "refers to metadata 4". The offset below is compared exactly.
    QVERIFY2(graph.GetError().message.contains(message), qPrintable(graph.GetError().message));
    QCOMPARE(graph.GetError().offset, offset);
    // Runs last, once the error from the whole buffer is known to be the right one, so the
    // streamed parses are measured against a verified reference.
    CheckStreamedAlike(file);
}

// Length prefixes and text, in the several places a stream holds text.
void TestNrbfHostile::refusesBadStrings_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<QString>("message");

    // The bytes right after a string record's id: a prefix, then whatever text follows.
    struct Case {
        // Each case is used twice, as a string value and as a class name, and the tag ends up in
        // both row names.
        const char* tag;
        QByteArray bytes;
        qint64 offsetInString; // where the error is expected, from the start of the prefix
        const char* message;
    };
    // A prefix holds seven bits of the length per byte, lowest first, with the top bit meaning
    // that more follows. FF FF FF FF 07 gives 2^31-1, the largest length allowed, so it fails only
    // at offset 5 where the text is missing; 08 as the last byte passes the limit and fails at the
    // prefix. Bad UTF-8 is reported at the prefix as well. Literals are split after an escape so
    // that letters such as a, b and c are not taken as further hex digits.
    const Case cases[] = {
        {"prefix of five bytes overflowing", QByteArray("\xFF\xFF\xFF\xFF\x08"), 0, "overflows"},
        {"prefix with all length bits set", QByteArray("\xFF\xFF\xFF\xFF\x0F"), 0, "overflows"},
        {"prefix of six bytes", QByteArray("\x80\x80\x80\x80\x80\x01"), 0, "overflows"},
        {"prefix at the limit, 2^31-1", QByteArray("\xFF\xFF\xFF\xFF\x07"), 5,
         "the file ends inside"},
        {"length past the end",
         QByteArray("\x20"
                    "abc"),
         1, "the file ends inside"},
        {"overlong slash", QByteArray("\x02\xC0\xAF"), 0, "not valid UTF-8"},
        {"overlong three-byte", QByteArray("\x03\xE0\x80\xAF"), 0, "not valid UTF-8"},
        {"high surrogate", QByteArray("\x03\xED\xA0\x80"), 0, "not valid UTF-8"},
        {"low surrogate", QByteArray("\x03\xED\xBF\xBF"), 0, "not valid UTF-8"},
        {"beyond U+10FFFF", QByteArray("\x04\xF4\x90\x80\x80"), 0, "not valid UTF-8"},
        {"five-byte form", QByteArray("\x05\xF8\x88\x80\x80\x80"), 0, "not valid UTF-8"},
        {"truncated three-byte sequence",
         QByteArray("\x03"
                    "a\xE2\x82"),
         0, "not valid UTF-8"},
        {"truncated two-byte sequence", QByteArray("\x01\xC3"), 0, "not valid UTF-8"},
        {"stray continuation byte",
         QByteArray("\x03"
                    "a\xBF"
                    "b"),
         0, "not valid UTF-8"},
        {"byte 0xFE", QByteArray("\x01\xFE"), 0, "not valid UTF-8"},
    };

    for (const Case& c : cases) {
        // A one-byte array so that the string's end is followed by more of the file: a
        // string that runs past its own length must not be read into the bytes after it.
        Stream value = Holder();
        value.StringArray(3, 1).Record(RecordType::BinaryObjectString).Int32(4);
        // The start of the prefix: the record type and the string's id are already written.
        const qint64 valueAt = value.Size();
        value.Raw(c.bytes).End();
        QTest::addRow("string value: %s", c.tag)
            << value.Data() << valueAt + c.offsetInString << QString::fromLatin1(c.message);

        // The same bytes now stand as the name of the root class. What follows them, no members
        // and library 2, is correct, so the name is the sole fault in the file.
        Stream className;
        className.Header().Library().Record(RecordType::ClassWithMembersAndTypes).Int32(1);
        const qint64 classAt = className.Size();
        className.Raw(c.bytes).Int32(0).Int32(2).End();
        QTest::addRow("class name: %s", c.tag)
            << className.Data() << classAt + c.offsetInString << QString::fromLatin1(c.message);
    }

    // The same faults where the other kinds of text sit, once each.
    {
        Stream s;
        s.Header().Record(RecordType::BinaryLibrary).Int32(2);
        const qint64 at = s.Size();
        // A library name is read before any class exists, so this row needs neither a library nor
        // a root record in front of it.
        s.Raw("\x02\xC0\xAF").End();
        QTest::newRow("library name: overlong")
            << s.Data() << at << QStringLiteral("a library name is not valid UTF-8");
    }
    {
        Stream s;
        s.Header().Library().Record(RecordType::ClassWithMembersAndTypes).Int32(1).Text("Gestures");
        s.Int32(1);
        const qint64 at = s.Size();
        // The fifth byte, 0x10, would set bit 32 of the length, beyond what any 32-bit integer
        // holds. The error is found from the prefix alone, with no name bytes present.
        s.Raw("\xFF\xFF\xFF\xFF\x10").End();
        QTest::newRow("member name: overflowing prefix")
            << s.Data() << at << QStringLiteral("the length of a member name overflows");
    }
    {
        Stream s;
        s.Header().Library().Record(RecordType::ClassWithMembersAndTypes).Int32(1).Text("Gestures");
        s.Int32(1).Text("Music").Byte(std::uint8_t(BinaryType::Class));
        const qint64 at = s.Size();
        // The name sits in the member's type information, after the member type byte. The two
        // library ids after it, one for the member's class and one for the record, are valid.
        s.Raw("\x03\xED\xA0\x80").Int32(2).Int32(2).Null().End();
        QTest::newRow("member class name: surrogate")
            << s.Data() << at << QStringLiteral("a class name is not valid UTF-8");
    }
    {
        Stream s = Holder();
        // 0x85 has its top bit set and so promises another prefix byte that never comes. The error
        // offset is the file size, the position where that byte should have been.
        s.ObjectArray(3, 1).Record(RecordType::BinaryObjectString).Int32(4).Byte(0x85);
        QTest::newRow("file ends inside a prefix")
            << s.Data() << s.Size() << QStringLiteral("the file ends inside a string");
    }
}

void TestNrbfHostile::refusesBadStrings()
{
    QFETCH(QByteArray, file);
    QFETCH(qint64, offset);
    QFETCH(QString, message);

    const Result<Graph> graph = Graph::Parse(file);
    QVERIFY2(!graph, "the file parsed");
    QVERIFY2(graph.GetError().message.contains(message), qPrintable(graph.GetError().message));
    QCOMPARE(graph.GetError().offset, offset);
    CheckStreamedAlike(file);
}

// The other side of the UTF-8 checks: well-formed text outside ASCII comes through whole.
void TestNrbfHostile::acceptsMultiByteText_data()
{
    // Each value is read as the single entry of a Quotes list and must come back byte for byte.
    QTest::addColumn<QByteArray>("utf8");

    QTest::newRow("diacritics") << QByteArray("Încă o zi în care ți-ai găsit liniștea");
    QTest::newRow("three-byte") << QByteArray("\xE2\x80\x94 \xE2\x82\xAC");
    QTest::newRow("four-byte") << QByteArray("\xF0\x9F\x8C\xBB floare");
    // F4 8F BF BF is U+10FFFF, the last valid code point. It is the neighbour of F4 90 80 80 among
    // the refused strings, so the two rows hold the limit from both sides.
    QTest::newRow("largest code point") << QByteArray("\xF4\x8F\xBF\xBF");
    // The three leading bytes are part of the text. A decoder that treats them as an encoding mark
    // and drops them would return a quote three bytes shorter.
    QTest::newRow("leading byte order mark") << QByteArray("\xEF\xBB\xBF"
                                                           "citat");
    // The explicit length is needed: built from the literal alone, the array would stop at the
    // zero and hold just the first letter.
    QTest::newRow("embedded zero") << QByteArray("a\0b", 3);
}

void TestNrbfHostile::acceptsMultiByteText()
{
    QFETCH(QByteArray, utf8);

    Stream s = QuotesHead();
    // The arguments of StringList are the list's own id, the id of its array and _size. The list
    // record comes first and refers ahead to array 4, which is written after it.
    s.StringList(3, 4, 1).StringArray(4, 1).String(5, utf8).End();
    const Result<Quotes> quotes = ReadRecord<Quotes>(s.Data());
    QVERIFY2(quotes, Why(quotes));
    QCOMPARE(quotes.Value().List.size(), 1);
    // Converted back to UTF-8 so that the comparison is with the bytes put into the file, not with
    // a string that went through the same decoding.
    QCOMPARE(quotes.Value().List.front().toUtf8(), utf8);
    CheckStreamedAlike(s.Data());
}

// Files that parse but whose values do not fit the records they are read as. Cycles live
// here too: the parser keeps them as a graph, and binding must stop at them.
namespace {

// A root record of class `className` with these members, and the values `values` writes for
// them: the reader must refuse it at the root, for the member the message names.
struct RootFault {
    const char* name;
    // Serves twice: as the class name written into the file and as the record type ReadAs is asked
    // for. The two always agree, so the class check passes and the refusal must come from a
    // member.
    QByteArrayView className;
    std::vector<Member> members;
    // Must write the values in the order of `members`, then any further objects they refer to, and
    // finish with the message end.
    void (*values)(Stream&);
    QString message;
};

// A Quotes file whose list record (`list`, written after the head) is refused there.
struct ListFault {
    const char* name;
    // Writes the list with id 3, which the head's List member already refers to, then whatever the
    // list needs and the message end.
    void (*list)(Stream&);
    QString message;
};

} // namespace

void TestNrbfHostile::refusesWrongMemberTypes_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("record"); // the class to read the file as
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<QString>("message");

    // Every file that uses this offset begins with the same header and library, so the root record
    // starts at the same byte. A member of the wrong type is reported there, at the record that
    // owns it.
    const qint64 rootAt = Stream().Header().Library().Size();
    // clang-format off
    const RootFault rootFaults[] = {
        {"Int32 where a Boolean is expected", "Gestures", {Prim("DoubleTap", PrimitiveType::Int32)},
         [](Stream& s) { s.Int32(1).End(); },
         QStringLiteral("member DoubleTap of Gestures is not a boolean")},
        {"Byte where a Boolean is expected", "Gestures", {Obj("SlideTap")},
         [](Stream& s) {
             s.Record(RecordType::MemberPrimitiveTyped).Byte(std::uint8_t(PrimitiveType::Byte)).Byte(1);
             s.End();
         },
         QStringLiteral("member SlideTap of Gestures is not a boolean")},
        {"string where a Boolean is expected", "Gestures", {Str("LongTap")},
         [](Stream& s) { s.String(3, "true").End(); },
         QStringLiteral("member LongTap of Gestures is not a boolean")},
        {"Int64 where an Int32 is expected", "Quotes", {Prim("BuildNumber", PrimitiveType::Int64)},
         [](Stream& s) { s.UInt64(7).End(); },
         QStringLiteral("member BuildNumber of Quotes is not an Int32")},
        {"Int64 where a DateTime is expected", "Quotes",
         {Prim("LastUpdateTime", PrimitiveType::Int64)}, [](Stream& s) { s.UInt64(7).End(); },
         QStringLiteral("member LastUpdateTime of Quotes is not a DateTime")},
        {"Double where a Single is expected", "UserData", {Prim("buildIndex", PrimitiveType::Double)},
         [](Stream& s) { s.UInt64(0).End(); },
         QStringLiteral("member buildIndex of UserData is not a Single")},
        {"string where a record is expected", "PersonalData", {Cls("Gestures", "Gestures")},
         [](Stream& s) { s.String(3, "Gestures").End(); },
         QStringLiteral("member Gestures of PersonalData is not a record of the expected class")},
        {"record of the wrong class", "PersonalData", {Cls("Gestures", "Gestures")},
         [](Stream& s) {
             s.Reference(3).Class(3, "Music", {Prim("Play", PrimitiveType::Boolean)}).Byte(1).End();
         },
         QStringLiteral("member Gestures of PersonalData is not a record of the expected class")},
        {"record whose member refers to itself", "PersonalData",
         {Cls("Notifications", "Notifications")}, [](Stream& s) { s.Reference(1).End(); },
         QStringLiteral("member Notifications of PersonalData is not a record")},
        {"list member referring to its own record", "FavoritesList",
         {Sys("Quotes", ListOfFavorites)}, [](Stream& s) { s.Reference(1).End(); },
         QStringLiteral("member Quotes of FavoritesList is not a list")},
        {"record where a string is expected", "QuoteWithCategory", FavoriteMembers,
         [](Stream& s) { s.Reference(1).Null().End(); },
         QStringLiteral("member Text of QuoteWithCategory is not a text")},
        {"string where a list is expected", "Quotes", {Sys("List", ListOfString)},
         [](Stream& s) { s.String(3, "x").End(); },
         QStringLiteral("member List of Quotes is not a list")},
    };
    // clang-format on
    for (const RootFault& f : rootFaults) {
        Stream s;
        s.Header().Library().Class(1, f.className, f.members);
        f.values(s);
        QTest::newRow(f.name) << s.Data() << QString::fromLatin1(f.className) << rootAt
                              << f.message;
    }

    // Faults in the shape of a list, such as a bad _size or a missing _items, are reported at the
    // list's own record. Faults in its entries go to the root, because by then the binder is
    // filling the root's member.
    const qint64 listAt = QuotesHead().Size();
    // clang-format off
    const ListFault listFaults[] = {
        {"list whose items are the list", [](Stream& s) { s.StringList(3, 3, 1).End(); },
         QStringLiteral("a list of 1 entries without an array")},
        {"_size beyond its array",
         [](Stream& s) { s.StringList(3, 4, 5).StringArray(4, 3).String(5, "a").Null().Null().End(); },
         QStringLiteral("list _size 5 is beyond its array of 3")},
        {"negative _size",
         [](Stream& s) { s.StringList(3, 4, -1).StringArray(4, 1).String(5, "a").End(); },
         QStringLiteral("list _size -1 is beyond its array of 1")},
        {"_size 2^31-1 over one slot",
         [](Stream& s) { s.StringList(3, 4, Int32Max).StringArray(4, 1).String(5, "a").End(); },
         QStringLiteral("list _size 2147483647 is beyond its array of 1")},
        {"_size of the wrong type",
         [](Stream& s) {
             s.SystemClass(3, ListOfString,
                           {Items(BinaryType::StringArray), Prim("_size", PrimitiveType::Int64)});
             s.Reference(4).UInt64(1).StringArray(4, 1).String(5, "a").End();
         },
         QStringLiteral("a list without _items and _size")},
        {"list without _items",
         [](Stream& s) {
             s.SystemClass(3, ListOfString, {Prim("_size", PrimitiveType::Int32)}).Int32(1).End();
         },
         QStringLiteral("a list without _items and _size")},
    };
    // clang-format on
    for (const ListFault& f : listFaults) {
        Stream s = QuotesHead();
        f.list(s);
        QTest::newRow(f.name) << s.Data() << QStringLiteral("Quotes") << listAt << f.message;
    }

    {
        // _items and _size are valid and the one slot refers back to the list. The binder must
        // reject the slot as not being text, without following the reference around the cycle.
        Stream s = QuotesHead();
        s.StringList(3, 4, 1).StringArray(4, 1).Reference(3).End();
        QTest::newRow("list whose array holds the list")
            << s.Data() << QStringLiteral("Quotes") << rootAt
            << QStringLiteral("member List of Quotes is not a text");
    }
    {
        // The two slots hold the root and the list, so both possible parents appear among the
        // entries. The first is a record, but of class FavoritesList where QuoteWithCategory is
        // wanted, and stops the reading.
        Stream s = FavoritesHead();
        s.List(3, ListOfFavorites, Cls({}, "QuoteWithCategory[]"), 4, 2);
        s.ClassArray(4, 2, "QuoteWithCategory").Reference(1).Reference(3).End();
        QTest::newRow("favorites array holding its parents")
            << s.Data() << QStringLiteral("FavoritesList") << rootAt
            << QStringLiteral(
                   "member Quotes of FavoritesList is not a record of the expected class");
    }
    {
        // The slot refers to the Notifications record itself, which is a record but not a
        // WeekendDays one, so it must not be searched for a day value.
        Stream s;
        s.Header().Library();
        s.Class(1, "Notifications", {Sys("Days", ListOfDays)}).Reference(3);
        s.List(3, ListOfDays, Cls({}, "WeekendDays[]"), 4, 1);
        s.ClassArray(4, 1, "WeekendDays").Reference(1).End();
        QTest::newRow("day list holding its own record")
            << s.Data() << QStringLiteral("Notifications") << rootAt
            << QStringLiteral("member Days of Notifications is not a day of the week");
    }
    {
        // A day is stored as a record of class WeekendDays with its number in value__. Here the
        // class is right and the number is text, so checking the class name alone would not catch
        // it.
        Stream s;
        s.Header().Library();
        s.Class(1, "Notifications", {Sys("Days", ListOfDays)}).Reference(3);
        s.List(3, ListOfDays, Cls({}, "WeekendDays[]"), 4, 1);
        s.ClassArray(4, 1, "WeekendDays").Class(-5, "WeekendDays", {Str("value__")});
        s.String(6, "Monday").End();
        QTest::newRow("day whose value is a string")
            << s.Data() << QStringLiteral("Notifications") << rootAt
            << QStringLiteral("member Days of Notifications is not a day of the week");
    }
    {
        // The numbers are stored as separate typed values in an object array, which is the layout
        // in which a slot can be empty at all. The first slot, 5, is fine; the second is null, and
        // no number can stand for it.
        Stream s;
        s.Header().Library().Class(1, "Favorites", {Sys("globalFavs", ListOfInt32)}).Reference(3);
        s.List(3, ListOfInt32, Items(BinaryType::ObjectArray), 4, 2);
        // Unlike a slot holding the wrong type, an empty slot is reported at the array, so its
        // offset is taken just before the array is written.
        const qint64 arrayAt = s.Size();
        s.ObjectArray(4, 2).Record(RecordType::MemberPrimitiveTyped);
        s.Byte(std::uint8_t(PrimitiveType::Int32)).Int32(5).Null().End();
        QTest::newRow("empty slot in a list of numbers")
            << s.Data() << QStringLiteral("Favorites") << arrayAt
            << QStringLiteral("an empty slot in a list of numbers");
    }
    {
        // The value 5 would fit an Int32, but the stored type decides and not the size of the
        // number. The binder does not narrow.
        Stream s;
        s.Header().Library().Class(1, "Favorites", {Sys("verified", ListOfInt32)}).Reference(3);
        s.List(3, ListOfInt32, Items(BinaryType::PrimitiveArray, PrimitiveType::Int64), 4, 1);
        s.PrimitiveArray(4, 1, PrimitiveType::Int64).UInt64(5).End();
        QTest::newRow("Int64 array behind a list of Int32")
            << s.Data() << QStringLiteral("Favorites") << rootAt
            << QStringLiteral("member verified of Favorites is not an Int32");
    }
    {
        Stream s;
        s.Header().Library().Class(1, "Gestures", {}).End();
        QTest::newRow("root of another class")
            << s.Data() << QStringLiteral("Quotes") << rootAt
            << QStringLiteral("the file holds a Gestures record, not Quotes");
    }
}

void TestNrbfHostile::refusesWrongMemberTypes()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, record);
    QFETCH(qint64, offset);
    QFETCH(QString, message);

    // Guards the purpose of the table: a row whose file no longer parses would still be refused,
    // but by the parser, and would say nothing about binding.
    QVERIFY2(Graph::Parse(file), "the file should parse; only binding may refuse it");
    const std::optional<Error> error = ReadAs(record, file);
    QVERIFY2(error, "the file was read");
    QVERIFY2(error->message.contains(message), qPrintable(error->message));
    QCOMPARE(error->offset, offset);
}

// Files as the app writes them, with one field damaged.
void TestNrbfHostile::refusesDamagedWrittenFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("record");
    QTest::addColumn<qint64>("offset"); // -1: anywhere inside the file
    QTest::addColumn<QString>("message");

    // The three list members are described by their types, StringArray, Primitive and Primitive,
    // followed by Int32 for each of the two primitives. The marker below joins these bytes to the
    // last member name. Primitive is the byte 0 and is appended as a character, since a literal
    // would end at it.
    const QByteArray quotes = WriteRecord(SampleQuotes());
    // A list record's values follow its member metadata: _items (a reference), _size, _version.
    const QByteArray listMeta = QByteArray("_version") + char(BinaryType::StringArray) + '\0' +
                                '\0' + char(PrimitiveType::Int32) + char(PrimitiveType::Int32);
    // After the metadata comes _items, a reference record of one type byte and a four-byte id, so
    // _size begins 5 bytes further on.
    const qsizetype sizeAt = OffsetAfter(quotes, listMeta) + 5;
    // A missing marker gives -1 + 5 = 4, which fails this check instead of leading to a patch near
    // the start of the file.
    QVERIFY(sizeAt > 5);
    QCOMPARE(quotes.mid(sizeAt, 4), QByteArray("\x06\0\0\0", 4));

    QTest::newRow("_size beyond the array")
        << Patched(quotes, sizeAt, 7) << QStringLiteral("Quotes") << qint64(-1)
        << QStringLiteral("list _size 7 is beyond");
    QTest::newRow("negative _size") << Patched(quotes, sizeAt, -6) << QStringLiteral("Quotes")
                                    << qint64(-1) << QStringLiteral("list _size -6 is beyond");

    // The id inside the _items reference. Its record type is one byte earlier, and that is the
    // offset at which the broken reference must be reported.
    const qsizetype itemsAt = sizeAt - 4;
    QTest::newRow("_items referring to a missing array")
        << Patched(quotes, itemsAt, 999) << QStringLiteral("Quotes") << qint64(itemsAt - 1)
        << QStringLiteral("reference to object 999");

    const qsizetype textAt = quotes.indexOf("Al doilea");
    QVERIFY(textAt > 0);
    QByteArray longer = quotes;
    // The byte before the text is its length prefix, 9 for this quote. 0x7F is the largest length
    // that fits in one prefix byte, so the layout around it stays as it was.
    longer[textAt - 1] = char(0x7F);
    QTest::newRow("string prefix longer than the rest of the file")
        << longer << QStringLiteral("Quotes") << qint64(-1) << QString();
    QByteArray invalid = quotes;
    // Replaces the space after the first word. C0 never occurs in valid UTF-8, and the letter
    // after it is no continuation byte either. The error belongs to the whole string, hence the
    // offset of its prefix.
    invalid[textAt + 2] = char(0xC0);
    QTest::newRow("invalid UTF-8 in a quote")
        << invalid << QStringLiteral("Quotes") << qint64(textAt - 1)
        << QStringLiteral("a string is not valid UTF-8");

    const QByteArray favorites = WriteRecord(SampleFavorites());
    // The array's class name is followed by the id of the library that class comes from, a
    // four-byte field that can be replaced without moving anything.
    const qsizetype libraryAt = OffsetAfter(favorites, "QuoteWithCategory[]");
    QVERIFY(libraryAt > 0);
    QTest::newRow("member type naming an unknown library")
        << Patched(favorites, libraryAt, 77) << QStringLiteral("FavoritesList") << qint64(-1)
        << QStringLiteral("unknown library id 77");

    // The first record of a class carries its metadata; the next one refers back to it.
    const qsizetype classWithIdAt =
        favorites.indexOf(QByteArray(1, char(RecordType::ClassWithId)).append("\x07\0\0\0", 4));
    // The pattern is a record type followed by object id 7 in little-endian bytes, which is
    // specific enough to skip other uses of the same type byte.
    QVERIFY(classWithIdAt > 0);
    // One type byte and four id bytes come before the metadata id, hence + 5. The error points at
    // the start of the record, not at the patched field.
    QTest::newRow("record pointing at metadata that is not there")
        << Patched(favorites, classWithIdAt + 5, 55) << QStringLiteral("FavoritesList")
        << qint64(classWithIdAt) << QStringLiteral("refers to metadata 55");

    const QByteArray personal = WriteRecord(SamplePersonalData());
    const qsizetype rootAt = personal.indexOf("PersonalData");
    QVERIFY(rootAt > 0);
    QByteArray renamed = personal;
    // Swaps one letter for another, so the length prefix still fits and the file stays well
    // formed. Only the comparison of the root's class name with the requested one can refuse it.
    renamed[rootAt] = 'Q';
    QTest::newRow("root renamed") << renamed << QStringLiteral("PersonalData") << qint64(-1)
                                  << QStringLiteral("the file holds a QersonalData record");
}

void TestNrbfHostile::refusesDamagedWrittenFiles()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, record);
    QFETCH(qint64, offset);
    QFETCH(QString, message);

    const std::optional<Error> error = ReadAs(record, file);
    QVERIFY2(error, "the damaged file was read");
    // Applied to every row, as rows with the offset -1 have no other check on where the error
    // points.
    CheckError(*error, file.size());
    QVERIFY2(error->message.contains(message), qPrintable(error->message));
    if (offset >= 0)
        QCOMPARE(error->offset, offset);
}

// Counts that claim far more than the file holds. Each must be refused as soon as the bytes
// run out, without first making room for what the count promises; under ASan and the fuzzer
// an allocation of that size would show up at once.
void TestNrbfHostile::hugeCountsFailFast_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message");

    {
        Stream s;
        s.Header().Library().Record(RecordType::ClassWithMembersAndTypes).Int32(1).Text("Gestures");
        // One name is written where 2^31-1 are promised. Reserving room for all the names first
        // would ask for gigabytes because of a file of a few dozen bytes.
        s.Int32(Int32Max).Text("DoubleTap").End();
        QTest::newRow("member count 2^31-1")
            << s.Data() << QStringLiteral("the file ends inside the member names");
    }
    {
        Stream s;
        s.Header().Library().Record(RecordType::ClassWithMembersAndTypes).Int32(1).Text("Gestures");
        // Eight zero bytes are eight names of length 0, so the names are complete. Eight type
        // bytes are due next, but just the message end is left.
        s.Int32(8).Raw(QByteArray(8, '\0')).End();
        QTest::newRow("member types past the end")
            << s.Data() << QStringLiteral("the file ends inside the member types");
    }
    QTest::newRow("string array 2^31-1 with no data")
        << Holder().StringArray(3, Int32Max).End().Data()
        << QStringLiteral("unexpected record type 11 in a value");
    QTest::newRow("object array 2^31-1, ends") << Holder().ObjectArray(3, Int32Max).Data()
                                               << QStringLiteral("the file ends inside a value");
    // 2147483647 values of four bytes are about 8 GiB, and the byte count itself does not fit in
    // 32 bits. A check of the size against the rest of the file has to use wider arithmetic.
    QTest::newRow("Int32 array 2^31-1 with no data")
        << Holder().PrimitiveArray(3, Int32Max, PrimitiveType::Int32).End().Data()
        << QStringLiteral("the file ends inside a value");
    QTest::newRow("Byte array 2^31-1 with a few bytes")
        << Holder().PrimitiveArray(3, Int32Max, PrimitiveType::Byte).Raw("abcdefgh").Data()
        << QStringLiteral("the file ends inside a value");
    QTest::newRow("record array 2^31-1 with no data")
        << Holder().ClassArray(3, Int32Max, "QuoteWithCategory").End().Data()
        << QStringLiteral("unexpected record type 11 in a value");
    {
        // Rank 32 is the highest accepted and 32 lengths of 1 make a single slot, so the shape
        // passes. The parser then finds the message end where that slot's value should be.
        Stream s = Holder();
        s.Record(RecordType::BinaryArray).Int32(3).Byte(std::uint8_t(BinaryArrayType::Rectangular));
        s.Int32(32);
        for (int i = 0; i < 32; ++i)
            s.Int32(1);
        s.Byte(std::uint8_t(BinaryType::Object)).End();
        QTest::newRow("rank 32 array of one slot, no data")
            << s.Data() << QStringLiteral("unexpected record type 11 in a value");
    }
    {
        Stream s = Holder();
        s.Record(RecordType::BinaryArray).Int32(3).Byte(std::uint8_t(BinaryArrayType::Rectangular));
        // 31 lengths of 2 multiply to 2^31, one more than the largest Int32. Each length is
        // harmless alone, so the limit has to be applied to the running product.
        s.Int32(31);
        for (int i = 0; i < 31; ++i)
            s.Int32(2);
        s.Byte(std::uint8_t(BinaryType::Object)).End();
        QTest::newRow("rank 31 array of 2^31 slots")
            << s.Data() << QStringLiteral("array too large");
    }
    {
        // Each run covers 2147483 slots, so a thousand of them fill 2147483000 and leave 647. The
        // last run asks for 2^31-1 more; added in 32 bits, the sum would wrap around and the
        // overflow would be missed.
        Stream s = Holder();
        s.ObjectArray(3, Int32Max);
        for (int i = 0; i < 1000; ++i)
            s.Nulls(Int32Max / 1000);
        s.Nulls(Int32Max);
        s.End();
        QTest::newRow("null runs that overflow an array of 2^31-1")
            << s.Data() << QStringLiteral("nulls overflows its array");
    }
    {
        // Every member named, none of their values there.
        Stream s = Holder();
        // This record type carries names without types, so the zero bytes are a million names of
        // length 0 and the next byte would begin the first value. The names are really in the
        // file; room for the values must not be taken on their word.
        s.Record(RecordType::SystemClassWithMembers).Int32(3).Text("x").Int32(1'000'000);
        s.Raw(QByteArray(1'000'000, '\0'));
        QTest::newRow("record of a million members with no values")
            << s.Data() << QStringLiteral("the file ends inside a value");
    }
    {
        // Each record has one member, whose value is the next record, so all 20000 are still open
        // when the file ends. The ids start at 10 to stay clear of the ones already used.
        Stream s = Holder();
        for (int i = 0; i < 20000; ++i)
            s.Record(RecordType::SystemClassWithMembers).Int32(10 + i).Text("x").Int32(1).Text("x");
        QTest::newRow("20000 nested records, file ends")
            << s.Data() << QStringLiteral("the file ends inside a value");
    }
    {
        Stream s = Holder();
        s.Record(RecordType::SystemClassWithMembers).Int32(10).Text("x").Int32(1).Text("x");
        // The nested records refer to metadata 10 in place of carrying their own, so each level
        // costs the file nine bytes. Opening a level must stay equally cheap for the parser.
        for (int i = 0; i < 20000; ++i)
            s.ClassWithId(11 + i, 10);
        QTest::newRow("20000 nested records sharing metadata, file ends")
            << s.Data() << QStringLiteral("the file ends inside a value");
    }
    {
        // Every level claims 2^31-1 slots and none is ever completed. Room reserved by claimed
        // length would add up over all the open levels.
        Stream s = Holder();
        s.ObjectArray(3, Int32Max);
        for (int i = 0; i < 20000; ++i)
            s.ObjectArray(4 + i, Int32Max);
        QTest::newRow("20000 nested arrays of 2^31-1, file ends")
            << s.Data() << QStringLiteral("the file ends inside a value");
    }
    {
        // None of these ids exists, yet the error is the message end inside the array. A reference
        // may point ahead, so it can be judged only when all objects are known, and the structural
        // fault is met first.
        Stream s = Holder();
        s.ObjectArray(3, Int32Max);
        for (int i = 0; i < 20000; ++i)
            s.Reference(4 + i);
        s.End();
        QTest::newRow("20000 dangling references")
            << s.Data() << QStringLiteral("unexpected record type 11 in a value");
    }
}

void TestNrbfHostile::hugeCountsFailFast()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, message);

    const Result<Graph> graph = Graph::Parse(file);
    QVERIFY2(!graph, "the file parsed");
    CheckError(graph.GetError(), file.size());
    QVERIFY2(graph.GetError().message.contains(message), qPrintable(graph.GetError().message));
    CheckStreamedAlike(file);
}

// A list of 2^31-1 empty entries costs a few bytes as runs of nulls. The graph keeps the runs
// as runs; the binder must refuse the list instead of making two billion entries.
void TestNrbfHostile::refusesListsClaimingMillionsOfNulls_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("message");

    QTest::newRow("quotes") << QuotesHead()
                                   .StringList(3, 4, Int32Max)
                                   .StringArray(4, Int32Max)
                                   .Nulls(Int32Max)
                                   .End()
                                   .Data()
                            << QStringLiteral("Quotes")
                            << QStringLiteral("lists claim more entries than the file holds");
    {
        Stream s = FavoritesHead();
        s.List(3, ListOfFavorites, Cls({}, "QuoteWithCategory[]"), 4, Int32Max);
        s.ClassArray(4, Int32Max, "QuoteWithCategory").Nulls(Int32Max).End();
        QTest::newRow("favorites")
            << s.Data() << QStringLiteral("FavoritesList")
            << QStringLiteral("lists claim more entries than the file holds");
    }
    {
        // One run past what runs of nulls may stand for in one file.
        constexpr auto past = std::int32_t(Binder::NullRunAllowance + 100'000);
        QTest::newRow("quotes past the allowance for runs")
            << QuotesHead().StringList(3, 4, past).StringArray(4, past).Nulls(past).End().Data()
            << QStringLiteral("Quotes")
            << QStringLiteral("lists claim more entries than the file holds");
    }
    {
        // Three lists sharing one array of a million nulls: each alone might pass for a
        // large file, together they claim three million entries.
        Stream s;
        s.Header().Library();
        s.Class(1, "Favorites",
                {Sys("favs", ListOfString), Sys("globalFavs", ListOfString),
                 Sys("verified", ListOfString)});
        // Three members refer to one list. A count that started afresh for each list would see a
        // million entries three times; the claims have to be added up over the whole read.
        s.Reference(3).Reference(3).Reference(3);
        s.StringList(3, 4, 1'000'000).StringArray(4, 1'000'000).Nulls(1'000'000).End();
        QTest::newRow("one list read three times")
            << s.Data() << QStringLiteral("Favorites")
            << QStringLiteral("lists claim more entries than the file holds");
    }
}

void TestNrbfHostile::refusesListsClaimingMillionsOfNulls()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, record);
    QFETCH(QString, message);

    const Result<Graph> graph = Graph::Parse(file);
    QVERIFY2(graph, Why(graph));
    // Adds up the slots actually stored in the graph. A slot that is spelled out costs at least
    // one byte in the file, so a sum above the file size means that a run of nulls was expanded.
    qsizetype slots = 0;
    for (const ArrayObject& array : graph.Value().arrays)
        slots += qsizetype(array.values.size());
    QVERIFY2(slots <= file.size(), "the runs of nulls were spelled out in the graph");

    const std::optional<Error> error = ReadAs(record, file);
    QVERIFY2(error, "the list was read");
    CheckError(*error, file.size());
    QVERIFY2(error->message.contains(message), qPrintable(error->message));
    CheckStreamedAlike(file);
}

// Nesting costs the parser a frame on its own stack per level, never a call: a hundred
// thousand levels must neither overflow the machine's stack nor be refused.
void TestNrbfHostile::deepNestingDoesNotRecurse()
{
    constexpr int Depth = 100'000;
    Stream s;
    // LongTap comes after Next, so its value stands behind the whole chain. It can be read only if
    // the parser finds its way back out of every level to the root.
    s.Header().Library().Class(1, "Gestures",
                               {Obj("Next"), Prim("LongTap", PrimitiveType::Boolean)});
    // The id 2000000 lies above the ids of the chain, which run from 10 to 100009, so the metadata
    // record cannot collide with them.
    s.SystemClass(2'000'000, "Link", {Obj("Next")});
    for (int i = 0; i < Depth; ++i)
        s.ClassWithId(10 + i, 2'000'000);
    // The null ends the innermost link and thereby closes the whole chain. The byte after it is
    // LongTap of the root record.
    s.Null().Byte(1).End();

    const Result<Graph> graph = Graph::Parse(s.Data());
    QVERIFY2(graph, Why(graph));
    // The root, the first link with its metadata, and Depth links that refer to it.
    QCOMPARE(graph.Value().classObjects.size(), std::size_t(Depth + 2));
    // Next is no member of Gestures, so binding must pass over the chain without walking into it.
    const Result<Gestures> gestures = ReadRecord<Gestures>(s.Data());
    QVERIFY2(gestures, Why(gestures));
    QVERIFY(gestures.Value().LongTap);
}

// Files of a couple of megabytes in which one thing is looked up from very many places: a
// library named by every member, a record (or a boxed day) behind every slot of a list, with
// the name wanted last of thousands. Each look-up must cost the same however many others
// there are; were any to scan everything, these would take hours instead of moments.
void TestNrbfHostile::sharingDoesNotMultiplyWork_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("record");
    QTest::addColumn<int>("entries");

    // Large enough to tell the costs apart: a scan of 200000 items for each of 200000 look-ups is
    // 4 x 10^10 steps, whereas a constant cost per look-up leaves a few hundred thousand.
    constexpr int Many = 200'000;
    {
        Stream s;
        s.Header();
        for (int i = 0; i < Many; ++i)
            s.Library(100 + i, {});
        std::vector<Member> members;
        // Every member names library 200099, the last one written, which is the worst case for a
        // search from the front.
        for (int i = 0; i < Many; ++i)
            members.push_back(Cls({}, "Music", 100 + Many - 1));
        // The one member that Gestures knows comes last, so matching members by name has to get
        // past all the others once.
        members.push_back(Prim("DoubleTap", PrimitiveType::Boolean));
        s.Class(1, "Gestures", members, 100);
        for (int i = 0; i < Many; ++i)
            s.Null();
        s.Byte(1).End();
        QTest::newRow("many libraries, many members naming the last")
            << s.Data() << QStringLiteral("Gestures") << 0;
    }
    {
        std::vector<Member> members;
        for (int i = 0; i < Many; ++i)
            members.push_back(Prim({}, PrimitiveType::Boolean));
        members.push_back(Str("Text"));
        members.push_back(Str("Category"));
        Stream s = FavoritesHead();
        s.List(3, ListOfFavorites, Cls({}, "QuoteWithCategory[]"), 4, Many);
        s.ClassArray(4, Many, "QuoteWithCategory").Class(5, "QuoteWithCategory", members);
        // The values follow the order of the members: one zero byte for each Boolean, then the
        // text and an empty category.
        s.Raw(QByteArray(Many, '\0')).String(6, "a").Null();
        // Starts at 1 because the first slot already holds the record itself. The other slots
        // refer to it, so finding Text among 200002 members must not be repeated in full for each
        // slot.
        for (int i = 1; i < Many; ++i)
            s.Reference(5);
        s.End();
        QTest::newRow("one wide record behind every favorite")
            << s.Data() << QStringLiteral("FavoritesList") << Many;
    }
    {
        std::vector<Member> members;
        for (int i = 0; i < Many; ++i)
            members.push_back(Prim({}, PrimitiveType::Boolean));
        // value__ comes after all the Booleans, so every slot of the day list needs a member that
        // stands last in a very wide record.
        members.push_back(Prim("value__", PrimitiveType::Int32));
        Stream s;
        s.Header().Library();
        s.Class(1, "Notifications", {Sys("Days", ListOfDays)}).Reference(3);
        s.List(3, ListOfDays, Cls({}, "WeekendDays[]"), 4, Many);
        s.ClassArray(4, Many, "WeekendDays").Class(-5, "WeekendDays", members);
        s.Raw(QByteArray(Many, '\0')).Int32(int(WeekendDays::Friday));
        for (int i = 1; i < Many; ++i)
            s.Reference(-5);
        s.End();
        QTest::newRow("one wide day behind every slot")
            << s.Data() << QStringLiteral("Notifications") << Many;
    }
}

void TestNrbfHostile::sharingDoesNotMultiplyWork()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, record);
    QFETCH(int, entries);

    if (record == u"Gestures") {
        const Result<Gestures> read = ReadRecord<Gestures>(file);
        QVERIFY2(read, Why(read));
        QVERIFY(read.Value().DoubleTap);
    } else if (record == u"FavoritesList") {
        const Result<FavoritesList> read = ReadRecord<FavoritesList>(file);
        QVERIFY2(read, Why(read));
        QCOMPARE(read.Value().Quotes.size(), entries);
        // The last entry is the one to look at: it came through a reference, not from the record
        // written in place.
        QCOMPARE(read.Value().Quotes.back().Text, QStringLiteral("a"));
    } else {
        const Result<Notifications> read = ReadRecord<Notifications>(file);
        QVERIFY2(read, Why(read));
        QCOMPARE(read.Value().Days.size(), entries);
        QCOMPARE(read.Value().Days.back(), WeekendDays::Friday);
    }
}

void TestNrbfHostile::truncationAtEveryOffset_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("record");

    QTest::newRow("PersonalData") << WriteRecord(SamplePersonalData())
                                  << QStringLiteral("PersonalData");
    QTest::newRow("Quotes") << WriteRecord(SampleQuotes()) << QStringLiteral("Quotes");
    QTest::newRow("FavoritesList")
        << WriteRecord(SampleFavorites()) << QStringLiteral("FavoritesList");
}

void TestNrbfHostile::truncationAtEveryOffset()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, record);

    // Generic over the record type, which is deduced from the expected value, so one body serves
    // all three files. The QVERIFY calls return from the lambda, not from the test function.
    const auto check = [&]<class T>(const T& expected) {
        // Checks the uncut file first. Without this, a file that could never be read would pass
        // every truncation below.
        const Result<T> whole = ReadRecord<T>(file);
        QVERIFY2(whole, Why(whole));
        QVERIFY(whole.Value() == expected);
        // Covers every proper beginning of the file, from 0 bytes to one byte short. Even the last
        // cut, which loses just the final byte, must be refused, so a reader may not stop as soon
        // as it has all the values.
        for (qsizetype size = 0; size < file.size(); ++size) {
            const QByteArrayView part = QByteArrayView(file).first(size);
            const Result<T> read = ReadRecord<T>(part);
            QVERIFY2(!read,
                     qPrintable(QStringLiteral("cut to %1 bytes, the file still read").arg(size)));
            // Given the size of the cut file, so an error that points into the missing part fails
            // the check.
            CheckError(read.GetError(), size);
            CheckStreamedAlike(part);
            if (QTest::currentTestFailed())
                return;
        }
        CheckStreamedAlike(file);
    };
    if (record == u"PersonalData")
        check(SamplePersonalData());
    else if (record == u"Quotes")
        check(SampleQuotes());
    else
        check(SampleFavorites());
}

// Any one byte changed: the file loads (and then writes back to a file that loads the same)
// or is refused with a position inside it.
void TestNrbfHostile::everyByteFlipOfPersonalData()
{
    const QByteArray file = WriteRecord(SamplePersonalData());
    int loaded = 0;
    for (qsizetype at = 0; at < file.size(); ++at) {
        // The eight single bits in turn, then all of them together. For the letter P, 0x50, the
        // first mask gives 0x51, a Q: still valid text, but possibly a different name.
        for (const std::uint8_t mask : {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80, 0xFF}) {
            // A fresh copy for each mask, so exactly one byte differs from the written file and
            // damage does not add up.
            QByteArray damaged = file;
            damaged[at] = char(std::uint8_t(damaged[at]) ^ mask);
            const Result<PersonalData> read = ReadRecord<PersonalData>(damaged);
            // Placed before the branch so that both outcomes, loaded and refused, are compared
            // between the stream and the whole buffer.
            CheckStreamedAlike(damaged);
            if (!read) {
                CheckError(read.GetError(), damaged.size());
                if (QTest::currentTestFailed())
                    return;
                continue;
            }
            ++loaded;
            // Compares the records and not the bytes, because a flip can land in something the
            // record does not hold, such as the library name, and still load.
            const Result<PersonalData> again = ReadRecord<PersonalData>(WriteRecord(read.Value()));
            QVERIFY2(again && again.Value() == read.Value(),
                     qPrintable(QStringLiteral("byte %1 ^ %2 loads but does not write back")
                                    .arg(at)
                                    .arg(mask)));
        }
    }
    // Most flips inside values (a tick of a date, a letter of the path) still load; if none
    // did, the loop above would have checked nothing but the error path.
    QVERIFY(loaded > 0);
}

void TestNrbfHostile::ignoresUnknownMembers()
{
    Stream s;
    s.Header().Library();
    s.Class(1, "Gestures",
            {Prim("Added", PrimitiveType::Int64), Prim("DoubleTap", PrimitiveType::Boolean),
             Str("Note"), Obj("Later"), Sys("Names", ListOfString),
             Prim("LongTap", PrimitiveType::Boolean), Cls("Music", "Music")});
    // One value for each member, in order: Added, DoubleTap, Note, Later, Names, LongTap and
    // Music. An unknown member must be passed over at its full size; if the eight bytes of Added
    // were misjudged, DoubleTap and LongTap would be read from the wrong place. Later refers to
    // the root itself, a cycle that must do no harm in a member nobody asked for.
    s.UInt64(99).Byte(1).String(3, "o notă").Reference(1).Reference(4).Byte(1).Reference(5);
    s.StringList(4, 6, 1).Class(5, "Music", {Prim("Play", PrimitiveType::Boolean)}).Byte(0);
    s.StringArray(6, 1).Reference(3).End();

    const Result<Gestures> gestures = ReadRecord<Gestures>(s.Data());
    QVERIFY2(gestures, Why(gestures));
    QCOMPARE(gestures.Value().DoubleTap, true);
    // SlideTap is not in the file, so it has to keep its default.
    QCOMPARE(gestures.Value().SlideTap, false);
    QCOMPARE(gestures.Value().LongTap, true);
}

void TestNrbfHostile::missingMembersKeepDefaults()
{
    Stream s;
    s.Header().Library();
    // Three cases in one file: Music is present but holds a single member, Gestures is present but
    // null, and Notifications and Requests are absent altogether.
    s.Class(1, "PersonalData", {Cls("Music", "Music"), Cls("Gestures", "Gestures")});
    s.Reference(3).Null();
    s.Class(3, "Music", {Prim("MusicIndex", PrimitiveType::Int32)}).Int32(4).End();

    const Result<PersonalData> read = ReadRecord<PersonalData>(s.Data());
    QVERIFY2(read, Why(read));
    const PersonalData defaults;
    QCOMPARE(read.Value().Music.MusicIndex, 4);
    QCOMPARE(read.Value().Music.Play, defaults.Music.Play);
    QCOMPARE(read.Value().Music.CustomMusicLocation, defaults.Music.CustomMusicLocation);
    // Checked separately because QString compares a null string equal to an empty one, so the
    // comparison above cannot tell the two apart.
    QVERIFY(!read.Value().Music.CustomMusicLocation.isNull());
    // A null where a record is expected counts as missing and leaves the defaults in place; it is
    // not an error.
    QVERIFY(read.Value().Gestures == defaults.Gestures);
    QVERIFY(read.Value().Notifications.Days.isEmpty());
    QCOMPARE(read.Value().Notifications.NewQuotesNotification,
             defaults.Notifications.NewQuotesNotification);
    QCOMPARE(read.Value().Requests.CurrentRequestsSent, 0);
}

void TestNrbfHostile::libraryNameDoesNotMatter_data()
{
    QTest::addColumn<QByteArray>("name");

    QTest::newRow("the app's") << RecordWriter::LibraryDisplayName().toUtf8();
    QTest::newRow("another version") << QByteArray("Tovi, Version=3.1.0.0, Culture=neutral, "
                                                   "PublicKeyToken=null");
    QTest::newRow("another assembly") << QByteArray("Assembly-CSharp, Version=0.0.0.0");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("non-ASCII") << QByteArray("Citate în română");
}

void TestNrbfHostile::libraryNameDoesNotMatter()
{
    QFETCH(QByteArray, name);

    Stream s;
    // Uses library id 5 where the other tests mostly use 2. The class record must give the same
    // id, which is what ties it to the library; the name plays no part.
    s.Header().Library(5, name);
    s.Class(1, "Categories", {Sys("List", ListOfString)}, 5).Reference(3);
    s.StringList(3, 4, 2).StringArray(4, 2).String(6, "Viață").String(7, "Dragoste").End();

    const Result<Categories> read = ReadRecord<Categories>(s.Data());
    QVERIFY2(read, Why(read));
    QCOMPARE(read.Value().List, QStringList({QStringLiteral("Viață"), QStringLiteral("Dragoste")}));
}

// The writer puts objects in one order; .NET and older builds put them in others. Members
// in another order, entries before the records that refer to them, and the root last.
void TestNrbfHostile::acceptsRecordsInAnyOrder()
{
    Stream s;
    s.Header(1).Library(9);
    // Category is declared before Text, so the first value of each record is the category.
    // Matching by position in place of name would swap the two.
    s.Class(5, "QuoteWithCategory", {Str("Category"), Str("Text")}, 9);
    s.String(6, "Viață").String(7, "Citat unu");
    s.ClassWithId(8, 5).Reference(6).String(10, "Citat doi");
    // The slots refer to record 8 and then record 5, the reverse of their order in the file. The
    // result must follow the slots, which is why the second quote comes first in the expected
    // list.
    s.ClassArray(4, 2, "QuoteWithCategory", 9).Reference(8).Reference(5);
    s.SystemClass(3, ListOfFavorites,
                  {Prim("_version", PrimitiveType::Int32), Prim("_size", PrimitiveType::Int32),
                   Cls("_items", "QuoteWithCategory[]", 9)});
    // In the declared order these are _version 3, _size 2 and the reference to array 4. Read in
    // the writer's usual order, the numbers would be taken for something else.
    s.Int32(3).Int32(2).Reference(4);
    // The header already named id 1 as the root, so the reader cannot assume that the first record
    // in the file is the one wanted.
    s.Class(1, "FavoritesList", {Sys("Quotes", ListOfFavorites)}, 9).Reference(3).End();

    const Result<FavoritesList> read = ReadRecord<FavoritesList>(s.Data());
    QVERIFY2(read, Why(read));
    const QList<QuoteWithCategory> expected{{QStringLiteral("Citat doi"), QStringLiteral("Viață")},
                                            {QStringLiteral("Citat unu"), QStringLiteral("Viață")}};
    QVERIFY(read.Value().Quotes == expected);
}

// Lists keep spare room: the array may be longer than _size, its tail empty.
void TestNrbfHostile::arrayCapacityBeyondSize_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("record");

    // Two texts and a run of six fill the eight slots. The following rows express the spare room
    // in other ways; 1024 nulls are too many for the one-byte count of the short form and need the
    // long one.
    QTest::newRow("quotes, tail as one run") << QuotesHead()
                                                    .StringList(3, 4, 2)
                                                    .StringArray(4, 8)
                                                    .String(5, "a")
                                                    .String(6, "b")
                                                    .Nulls256(6)
                                                    .End()
                                                    .Data()
                                             << QStringLiteral("Quotes");
    QTest::newRow("quotes, tail as long run") << QuotesHead()
                                                     .StringList(3, 4, 2)
                                                     .StringArray(4, 1026)
                                                     .String(5, "a")
                                                     .String(6, "b")
                                                     .Nulls(1024)
                                                     .End()
                                                     .Data()
                                              << QStringLiteral("Quotes");
    QTest::newRow("quotes, tail as single nulls") << QuotesHead()
                                                         .StringList(3, 4, 2)
                                                         .StringArray(4, 4)
                                                         .String(5, "a")
                                                         .String(6, "b")
                                                         .Null()
                                                         .Null()
                                                         .End()
                                                         .Data()
                                                  << QStringLiteral("Quotes");
    // The third slot still holds a text although _size is 2. Only _size decides where the list
    // ends, so this text must not show up in the result.
    QTest::newRow("quotes, tail holding stale text") << QuotesHead()
                                                            .StringList(3, 4, 2)
                                                            .StringArray(4, 4)
                                                            .String(5, "a")
                                                            .String(6, "b")
                                                            .String(7, "old")
                                                            .Null()
                                                            .End()
                                                            .Data()
                                                     << QStringLiteral("Quotes");
    {
        Stream s = FavoritesHead();
        s.List(3, ListOfFavorites, Cls({}, "QuoteWithCategory[]"), 4, 2);
        // The slots refer to records 5 and 6 before either is written. Record 6 borrows its
        // metadata from record 5 and its category from string 8, which belongs to record 5.
        s.ClassArray(4, 4, "QuoteWithCategory").Reference(5).Reference(6).Nulls256(2);
        s.Class(5, "QuoteWithCategory", FavoriteMembers).String(7, "a").String(8, "c");
        s.ClassWithId(6, 5).String(9, "b").Reference(8).End();
        QTest::newRow("favorites") << s.Data() << QStringLiteral("FavoritesList");
    }
}

void TestNrbfHostile::arrayCapacityBeyondSize()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, record);

    if (record == u"Quotes") {
        const Result<Quotes> read = ReadRecord<Quotes>(file);
        QVERIFY2(read, Why(read));
        QCOMPARE(read.Value().List, QStringList({QStringLiteral("a"), QStringLiteral("b")}));
        // BuildNumber belongs to the root and is checked here to show that an oversized array does
        // not disturb the members around the list.
        QCOMPARE(read.Value().BuildNumber, 7);
    } else {
        const Result<FavoritesList> read = ReadRecord<FavoritesList>(file);
        QVERIFY2(read, Why(read));
        const QList<QuoteWithCategory> expected{{QStringLiteral("a"), QStringLiteral("c")},
                                                {QStringLiteral("b"), QStringLiteral("c")}};
        QVERIFY(read.Value().Quotes == expected);
    }
}

// One string referred to from many places, including before it appears; and ids far beyond
// the file's size, which take the reader's sparse path.
void TestNrbfHostile::sharedStringsAndSparseIds()
{
    // The highest and lowest ids an Int32 can hold. A table indexed by id would need billions of
    // places for them, and the lowest has no positive counterpart in 32 bits, so ids can be
    // neither used as plain indexes nor negated.
    constexpr std::int32_t Far = Int32Max;
    constexpr std::int32_t Negative = std::numeric_limits<std::int32_t>::min();
    Stream s = FavoritesHead();
    s.List(3, ListOfFavorites, Cls({}, "QuoteWithCategory[]"), Far - 1, 3);
    s.ClassArray(Far - 1, 3, "QuoteWithCategory");
    // Text refers to the string Far, which is written only afterwards as the Category of the same
    // record. The reference has to wait until the string is known.
    s.Class(Negative, "QuoteWithCategory", FavoriteMembers).Reference(Far).String(Far, "Viață");
    // Takes its metadata from the record with the lowest id, so looking up metadata must cope with
    // extreme ids just as looking up values does.
    s.ClassWithId(Negative + 1, Negative).Reference(Far).Reference(Far);
    s.ClassWithId(-5, Negative).String(6, "Fii tu însuți.").Reference(Far);
    s.End();

    const Result<FavoritesList> read = ReadRecord<FavoritesList>(s.Data());
    QVERIFY2(read, Why(read));
    const QString life = QStringLiteral("Viață");
    const QList<QuoteWithCategory> expected{
        {life, life}, {life, life}, {QStringLiteral("Fii tu însuți."), life}};
    QVERIFY(read.Value().Quotes == expected);
}

// Needs no display, as nothing here draws. The include below brings in the generated meta-object
// code, which has to come after the class because the class is defined in this source file and not
// in a header.
QTEST_GUILESS_MAIN(TestNrbfHostile)
#include "tst_nrbf_hostile.moc"
