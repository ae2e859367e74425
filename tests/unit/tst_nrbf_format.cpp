// The stored-file writer: the layout rules other readers depend on, and exact round trips.

#include "nrbf/RecordFile.h"
#include "records/Categories.h"
#include "records/FavoritesList.h"
#include "records/ObsoleteRecords.h"
#include "records/PersonalData.h"
#include "records/Quotes.h"

#include "StreamedParse.h"

#include <QTest>

using namespace core;
using namespace core::nrbf;
using namespace Qt::StringLiterals;

namespace {

// Gathers values at the ends of their ranges: the smallest and largest 32-bit integers, the lowest
// and highest tick counts, a negative quota and a path with letters outside ASCII.
// objectsFollowQueueOrder expects one WeekendDays object for each of the three days set here, so
// adding a day changes its expected list.
PersonalData unusualPersonalData()
{
    PersonalData data;
    data.Notifications.NewQuotesNotification = false;
    data.Notifications.ScheduledNotification = true;
    data.Notifications.QuotesPerDay = -7;
    // The tick count is 1234 ticks past a whole day, so a writer or reader that rounded to seconds
    // or milliseconds would be caught.
    data.Notifications.StartingTime =
        DateTime(638'396'640'000'001'234, DateTimeKind::LocalAmbiguousDst);
    data.Notifications.EndingTime = DateTime(DateTime::MaxTicks, DateTimeKind::Utc);
    data.Notifications.Days = {WeekendDays::Monday, WeekendDays::Sunday, WeekendDays::Friday};
    data.Gestures = {true, false, true};
    data.Music.Play = false;
    data.Music.MusicIndex = std::numeric_limits<std::int32_t>::min();
    data.Music.CustomMusicLocation = u"/sdcard/Muzică/țară 😀.mp3"_s;
    data.Requests.NextResetDate = DateTime(0, DateTimeKind::Local);
    data.Requests.CurrentRequestsSent = std::numeric_limits<std::int32_t>::max();
    return data;
}

// Parses bytes the writer produced; the test fails if they do not parse.
Graph parsed(const QByteArray& bytes)
{
    // A failure goes to qFatal, which ends the whole test program, because QVERIFY returns without
    // a value and cannot be used in a function that must return a Graph.
    Result<Graph> graph = Graph::Parse(bytes);
    if (!graph)
        qFatal("written file does not parse: %s", qPrintable(graph.GetError().ToString()));
    return std::move(graph).Value();
}

// Lists class names by where each object starts in the file, whatever order the graph keeps its
// objects in.
QStringList classNamesInFileOrder(const Graph& graph)
{
    // The pointers refer to objects inside the graph, so they hold only while it is alive and its
    // object list is unchanged.
    std::vector<const ClassObject*> objects;
    for (const ClassObject& object : graph.classObjects)
        objects.push_back(&object);
    std::sort(objects.begin(), objects.end(),
              [](auto* a, auto* b) { return a->offset < b->offset; });
    QStringList names;
    // Cuts the type arguments from a generic name: what stands before the first bracket stays, as
    // in List`1, and a name without a bracket is kept whole.
    for (const ClassObject* object : objects)
        names.append(graph.InfoOf(*object).name.section(u'[', 0, 0));
    return names;
}

// Writes the record to memory and reads it back as the same type. It only makes sure that reading
// succeeds; comparing the result with the original is left to the caller.
template <class T>
T roundTrip(const T& record)
{
    Result<T> back = ReadRecord<T>(WriteRecord(record));
    if (!back)
        qFatal("round trip failed: %s", qPrintable(back.GetError().ToString()));
    return std::move(back).Value();
}

} // namespace

// Qt Test runs each private slot as a test of its own, and a slot ending in _data first fills the
// table of rows for the slot it is named after. The class has no fields, so no test depends on
// another having run.
class TestNrbfFormat : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void headerAndLibraryComeFirst()
    {
        const QByteArray bytes = WriteRecord(Categories{{u"General"_s}});
        // One record type byte and four little-endian 32-bit integers, 17 bytes in all: root id 1,
        // header id -1, then format version 1.0.
        const QByteArray header = QByteArray::fromHex("00"
                                                      "01000000"
                                                      "ffffffff"
                                                      "01000000"
                                                      "00000000");
        QCOMPARE(bytes.left(17), header);
        QCOMPARE(quint8(bytes.at(17)), quint8(RecordType::BinaryLibrary));
        // The library id follows the type byte at 17 and takes four bytes, which puts the length
        // of the name at 22.
        QCOMPARE(bytes.mid(18, 4), QByteArray::fromHex("02000000"));
        // The name has 59 bytes. That is below 128, so its length fits in a single prefix byte and
        // the text starts at 23.
        const QByteArray name = "Tovi, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
        QCOMPARE(quint8(bytes.at(22)), quint8(name.size()));
        QCOMPARE(bytes.mid(23, name.size()), name);
        QCOMPARE(quint8(bytes.back()), quint8(RecordType::MessageEnd));
    }

    // Objects are written breadth first. The list of days belongs to Notifications, yet it comes
    // after Requests; a writer that went down into each member at once would put it right after
    // Notifications.
    void objectsFollowQueueOrder()
    {
        const Graph graph = parsed(WriteRecord(unusualPersonalData()));
        // Root, then its four records in member order, then what they refer to.
        QCOMPARE(classNamesInFileOrder(graph),
                 (QStringList{u"PersonalData"_s, u"Notifications"_s, u"Gestures"_s, u"Music"_s,
                              u"Requests"_s, u"System.Collections.Generic.List`1"_s,
                              u"WeekendDays"_s, u"WeekendDays"_s, u"WeekendDays"_s}));
        // Objects and the library draw on one numbering: the root takes 1 and the library 2, so
        // the next object gets 3.
        QCOMPARE(graph.Root().id, 1);
        QCOMPARE(graph.libraries.size(), std::size_t(1));
        QCOMPARE(graph.libraries.front().first, 2);
        for (const ClassObject& object : graph.classObjects) {
            if (graph.InfoOf(object).name == u"WeekendDays")
                QVERIFY2(object.id < 0, "values written in place take negative ids");
            else
                QVERIFY(object.id > 0);
        }
    }

    void laterObjectsOfAClassPointBackToTheFirst()
    {
        FavoritesList favorites;
        for (int i = 0; i < 3; ++i)
            favorites.Quotes.append({u"Citatul %1"_s.arg(i), u"General"_s});
        const QByteArray bytes = WriteRecord(favorites);
        const Graph graph = parsed(bytes);
        QStringList kinds;
        // The expected kinds are in file order, and nothing is sorted here, so the test also
        // relies on the graph listing these entries in the order they were written.
        for (const ClassObject& object : graph.classObjects) {
            // An object's offset points at its record type byte, so that byte of the file tells
            // which kind of record was used.
            if (graph.InfoOf(object).name == u"QuoteWithCategory")
                kinds.append(QString::number(quint8(bytes.at(object.offset))));
        }
        // Type 5 carries the full class description with member names and types. Type 1 only names
        // the id of an earlier object of that class, so the description is stored once.
        QCOMPARE(kinds, (QStringList{u"5"_s, u"1"_s, u"1"_s}));
        QCOMPARE(graph.classes.size(), std::size_t(3)); // FavoritesList, the list, one entry class
    }

    // A hundred text slots lead to two string records. Each literal is the same storage on every
    // turn of the loop, which is what lets the writer recognise it.
    void eachTextIsWrittenOnce()
    {
        FavoritesList favorites;
        for (int i = 0; i < 50; ++i)
            favorites.Quotes.append({u"Citat"_s, u"General"_s});
        const QByteArray bytes = WriteRecord(favorites);
        QCOMPARE(bytes.count("General"), 1);
        QCOMPARE(bytes.count("Citat"), 1);
        QCOMPARE(roundTrip(favorites), favorites);
    }

    // A text is known by its storage wherever it comes from: one copied into the record many
    // times is written once, and one made separately with the same letters is written again,
    // whether it was made at run time (no other string holds it until it is copied), is a
    // literal or was read from a file.
    void textsAreKnownByTheirStorage()
    {
        // Each call of repeated() makes a buffer of its own, so the two further calls below give
        // equal letters in different storage.
        const QString copied = u"înțelept "_s.repeated(3);
        const QByteArray copiedUtf8 = copied.toUtf8();
        const QString literal = u"literal"_s;
        Quotes quotes;
        quotes.List = {copied,     u"înțelept "_s.repeated(3),
                       literal,    u"înțelept "_s.repeated(3),
                       copied,     literal,
                       u"singur"_s};
        // The appended copy shares storage with `copied`. The list now has eight entries but five
        // distinct texts by storage: `copied`, the two made apart from it, the literal and the
        // last word.
        quotes.List.append(quotes.List.first());
        const QByteArray bytes = WriteRecord(quotes);
        QCOMPARE(bytes.count(copiedUtf8), 3); // `copied` once, the two made apart from it
        QCOMPARE(bytes.count("literal"), 1);

        // Read back, the texts share the blocks they were decoded into, and a text stored once
        // stands in each of its slots.
        const Result<Quotes> back = ReadRecord<Quotes>(bytes);
        QVERIFY(back);
        QCOMPARE(back.Value(), quotes);
        // Equal bytes show that reading keeps the sharing as it was. A reader that gave each slot
        // its own copy would make the file longer, and one that merged equal letters would make it
        // shorter.
        QCOMPARE(WriteRecord(back.Value()), bytes);
    }

    void daysAreBoxedWeekendDaysValues()
    {
        PersonalData data;
        data.Notifications.Days = {WeekendDays::Monday, WeekendDays::Sunday};
        const Graph graph = parsed(WriteRecord(data));
        const auto array =
            std::find_if(graph.arrays.begin(), graph.arrays.end(), [](const ArrayObject& a) {
                return a.elementType.className == u"WeekendDays";
            });
        QVERIFY(array != graph.arrays.end());
        // The array is exactly as long as the list, with no spare slots at its end.
        QCOMPARE(array->length, 2);
        QList<int> values;
        for (const Value& slot : array->values) {
            // The index means a place in classObjects only when the handle's kind is Class, so the
            // kind is checked before the index is used.
            QCOMPARE(slot.object.kind, ObjectHandle::Kind::Class);
            const ClassObject& boxed = graph.classObjects[slot.object.index];
            // A boxed enum is an object with the single member value__, so the first value is the
            // number itself.
            QCOMPARE(graph.InfoOf(boxed).memberNames, QList<QString>{u"value__"_s});
            values.append(boxed.values.front().AsInt32());
        }
        // Monday is stored as 0 and Sunday as 6, and the values keep the order of the list.
        QCOMPARE(values, (QList<int>{0, 6}));
    }

    void everyRecordRoundTrips()
    {
        const PersonalData data = unusualPersonalData();
        const PersonalData back = roundTrip(data);
        QCOMPARE(back, data);
        // The raw values are compared too, so the check does not depend on what DateTime's own
        // comparison counts as equal.
        QCOMPARE(back.Notifications.StartingTime.Raw(), data.Notifications.StartingTime.Raw());
        QCOMPARE(back.Notifications.EndingTime.Kind(), DateTimeKind::Utc);
        // One default, compared with itself: a default's reset date is taken from the clock.
        const PersonalData defaults;
        QCOMPARE(roundTrip(defaults), defaults);

        Quotes quotes{{u"Unu@— Autor"_s, QString(), u""_s, u"Trei\r"_s}, 42, DateTime::Now()};
        const Quotes quotesBack = roundTrip(quotes);
        QCOMPARE(quotesBack, quotes);
        // QString treats null and empty as equal, so the comparison above would pass even if one
        // had turned into the other. These two checks tell them apart.
        QVERIFY(quotesBack.List[1].isNull());
        QVERIFY(!quotesBack.List[2].isNull());

        QCOMPARE(roundTrip(Categories{}), Categories{});
        QCOMPARE(roundTrip(FavoritesList{}), FavoritesList{});

        const Obsolete::Favorites older{{u"a"_s, u"b"_s}, {1, -2, 3}, {}};
        QCOMPARE(roundTrip(older), older);
        const Obsolete::UserData user{0.1f, true, false, true, 1.0f, u"x"_s};
        const Obsolete::UserData userBack = roundTrip(user);
        QCOMPARE(userBack, user);
        // QCOMPARE allows floats a small difference. Comparing the bits as integers demands that
        // 0.1f, which binary cannot hold exactly, comes back unchanged.
        QCOMPARE(std::bit_cast<std::uint32_t>(userBack.buildIndex),
                 std::bit_cast<std::uint32_t>(0.1f));
    }

    void emptyTextsStayDistinctFromMissingOnes()
    {
        Music music;
        // A new Music starts with a text that is not null. The last check of this test relies on
        // that when it sends a default record through the file.
        QVERIFY(!music.CustomMusicLocation.isNull());
        PersonalData data;
        data.Music.CustomMusicLocation = QString();
        QVERIFY(roundTrip(data).Music.CustomMusicLocation.isNull());
        QVERIFY(!roundTrip(PersonalData{}).Music.CustomMusicLocation.isNull());
    }

    // One null has a record type of its own. A run of up to 255 has a count that fits in one byte,
    // and from 256 on the form with a four-byte count is needed.
    void runsOfNullTextsAreCompact_data()
    {
        QTest::addColumn<int>("nulls");
        QTest::addColumn<int>("recordType");
        QTest::newRow("one") << 1 << int(RecordType::ObjectNull);
        QTest::newRow("255") << 255 << int(RecordType::ObjectNullMultiple256);
        QTest::newRow("256") << 256 << int(RecordType::ObjectNullMultiple);
        QTest::newRow("300") << 300 << int(RecordType::ObjectNullMultiple);
    }

    void runsOfNullTextsAreCompact()
    {
        QFETCH(int, nulls);
        QFETCH(int, recordType);
        Categories categories;
        categories.List.append(u"a"_s);
        for (int i = 0; i < nulls; ++i)
            categories.List.append(QString());
        // The closing text shows that the reader moved on by exactly the length of the run: a
        // wrong count would change the size or put "b" in another slot.
        categories.List.append(u"b"_s);
        const QByteArray bytes = WriteRecord(categories);
        QVERIFY(bytes.size() < 500); // the same few records whatever the run length
        QVERIFY(bytes.contains(char(recordType)));
        const Categories back = roundTrip(categories);
        QCOMPARE(back.List.size(), categories.List.size());
        QCOMPARE(back.List.back(), u"b"_s);
        QVERIFY(back.List[1].isNull());
    }

    // Whatever list of texts the writer packs, compactly or not, the reader takes back whole,
    // from bytes in memory and from a stream: null texts (runs of nulls), empty ones, one
    // text repeated by copying (references to its first copy) and all of them mixed, at
    // sizes around where each encoding changes and well past the file's own size.
    void everyWrittenListIsReadBack_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("size");
        const QStringList kinds{u"null"_s, u"empty"_s, u"repeated"_s, u"mixed"_s};
        // The sizes from 254 to 257 surround the step from a one-byte to a four-byte null count.
        // With four kinds and 25 sizes the test runs 100 rows.
        const QList<int> sizes{0,    1,    2,    3,    254,  255,   256,   257,  300,
                               511,  512,  513,  600,  700,  800,   900,   1000, 1024,
                               2000, 4096, 5000, 6000, 9999, 65536, 100000};
        for (const QString& kind : kinds) {
            for (int size : sizes)
                QTest::addRow("%s %d", qPrintable(kind), size) << kind << size;
        }
    }

    void everyWrittenListIsReadBack()
    {
        QFETCH(QString, kind);
        QFETCH(int, size);
        // Both texts are made once, outside the loop, so every entry appended from them shares
        // storage and can be written as a reference to the first.
        const QString repeated = u"Același citat — Autor"_s;
        const QString empty = u""_s;
        Quotes quotes;
        quotes.BuildNumber = 903;
        for (int i = 0; i < size; ++i) {
            if (kind == u"null")
                quotes.List.append(QString());
            else if (kind == u"empty")
                quotes.List.append(empty);
            else if (kind == u"repeated")
                quotes.List.append(repeated);
            else // runs of every length up to 299, one kind after another
                quotes.List.append(i % 300 < 150 ? QString() : (i % 3 ? empty : repeated));
        }
        const QByteArray bytes = WriteRecord(quotes);
        for (const bool streamed : {false, true}) {
            // The stream is made anew on each pass and is read only on the second, so both ways of
            // reading begin with the same bytes.
            nrbftest::ChunkedStream stream(bytes, 4096);
            const Result<Quotes> back =
                streamed ? ReadRecord<Quotes>(stream) : ReadRecord<Quotes>(bytes);
            // The condition inside the message keeps GetError() from being called on a result that
            // holds a value.
            QVERIFY2(back, qPrintable(back ? QString() : back.GetError().ToString()));
            QCOMPARE(back.Value().List.size(), quotes.List.size());
            QCOMPARE(back.Value(), quotes);
            // Comparing the lists cannot tell null from empty, so each entry is checked for that
            // separately.
            for (qsizetype i = 0; i < quotes.List.size(); ++i) {
                if (back.Value().List[i].isNull() != quotes.List[i].isNull())
                    QFAIL(qPrintable(u"entry %1 changed between null and empty"_s.arg(i)));
            }
        }
    }

    // Each prefix byte holds seven bits of the length, so 127 is the last length to fit in one
    // byte, 128 needs two and 16384, which is 2 to the 14th, needs three.
    void textIsUtf8WithLengthPrefix_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("prefixBytes");
        QTest::newRow("empty") << u""_s << 1;
        QTest::newRow("127 bytes") << QString(127, u'a') << 1;
        QTest::newRow("128 bytes") << QString(128, u'a') << 2;
        // The prefix counts bytes, not letters: 64 letters of two bytes each make 128, which
        // already takes a second prefix byte.
        QTest::newRow("diacritics, 2 bytes each") << QString(64, u'ș') << 2;
        QTest::newRow("16384 bytes") << QString(16384, u'a') << 3;
        QTest::newRow("emoji") << u"😀"_s << 1;
        // A byte order mark at the start is part of the text and must not be dropped by the
        // decoder.
        QTest::newRow("leading byte order mark") << u"\uFEFFBOM"_s << 1;
        // This character also stands in for undecodable input, but here it is valid text and must
        // not be taken for an error.
        QTest::newRow("literal replacement character") << u"a\uFFFDb"_s << 1;
    }

    void textIsUtf8WithLengthPrefix()
    {
        QFETCH(QString, text);
        QFETCH(int, prefixBytes);
        const QByteArray bytes = WriteRecord(Categories{{text}});
        const QByteArray utf8 = text.toUtf8();
        // The only string object: the root is 1, the library 2, the list 3, its array 4.
        const QByteArray stringRecord = QByteArray::fromHex("0605000000");
        // Skips the record type, the id and the expected prefix, to land on the first byte of the
        // text.
        const qsizetype at = bytes.indexOf(stringRecord) + stringRecord.size() + prefixBytes;
        QVERIFY(at > stringRecord.size());
        QCOMPARE(bytes.mid(at, utf8.size()), utf8);
        {
            std::uint32_t length = 0;
            // Joins the prefix with the lowest seven bits first, leaving out the top bit that
            // marks a further byte. For 128 the bytes are 0x80 and 0x01, giving 0 + (1 << 7) =
            // 128.
            for (int i = 0; i < prefixBytes; ++i)
                length |= std::uint32_t(quint8(bytes.at(at - prefixBytes + i)) & 0x7F) << (7 * i);
            QCOMPARE(qsizetype(length), utf8.size());
        }
        QCOMPARE(roundTrip(Categories{{text}}).List, QStringList{text});
    }

    // Long texts are decoded in blocks: a letter of two, three or four bytes, or a broken
    // one, must be found wherever it falls within a block.
    void lettersAtEveryPlaceOfALongText()
    {
        const QString base(48, u'a');
        for (const QString& letter : {u"ș"_s, u"€"_s, u"😀"_s}) {
            // The letter moves through 41 places, with at least eight plain letters always left
            // after it.
            for (int at = 0; at <= 40; ++at) {
                QString text = base;
                text.insert(at, letter);
                QCOMPARE(roundTrip(Categories{{text}}).List.front(), text);

                // The same text with the letter's last byte broken must be refused.
                QByteArray bytes = WriteRecord(Categories{{text}});
                const QByteArray utf8 = letter.toUtf8();
                const qsizetype found = bytes.indexOf(utf8);
                QVERIFY(found > 0);
                // 'x' cannot continue a UTF-8 sequence, so the letter is cut short. The number of
                // bytes stays the same, so the length prefix still fits and only the decoding can
                // fail.
                bytes[found + utf8.size() - 1] = 'x';
                const Result<Categories> broken = ReadRecord<Categories>(bytes);
                QVERIFY2(!broken, qPrintable(u"letter at %1"_s.arg(at)));
                // Looking for UTF-8 in the message makes sure the file was refused for its text
                // and not for some other reason.
                QVERIFY(broken.GetError().message.contains(u"UTF-8"));
            }
        }
    }

    // Half of a surrogate pair has no UTF-8 form. The writer accepts such a text but stores U+FFFD
    // in its place, so this text does not come back as it was.
    void loneSurrogateIsStoredAsReplacementCharacter()
    {
        const QString broken = u"a"_s + QChar(0xD800) + u"b"_s;
        QCOMPARE(roundTrip(Categories{{broken}}).List.front(), u"a\uFFFDb"_s);
    }

    void rootOfAnotherClassIsRefused()
    {
        const Result<PersonalData> wrong = ReadRecord<PersonalData>(WriteRecord(Categories{}));
        QVERIFY(!wrong);
        // The message must name the class found in the file, not just the one that was asked for.
        QVERIFY(wrong.GetError().message.contains(u"Categories"));
    }
};

// The guiless form runs the tests without a display. The moc file is included below because the
// Q_OBJECT class is declared in a source file, not in a header.
QTEST_GUILESS_MAIN(TestNrbfFormat)
#include "tst_nrbf_format.moc"
