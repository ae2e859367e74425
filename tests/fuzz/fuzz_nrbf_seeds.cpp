// Writes the fuzzer's seed corpus: valid files of every stored record, as the app writes them,
// with the shapes the reader has to handle (null and repeated texts, runs of empty slots,
// several list entries, boxed days of the week).
//
//   fuzz_nrbf_seeds FOLDER

#include "nrbf/RecordFile.h"
#include "records/Categories.h"
#include "records/FavoritesList.h"
#include "records/ObsoleteRecords.h"
#include "records/PersonalData.h"
#include "records/Quotes.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <limits>

namespace {

using namespace core;

// Set once by main before the first call of seed, which builds its file paths from it.
QDir folder;
// Counted instead of stopping at the first error, so the other seeds are still written and main
// can report the failure at the end.
int failures = 0;

// Stores exactly the bytes of WriteRecord under the given name and replaces a file already there.
// The write is not tried if the file does not open.
template <class T>
void seed(const char* name, const T& record)
{
    QFile file(folder.filePath(QLatin1StringView(name)));
    if (!file.open(QIODevice::WriteOnly) || file.write(nrbf::WriteRecord(record)) < 0) {
        std::fprintf(stderr, "fuzz_nrbf_seeds: cannot write %s\n", qUtf8Printable(file.fileName()));
        ++failures;
    }
}

QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_nrbf_seeds FOLDER\n");
        return 2;
    }
    folder.setPath(QString::fromLocal8Bit(argv[1]));
    // Makes the folder itself along with any absent parents, and succeeds if it already exists.
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "fuzz_nrbf_seeds: cannot make %s\n", argv[1]);
        return 1;
    }

    PersonalData personal;
    // The three times in this record each have a different kind, so local, unspecified and UTC
    // values all get into the corpus.
    personal.Notifications.StartingTime = DateTime(637'000'000'000'000'000, DateTimeKind::Local);
    personal.Notifications.EndingTime =
        DateTime(637'000'300'000'000'000, DateTimeKind::Unspecified);
    personal.Requests.NextResetDate = DateTime(638'000'000'000'000'000, DateTimeKind::Utc);
    seed("personal-default", personal);
    // The same object is changed step by step, so the later personal seeds keep the times set
    // above.
    personal.Notifications.ScheduledNotification = true;
    personal.Notifications.QuotesPerDay = 12;
    personal.Notifications.Days = {WeekendDays::Monday, WeekendDays::Wednesday,
                                   WeekendDays::Saturday, WeekendDays::Sunday};
    personal.Gestures = {true, false, true};
    personal.Music = {false, 0, text("/sdcard/Muzică/ploaie.mp3")};
    personal.Requests.CurrentRequestsSent = 4;
    seed("personal-custom", personal);
    // Only this text differs from the previous seed, which isolates the null case.
    personal.Music.CustomMusicLocation = QString();
    seed("personal-null-text", personal);

    Quotes quotes;
    seed("quotes-empty", quotes);
    // The first and fifth texts are equal, and nulls stand both alone (third) and as a pair (sixth
    // and seventh).
    quotes.List = {text("Fă azi ce poți face mâine.@Nu amâna."),
                   text("Răbdarea e amară, dar rodul ei e dulce."),
                   QString(),
                   text(""),
                   text("Fă azi ce poți face mâine.@Nu amâna."),
                   QString(),
                   QString(),
                   text("Cine se scoală de dimineață departe ajunge.")};
    quotes.BuildNumber = 17;
    quotes.LastUpdateTime = DateTime(638'100'000'000'000'000, DateTimeKind::Local);
    seed("quotes", quotes);
    Quotes sparse;
    // 300 is past 255, so the length of this run does not fit in one byte. NRBF has separate
    // records for short and long runs of nulls, and the pair above is a short one.
    for (int i = 0; i < 300; ++i)
        sparse.List.append(QString());
    sparse.List.append(text("după o lungă tăcere"));
    seed("quotes-null-run", sparse);

    FavoritesList favorites;
    seed("favorites-empty", favorites);
    // A null appears once in each of the two fields, beside texts that repeat across entries.
    favorites.Quotes = {{text("Fii tu însuți."), text("Viață")},
                        {text("Ai răbdare."), text("Viață")},
                        {QString(), text("Dragoste")},
                        {text("Fii tu însuți."), QString()}};
    seed("favorites", favorites);

    Categories categories;
    categories.List = {text("Viață"), text("Dragoste"), text("Prietenie"), text("Viață")};
    seed("categories", categories);

    Obsolete::Favorites oldFavorites;
    oldFavorites.favs = {text("un citat"), text("altul"), text("un citat")};
    // The numbers include a negative one, zero and the largest 32-bit value.
    oldFavorites.globalFavs = {3, 14, 159, -1};
    oldFavorites.verified = {0, std::numeric_limits<std::int32_t>::max()};
    seed("obsolete-favorites", oldFavorites);

    Obsolete::UserData userData;
    // 1.5 and 2.0 have exact binary forms, so they can be compared for equality after a round
    // trip.
    userData.buildIndex = 1.5f;
    userData.themeOriginal = true;
    userData.music = true;
    userData.musicIndex = 2.0f;
    userData.customMusicLink = QString();
    seed("obsolete-userdata-null-text", userData);
    userData.customMusicLink = text("file:///storage/emulated/0/cântec.ogg");
    seed("obsolete-userdata", userData);

    // Any failed seed gives 1, as does a folder that cannot be made; wrong usage gives 2.
    return failures == 0 ? 0 : 1;
}
