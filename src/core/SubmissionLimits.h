#pragma once

#include <string_view>

namespace core {

// How long the texts of a quote submission may be. They are set so that the whole form
// fits the server's limit on a request whatever is typed, and they hold for every quote the
// user writes, sent or kept in the app.
struct SubmissionLimits {
    // What tovi-server takes of a request's body; a larger one it refuses unread (413).
    static constexpr long ServerBodyLimit = 8 * 1024;
    // In UTF-16 units: a unit is at most three UTF-8 bytes, and the form encoding makes each
    // of them three characters ("%c8").
    static constexpr int EncodedBytesPerUnit = 9;
    static constexpr int FullNameMaxLength = 60;
    static constexpr int AgeMaxLength = 10;
    static constexpr int EmailMaxLength = 100;
    static constexpr int HashtagMaxLength = 40;
    static constexpr int InstagramMaxLength = 31;
    // The names, "=" and "&" of the six fields.
    static constexpr long FormFramingBytes =
        long(std::string_view("fullName=&age=&quote=&instagram=&email=&hashtag=").size());
    static constexpr int QuoteMaxLength =
        int((ServerBodyLimit - FormFramingBytes -
             EncodedBytesPerUnit * (FullNameMaxLength + AgeMaxLength + EmailMaxLength +
                                    HashtagMaxLength + InstagramMaxLength)) /
            EncodedBytesPerUnit);
    // A shorter quote is no quote.
    static constexpr int QuoteMinLength = 6;
};

} // namespace core
