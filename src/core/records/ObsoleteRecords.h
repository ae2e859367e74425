/*
 * Describes two older records, one of favorites and one of settings, as plain fields plus a
 * Members function that shows them to a visitor. The quoted names and the field types together
 * form the stored layout.
 */
#pragma once

#include <QList>
#include <QStringList>

#include <cstdint>

// The records of the app's earlier file set, read once by the migration.
namespace core::Obsolete {

struct Favorites {
    static constexpr QStringView ClassName = u"Favorites";

    QStringList favs;
    QList<std::int32_t> globalFavs;
    QList<std::int32_t> verified;

    template <class Self, class Visitor>
    static void Members(Self& self, Visitor&& visit)
    {
        visit(u"favs", self.favs);
        visit(u"globalFavs", self.globalFavs);
        visit(u"verified", self.verified);
    }

    friend bool operator==(const Favorites&, const Favorites&) = default;
};

struct UserData {
    static constexpr QStringView ClassName = u"UserData";

    float buildIndex = 0.0f;
    bool themeOriginal = false;
    bool nots = false;
    bool music = false;
    // A float here, unlike the integer MusicIndex in Music. The field's type selects the stored
    // primitive type, so changing it would describe a different layout.
    float musicIndex = 0.0f;
    QString customMusicLink;

    template <class Self, class Visitor>
    static void Members(Self& self, Visitor&& visit)
    {
        visit(u"buildIndex", self.buildIndex);
        visit(u"themeOriginal", self.themeOriginal);
        visit(u"nots", self.nots);
        visit(u"music", self.music);
        visit(u"musicIndex", self.musicIndex);
        visit(u"customMusicLink", self.customMusicLink);
    }

    friend bool operator==(const UserData&, const UserData&) = default;
};

} // namespace core::Obsolete
