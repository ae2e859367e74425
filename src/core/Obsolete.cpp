/*
 * Carries earlier favorites and user data over into the current records, then deletes the earlier
 * files. MigrateOlderFiles drives the steps: Persistence reads, Conversion maps and writes, and
 * Persistence writes the results and clears up. An empty optional passes through the steps as
 * "nothing to do", so an absent earlier file causes no write of its current counterpart.
 */
#include "Obsolete.h"

#include "CommonVariables.h"

#include <cmath>

namespace core::Obsolete {

namespace {
// Reduces every status other than Loaded to an empty optional, which leaves the later steps a
// single case to test.
template <class T>
std::optional<T> readOlder(StoredFiles& files, const QString& fileName)
{
    auto outcome = files.Read<T>(fileName);
    if (outcome.status != StoredFiles::ReadStatus::Loaded)
        return std::nullopt;
    return outcome.record;
}
} // namespace

std::optional<Favorites> Persistence::GetObsoleteFavorites()
{
    return readOlder<Favorites>(m_files, CommonVariables::Obsolete_FavoritesPath);
}

std::optional<UserData> Persistence::GetObsoleteUserData()
{
    return readOlder<UserData>(m_files, CommonVariables::Obsolete_UserDataPath);
}

void Persistence::SaveFavorites(const std::optional<FavoritesList>& favorites)
{
    if (favorites && m_files.Write(CommonVariables::FavoriteListPathFile, *favorites))
        qCDebug(lcStorage) << "[#] Created new favorites list file from obsolete";
}

void Persistence::SavePersonalData(const std::optional<PersonalData>& personalData)
{
    if (personalData && m_files.Write(CommonVariables::PersonalDataPathFile, *personalData))
        qCDebug(lcStorage) << "[#] Created new personal data file from obsolete";
}

void Persistence::ClearFiles()
{
    // The older quote list is deleted without being converted, unlike the other two.
    for (const QString& name :
         {CommonVariables::Obsolete_FavoritesPath, CommonVariables::Obsolete_UserDataPath,
          CommonVariables::Obsolete_QuotesPath}) {
        if (m_files.Exists(name))
            m_files.Remove(name);
    }
}

std::int32_t Conversion::ConvertMusicIndex(float obsoleteIndex)
{
    // Accepts earlier indexes from 0 to 1 and shifts them to count from 1: 0.7 gives 1 and 1.0
    // gives 2, while 1.5 is out of range and gives 1.
    const float next = obsoleteIndex + 1.0f;
    // The negated test also sends NaN to the first track.
    if (!(next >= 1.0f && next <= 2.0f))
        return 1;
    return std::int32_t(std::trunc(obsoleteIndex)) + 1;
}

std::optional<FavoritesList> Conversion::ConvertFavorites(const std::optional<Favorites>& obsolete)
{
    if (!obsolete)
        return std::nullopt;
    FavoritesList list;
    // The earlier format held bare texts, so each one is filed under the default category; order
    // and duplicates are kept.
    for (const QString& text : obsolete->favs)
        list.Quotes.append(QuoteWithCategory{text, CommonVariables::DefaultCategory});
    if (m_files.Write(CommonVariables::FavoriteListPathFile, list))
        qCDebug(lcStorage) << "[#] Converted from obsolete favorites with success";
    // Handed on whatever the outcome of the write; SaveFavorites then writes the same file from
    // it.
    return list;
}

std::optional<PersonalData> Conversion::ConvertUserData(const std::optional<UserData>& obsolete)
{
    if (!obsolete)
        return std::nullopt;
    PersonalData data;
    // Three values are carried over, one for notifications and two for music; the rest keeps its
    // defaults.
    data.Notifications = core::Notifications{};
    data.Notifications.NewQuotesNotification = obsolete->nots;
    data.Music = core::Music{};
    data.Music.Play = obsolete->music;
    data.Music.MusicIndex = ConvertMusicIndex(obsolete->musicIndex);
    if (m_files.Write(CommonVariables::PersonalDataPathFile, data))
        qCDebug(lcStorage) << "[#] Converted from obsolete user data with success";
    return data;
}

void MigrateOlderFiles(StoredFiles& files)
{
    Persistence persistence(files);
    Conversion conversion(files);
    // Both reads come first and ClearFiles last, because it deletes the sources.
    const auto olderFavorites = persistence.GetObsoleteFavorites();
    const auto olderUserData = persistence.GetObsoleteUserData();
    const auto favorites = conversion.ConvertFavorites(olderFavorites);
    const auto personalData = conversion.ConvertUserData(olderUserData);
    persistence.SaveFavorites(favorites);
    persistence.SavePersonalData(personalData);
    persistence.ClearFiles();
}

} // namespace core::Obsolete
