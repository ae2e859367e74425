#pragma once

#include "StoredFiles.h"
#include "records/FavoritesList.h"
#include "records/ObsoleteRecords.h"
#include "records/PersonalData.h"

#include <optional>

// Carrying the user's data over from the app's earlier file set.
namespace core::Obsolete {

// Access to the earlier files.
class Persistence {
public:
    explicit Persistence(StoredFiles& files) : m_files(files) {}

    // None when the file is missing, or damaged (it is then put aside).
    std::optional<Favorites> GetObsoleteFavorites();
    std::optional<UserData> GetObsoleteUserData();
    void SaveFavorites(const std::optional<FavoritesList>& favorites);
    void SavePersonalData(const std::optional<PersonalData>& personalData);
    void ClearFiles();

private:
    StoredFiles& m_files;
};

// The earlier records turned into the current ones.
class Conversion {
public:
    explicit Conversion(StoredFiles& files) : m_files(files) {}

    std::optional<FavoritesList> ConvertFavorites(const std::optional<Favorites>& obsolete);
    std::optional<PersonalData> ConvertUserData(const std::optional<UserData>& obsolete);

    static std::int32_t ConvertMusicIndex(float obsoleteIndex);

private:
    StoredFiles& m_files;
};

// The whole migration, in its fixed order; does nothing when no earlier file exists.
void MigrateOlderFiles(StoredFiles& files);

} // namespace core::Obsolete
