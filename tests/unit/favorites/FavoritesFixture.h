/*
 * Builds a throwaway data folder on disk and starts the favorites logic on it, so that a test can
 * compare what the logic holds in memory with what reached the files. The constructor writes the
 * files before it creates the handler. Afterwards the read helpers go back to the folder, and the
 * frame helper moves the clock that the handler was given.
 */
#pragma once

#include "CommonVariables.h"
#include "FileManager.h"
#include "engine/Page.h"
#include "favorites/FavoritesLogicHandler.h"
#include "platform/doubles/PlatformDoubles.h"
#include "records/Categories.h"
#include "records/FavoritesList.h"

#include <QDir>
#include <QTemporaryDir>

#include <memory>

// A data folder with the given categories and favorites, and the favorites logic loaded
// from it as the app starts it.
struct FavoritesFolder {
    using Favorites = QList<core::QuoteWithCategory>;

    explicit FavoritesFolder(const QStringList& categories, const Favorites& favorites = {})
    {
        core::StoredFiles writer(folder.path());
        writer.Write(core::CommonVariables::CategoriesPathFile, core::Categories{categories});
        // With no favorites the file is not written at all, so the handler starts on a folder that
        // lacks it.
        if (!favorites.isEmpty())
            writer.Write(core::CommonVariables::FavoriteListPathFile,
                         core::FavoritesList{favorites});
        handler = std::make_unique<favorites::FavoritesLogicHandler>(state, fileManager, clock);
    }

    template <class T>
    T read(const QString& name) const
    {
        // A new reader for each call takes the record from the folder, not from the StoredFiles
        // object the handler works through.
        core::StoredFiles reader(folder.path());
        return reader.Read<T>(name).record;
    }
    Favorites storedFavorites() const
    {
        return read<core::FavoritesList>(core::CommonVariables::FavoriteListPathFile).Quotes;
    }
    QStringList storedCategories() const
    {
        return read<core::Categories>(core::CommonVariables::CategoriesPathFile).List;
    }
    // A directory where the file should be: every write of that file fails.
    bool blockWrites(const QString& name) const
    {
        // The file has to go first: mkdir fails while the name is taken, and its result is what
        // the caller checks.
        QFile::remove(folder.filePath(name));
        return QDir(folder.path()).mkdir(name);
    }
    void frames(int count = 1)
    {
        for (int i = 0; i < count; ++i)
            clock.NextFrame();
    }

    // The order of the members matters: files needs the folder's path, and fileManager is given
    // files, quotes, state and cache. Destruction runs in reverse, so the handler goes before
    // everything it was given.
    QTemporaryDir folder;
    core::StoredFiles files{folder.path()};
    core::QuoteState quotes;
    core::FavoritesState state;
    core::QuotesManager cache;
    core::FileManager fileManager{files, quotes, state, cache};
    engine::FrameClock clock;
    platform::doubles::RecordingToast toast;
    engine::Page page{QStringLiteral("OwnQuotes")};
    std::unique_ptr<favorites::FavoritesLogicHandler> handler;
};
