#pragma once

#include <QString>

#include <cstdint>

namespace core {

struct Music {
    static constexpr QStringView ClassName = u"Music";

    bool Play = true;
    // A built-in track; 0 or less together with a CustomMusicLocation means the user's file.
    std::int32_t MusicIndex = 1;
    QString CustomMusicLocation = QStringLiteral("");

    template <class Self, class Visitor>
    static void Members(Self& self, Visitor&& visit)
    {
        visit(u"Play", self.Play);
        visit(u"MusicIndex", self.MusicIndex);
        visit(u"CustomMusicLocation", self.CustomMusicLocation);
    }

    friend bool operator==(const Music&, const Music&) = default;
};

} // namespace core
