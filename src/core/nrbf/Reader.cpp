// Reading a stored file into a Graph.
//
// Everything here is written against hostile input: every length is checked against the bytes
// that are left before anything is read, nothing is allocated ahead on the strength of a count
// in the file beyond what the bytes left could hold, nesting is followed with an explicit stack
// instead of recursion, ids go through a map with O(1) look-up, and references are resolved
// only once the whole stream is read.

#include "Graph.h"
#include "LargePages.h"
#include "Utf8.h"

#include <bit>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <unordered_set>

namespace core::nrbf {

// Reinterprets the low 32 bits without a numeric conversion: 0x3F800000 gives 1.0. Meaningful for
// a value that was read as a Single.
float Value::AsSingle() const
{
    return std::bit_cast<float>(static_cast<std::uint32_t>(bits));
}

double Value::AsDouble() const
{
    return std::bit_cast<double>(bits);
}

// A linear, case-sensitive search; when a class lists a name twice, the first one wins.
int Graph::MemberIndex(const ClassObject& object, QStringView name) const
{
    const QList<QString>& names = InfoOf(object).memberNames;
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names[i] == name)
            return static_cast<int>(i);
    }
    return -1;
}

namespace {

// Thrown by fail and caught in the parse template, where it becomes the error of the Result.
struct ParseFailure {
    Error error;
};

// Being [[noreturn]], it can end a function that returns a value, as in readPrimitiveType, with no
// return after it.
[[noreturn]] void fail(qint64 offset, QString message)
{
    throw ParseFailure{Error{offset, std::move(message)}};
}

// Object ids are small and dense in every file the app or .NET writes, so they index a
// vector; ids beyond the file's size (which no honest file has) fall back to a hash map.
class IdMap {
public:
    // denseLimit is the largest magnitude kept in the vectors. Negative ids have a vector of their
    // own, so both signs get a direct look-up.
    explicit IdMap(qint64 denseLimit) : m_denseLimit(denseLimit) {}

    bool Insert(std::int32_t id, ObjectHandle handle)
    {
        // The ids of a list's entries come one after another, in room made ahead.
        if (id >= 0 && std::size_t(id) < m_positive.size()) {
            ObjectHandle& slot = m_positive[std::size_t(id)];
            if (slot.kind != ObjectHandle::Kind::None)
                return false;
            slot = handle;
            return true;
        }
        ObjectHandle* slot = denseSlot(id, true);
        if (!slot)
            return m_sparse.try_emplace(id, handle).second;
        if (slot->kind != ObjectHandle::Kind::None)
            return false;
        *slot = handle;
        return true;
    }

    // Room for the ids up to `id`, which a list about to be read is likely to use: its
    // entries then need no growing one after another.
    void Expect(qint64 id)
    {
        const qint64 last = std::min(id, m_denseLimit);
        if (last >= qint64(m_positive.size()))
            m_positive.resize(std::size_t(last) + 1);
    }

    const ObjectHandle* Find(std::int32_t id)
    {
        // A null from denseSlot means either an id past the limit or one within it that the vector
        // has not grown to. The second kind is never put in the map, so the search below finds
        // nothing for it.
        if (ObjectHandle* slot = denseSlot(id, false))
            return slot->kind == ObjectHandle::Kind::None ? nullptr : slot;
        const auto it = m_sparse.find(id);
        return it == m_sparse.end() ? nullptr : &it->second;
    }

private:
    ObjectHandle* denseSlot(std::int32_t id, bool grow)
    {
        // Widened before negating, because -2147483648 has no positive counterpart in 32 bits.
        const qint64 magnitude = id < 0 ? -qint64(id) : qint64(id);
        if (magnitude > m_denseLimit)
            return nullptr;
        std::vector<ObjectHandle>& side = id < 0 ? m_negative : m_positive;
        const auto index = static_cast<std::size_t>(magnitude);
        if (index >= side.size()) {
            if (!grow)
                return nullptr;
            // Doubles where it can, but stops at denseLimit + 1 slots, which is still enough for
            // the index asked for. With a limit of 1000 and 600 slots in place, id 600 asks for
            // 1200 and gets 1001.
            side.resize(std::min<std::size_t>(std::max(index + 1, side.size() * 2),
                                              static_cast<std::size_t>(m_denseLimit) + 1));
        }
        return &side[index];
    }

    qint64 m_denseLimit;
    std::vector<ObjectHandle> m_positive;
    std::vector<ObjectHandle> m_negative;
    std::unordered_map<std::int32_t, ObjectHandle> m_sparse;
};

class Parser {
public:
    Parser(QByteArrayView bytes, Graph& graph, bool textsAsBytes = false)
        : m_textsAsBytes(textsAsBytes)
        , m_window(reinterpret_cast<const unsigned char*>(bytes.data()))
        , m_end(bytes.size())
        , m_readable(bytes.size())
        , m_expected(bytes.size())
        , m_graph(graph)
        , m_ids(bytes.size())
    {
    }

    // The window starts empty and the first need fills it. m_ids takes its limit from m_expected,
    // which works because m_expected is declared before it.
    Parser(ByteStream& stream, Graph& graph)
        : m_expected(std::max<qint64>(0, stream.ExpectedSize()))
        , m_stream(&stream)
        , m_graph(graph)
        , m_ids(m_expected)
    {
    }

    void Run()
    {
        // Set before the first record, since string records decode straight into these blocks.
        m_graph.texts = TextBlocks(m_expected);
        const std::int32_t rootId = readHeader();
        for (;;) {
            // With a container open, the next bytes belong to one of its slots; with none, they
            // start a new record. The end marker is accepted in the second case alone, so a file
            // that stops with slots still due is an error.
            if (m_stack.empty()) {
                if (readTopLevelRecord())
                    break;
            } else {
                readNextSlot();
            }
        }
        resolveReferences();
        // The larger of the two, since a file may turn out longer than its stream promised. Binder
        // sizes its entry budget from this.
        m_graph.byteSize = std::max(m_expected, m_end);
        const ObjectHandle* root = m_ids.Find(rootId);
        // Offset 1 is where the root id stands, right after the header's type byte.
        if (!root || root->kind != ObjectHandle::Kind::Class)
            fail(1, QStringLiteral("the root object %1 is not a record in the file").arg(rootId));
        m_graph.rootIndex = root->index;
    }

private:
    // A record or array whose slots are still being read.
    struct Frame {
        ObjectHandle container;
        // next and count are in slots as the file declares them, so a run of 5 nulls moves next by
        // 5 though it adds a single Value.
        std::int64_t next = 0;
        std::int64_t count = 0;
    };
    // valueIndex is a position in the container's values, which differs from the slot number once
    // a null run longer than one has been stored.
    struct PendingReference {
        ObjectHandle container;
        std::size_t valueIndex;
        std::int32_t id;
        qint64 offset;
    };

    // --- bytes -----------------------------------------------------------------------

    // The byte at `offset` of the file, which must be in the window.
    const unsigned char* bytesAt(qint64 offset) const { return m_window + (offset - m_base); }

    // The gate before bytes are read: once it returns, bytesAt is valid for count bytes from
    // m_pos. It may move the window, so a pointer from an earlier bytesAt must not be kept across
    // it.
    void need(qint64 count, const char* what)
    {
        if (count < 0 || (m_end - m_pos < count && !fill(count)))
            fail(m_pos, QStringLiteral("the file ends inside %1").arg(QLatin1StringView(what)));
    }

    // Reads on from a stream until `count` bytes from m_pos are in the window, keeping the
    // few bytes just read (a character's reader looks back at its lead byte). The window
    // grows only once it is full of what the file really holds, so a length in the file
    // never sets aside more than the bytes that came. False at the end of the stream, or
    // when it fails.
    bool fill(qint64 count)
    {
        if (!m_stream)
            return false;
        // Not before m_base, as those bytes are already gone. Dropping the front first turns it
        // into room at the end, and memmove is needed because the two ranges can overlap.
        const qint64 keepFrom = std::max(m_base, m_pos - LookBehind);
        if (keepFrom > m_base) {
            std::memmove(m_buffer.data(), bytesAt(keepFrom), std::size_t(m_end - keepFrom));
            m_base = keepFrom;
        }
        while (m_end - m_pos < count) {
            // An empty buffer gets 256 KiB plus the slack. If one item needs more than that,
            // filled reaches 262144 with no room left, and the buffer grows to 524288 plus the
            // slack, then goes on doubling.
            const qint64 filled = m_end - m_base;
            // Utf8::ReadSlack bytes past the filled part stay for the decoder's scratch.
            if (qint64(m_buffer.size()) - Utf8::ReadSlack - filled < MinRead)
                m_buffer.resize(std::size_t(std::max(StreamWindow, 2 * filled) + Utf8::ReadSlack));
            const qint64 room = qint64(m_buffer.size()) - Utf8::ReadSlack - filled;
            const qint64 got =
                m_stream->Read(reinterpret_cast<char*>(m_buffer.data()) + filled, room);
            // The end and a failure are treated alike here: need reports that the file ends early,
            // and the reason kept by the stream lets its owner tell the two apart.
            if (got <= 0)
                break;
            m_end += got;
        }
        // Set after the loop, since a resize may have moved the buffer. The readable part takes in
        // the slack at its end, which Read was not given to fill.
        m_window = m_buffer.data();
        m_readable = m_base + qint64(m_buffer.size());
        return m_end - m_pos >= count;
    }

    // What is left to read as far as is known: the bytes in hand, or the stream's length.
    qint64 bytesLeft() const { return std::max(m_expected, m_end) - m_pos; }

    std::uint8_t byte(const char* what)
    {
        need(1, what);
        return *bytesAt(m_pos++);
    }

    template <class T>
    T fixed(const char* what)
    {
        need(sizeof(T), what);
        T value;
        // Copied bytewise because a value may start at any offset, where a load through a cast
        // pointer would be undefined behaviour.
        std::memcpy(&value, bytesAt(m_pos), sizeof(T));
        m_pos += sizeof(T);
        return value; // the format is little-endian, as is every machine we build for
    }

    std::int32_t int32(const char* what) { return fixed<std::int32_t>(what); }

    std::int32_t count(const char* what)
    {
        const qint64 at = m_pos;
        const std::int32_t value = int32(what);
        if (value < 0)
            fail(at, QStringLiteral("negative %1 (%2)").arg(QLatin1StringView(what)).arg(value));
        return value;
    }

    // Reads a length in groups of seven bits, lowest first, the top bit of a byte saying that more
    // follow: AC 02 gives 0x2C + (2 << 7) = 300. A fifth byte may be at most 0x07, which keeps the
    // result within 2147483647 and, as it also rules out a continuation bit, ends the loop there.
    // On return the counted bytes are in the window.
    std::uint32_t lengthPrefix(const char* what)
    {
        const qint64 start = m_pos;
        std::uint32_t length = 0;
        for (int shift = 0;; shift += 7) {
            const std::uint8_t b = byte(what);
            if (shift == 28 && b > 0x07)
                fail(start,
                     QStringLiteral("the length of %1 overflows").arg(QLatin1StringView(what)));
            length |= std::uint32_t(b & 0x7F) << shift;
            if (!(b & 0x80))
                break;
        }
        need(length, what);
        return length;
    }

    QString lengthPrefixedString(const char* what)
    {
        const qint64 start = m_pos;
        const std::uint32_t length = lengthPrefix(what);
        // The pointer stays good until decode has run, since lengthPrefix has brought the text
        // into the window and nothing reads on in between.
        const char* text = reinterpret_cast<const char*>(bytesAt(m_pos));
        m_pos += length;
        return decode(QByteArrayView(text, length), start, what);
    }

    // A string object's text, decoded straight into the graph's text blocks. The bytes after
    // it are read as scratch where the file has enough of them.
    Text lengthPrefixedText(const char* what)
    {
        const qint64 start = m_pos;
        const std::uint32_t length = lengthPrefix(what);
        const unsigned char* bytes = bytesAt(m_pos);
        m_pos += length;
        // Room for length units is enough, as a text never has more UTF-16 units than UTF-8 bytes.
        // Commit then takes the number of units decoded.
        char16_t* room = m_graph.texts.Room(length, Utf8::WriteSlack);
        // With a stream the padded decoder applies, since fill leaves ReadSlack bytes past the
        // data. With bytes in memory, a text too close to the end goes to the plain one.
        const qsizetype units = m_readable - m_pos >= Utf8::ReadSlack
                                    ? Utf8::DecodePadded(bytes, length, room)
                                    : Utf8::Decode(bytes, length, room);
        if (units < 0)
            fail(start, QStringLiteral("%1 is not valid UTF-8").arg(QLatin1StringView(what)));
        return m_graph.texts.Commit(units);
    }

    // A string object's text, decoded or, for a graph that keeps them as bytes, not; its
    // index in the graph's texts.
    std::uint32_t text(const char* what)
    {
        if (!m_textsAsBytes) {
            m_graph.strings.push_back(lengthPrefixedText(what));
            return std::uint32_t(m_graph.strings.size() - 1);
        }
        const qint64 start = m_pos;
        const std::uint32_t length = lengthPrefix(what);
        m_graph.rawTexts.push_back(RawText{bytesAt(m_pos), qsizetype(length), start});
        m_pos += length;
        return std::uint32_t(m_graph.rawTexts.size() - 1);
    }

    QString decode(QByteArrayView utf8, qint64 at, const char* what)
    {
        QString text;
        if (!Utf8::Decode(reinterpret_cast<const unsigned char*>(utf8.data()), utf8.size(), text))
            fail(at, QStringLiteral("%1 is not valid UTF-8").arg(QLatin1StringView(what)));
        return text;
    }

    // --- records ---------------------------------------------------------------------

    std::int32_t readHeader()
    {
        // The header takes 17 bytes: a type byte and four Int32s. Other versions are refused here,
        // before a record is read under the wrong rules.
        if (byte("the header") != std::uint8_t(RecordType::SerializedStreamHeader))
            fail(0, QStringLiteral("not a stored data file (no stream header)"));
        const std::int32_t rootId = int32("the header");
        int32("the header"); // header id: no meaning for a single object graph
        const qint64 versionAt = m_pos;
        const std::int32_t major = int32("the header");
        const std::int32_t minor = int32("the header");
        if (major != 1 || minor != 0)
            fail(versionAt,
                 QStringLiteral("unsupported format version %1.%2").arg(major).arg(minor));
        return rootId;
    }

    // Reads one record between objects; true at the end of the stream.
    bool readTopLevelRecord()
    {
        const qint64 at = m_pos;
        const auto type = static_cast<RecordType>(byte("a record"));
        switch (type) {
        case RecordType::MessageEnd:
            return true;
        case RecordType::BinaryLibrary:
            readLibrary();
            return false;
        default:
            if (!readObjectRecord(type, at))
                fail(at,
                     QStringLiteral("unexpected record type %1 between objects").arg(int(type)));
            return false;
        }
    }

    void readLibrary()
    {
        const qint64 at = m_pos;
        const std::int32_t id = int32("a library record");
        QString name = lengthPrefixedString("a library name");
        if (!m_libraryIds.insert(id).second)
            fail(at, QStringLiteral("library id %1 appears twice").arg(id));
        m_graph.libraries.emplace_back(id, std::move(name));
    }

    // Every member of a class type names a library, so this is asked as often as the file has
    // such members: through a set, not a scan of every library.
    void checkLibrary(std::int32_t id, qint64 at)
    {
        // A library must have been declared before a record or member type names it.
        if (!m_libraryIds.contains(id))
            fail(at, QStringLiteral("unknown library id %1").arg(id));
    }

    // Once for every object of the file: the refusal is kept out of line, so that this stays
    // small enough to be inlined into the reading of a list.
    void registerObject(std::int32_t id, ObjectHandle handle, qint64 at)
    {
        if (!m_ids.Insert(id, handle))
            idTwice(id, at);
    }
    [[noreturn, gnu::cold, gnu::noinline]] static void idTwice(std::int32_t id, qint64 at)
    {
        fail(at, QStringLiteral("object id %1 appears twice").arg(id));
    }

    // Reads an object record (a record, string or array) whose type byte was just read.
    // Returns false for record types that are not objects.
    bool readObjectRecord(RecordType type, qint64 at, Value* asValue = nullptr)
    {
        ObjectHandle handle;
        switch (type) {
        case RecordType::ClassWithId:
        case RecordType::SystemClassWithMembers:
        case RecordType::ClassWithMembers:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes:
            handle = readClassRecord(type, at);
            break;
        case RecordType::BinaryObjectString: {
            const std::int32_t id = int32("a string record");
            handle = {ObjectHandle::Kind::String, text("a string")};
            registerObject(id, handle, at);
            break;
        }
        case RecordType::BinaryArray:
        case RecordType::ArraySinglePrimitive:
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString:
            handle = readArrayRecord(type, at);
            break;
        default:
            return false;
        }
        if (asValue) {
            asValue->type = Value::Type::Object;
            asValue->object = handle;
        }
        return true;
    }

    ClassInfo readClassInfo()
    {
        ClassInfo info;
        info.name = lengthPrefixedString("a class name");
        const std::int32_t members = count("member count");
        // A name takes at least its one length byte, so a count beyond the bytes left is refused
        // before the loop starts.
        need(members, "the member names");
        for (std::int32_t i = 0; i < members; ++i)
            info.memberNames.push_back(lengthPrefixedString("a member name"));
        return info;
    }

    MemberType readAdditionalInfo(BinaryType type, qint64 at)
    {
        MemberType member;
        member.binaryType = type;
        switch (type) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            member.primitive = readPrimitiveType(false);
            break;
        case BinaryType::SystemClass:
            member.className = lengthPrefixedString("a class name");
            break;
        case BinaryType::Class:
            member.className = lengthPrefixedString("a class name");
            member.libraryId = int32("a class type");
            checkLibrary(member.libraryId, at);
            break;
        case BinaryType::String:
        case BinaryType::Object:
        case BinaryType::ObjectArray:
        case BinaryType::StringArray:
            break;
        // The type byte arrives here through an unchecked cast, so this is where an unknown one is
        // refused.
        default:
            fail(at, QStringLiteral("unknown member type %1").arg(int(type)));
        }
        return member;
    }

    PrimitiveType readPrimitiveType(bool allowNullAndString)
    {
        const qint64 at = m_pos;
        const auto type = static_cast<PrimitiveType>(byte("a primitive type"));
        switch (type) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::Char:
        case PrimitiveType::Decimal:
        case PrimitiveType::Double:
        case PrimitiveType::Int16:
        case PrimitiveType::Int32:
        case PrimitiveType::Int64:
        case PrimitiveType::SByte:
        case PrimitiveType::Single:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime:
        case PrimitiveType::UInt16:
        case PrimitiveType::UInt32:
        case PrimitiveType::UInt64:
            return type;
        case PrimitiveType::Null:
        case PrimitiveType::String:
            if (allowNullAndString)
                return type;
            break;
        }
        fail(at, QStringLiteral("invalid primitive type %1").arg(int(type)));
    }

    ObjectHandle readClassRecord(RecordType type, qint64 at)
    {
        std::int32_t id = 0;
        std::uint32_t infoIndex = 0;
        // A ClassWithId record has no member list: it borrows the one an earlier record declared,
        // found by that record's id. m_metadata knows the ids read so far, so the declaring record
        // must come first.
        if (type == RecordType::ClassWithId) {
            id = int32("a record");
            const std::int32_t metadataId = int32("a record");
            const auto it = m_metadata.find(metadataId);
            if (it == m_metadata.end())
                fail(at, QStringLiteral("record %1 refers to metadata %2, which is not in the file")
                             .arg(id)
                             .arg(metadataId));
            infoIndex = it->second;
        } else {
            const qint64 infoAt = m_pos;
            need(4, "a record");
            std::memcpy(&id, bytesAt(m_pos), 4);
            m_pos += 4;
            ClassInfo info = readClassInfo();
            const auto members = info.memberNames.size();
            const bool typed = type == RecordType::SystemClassWithMembersAndTypes ||
                               type == RecordType::ClassWithMembersAndTypes;
            if (typed) {
                need(members, "the member types");
                // The type bytes come first as a block and their extra data after it, so the bytes
                // are collected before any extra is read.
                std::vector<BinaryType> binaryTypes;
                for (qsizetype i = 0; i < members; ++i)
                    binaryTypes.push_back(static_cast<BinaryType>(*bytesAt(m_pos++)));
                for (BinaryType binaryType : binaryTypes)
                    info.memberTypes.push_back(readAdditionalInfo(binaryType, infoAt));
            } else {
                // Without declared types each member counts as Object, so its slot is read as a
                // record with a type byte of its own.
                info.memberTypes.assign(members, MemberType{});
            }
            if (type == RecordType::ClassWithMembers ||
                type == RecordType::ClassWithMembersAndTypes) {
                info.libraryId = int32("a record");
                checkLibrary(info.libraryId, infoAt);
            }
            infoIndex = std::uint32_t(m_graph.classes.size());
            m_graph.classes.push_back(std::move(info));
            if (!m_metadata.try_emplace(id, infoIndex).second)
                fail(at, QStringLiteral("object id %1 appears twice").arg(id));
        }
        const ObjectHandle handle{ObjectHandle::Kind::Class,
                                  std::uint32_t(m_graph.classObjects.size())};
        m_graph.classObjects.push_back(ClassObject{id, infoIndex, at, {}});
        registerObject(id, handle, at);
        const auto members = m_graph.classes[infoIndex].memberNames.size();
        // The values arrive later through this frame. A class without members needs none, being
        // complete already.
        if (members > 0)
            m_stack.push_back(Frame{handle, 0, members});
        return handle;
    }

    ObjectHandle readArrayRecord(RecordType type, qint64 at)
    {
        ArrayObject array;
        array.id = int32("an array record");
        array.offset = at;
        if (type == RecordType::BinaryArray) {
            const auto shape = static_cast<BinaryArrayType>(byte("an array record"));
            if (std::uint8_t(shape) > std::uint8_t(BinaryArrayType::RectangularOffset))
                fail(at, QStringLiteral("unknown array shape %1").arg(int(shape)));
            const std::int32_t rank = count("array rank");
            if (rank < 1 || rank > 32)
                fail(at, QStringLiteral("invalid array rank %1").arg(rank));
            qint64 slots = 1;
            for (std::int32_t i = 0; i < rank; ++i) {
                // Checked after each factor, so both sides are below 2^31 before a multiplication
                // and the product fits 64 bits. Lengths of 65536 by 65536 give 4294967296 and are
                // refused.
                slots *= count("array length");
                if (slots > std::numeric_limits<std::int32_t>::max())
                    fail(at, QStringLiteral("array too large"));
            }
            const bool withOffsets = shape == BinaryArrayType::SingleOffset ||
                                     shape == BinaryArrayType::JaggedOffset ||
                                     shape == BinaryArrayType::RectangularOffset;
            if (withOffsets) {
                // The bounds are read just to step over them; the slots are kept as one flat
                // sequence whatever the rank.
                for (std::int32_t i = 0; i < rank; ++i)
                    int32("array lower bound");
            }
            array.length = std::int32_t(slots);
            const qint64 typeAt = m_pos;
            array.elementType =
                readAdditionalInfo(static_cast<BinaryType>(byte("an array record")), typeAt);
        } else {
            array.length = count("array length");
            if (type == RecordType::ArraySinglePrimitive) {
                array.elementType.binaryType = BinaryType::Primitive;
                array.elementType.primitive = readPrimitiveType(false);
            } else {
                array.elementType.binaryType =
                    type == RecordType::ArraySingleString ? BinaryType::String : BinaryType::Object;
            }
        }
        const ObjectHandle handle{ObjectHandle::Kind::Array, std::uint32_t(m_graph.arrays.size())};
        // Copied out because array is moved from below. The room reserveFor makes goes along with
        // the move.
        const std::int32_t id = array.id;
        const std::int32_t length = array.length;
        reserveFor(array);
        m_graph.arrays.push_back(std::move(array));
        registerObject(id, handle, at);
        if (length > 0)
            m_stack.push_back(Frame{handle, 0, length});
        return handle;
    }

    // A list's slots, and its texts when it holds texts, are known in number once its
    // record begins: room is made for them at once instead of by doubling, which in a new
    // process costs more in fresh pages than in copying. Every slot takes at least one byte
    // of what is left of the file, so a declared length never reserves more than that.
    void reserveFor(ArrayObject& array)
    {
        const auto slots = std::size_t(std::min<qint64>(array.length, bytesLeft()));
        array.values.reserve(slots);
        PreferLargePagesFor(array.values);
        if (array.id > 0)
            m_ids.Expect(qint64(array.id) + qint64(slots));
        if (array.elementType.binaryType == BinaryType::Primitive)
            return;
        if (m_textsAsBytes)
            reserveTexts(m_graph.rawTexts, slots);
        else
            reserveTexts(m_graph.strings, slots);
    }

    template <class Texts>
    static void reserveTexts(Texts& texts, std::size_t slots)
    {
        if (texts.capacity() - texts.size() < slots) {
            texts.reserve(std::max(texts.size() + slots, texts.capacity() * 2));
            PreferLargePagesFor(texts);
        }
    }

    // --- slots -----------------------------------------------------------------------

    const MemberType& slotType(const Frame& frame) const
    {
        // An array has one type for its slots, a class one per member, so for a class frame.next
        // must still be below count.
        if (frame.container.kind == ObjectHandle::Kind::Array)
            return m_graph.arrays[frame.container.index].elementType;
        const ClassObject& object = m_graph.classObjects[frame.container.index];
        return m_graph.classes[object.classInfo].memberTypes[std::size_t(frame.next)];
    }

    std::vector<Value>& slotValues(ObjectHandle container)
    {
        return container.kind == ObjectHandle::Kind::Array
                   ? m_graph.arrays[container.index].values
                   : m_graph.classObjects[container.index].values;
    }

    void readNextSlot()
    {
        Frame& frame = m_stack.back();
        if (frame.next == frame.count) {
            m_stack.pop_back();
            return;
        }
        const ObjectHandle container = frame.container;
        const MemberType& type = slotType(frame);
        if (type.binaryType == BinaryType::String && container.kind == ObjectHandle::Kind::Array) {
            readTextSlots(frame, m_graph.arrays[container.index].values);
            if (frame.next == frame.count)
                return;
        }
        if (type.binaryType == BinaryType::Primitive) {
            const Value value = readPrimitive(type.primitive);
            ++frame.next;
            slotValues(container).push_back(value);
            return;
        }

        const qint64 at = m_pos;
        const auto record = static_cast<RecordType>(byte("a value"));
        Value value;
        switch (record) {
        case RecordType::BinaryLibrary:
            readLibrary(); // may precede the record it names, inside a value
            return;
        case RecordType::ObjectNull:
            ++frame.next;
            break;
        case RecordType::ObjectNullMultiple256:
        case RecordType::ObjectNullMultiple: {
            const std::int64_t run = record == RecordType::ObjectNullMultiple256
                                         ? byte("a run of nulls")
                                         : count("null run length");
            if (container.kind != ObjectHandle::Kind::Array)
                fail(at, QStringLiteral("a run of nulls inside a record"));
            if (run < 1 || run > frame.count - frame.next)
                fail(at, QStringLiteral("a run of %1 nulls overflows its array").arg(run));
            frame.next += run;
            m_graph.nullRunSlots += run;
            value.type = Value::Type::NullRun;
            value.bits = std::uint64_t(run);
            break;
        }
        case RecordType::MemberReference: {
            const std::int32_t id = int32("a reference");
            ++frame.next;
            value.type = Value::Type::Reference;
            value.bits = std::uint32_t(id);
            m_references.push_back({container, slotValues(container).size(), id, at});
            break;
        }
        case RecordType::MemberPrimitiveTyped:
            ++frame.next;
            value = readPrimitive(readPrimitiveType(false));
            break;
        default:
            ++frame.next; // `frame` may dangle once the record below pushes a frame
            if (!readObjectRecord(record, at, &value))
                fail(at, QStringLiteral("unexpected record type %1 in a value").arg(int(record)));
            break;
        }
        slotValues(container).push_back(value);
    }

    // The slots of an array of texts for as long as each is a text whose record is wholly in
    // the window: a quote list is little else, and each is read here without the general
    // slot's dispatch and checks on every byte. Anything else (an empty slot, a reference, a
    // record that runs past the window or holds something wrong) is left where it starts, for
    // readNextSlot to read or to refuse at the same offset with the same words. A graph that
    // keeps its texts as bytes takes them here undecoded, as text() does.
    void readTextSlots(Frame& frame, std::vector<Value>& values)
    {
        constexpr qint64 longestHead = 1 + 4 + 5; // record type, id, longest length prefix
        while (frame.next < frame.count && m_end - m_pos >= longestHead) {
            const unsigned char* const head = bytesAt(m_pos);
            if (head[0] != std::uint8_t(RecordType::BinaryObjectString))
                return;
            std::int32_t id;
            std::memcpy(&id, head + 1, 4);
            // A quote's length takes one byte or two, at random: both are read without a
            // branch, a longer prefix through the loop.
            const std::uint32_t first = head[5];
            const std::uint32_t second = head[6];
            const std::uint32_t two = first >> 7;
            std::uint32_t length = (first & 0x7F) | (((second & 0x7F) << 7) & (0u - two));
            int prefix = 1 + int(two);
            if (two && (second & 0x80)) {
                length = 0;
                prefix = 0;
                for (int shift = 0;; shift += 7) {
                    const std::uint8_t b = head[5 + prefix++];
                    if (shift == 28 && b > 0x07)
                        return;
                    length |= std::uint32_t(b & 0x7F) << shift;
                    if (!(b & 0x80))
                        break;
                }
            }
            const qint64 textAt = m_pos + 5 + prefix;
            const qint64 textEnd = textAt + qint64(length);
            if (textEnd > m_end)
                return;
            const unsigned char* const bytes = head + 5 + prefix;
            const qint64 at = m_pos;
            std::uint32_t index = 0;
            if (m_textsAsBytes) {
                m_graph.rawTexts.push_back(RawText{bytes, qsizetype(length), at + 5});
                index = std::uint32_t(m_graph.rawTexts.size() - 1);
            } else {
                char16_t* const room = m_graph.texts.Room(length, Utf8::WriteSlack);
                const qsizetype units = m_readable - textEnd >= Utf8::ReadSlack
                                            ? Utf8::DecodePadded(bytes, length, room)
                                            : Utf8::Decode(bytes, length, room);
                if (units < 0)
                    return;
                m_graph.strings.push_back(m_graph.texts.Commit(units));
                index = std::uint32_t(m_graph.strings.size() - 1);
            }
            m_pos = textEnd;
            const ObjectHandle handle{ObjectHandle::Kind::String, index};
            registerObject(id, handle, at);
            ++frame.next;
            // Filled where it lies: a value put together on the stack and copied over is
            // read back whole from stores of its parts, which stalls.
            Value& value = values.emplace_back();
            value.type = Value::Type::Object;
            value.object = handle;
        }
    }

    Value readPrimitive(PrimitiveType type)
    {
        Value value;
        value.type = Value::Type::Primitive;
        value.primitive = type;
        switch (type) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
            value.bits = byte("a value");
            break;
        case PrimitiveType::SByte:
            value.bits = std::uint64_t(std::int64_t(fixed<std::int8_t>("a value")));
            break;
        case PrimitiveType::Int16:
            value.bits = std::uint64_t(std::int64_t(fixed<std::int16_t>("a value")));
            break;
        case PrimitiveType::UInt16:
            value.bits = fixed<std::uint16_t>("a value");
            break;
        case PrimitiveType::Int32:
            value.bits = std::uint64_t(std::int64_t(fixed<std::int32_t>("a value")));
            break;
        case PrimitiveType::UInt32:
        case PrimitiveType::Single:
            value.bits = fixed<std::uint32_t>("a value");
            break;
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::Double:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime:
            value.bits = fixed<std::uint64_t>("a value");
            break;
        case PrimitiveType::Char:
            value.bits = readChar();
            break;
        case PrimitiveType::Decimal:
            // Kept as its text; no stored record of the app has one.
            value.bits = text("a decimal");
            break;
        case PrimitiveType::Null:
        case PrimitiveType::String:
            fail(m_pos, QStringLiteral("invalid primitive type %1").arg(int(type)));
        }
        return value;
    }

    std::uint32_t readChar()
    {
        const qint64 start = m_pos;
        const std::uint8_t lead = byte("a character");
        // The lead byte tells the length: 0xE2 >> 4 is 0xE, so three bytes. A continuation byte
        // such as 0x80 matches none of the patterns and gives 0.
        const int length = lead < 0x80           ? 1
                           : (lead >> 5) == 0x6  ? 2
                           : (lead >> 4) == 0xE  ? 3
                           : (lead >> 3) == 0x1E ? 4
                                                 : 0;
        if (length == 0)
            fail(start, QStringLiteral("a character is not valid UTF-8"));
        // This may shift the window, but the lead byte is one back from m_pos and so within
        // LookBehind.
        need(length - 1, "a character");
        const QString text =
            decode(QByteArrayView(reinterpret_cast<const char*>(bytesAt(start)), length), start,
                   "a character");
        // need and decode do not advance m_pos, which still stands just after the lead byte.
        m_pos = start + length;
        return text.isEmpty() ? 0 : text.at(0).unicode();
    }

    // --- references ------------------------------------------------------------------

    void resolveReferences()
    {
        // A reference may name an object that comes later in the file, so the look-up waits until
        // m_ids is complete. The stored indexes still hold, because values are only appended while
        // reading.
        for (const PendingReference& ref : m_references) {
            const ObjectHandle* target = m_ids.Find(ref.id);
            if (!target)
                fail(
                    ref.offset,
                    QStringLiteral("reference to object %1, which is not in the file").arg(ref.id));
            Value& value = slotValues(ref.container)[ref.valueIndex];
            value.type = Value::Type::Object;
            value.object = *target;
        }
    }

    // A stream's window: bytes m_base to m_end of the file are in m_buffer. Bytes in
    // memory are all one window from the start.
    static constexpr qint64 StreamWindow = 256 * 1024;
    static constexpr qint64 MinRead = 16 * 1024;
    static constexpr qint64 LookBehind = 8;
    const bool m_textsAsBytes = false;
    const unsigned char* m_window = nullptr;
    qint64 m_base = 0;
    qint64 m_end = 0;
    qint64 m_readable = 0; // up to here the window's memory may be read as scratch
    qint64 m_expected = 0;
    ByteStream* m_stream = nullptr;
    std::vector<unsigned char> m_buffer;
    // The file offset of the next byte to read, not an index into the buffer, so it can serve as
    // an error offset as it stands.
    qint64 m_pos = 0;
    Graph& m_graph;
    IdMap m_ids;
    // Holds the records that bring their own member list; a ClassWithId record is not added.
    std::unordered_map<std::int32_t, std::uint32_t> m_metadata; // record id -> its class info
    std::unordered_set<std::int32_t> m_libraryIds;
    std::vector<Frame> m_stack;
    std::vector<PendingReference> m_references;
};

} // namespace

namespace {

template <class Source, class... Options>
Result<Graph> parse(Source& source, Options... options)
{
    Graph graph;
    try {
        Parser(source, graph, options...).Run();
    } catch (const ParseFailure& failure) {
        return failure.error;
    } catch (const std::bad_alloc&) {
        return Error{-1, QStringLiteral("the file is too large to read")};
    }
    return graph;
}

} // namespace

Result<Graph> Graph::Parse(QByteArrayView bytes)
{
    return parse(bytes);
}

Result<Graph> Graph::ParseTextsAsBytes(QByteArrayView bytes)
{
    return parse(bytes, true);
}

Result<Graph> Graph::Parse(ByteStream& stream)
{
    return parse(stream);
}

} // namespace core::nrbf
