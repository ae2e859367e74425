#pragma once

#include "Format.h"
#include "Result.h"
#include "nrbf/TextBlocks.h"

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <cstdint>
#include <vector>

namespace core::nrbf {

// Which object of the graph a value points at.
struct ObjectHandle {
    enum class Kind : std::uint8_t { None, String, Class, Array };
    Kind kind = Kind::None;
    std::uint32_t index = 0;
};

// One member value or array slot. Primitives are held inline; strings, records and arrays
// are objects of the graph. A NullRun stands for `count` empty array slots in one go, so a
// few bytes in a file never turn into millions of values in memory.
struct Value {
    enum class Type : std::uint8_t {
        Null,
        NullRun,
        Primitive,
        Object,
        Reference, // only while reading: resolved into Object once the stream is read
    };
    Type type = Type::Null;
    PrimitiveType primitive = PrimitiveType::Null; // for Primitive
    ObjectHandle object;                           // for Object
    std::uint64_t bits = 0; // primitive payload, run length, or referenced id

    bool IsNull() const { return type == Type::Null; }
    bool IsPrimitive(PrimitiveType p) const { return type == Type::Primitive && primitive == p; }
    std::int32_t AsInt32() const { return static_cast<std::int32_t>(bits); }
    bool AsBool() const { return bits != 0; }
    float AsSingle() const;
    double AsDouble() const;
};

// The declared type of a member or of an array's elements.
struct MemberType {
    BinaryType binaryType = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Null; // for Primitive and PrimitiveArray
    QString className;                             // for SystemClass and Class
    std::int32_t libraryId = 0;                    // for Class
};

struct ClassInfo {
    QString name;
    QList<QString> memberNames;
    std::vector<MemberType> memberTypes;
    std::int32_t libraryId = 0; // 0 for system classes
};

struct ClassObject {
    std::int32_t id = 0;
    std::uint32_t classInfo = 0; // index into Graph::classes
    qint64 offset = 0;           // where its record starts
    std::vector<Value> values;   // one per member, in the class's member order
};

struct ArrayObject {
    std::int32_t id = 0;
    qint64 offset = 0;
    std::int32_t length = 0; // number of slots, counting those in null runs
    MemberType elementType;
    std::vector<Value> values; // slots, with NullRun entries standing for runs of nulls
};

// Bytes that arrive a piece at a time, as a file does when it is read: a parse from a
// stream holds a small window of them instead of the whole file.
class ByteStream {
public:
    virtual ~ByteStream() = default;
    // Up to `capacity` bytes into `into`: how many came, 0 at the end, -1 when the stream
    // failed (it keeps the reason).
    virtual qint64 Read(char* into, qint64 capacity) = 0;
    // The length the stream should have (a file's size when it was opened), which sizes
    // what the parse sets aside; it may still turn out longer or shorter.
    virtual qint64 ExpectedSize() const = 0;
};

// A string object's text as the file holds it: UTF-8, not yet decoded nor checked.
struct RawText {
    const unsigned char* bytes = nullptr;
    qsizetype size = 0;
    qint64 offset = 0; // where its record starts
};

// A whole stored file, read and with every reference resolved.
class Graph {
public:
    static Result<Graph> Parse(QByteArrayView bytes);
    // The same, with the string objects' texts left as the file's bytes in `rawTexts`
    // (`strings` stays empty): for a reader that needs few of them decoded. Nothing checks
    // that they are UTF-8, which the reader must do to refuse what Parse refuses. `bytes`
    // must outlive the graph.
    static Result<Graph> ParseTextsAsBytes(QByteArrayView bytes);
    // The same from a stream, with the same result and the same errors at the same offsets;
    // a stream that fails gives an error too, and keeps its own reason.
    static Result<Graph> Parse(ByteStream& stream);

    const ClassObject& Root() const { return classObjects[rootIndex]; }
    const ClassInfo& InfoOf(const ClassObject& object) const { return classes[object.classInfo]; }
    // Index of the named member in the object's class, or -1.
    int MemberIndex(const ClassObject& object, QStringView name) const;

    // The string objects' texts, and one that shares its block.
    QString String(std::uint32_t index) const { return TextBlocks::String(strings[index]); }

    std::vector<Text> strings;
    std::vector<RawText> rawTexts; // in place of `strings` for ParseTextsAsBytes
    TextBlocks texts;
    std::vector<ClassInfo> classes;
    std::vector<ClassObject> classObjects;
    std::vector<ArrayObject> arrays;
    std::vector<std::pair<std::int32_t, QString>> libraries;
    std::uint32_t rootIndex = 0;
    qint64 byteSize = 0;
    // Array slots that the file's runs of nulls stand for, each run counted once.
    qint64 nullRunSlots = 0;
};

} // namespace core::nrbf
