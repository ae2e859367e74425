// The stored-file reader against damaged and hostile input: every fault must come back as an
// error naming the byte it was found at, and files that are merely unusual must still load.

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

namespace {

constexpr std::int32_t Int32Max = std::numeric_limits<std::int32_t>::max();

const QByteArray Mscorlib =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
const QByteArray ListOfString =
    "System.Collections.Generic.List`1[[System.String, " + Mscorlib + "]]";
const QByteArray ListOfInt32 = "System.Collections.Generic.List`1[[System.Int32, " + Mscorlib + "]]";
const QByteArray ListOfFavorites =
    "System.Collections.Generic.List`1[[QuoteWithCategory, Tovi, Version=0.0.0.0, "
    "Culture=neutral, PublicKeyToken=null]]";
const QByteArray ListOfDays = "System.Collections.Generic.List`1[[WeekendDays, Tovi, "
                              "Version=0.0.0.0, Culture=neutral, PublicKeyToken=null]]";

// One member of a class record, as its metadata declares it.
struct Member {
    QByteArray name;
    BinaryType type = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Null; // Primitive and PrimitiveArray
    QByteArray className;                          // SystemClass and Class
    std::int32_t libraryId = 0;                    // Class
};

Member Prim(QByteArray name, PrimitiveType type)
{
    return {std::move(name), BinaryType::Primitive, type, {}, 0};
}
Member Str(QByteArray name)
{
    return {std::move(name), BinaryType::String, PrimitiveType::Null, {}, 0};
}
Member Obj(QByteArray name)
{
    return {std::move(name), BinaryType::Object, PrimitiveType::Null, {}, 0};
}
Member Sys(QByteArray name, QByteArray className)
{
    return {std::move(name), BinaryType::SystemClass, PrimitiveType::Null, std::move(className), 0};
}
// The _items of a list of strings, numbers or other arrays, as its member type.
Member Items(BinaryType type, PrimitiveType primitive = PrimitiveType::Null)
{
    return {"_items", type, primitive, {}, 0};
}
Member Cls(QByteArray name, QByteArray className, std::int32_t libraryId = 2)
{
    return {std::move(name), BinaryType::Class, PrimitiveType::Null, std::move(className),
            libraryId};
}

// Writes streams record by record, so a test can put any fault exactly where it wants and
// know the byte offset it put it at.
class Stream {
public:
    qint64 Size() const { return m_bytes.size(); }
    QByteArray Data() const { return m_bytes; }

    Stream& Byte(std::uint8_t value)
    {
        m_bytes.append(char(value));
        return *this;
    }
    Stream& Raw(QByteArrayView bytes)
    {
        m_bytes.append(bytes.data(), bytes.size());
        return *this;
    }
    Stream& Int32(std::int32_t value) { return fixed(value); }
    Stream& UInt64(std::uint64_t value) { return fixed(value); }
    Stream& Record(RecordType type) { return Byte(std::uint8_t(type)); }

    // The 7-bits-per-byte length prefix, in as few bytes as it takes.
    Stream& Prefix(std::uint32_t length)
    {
        do {
            std::uint8_t b = length & 0x7F;
            length >>= 7;
            if (length)
                b |= 0x80;
            Byte(b);
        } while (length);
        return *this;
    }
    Stream& Text(QByteArrayView utf8) { return Prefix(std::uint32_t(utf8.size())).Raw(utf8); }

    Stream& Header(std::int32_t rootId = 1)
    {
        return Record(RecordType::SerializedStreamHeader).Int32(rootId).Int32(-1).Int32(1).Int32(0);
    }
    Stream& Library(std::int32_t id = 2, QByteArrayView name = "Tovi, Version=0.0.0.0, "
                                                               "Culture=neutral, "
                                                               "PublicKeyToken=null")
    {
        return Record(RecordType::BinaryLibrary).Int32(id).Text(name);
    }
    Stream& Class(std::int32_t id, QByteArrayView name, const std::vector<Member>& members,
                  std::int32_t libraryId = 2)
    {
        Record(RecordType::ClassWithMembersAndTypes);
        classInfo(id, name, members);
        return Int32(libraryId);
    }
    Stream& SystemClass(std::int32_t id, QByteArrayView name, const std::vector<Member>& members)
    {
        Record(RecordType::SystemClassWithMembersAndTypes);
        return classInfo(id, name, members);
    }
    Stream& ClassWithId(std::int32_t id, std::int32_t metadataId)
    {
        return Record(RecordType::ClassWithId).Int32(id).Int32(metadataId);
    }
    Stream& String(std::int32_t id, QByteArrayView utf8)
    {
        return Record(RecordType::BinaryObjectString).Int32(id).Text(utf8);
    }
    Stream& Reference(std::int32_t id) { return Record(RecordType::MemberReference).Int32(id); }
    Stream& Null() { return Record(RecordType::ObjectNull); }
    Stream& Nulls256(std::uint8_t count)
    {
        return Record(RecordType::ObjectNullMultiple256).Byte(count);
    }
    Stream& Nulls(std::int32_t count)
    {
        return Record(RecordType::ObjectNullMultiple).Int32(count);
    }
    Stream& StringArray(std::int32_t id, std::int32_t length)
    {
        return Record(RecordType::ArraySingleString).Int32(id).Int32(length);
    }
    Stream& ObjectArray(std::int32_t id, std::int32_t length)
    {
        return Record(RecordType::ArraySingleObject).Int32(id).Int32(length);
    }
    Stream& PrimitiveArray(std::int32_t id, std::int32_t length, PrimitiveType type)
    {
        return Record(RecordType::ArraySinglePrimitive).Int32(id).Int32(length).Byte(
            std::uint8_t(type));
    }
    // A single-dimension BinaryArray of records of one class.
    Stream& ClassArray(std::int32_t id, std::int32_t length, QByteArrayView className,
                       std::int32_t libraryId = 2)
    {
        Record(RecordType::BinaryArray).Int32(id).Byte(std::uint8_t(BinaryArrayType::Single));
        Int32(1).Int32(length).Byte(std::uint8_t(BinaryType::Class));
        return Text(className).Int32(libraryId);
    }
    // A List<T>: its _items refer to `itemsId`, typed as the writer types each kind of list.
    Stream& List(std::int32_t id, QByteArrayView listClass, Member items, std::int32_t itemsId,
                 std::int32_t size)
    {
        items.name = "_items";
        SystemClass(id, listClass,
                    {items, Prim("_size", PrimitiveType::Int32),
                     Prim("_version", PrimitiveType::Int32)});
        return Reference(itemsId).Int32(size).Int32(0);
    }
    Stream& StringList(std::int32_t id, std::int32_t itemsId, std::int32_t size)
    {
        return List(id, ListOfString, Items(BinaryType::StringArray), itemsId, size);
    }
    Stream& End() { return Record(RecordType::MessageEnd); }

private:
    template <class T>
    Stream& fixed(T value)
    {
        char raw[sizeof(T)];
        std::memcpy(raw, &value, sizeof(T));
        m_bytes.append(raw, sizeof(T));
        return *this;
    }

    Stream& classInfo(std::int32_t id, QByteArrayView name, const std::vector<Member>& members)
    {
        Int32(id).Text(name).Int32(std::int32_t(members.size()));
        for (const Member& member : members)
            Text(member.name);
        for (const Member& member : members)
            Byte(std::uint8_t(member.type));
        for (const Member& member : members) {
            switch (member.type) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                Byte(std::uint8_t(member.primitive));
                break;
            case BinaryType::SystemClass:
                Text(member.className);
                break;
            case BinaryType::Class:
                Text(member.className).Int32(member.libraryId);
                break;
            default:
                break;
            }
        }
        return *this;
    }

    QByteArray m_bytes;
};

// A root record with a single untyped member "Extra", which the app does not know: whatever
// value follows decides whether the file parses, and binding never looks at it.
Stream Holder()
{
    Stream s;
    s.Header().Library().Class(1, "Gestures", {Obj("Extra")});
    return s;
}

const std::vector<Member> QuotesMembers{Sys("List", ListOfString),
                                        Prim("BuildNumber", PrimitiveType::Int32),
                                        Prim("LastUpdateTime", PrimitiveType::DateTime)};

// The Quotes root (id 1) with BuildNumber 7, whose List refers to object 3.
Stream QuotesHead()
{
    Stream s;
    s.Header().Library().Class(1, "Quotes", QuotesMembers).Reference(3).Int32(7).UInt64(0);
    return s;
}

// The FavoritesList root (id 1) whose Quotes refer to the list 3.
Stream FavoritesHead()
{
    Stream s;
    s.Header().Library().Class(1, "FavoritesList", {Sys("Quotes", ListOfFavorites)}).Reference(3);
    return s;
}

const std::vector<Member> FavoriteMembers{Str("Text"), Str("Category")};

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

Quotes SampleQuotes()
{
    Quotes quotes;
    quotes.List = {QStringLiteral("Primul citat@pe două rânduri"), QStringLiteral("Al doilea"),
                   QString(), QString(), QStringLiteral("Primul citat@pe două rânduri"),
                   QStringLiteral("")};
    quotes.BuildNumber = 42;
    quotes.LastUpdateTime = DateTime(638'100'000'000'000'000, DateTimeKind::Local);
    return quotes;
}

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
    const qsizetype at = bytes.indexOf(marker);
    return at < 0 ? -1 : at + marker.size();
}

QByteArray Patched(QByteArray bytes, qsizetype at, std::int32_t value)
{
    std::memcpy(bytes.data() + at, &value, 4);
    return bytes;
}

// Why a read failed, for the message of a check that it did not.
template <class T>
const char* Why(const Result<T>& result)
{
    static QByteArray text;
    text = result ? QByteArray() : result.GetError().ToString().toUtf8();
    return text.constData();
}

// Reads the file as the record of that class name: the error it was refused with, if any.
std::optional<Error> ReadAs(QStringView className, QByteArrayView file)
{
    std::optional<Error> error = Error{-2, QStringLiteral("no record %1 in this test").arg(className)};
    const auto as = [&]<class T>() {
        if (T::ClassName != className)
            return;
        const Result<T> read = ReadRecord<T>(file);
        error.reset();
        if (!read)
            error = read.GetError();
    };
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

// What every refused file must give: where, inside the file, and what.
void CheckError(const Error& error, qint64 fileSize)
{
    QVERIFY2(error.offset >= 0 && error.offset <= fileSize,
             qPrintable(QStringLiteral("offset %1 outside a file of %2 bytes: %3")
                            .arg(error.offset)
                            .arg(fileSize)
                            .arg(error.message)));
    QVERIFY(!error.message.isEmpty());
}

} // namespace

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
void TestNrbfHostile::refusesBrokenStructure_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<QString>("message");

    QTest::newRow("no stream header") << Stream().Library().End().Data() << qint64(0)
                                      << QStringLiteral("no stream header");
    {
        Stream s;
        s.Record(RecordType::SerializedStreamHeader).Int32(1).Int32(-1).Int32(2).Int32(0).End();
        QTest::newRow("format version 2.0")
            << s.Data() << qint64(9) << QStringLiteral("unsupported format version 2.0");
    }
    QTest::newRow("root id not in the file")
        << Holder().Null().End().Data().replace(1, 1, "\x05") << qint64(1)
        << QStringLiteral("the root object 5 is not a record");
    {
        Stream s;
        s.Header(3).Library().Class(1, "Gestures", {Obj("Extra")}).String(3, "x").End();
        QTest::newRow("root is a string")
            << s.Data() << qint64(1) << QStringLiteral("the root object 3 is not a record");
    }
    {
        Stream s = Holder();
        const qint64 at = s.Size();
        s.End();
        QTest::newRow("message end in a value")
            << s.Data() << at << QStringLiteral("unexpected record type 11 in a value");
    }
    {
        Stream s = Holder();
        const qint64 at = s.Size();
        s.Header().End();
        QTest::newRow("stream header in a value")
            << s.Data() << at << QStringLiteral("unexpected record type 0 in a value");
    }
    for (const std::uint8_t type : {std::uint8_t(18), std::uint8_t(0x7F), std::uint8_t(0xFF)}) {
        Stream s = Holder();
        const qint64 at = s.Size();
        s.Byte(type).End();
        QTest::addRow("unknown record type %d in a value", type)
            << s.Data() << at << QStringLiteral("unexpected record type %1 in a value").arg(type);
    }
    {
        Stream s = Holder();
        s.Null();
        const qint64 at = s.Size();
        s.Byte(0x20).End();
        QTest::newRow("unknown record type between objects")
            << s.Data() << at << QStringLiteral("unexpected record type 32 between objects");
    }
    {
        Stream s = Holder();
        s.Null();
        const qint64 at = s.Size();
        s.Reference(1).End();
        QTest::newRow("reference between objects")
            << s.Data() << at << QStringLiteral("unexpected record type 9 between objects");
    }
    {
        Stream s = Holder();
        s.ObjectArray(3, 2).String(4, "a");
        const qint64 at = s.Size();
        s.String(4, "b").End();
        QTest::newRow("duplicate string id")
            << s.Data() << at << QStringLiteral("object id 4 appears twice");
    }
    {
        Stream s = Holder();
        s.ObjectArray(3, 1);
        const qint64 at = s.Size();
        s.ClassWithId(1, 1).Null().End();
        QTest::newRow("record reusing the root's id")
            << s.Data() << at << QStringLiteral("object id 1 appears twice");
    }
    {
        Stream s = Holder();
        s.ObjectArray(3, 1);
        const qint64 at = s.Size();
        s.ObjectArray(3, 0).End();
        QTest::newRow("array containing an array of its own id")
            << s.Data() << at << QStringLiteral("object id 3 appears twice");
    }
    {
        Stream s;
        s.Header().Library();
        const qint64 at = s.Size() + 1;
        s.Library().Class(1, "Gestures", {}).End();
        QTest::newRow("duplicate library id")
            << s.Data() << at << QStringLiteral("library id 2 appears twice");
    }
    {
        Stream s = Holder();
        const qint64 at = s.Size();
        s.Reference(9).End();
        QTest::newRow("dangling reference")
            << s.Data() << at << QStringLiteral("reference to object 9, which is not in the file");
    }
    {
        Stream s = Holder();
        s.ObjectArray(3, 2).Reference(1);
        const qint64 at = s.Size();
        s.Reference(-7).End();
        QTest::newRow("dangling reference after a good one")
            << s.Data() << at << QStringLiteral("reference to object -7, which is not in the file");
    }
    {
        Stream s = Holder();
        const qint64 at = s.Size();
        s.ClassWithId(3, 9).End();
        QTest::newRow("class with id of unknown metadata")
            << s.Data() << at << QStringLiteral("record 3 refers to metadata 9, which is not in the file");
    }
    {
        Stream s = Holder();
        s.ObjectArray(3, 2).String(4, "not metadata");
        const qint64 at = s.Size();
        s.ClassWithId(5, 4).End();
        QTest::newRow("class with id pointing at a string")
            << s.Data() << at << QStringLiteral("refers to metadata 4");
    }
    {
        Stream s;
        s.Header().Library();
        const qint64 at = s.Size() + 1;
        s.Class(1, "Gestures", {}, 7).End();
        QTest::newRow("record of an unknown library")
            << s.Data() << at << QStringLiteral("unknown library id 7");
    }
    {
        Stream s;
        s.Header().Library();
        const qint64 at = s.Size() + 1;
        s.Class(1, "Gestures", {Cls("Music", "Music", 8)}).Null().End();
        QTest::newRow("member of a class in an unknown library")
            << s.Data() << at << QStringLiteral("unknown library id 8");
    }
    {
        Stream s;
        s.Header().Library();
        const qint64 at = s.Size() + 1;
        s.Class(1, "Gestures", {{"Odd", BinaryType(8), PrimitiveType::Null, {}, 0}}).Null().End();
        QTest::newRow("unknown member type")
            << s.Data() << at << QStringLiteral("unknown member type 8");
    }
    for (const std::uint8_t type : {0, 4, 17, 18, 19, 200}) {
        Stream s;
        s.Header().Library().Record(RecordType::ClassWithMembersAndTypes).Int32(1).Text("Gestures");
        s.Int32(1).Text("DoubleTap").Byte(std::uint8_t(BinaryType::Primitive));
        const qint64 at = s.Size();
        s.Byte(type).Int32(2).Byte(1).End();
        QTest::addRow("member of primitive type %d", type)
            << s.Data() << at << QStringLiteral("invalid primitive type %1").arg(type);
    }
    {
        Stream s = Holder();
        s.Record(RecordType::MemberPrimitiveTyped);
        const qint64 at = s.Size();
        s.Byte(std::uint8_t(PrimitiveType::String)).Text("x").End();
        QTest::newRow("typed primitive value of type string")
            << s.Data() << at << QStringLiteral("invalid primitive type 18");
    }
    for (const auto& [tag, bytes] : {std::pair{"lead byte 0xFF", QByteArray("\xFF")},
                                    std::pair{"overlong", QByteArray("\xC0\xAF")},
                                    std::pair{"surrogate", QByteArray("\xED\xA0\x80")},
                                    std::pair{"stray continuation", QByteArray("\x80")}}) {
        Stream s = Holder();
        s.Record(RecordType::MemberPrimitiveTyped).Byte(std::uint8_t(PrimitiveType::Char));
        const qint64 at = s.Size();
        s.Raw(bytes).End();
        QTest::addRow("char: %s", tag)
            << s.Data() << at << QStringLiteral("a character is not valid UTF-8");
    }
    {
        Stream s;
        s.Header().Library().Record(RecordType::ClassWithMembersAndTypes).Int32(1).Text("Gestures");
        const qint64 at = s.Size();
        s.Int32(-1).End();
        QTest::newRow("negative member count")
            << s.Data() << at << QStringLiteral("negative member count (-1)");
    }
    {
        Stream s = Holder();
        const qint64 at = s.Size();
        s.Nulls256(2).End();
        QTest::newRow("run of nulls inside a record")
            << s.Data() << at << QStringLiteral("a run of nulls inside a record");
    }
    {
        Stream s = Holder();
        s.ObjectArray(3, 3);
        const qint64 at = s.Size();
        s.Nulls256(4).End();
        QTest::newRow("run of nulls past its array")
            << s.Data() << at << QStringLiteral("a run of 4 nulls overflows its array");
    }
    {
        Stream s = Holder();
        s.StringArray(3, 300).Nulls(200).String(4, "x");
        const qint64 at = s.Size();
        s.Nulls(100).End();
        QTest::newRow("runs of nulls that together pass the array")
            << s.Data() << at << QStringLiteral("a run of 100 nulls overflows its array");
    }
    {
        Stream s = Holder();
        s.ObjectArray(3, 10);
        const qint64 at = s.Size();
        s.Nulls(Int32Max).End();
        QTest::newRow("run of 2^31-1 nulls in an array of ten")
            << s.Data() << at << QStringLiteral("a run of 2147483647 nulls overflows its array");
    }
    {
        Stream s = Holder();
        s.ObjectArray(3, 3);
        const qint64 at = s.Size();
        s.Nulls256(0).End();
        QTest::newRow("empty run of nulls")
            << s.Data() << at << QStringLiteral("a run of 0 nulls");
    }
    {
        Stream s = Holder();
        s.ObjectArray(3, 3).Record(RecordType::ObjectNullMultiple);
        const qint64 at = s.Size();
        s.Int32(-3).End();
        QTest::newRow("negative run of nulls")
            << s.Data() << at << QStringLiteral("negative null run length (-3)");
    }
    {
        Stream s = Holder();
        s.Record(RecordType::ArraySingleObject).Int32(3);
        const qint64 at = s.Size();
        s.Int32(-1).End();
        QTest::newRow("negative array length")
            << s.Data() << at << QStringLiteral("negative array length (-1)");
    }
    const auto binaryArray = [](std::uint8_t shape, std::int32_t rank,
                                std::initializer_list<std::int32_t> lengths) {
        Stream s = Holder();
        s.Record(RecordType::BinaryArray).Int32(3).Byte(shape).Int32(rank);
        for (std::int32_t length : lengths)
            s.Int32(length);
        s.Byte(std::uint8_t(BinaryType::Object)).End();
        return s.Data();
    };
    const qint64 arrayAt = Holder().Size();
    QTest::newRow("array of unknown shape")
        << binaryArray(6, 1, {1}) << arrayAt << QStringLiteral("unknown array shape 6");
    QTest::newRow("array of rank 0") << binaryArray(0, 0, {}) << arrayAt
                                     << QStringLiteral("invalid array rank 0");
    QTest::newRow("array of rank 33") << binaryArray(2, 33, {}) << arrayAt
                                      << QStringLiteral("invalid array rank 33");
    QTest::newRow("array of 65536 x 65536 slots")
        << binaryArray(2, 2, {65536, 65536}) << arrayAt << QStringLiteral("array too large");
    QTest::newRow("array of 2^31-1 x 2 slots")
        << binaryArray(2, 2, {Int32Max, 2}) << arrayAt << QStringLiteral("array too large");
    {
        Stream s = Holder();
        s.Null();
        QTest::newRow("no message end") << s.Data() << s.Size()
                                        << QStringLiteral("the file ends inside a record");
    }
}

void TestNrbfHostile::refusesBrokenStructure()
{
    QFETCH(QByteArray, file);
    QFETCH(qint64, offset);
    QFETCH(QString, message);

    const Result<Graph> graph = Graph::Parse(file);
    QVERIFY2(!graph, "the file parsed");
    QVERIFY2(graph.GetError().message.contains(message), qPrintable(graph.GetError().message));
    QCOMPARE(graph.GetError().offset, offset);
}

// Length prefixes and text, in the several places a stream holds text.
void TestNrbfHostile::refusesBadStrings_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<QString>("message");

    // The bytes right after a string record's id: a prefix, then whatever text follows.
    struct Case {
        const char* tag;
        QByteArray bytes;
        qint64 offsetInString; // where the error is expected, from the start of the prefix
        const char* message;
    };
    const Case cases[] = {
        {"prefix of five bytes overflowing", QByteArray("\xFF\xFF\xFF\xFF\x08"), 0, "overflows"},
        {"prefix with all length bits set", QByteArray("\xFF\xFF\xFF\xFF\x0F"), 0, "overflows"},
        {"prefix of six bytes", QByteArray("\x80\x80\x80\x80\x80\x01"), 0, "overflows"},
        {"prefix at the limit, 2^31-1", QByteArray("\xFF\xFF\xFF\xFF\x07"), 5,
         "the file ends inside"},
        {"length past the end", QByteArray("\x20" "abc"), 1, "the file ends inside"},
        {"overlong slash", QByteArray("\x02\xC0\xAF"), 0, "not valid UTF-8"},
        {"overlong three-byte", QByteArray("\x03\xE0\x80\xAF"), 0, "not valid UTF-8"},
        {"high surrogate", QByteArray("\x03\xED\xA0\x80"), 0, "not valid UTF-8"},
        {"low surrogate", QByteArray("\x03\xED\xBF\xBF"), 0, "not valid UTF-8"},
        {"beyond U+10FFFF", QByteArray("\x04\xF4\x90\x80\x80"), 0, "not valid UTF-8"},
        {"five-byte form", QByteArray("\x05\xF8\x88\x80\x80\x80"), 0, "not valid UTF-8"},
        {"truncated three-byte sequence", QByteArray("\x03" "a\xE2\x82"), 0, "not valid UTF-8"},
        {"truncated two-byte sequence", QByteArray("\x01\xC3"), 0, "not valid UTF-8"},
        {"stray continuation byte", QByteArray("\x03" "a\xBF" "b"), 0, "not valid UTF-8"},
        {"byte 0xFE", QByteArray("\x01\xFE"), 0, "not valid UTF-8"},
    };

    for (const Case& c : cases) {
        // A one-byte array so that the string's end is followed by more of the file: a
        // string that runs past its own length must not be read into the bytes after it.
        Stream value = Holder();
        value.StringArray(3, 1).Record(RecordType::BinaryObjectString).Int32(4);
        const qint64 valueAt = value.Size();
        value.Raw(c.bytes).End();
        QTest::addRow("string value: %s", c.tag)
            << value.Data() << valueAt + c.offsetInString << QString::fromLatin1(c.message);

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
        s.Raw("\x02\xC0\xAF").End();
        QTest::newRow("library name: overlong") << s.Data() << at
                                                << QStringLiteral("a library name is not valid UTF-8");
    }
    {
        Stream s;
        s.Header().Library().Record(RecordType::ClassWithMembersAndTypes).Int32(1).Text("Gestures");
        s.Int32(1);
        const qint64 at = s.Size();
        s.Raw("\xFF\xFF\xFF\xFF\x10").End();
        QTest::newRow("member name: overflowing prefix")
            << s.Data() << at << QStringLiteral("the length of a member name overflows");
    }
    {
        Stream s;
        s.Header().Library().Record(RecordType::ClassWithMembersAndTypes).Int32(1).Text("Gestures");
        s.Int32(1).Text("Music").Byte(std::uint8_t(BinaryType::Class));
        const qint64 at = s.Size();
        s.Raw("\x03\xED\xA0\x80").Int32(2).Int32(2).Null().End();
        QTest::newRow("member class name: surrogate")
            << s.Data() << at << QStringLiteral("a class name is not valid UTF-8");
    }
    {
        Stream s = Holder();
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
}

// The other side of the UTF-8 checks: well-formed text outside ASCII comes through whole.
void TestNrbfHostile::acceptsMultiByteText_data()
{
    QTest::addColumn<QByteArray>("utf8");

    QTest::newRow("diacritics") << QByteArray("Încă o zi în care ți-ai găsit liniștea");
    QTest::newRow("three-byte") << QByteArray("\xE2\x80\x94 \xE2\x82\xAC");
    QTest::newRow("four-byte") << QByteArray("\xF0\x9F\x8C\xBB floare");
    QTest::newRow("largest code point") << QByteArray("\xF4\x8F\xBF\xBF");
    QTest::newRow("leading byte order mark") << QByteArray("\xEF\xBB\xBF" "citat");
    QTest::newRow("embedded zero") << QByteArray("a\0b", 3);
}

void TestNrbfHostile::acceptsMultiByteText()
{
    QFETCH(QByteArray, utf8);

    Stream s = QuotesHead();
    s.StringList(3, 4, 1).StringArray(4, 1).String(5, utf8).End();
    const Result<Quotes> quotes = ReadRecord<Quotes>(s.Data());
    QVERIFY2(quotes, Why(quotes));
    QCOMPARE(quotes.Value().List.size(), 1);
    QCOMPARE(quotes.Value().List.front().toUtf8(), utf8);
}

// Files that parse but whose values do not fit the records they are read as. Cycles live
// here too: the parser keeps them as a graph, and binding must stop at them.
void TestNrbfHostile::refusesWrongMemberTypes_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("record"); // the class to read the file as
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<QString>("message");

    const qint64 rootAt = Stream().Header().Library().Size();
    {
        Stream s;
        s.Header().Library().Class(1, "Gestures", {Prim("DoubleTap", PrimitiveType::Int32)});
        s.Int32(1).End();
        QTest::newRow("Int32 where a Boolean is expected")
            << s.Data() << QStringLiteral("Gestures") << rootAt
            << QStringLiteral("member DoubleTap of Gestures is not a boolean");
    }
    {
        Stream s;
        s.Header().Library().Class(1, "Gestures", {Obj("SlideTap")});
        s.Record(RecordType::MemberPrimitiveTyped).Byte(std::uint8_t(PrimitiveType::Byte)).Byte(1);
        s.End();
        QTest::newRow("Byte where a Boolean is expected")
            << s.Data() << QStringLiteral("Gestures") << rootAt
            << QStringLiteral("member SlideTap of Gestures is not a boolean");
    }
    {
        Stream s;
        s.Header().Library().Class(1, "Gestures", {Str("LongTap")}).String(3, "true").End();
        QTest::newRow("string where a Boolean is expected")
            << s.Data() << QStringLiteral("Gestures") << rootAt
            << QStringLiteral("member LongTap of Gestures is not a boolean");
    }
    {
        Stream s;
        s.Header().Library().Class(1, "Quotes", {Prim("BuildNumber", PrimitiveType::Int64)});
        s.UInt64(7).End();
        QTest::newRow("Int64 where an Int32 is expected")
            << s.Data() << QStringLiteral("Quotes") << rootAt
            << QStringLiteral("member BuildNumber of Quotes is not an Int32");
    }
    {
        Stream s;
        s.Header().Library().Class(1, "Quotes", {Prim("LastUpdateTime", PrimitiveType::Int64)});
        s.UInt64(7).End();
        QTest::newRow("Int64 where a DateTime is expected")
            << s.Data() << QStringLiteral("Quotes") << rootAt
            << QStringLiteral("member LastUpdateTime of Quotes is not a DateTime");
    }
    {
        Stream s;
        s.Header().Library().Class(1, "UserData", {Prim("buildIndex", PrimitiveType::Double)});
        s.UInt64(0).End();
        QTest::newRow("Double where a Single is expected")
            << s.Data() << QStringLiteral("UserData") << rootAt
            << QStringLiteral("member buildIndex of UserData is not a Single");
    }
    {
        Stream s;
        s.Header().Library().Class(1, "PersonalData", {Cls("Gestures", "Gestures")});
        s.String(3, "Gestures").End();
        QTest::newRow("string where a record is expected")
            << s.Data() << QStringLiteral("PersonalData") << rootAt
            << QStringLiteral("member Gestures of PersonalData is not a record of the expected class");
    }
    {
        Stream s;
        s.Header().Library().Class(1, "PersonalData", {Cls("Gestures", "Gestures")}).Reference(3);
        s.Class(3, "Music", {Prim("Play", PrimitiveType::Boolean)}).Byte(1).End();
        QTest::newRow("record of the wrong class")
            << s.Data() << QStringLiteral("PersonalData") << rootAt
            << QStringLiteral("member Gestures of PersonalData is not a record of the expected class");
    }
    {
        Stream s;
        s.Header().Library().Class(1, "PersonalData", {Cls("Notifications", "Notifications")});
        s.Reference(1).End();
        QTest::newRow("record whose member refers to itself")
            << s.Data() << QStringLiteral("PersonalData") << rootAt
            << QStringLiteral("member Notifications of PersonalData is not a record");
    }
    {
        Stream s;
        s.Header().Library().Class(1, "FavoritesList", {Sys("Quotes", ListOfFavorites)});
        s.Reference(1).End();
        QTest::newRow("list member referring to its own record")
            << s.Data() << QStringLiteral("FavoritesList") << rootAt
            << QStringLiteral("member Quotes of FavoritesList is not a list");
    }
    {
        Stream s;
        s.Header().Library().Class(1, "QuoteWithCategory", FavoriteMembers).Reference(1).Null().End();
        QTest::newRow("record where a string is expected")
            << s.Data() << QStringLiteral("QuoteWithCategory") << rootAt
            << QStringLiteral("member Text of QuoteWithCategory is not a text");
    }
    {
        Stream s;
        s.Header().Library().Class(1, "Quotes", {Sys("List", ListOfString)}).String(3, "x").End();
        QTest::newRow("string where a list is expected")
            << s.Data() << QStringLiteral("Quotes") << rootAt
            << QStringLiteral("member List of Quotes is not a list");
    }
    {
        Stream s = QuotesHead();
        const qint64 listAt = s.Size();
        s.StringList(3, 3, 1).End();
        QTest::newRow("list whose items are the list")
            << s.Data() << QStringLiteral("Quotes") << listAt
            << QStringLiteral("a list of 1 entries without an array");
    }
    {
        Stream s = QuotesHead();
        s.StringList(3, 4, 1).StringArray(4, 1).Reference(3).End();
        QTest::newRow("list whose array holds the list")
            << s.Data() << QStringLiteral("Quotes") << rootAt
            << QStringLiteral("member List of Quotes is not a text");
    }
    {
        Stream s = FavoritesHead();
        s.List(3, ListOfFavorites, Cls({}, "QuoteWithCategory[]"), 4, 2);
        s.ClassArray(4, 2, "QuoteWithCategory").Reference(1).Reference(3).End();
        QTest::newRow("favorites array holding its parents")
            << s.Data() << QStringLiteral("FavoritesList") << rootAt
            << QStringLiteral("member Quotes of FavoritesList is not a record of the expected class");
    }
    {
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
        Stream s = QuotesHead();
        const qint64 listAt = s.Size();
        s.StringList(3, 4, 5).StringArray(4, 3).String(5, "a").Null().Null().End();
        QTest::newRow("_size beyond its array")
            << s.Data() << QStringLiteral("Quotes") << listAt
            << QStringLiteral("list _size 5 is beyond its array of 3");
    }
    {
        Stream s = QuotesHead();
        const qint64 listAt = s.Size();
        s.StringList(3, 4, -1).StringArray(4, 1).String(5, "a").End();
        QTest::newRow("negative _size")
            << s.Data() << QStringLiteral("Quotes") << listAt
            << QStringLiteral("list _size -1 is beyond its array of 1");
    }
    {
        Stream s = QuotesHead();
        const qint64 listAt = s.Size();
        s.StringList(3, 4, Int32Max).StringArray(4, 1).String(5, "a").End();
        QTest::newRow("_size 2^31-1 over one slot")
            << s.Data() << QStringLiteral("Quotes") << listAt
            << QStringLiteral("list _size 2147483647 is beyond its array of 1");
    }
    {
        Stream s = QuotesHead();
        const qint64 listAt = s.Size();
        s.SystemClass(3, ListOfString,
                      {Items(BinaryType::StringArray), Prim("_size", PrimitiveType::Int64)});
        s.Reference(4).UInt64(1).StringArray(4, 1).String(5, "a").End();
        QTest::newRow("_size of the wrong type")
            << s.Data() << QStringLiteral("Quotes") << listAt
            << QStringLiteral("a list without _items and _size");
    }
    {
        Stream s = QuotesHead();
        const qint64 listAt = s.Size();
        s.SystemClass(3, ListOfString, {Prim("_size", PrimitiveType::Int32)}).Int32(1).End();
        QTest::newRow("list without _items")
            << s.Data() << QStringLiteral("Quotes") << listAt
            << QStringLiteral("a list without _items and _size");
    }
    {
        Stream s;
        s.Header().Library().Class(1, "Favorites", {Sys("globalFavs", ListOfInt32)}).Reference(3);
        s.List(3, ListOfInt32, Items(BinaryType::ObjectArray), 4, 2);
        const qint64 arrayAt = s.Size();
        s.ObjectArray(4, 2).Record(RecordType::MemberPrimitiveTyped);
        s.Byte(std::uint8_t(PrimitiveType::Int32)).Int32(5).Null().End();
        QTest::newRow("empty slot in a list of numbers")
            << s.Data() << QStringLiteral("Favorites") << arrayAt
            << QStringLiteral("an empty slot in a list of numbers");
    }
    {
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

    const QByteArray quotes = WriteRecord(SampleQuotes());
    // A list record's values follow its member metadata: _items (a reference), _size, _version.
    const QByteArray listMeta = QByteArray("_version") + char(BinaryType::StringArray) + '\0' +
                                '\0' + char(PrimitiveType::Int32) + char(PrimitiveType::Int32);
    const qsizetype sizeAt = OffsetAfter(quotes, listMeta) + 5;
    QVERIFY(sizeAt > 5);
    QCOMPARE(quotes.mid(sizeAt, 4), QByteArray("\x06\0\0\0", 4));

    QTest::newRow("_size beyond the array")
        << Patched(quotes, sizeAt, 7) << QStringLiteral("Quotes") << qint64(-1) << QStringLiteral("list _size 7 is beyond");
    QTest::newRow("negative _size")
        << Patched(quotes, sizeAt, -6) << QStringLiteral("Quotes") << qint64(-1) << QStringLiteral("list _size -6 is beyond");

    const qsizetype itemsAt = sizeAt - 4;
    QTest::newRow("_items referring to a missing array")
        << Patched(quotes, itemsAt, 999) << QStringLiteral("Quotes") << qint64(itemsAt - 1)
        << QStringLiteral("reference to object 999");

    const qsizetype textAt = quotes.indexOf("Al doilea");
    QVERIFY(textAt > 0);
    QByteArray longer = quotes;
    longer[textAt - 1] = char(0x7F);
    QTest::newRow("string prefix longer than the rest of the file")
        << longer << QStringLiteral("Quotes") << qint64(-1) << QString();
    QByteArray invalid = quotes;
    invalid[textAt + 2] = char(0xC0);
    QTest::newRow("invalid UTF-8 in a quote")
        << invalid << QStringLiteral("Quotes") << qint64(textAt - 1) << QStringLiteral("a string is not valid UTF-8");

    const QByteArray favorites = WriteRecord(SampleFavorites());
    const qsizetype libraryAt = OffsetAfter(favorites, "QuoteWithCategory[]");
    QVERIFY(libraryAt > 0);
    QTest::newRow("member type naming an unknown library")
        << Patched(favorites, libraryAt, 77) << QStringLiteral("FavoritesList") << qint64(-1) << QStringLiteral("unknown library id 77");

    // The first record of a class carries its metadata; the next one refers back to it.
    const qsizetype classWithIdAt =
        favorites.indexOf(QByteArray(1, char(RecordType::ClassWithId)).append("\x07\0\0\0", 4));
    QVERIFY(classWithIdAt > 0);
    QTest::newRow("record pointing at metadata that is not there")
        << Patched(favorites, classWithIdAt + 5, 55) << QStringLiteral("FavoritesList") << qint64(classWithIdAt)
        << QStringLiteral("refers to metadata 55");

    const QByteArray personal = WriteRecord(SamplePersonalData());
    const qsizetype rootAt = personal.indexOf("PersonalData");
    QVERIFY(rootAt > 0);
    QByteArray renamed = personal;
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
        s.Int32(Int32Max).Text("DoubleTap").End();
        QTest::newRow("member count 2^31-1")
            << s.Data() << QStringLiteral("the file ends inside the member names");
    }
    {
        Stream s;
        s.Header().Library().Record(RecordType::ClassWithMembersAndTypes).Int32(1).Text("Gestures");
        s.Int32(8).Raw(QByteArray(8, '\0')).End();
        QTest::newRow("member types past the end")
            << s.Data() << QStringLiteral("the file ends inside the member types");
    }
    QTest::newRow("string array 2^31-1 with no data")
        << Holder().StringArray(3, Int32Max).End().Data()
        << QStringLiteral("unexpected record type 11 in a value");
    QTest::newRow("object array 2^31-1, ends")
        << Holder().ObjectArray(3, Int32Max).Data() << QStringLiteral("the file ends inside a value");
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
        s.Int32(31);
        for (int i = 0; i < 31; ++i)
            s.Int32(2);
        s.Byte(std::uint8_t(BinaryType::Object)).End();
        QTest::newRow("rank 31 array of 2^31 slots") << s.Data() << QStringLiteral("array too large");
    }
    {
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
        s.Record(RecordType::SystemClassWithMembers).Int32(3).Text("x").Int32(1'000'000);
        s.Raw(QByteArray(1'000'000, '\0'));
        QTest::newRow("record of a million members with no values")
            << s.Data() << QStringLiteral("the file ends inside a value");
    }
    {
        Stream s = Holder();
        for (int i = 0; i < 20000; ++i)
            s.Record(RecordType::SystemClassWithMembers).Int32(10 + i).Text("x").Int32(1).Text("x");
        QTest::newRow("20000 nested records, file ends")
            << s.Data() << QStringLiteral("the file ends inside a value");
    }
    {
        Stream s = Holder();
        s.Record(RecordType::SystemClassWithMembers).Int32(10).Text("x").Int32(1).Text("x");
        for (int i = 0; i < 20000; ++i)
            s.ClassWithId(11 + i, 10);
        QTest::newRow("20000 nested records sharing metadata, file ends")
            << s.Data() << QStringLiteral("the file ends inside a value");
    }
    {
        Stream s = Holder();
        s.ObjectArray(3, Int32Max);
        for (int i = 0; i < 20000; ++i)
            s.ObjectArray(4 + i, Int32Max);
        QTest::newRow("20000 nested arrays of 2^31-1, file ends")
            << s.Data() << QStringLiteral("the file ends inside a value");
    }
    {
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
}

// A list of 2^31-1 empty entries costs a few bytes as runs of nulls. The graph keeps the runs
// as runs; the binder must refuse the list instead of making two billion entries.
void TestNrbfHostile::refusesListsClaimingMillionsOfNulls_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("message");

    QTest::newRow("quotes")
        << QuotesHead().StringList(3, 4, Int32Max).StringArray(4, Int32Max).Nulls(Int32Max).End().Data()
        << QStringLiteral("Quotes") << QStringLiteral("lists claim more entries than the file holds");
    {
        Stream s = FavoritesHead();
        s.List(3, ListOfFavorites, Cls({}, "QuoteWithCategory[]"), 4, Int32Max);
        s.ClassArray(4, Int32Max, "QuoteWithCategory").Nulls(Int32Max).End();
        QTest::newRow("favorites")
            << s.Data() << QStringLiteral("FavoritesList")
            << QStringLiteral("lists claim more entries than the file holds");
    }
    {
        // Three lists sharing one array of a million nulls: each alone might pass for a
        // large file, together they claim three million entries.
        Stream s;
        s.Header().Library();
        s.Class(1, "Favorites",
                {Sys("favs", ListOfString), Sys("globalFavs", ListOfString), Sys("verified", ListOfString)});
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
    qsizetype slots = 0;
    for (const ArrayObject& array : graph.Value().arrays)
        slots += qsizetype(array.values.size());
    QVERIFY2(slots <= file.size(), "the runs of nulls were spelled out in the graph");

    const std::optional<Error> error = ReadAs(record, file);
    QVERIFY2(error, "the list was read");
    CheckError(*error, file.size());
    QVERIFY2(error->message.contains(message), qPrintable(error->message));
}

// Nesting costs the parser a frame on its own stack per level, never a call: a hundred
// thousand levels must neither overflow the machine's stack nor be refused.
void TestNrbfHostile::deepNestingDoesNotRecurse()
{
    constexpr int Depth = 100'000;
    Stream s;
    s.Header().Library().Class(1, "Gestures", {Obj("Next"), Prim("LongTap", PrimitiveType::Boolean)});
    s.SystemClass(2'000'000, "Link", {Obj("Next")});
    for (int i = 0; i < Depth; ++i)
        s.ClassWithId(10 + i, 2'000'000);
    s.Null().Byte(1).End();

    const Result<Graph> graph = Graph::Parse(s.Data());
    QVERIFY2(graph, Why(graph));
    QCOMPARE(graph.Value().classObjects.size(), std::size_t(Depth + 2));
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

    constexpr int Many = 200'000;
    {
        Stream s;
        s.Header();
        for (int i = 0; i < Many; ++i)
            s.Library(100 + i, {});
        std::vector<Member> members;
        for (int i = 0; i < Many; ++i)
            members.push_back(Cls({}, "Music", 100 + Many - 1));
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
        s.Raw(QByteArray(Many, '\0')).String(6, "a").Null();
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

    QTest::newRow("PersonalData") << WriteRecord(SamplePersonalData()) << QStringLiteral("PersonalData");
    QTest::newRow("Quotes") << WriteRecord(SampleQuotes()) << QStringLiteral("Quotes");
    QTest::newRow("FavoritesList") << WriteRecord(SampleFavorites()) << QStringLiteral("FavoritesList");
}

void TestNrbfHostile::truncationAtEveryOffset()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, record);

    const auto check = [&]<class T>(const T& expected) {
        const Result<T> whole = ReadRecord<T>(file);
        QVERIFY2(whole, Why(whole));
        QVERIFY(whole.Value() == expected);
        for (qsizetype size = 0; size < file.size(); ++size) {
            const QByteArrayView part = QByteArrayView(file).first(size);
            const Result<T> read = ReadRecord<T>(part);
            QVERIFY2(!read, qPrintable(QStringLiteral("cut to %1 bytes, the file still read").arg(size)));
            CheckError(read.GetError(), size);
            if (QTest::currentTestFailed())
                return;
        }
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
        for (const std::uint8_t mask : {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80, 0xFF}) {
            QByteArray damaged = file;
            damaged[at] = char(std::uint8_t(damaged[at]) ^ mask);
            const Result<PersonalData> read = ReadRecord<PersonalData>(damaged);
            if (!read) {
                CheckError(read.GetError(), damaged.size());
                if (QTest::currentTestFailed())
                    return;
                continue;
            }
            ++loaded;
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
    s.UInt64(99).Byte(1).String(3, "o notă").Reference(1).Reference(4).Byte(1).Reference(5);
    s.StringList(4, 6, 1).Class(5, "Music", {Prim("Play", PrimitiveType::Boolean)}).Byte(0);
    s.StringArray(6, 1).Reference(3).End();

    const Result<Gestures> gestures = ReadRecord<Gestures>(s.Data());
    QVERIFY2(gestures, Why(gestures));
    QCOMPARE(gestures.Value().DoubleTap, true);
    QCOMPARE(gestures.Value().SlideTap, false);
    QCOMPARE(gestures.Value().LongTap, true);
}

void TestNrbfHostile::missingMembersKeepDefaults()
{
    Stream s;
    s.Header().Library();
    s.Class(1, "PersonalData", {Cls("Music", "Music"), Cls("Gestures", "Gestures")});
    s.Reference(3).Null();
    s.Class(3, "Music", {Prim("MusicIndex", PrimitiveType::Int32)}).Int32(4).End();

    const Result<PersonalData> read = ReadRecord<PersonalData>(s.Data());
    QVERIFY2(read, Why(read));
    const PersonalData defaults;
    QCOMPARE(read.Value().Music.MusicIndex, 4);
    QCOMPARE(read.Value().Music.Play, defaults.Music.Play);
    QCOMPARE(read.Value().Music.CustomMusicLocation, defaults.Music.CustomMusicLocation);
    QVERIFY(!read.Value().Music.CustomMusicLocation.isNull());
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
    s.Class(5, "QuoteWithCategory", {Str("Category"), Str("Text")}, 9);
    s.String(6, "Viață").String(7, "Citat unu");
    s.ClassWithId(8, 5).Reference(6).String(10, "Citat doi");
    s.ClassArray(4, 2, "QuoteWithCategory", 9).Reference(8).Reference(5);
    s.SystemClass(3, ListOfFavorites,
                  {Prim("_version", PrimitiveType::Int32), Prim("_size", PrimitiveType::Int32),
                   Cls("_items", "QuoteWithCategory[]", 9)});
    s.Int32(3).Int32(2).Reference(4);
    s.Class(1, "FavoritesList", {Sys("Quotes", ListOfFavorites)}, 9).Reference(3).End();

    const Result<FavoritesList> read = ReadRecord<FavoritesList>(s.Data());
    QVERIFY2(read, Why(read));
    const QList<QuoteWithCategory> expected{
        {QStringLiteral("Citat doi"), QStringLiteral("Viață")},
        {QStringLiteral("Citat unu"), QStringLiteral("Viață")}};
    QVERIFY(read.Value().Quotes == expected);
}

// Lists keep spare room: the array may be longer than _size, its tail empty.
void TestNrbfHostile::arrayCapacityBeyondSize_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("record");

    QTest::newRow("quotes, tail as one run")
        << QuotesHead().StringList(3, 4, 2).StringArray(4, 8).String(5, "a").String(6, "b").Nulls256(6).End().Data()
        << QStringLiteral("Quotes");
    QTest::newRow("quotes, tail as long run")
        << QuotesHead().StringList(3, 4, 2).StringArray(4, 1026).String(5, "a").String(6, "b").Nulls(1024).End().Data()
        << QStringLiteral("Quotes");
    QTest::newRow("quotes, tail as single nulls")
        << QuotesHead().StringList(3, 4, 2).StringArray(4, 4).String(5, "a").String(6, "b").Null().Null().End().Data()
        << QStringLiteral("Quotes");
    QTest::newRow("quotes, tail holding stale text")
        << QuotesHead().StringList(3, 4, 2).StringArray(4, 4).String(5, "a").String(6, "b").String(7, "old").Null().End().Data()
        << QStringLiteral("Quotes");
    {
        Stream s = FavoritesHead();
        s.List(3, ListOfFavorites, Cls({}, "QuoteWithCategory[]"), 4, 2);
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
    constexpr std::int32_t Far = Int32Max;
    constexpr std::int32_t Negative = std::numeric_limits<std::int32_t>::min();
    Stream s = FavoritesHead();
    s.List(3, ListOfFavorites, Cls({}, "QuoteWithCategory[]"), Far - 1, 3);
    s.ClassArray(Far - 1, 3, "QuoteWithCategory");
    s.Class(Negative, "QuoteWithCategory", FavoriteMembers).Reference(Far).String(Far, "Viață");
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

QTEST_GUILESS_MAIN(TestNrbfHostile)
#include "tst_nrbf_hostile.moc"
