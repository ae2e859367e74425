#pragma once

#include <QString>

#include <utility>
#include <variant>

namespace core {

// What went wrong while reading or writing stored data, and where in the bytes.
struct Error {
    qint64 offset = -1; // byte offset in the file, or -1 when no position applies
    QString message;

    QString ToString() const
    {
        return offset >= 0 ? QStringLiteral("byte %1: %2").arg(offset).arg(message) : message;
    }
};

// A value or the error that prevented it.
template <class T>
class Result {
public:
    Result(T value) : m_state(std::move(value)) {}
    Result(Error error) : m_state(std::move(error)) {}

    bool Ok() const { return std::holds_alternative<T>(m_state); }
    explicit operator bool() const { return Ok(); }

    T& Value() & { return std::get<T>(m_state); }
    const T& Value() const& { return std::get<T>(m_state); }
    T&& Value() && { return std::get<T>(std::move(m_state)); }
    const Error& GetError() const { return std::get<Error>(m_state); }

private:
    std::variant<T, Error> m_state;
};

} // namespace core
