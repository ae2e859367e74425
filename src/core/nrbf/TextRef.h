#pragma once

#include <cstdint>

namespace core::nrbf {

// A text member bound without its text: which of the graph's string objects it is, for a
// reader that decodes only some (see Graph::ParseTextsAsBytes). Bound on the same terms as
// a QString, so a record holding these is refused exactly where one with texts would be.
struct TextRef {
    static constexpr std::uint32_t None = ~std::uint32_t(0);
    std::uint32_t index = None; // None for a null text

    bool IsNull() const { return index == None; }
    friend bool operator==(const TextRef&, const TextRef&) = default;
};

} // namespace core::nrbf
