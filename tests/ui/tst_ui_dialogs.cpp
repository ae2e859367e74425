// Every dialog of the app, opened and closed as a user would, on Qt's own (non-native)
// dialogs, as the desktop gets them where no platform theme offers native ones: the window
// comes up, closing it changes nothing, and the app goes on; a file chosen in Qt's dialog the
// way a user chooses it is what its control then takes in.

#include "CommonVariables.h"
#include "StoredFiles.h"
#include "UiHarness.h"
#include "app/FileDialogOpener.h"
#include "favorites/FavoritesBackup.h"
#include "platform/desktop/DialogAudioFilePicker.h"
#include "records/FavoritesList.h"
#include "records/OwnQuotes.h"
#include "records/PersonalData.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;
using core::CommonVariables;
using platform::doubles::MemoryPreferences;
using ui::AppSession;

namespace {

const QStringList Categories{CommonVariables::DefaultCategory, u"Muncă"_s};
const QString OwnTrack = u"/muzica/mea.mp3"_s;

bool pageShown(AppSession& s, const QString& name)
{
    QQuickItem* page = s.Item(name);
    return page && page->isVisible() && qFuzzyCompare(AppSession::Opacity(page), 1.0) &&
           s.Root().main()->pages()->currentPageName() == name &&
           !s.Root().main()->pages()->isSwitching();
}

// Drawn first, so that the page's rows are where a user would see them.
bool click(AppSession& s, const QString& objectName)
{
    s.Window()->grabWindow();
    s.ProcessEvents();
    return s.Click(objectName);
}

bool openPage(AppSession& s, const QString& control, const QString& page)
{
    return click(s, control) && s.RunUntil([&] { return pageShown(s, page); }, 2.0);
}

// A visible item in the window showing exactly this text.
bool textShown(QQuickItem* item, const QString& text)
{
    if (!item || !item->isVisible())
        return false;
    if (item->property("text").toString() == text && AppSession::Opacity(item) > 0.0)
        return true;
    const QList<QQuickItem*> children = item->childItems();
    return std::any_of(children.begin(), children.end(),
                       [&](QQuickItem* child) { return textShown(child, text); });
}

// A dialog drawn by Qt over the window (a popup in the window's overlay) with this title.
std::function<bool(AppSession&)> qtDialog(const QString& title)
{
    return [title](AppSession& s) {
        const QList<QQuickItem*> layers = s.Window()->contentItem()->childItems();
        return std::any_of(layers.begin(), layers.end(), [&](QQuickItem* layer) {
            return layer->inherits("QQuickOverlay") && textShown(layer, title);
        });
    };
}

// The app's own confirmation, faded in.
std::function<bool(AppSession&)> confirmation(const QString& objectName, const QString& title)
{
    return [=](AppSession& s) {
        QQuickItem* item = s.Item(objectName);
        return item && textShown(item, title) && qFuzzyCompare(AppSession::Opacity(item), 1.0);
    };
}

struct Dialog {
    QString row;
    std::function<bool(AppSession&)> open;
    std::function<bool(AppSession&)> shown;
    QString closeControl; // a button that closes it; Escape when empty
    // What closing it left as it was.
    std::function<bool(AppSession&)> unchanged;
};

// The user's own file is chosen: its card, the first of the row, has a remove button.
bool settingsRemoveMusic(AppSession& s)
{
    return openPage(s, u"navSettings"_s, u"Settings"_s) && click(s, u"removeMusic"_s);
}

// The card that adds the user's own file is the last of the music row, scrolled into view.
bool settingsAddMusic(AppSession& s)
{
    if (!openPage(s, u"navSettings"_s, u"Settings"_s))
        return false;
    QQuickItem* row = s.Item(u"musicRow"_s);
    if (!row)
        return false;
    row->setProperty("contentX", row->property("contentWidth").toDouble() - row->width());
    return click(s, u"addMusic"_s);
}

QList<Dialog> dialogs(platform::DialogAudioFilePicker& picker)
{
    return {
        {u"own music"_s,
         settingsAddMusic,
         qtDialog(u"Alege o melodie"_s),
         {},
         [&picker](AppSession&) { return !picker.open(); }},
        {u"own music removal"_s, settingsRemoveMusic,
         confirmation(u"removeMusicDialog"_s, u"Elimini melodia ta din listă?"_s),
         u"cancelRemoveMusic"_s,
         [](AppSession& s) {
             return s.Root().quoteState().PersonalData.Music.CustomMusicLocation == OwnTrack;
         }},
        {u"favorites export"_s,
         [](AppSession& s) {
             return openPage(s, u"navFavorites"_s, u"Favorites"_s) &&
                    click(s, u"exportFavorites"_s);
         },
         qtDialog(u"Salvează o copie a favoritelor"_s),
         {},
         {}},
        {u"favorites import"_s,
         [](AppSession& s) {
             return openPage(s, u"navFavorites"_s, u"Favorites"_s) &&
                    click(s, u"importFavorites"_s);
         },
         qtDialog(u"Adaugă favorite dintr-o copie"_s),
         {},
         {}},
        {u"category removal"_s,
         [](AppSession& s) {
             return openPage(s, u"navFavorites"_s, u"Favorites"_s) &&
                    openPage(s, u"openCategories"_s, u"Categories"_s) &&
                    click(s, u"remove_Muncă"_s);
         },
         confirmation(u"confirmationModal"_s, u"Ștergi categoria „Muncă”?"_s), u"cancelRemove"_s,
         [](AppSession& s) {
             return s.Main()->favorites()->logic()->myQuoteCategories().contains(u"Muncă"_s);
         }},
    };
}

// --- Qt's own file dialog, driven as a user drives it.

// The first visible item under `item` (itself included) that `match` takes, or null.
QQuickItem* findShown(QQuickItem* item, const std::function<bool(QQuickItem*)>& match)
{
    if (!item || !item->isVisible())
        return nullptr;
    if (match(item))
        return item;
    const QList<QQuickItem*> children = item->childItems();
    for (QQuickItem* child : children) {
        if (QQuickItem* found = findShown(child, match))
            return found;
    }
    return nullptr;
}

// Qt's file dialog open over the window, or null: its folder bar knows the dialog.
QObject* openFileDialog(AppSession& s)
{
    const QList<QQuickItem*> layers = s.Window()->contentItem()->childItems();
    for (QQuickItem* layer : layers) {
        if (!layer->inherits("QQuickOverlay"))
            continue;
        if (QQuickItem* bar = findShown(
                layer, [](QQuickItem* i) { return i->inherits("QQuickFolderBreadcrumbBar"); }))
            return bar->property("dialog").value<QObject*>();
    }
    return nullptr;
}

// The file's row in the list of the folder the dialog shows.
QQuickItem* fileRow(QQuickItem* popup, const QUrl& file)
{
    return findShown(popup, [&](QQuickItem* i) {
        return i->objectName().startsWith(u"fileDialogDelegate"_s) &&
               i->property("file").toUrl() == file;
    });
}

// Picks `path` in the open dialog as a user does: goes to its folder, clicks its row (or, to
// save a new file, types its name), then presses the dialog's `accept` button.
QString chooseInFileDialog(AppSession& s, const QString& path, const QString& accept)
{
    QObject* dialog = nullptr;
    if (!s.RunUntil([&] { return (dialog = openFileDialog(s)) != nullptr; }, 2.0))
        return u"no file dialog open"_s;
    // The dialog's popup item, which holds its list and its buttons.
    auto* content = dialog->property("contentItem").value<QQuickItem*>();
    QQuickItem* popup = content ? content->parentItem() : nullptr;
    if (!popup)
        return u"the dialog has no content"_s;
    const QFileInfo info(path);
    const QUrl file = QUrl::fromLocalFile(info.absoluteFilePath());
    dialog->setProperty("currentFolder", QUrl::fromLocalFile(info.absolutePath()));
    s.Grab();
    if (info.exists()) {
        // The folder is listed on a thread of Qt's.
        QQuickItem* row = nullptr;
        if (!s.RunUntil([&] { return (row = fileRow(popup, file)) != nullptr; }, 5.0))
            return u"the file is not listed in %1"_s.arg(
                dialog->property("currentFolder").toUrl().toString());
        if (!s.Click(row))
            return u"the file's row could not be clicked"_s;
    } else {
        QQuickItem* name = findShown(
            popup, [](QQuickItem* i) { return i->objectName() == u"fileNameTextField"_s; });
        if (!name || !s.Click(name))
            return u"no file name to type"_s;
        QTest::keyClick(s.Window(), Qt::Key_A, Qt::ControlModifier);
        for (const QChar key : info.fileName()) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, key);
            QCoreApplication::sendEvent(s.Window(), &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, key);
            QCoreApplication::sendEvent(s.Window(), &release);
        }
        QTest::keyClick(s.Window(), Qt::Key_Tab);
        s.ProcessEvents();
    }
    s.Grab();
    // Qt 6.4 makes a typed name a path without the file scheme.
    const QUrl selected = dialog->property("selectedFile").toUrl();
    if ((selected.isLocalFile() ? selected.toLocalFile() : selected.path()) != file.toLocalFile())
        return u"the dialog chose %1"_s.arg(selected.toString());
    QQuickItem* button = findShown(popup, [&](QQuickItem* i) {
        return i->inherits("QQuickAbstractButton") && i->property("text").toString() == accept;
    });
    if (!button || !button->isEnabled() || !s.Click(button))
        return u"no button \"%1\" to press"_s.arg(accept);
    if (!s.RunUntil([&] { return !openFileDialog(s); }, 2.0))
        return u"the dialog stayed open"_s;
    return {};
}

QString expect(bool ok, const QString& otherwise)
{
    return ok ? QString() : otherwise;
}

const QString Favorite = ui::SampleQuotes[0];
const QString OwnQuote = u"Al meu, scris de mine."_s;

QString writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() ? path : QString();
}

// A file chosen in Qt's dialog, opened from its control: what the user then sees.
struct FileChoice {
    QString row;
    std::function<bool(AppSession&)> open;
    QString accept; // the label of the dialog's button that takes the file
    // The file to choose, made in the folder (or only named there, for one to be written).
    std::function<QString(const QString& folder)> file;
    std::function<QString(AppSession&, const QString& path, const QString& dataFolder)> after;
};

core::OwnQuotes storedOwn(const QString& dataFolder)
{
    return core::StoredFiles(dataFolder)
        .Read<core::OwnQuotes>(CommonVariables::OwnQuotesPathFile)
        .record;
}

QList<FileChoice> fileChoices()
{
    return {
        {u"own music"_s, settingsAddMusic, u"Alege"_s,
         [](const QString& folder) {
             return writeFile(folder + u"/Ploaie de vară.mp3"_s, "ID3 audio");
         },
         [](AppSession& s, const QString& path, const QString& data) {
             const auto stored =
                 core::StoredFiles(data)
                     .Read<core::PersonalData>(CommonVariables::PersonalDataPathFile)
                     .record.Music;
             return expect(s.Shown(u"musicCard0"_s) && s.Shown(u"musicCard0Playing"_s) &&
                               s.AudioPlayer().source == QUrl::fromLocalFile(path) &&
                               s.AudioPlayer().playing && stored.CustomMusicLocation == path &&
                               stored.MusicIndex == 0,
                           u"card shown %1, playing %2, source %3, stored \"%4\""_s
                               .arg(s.Shown(u"musicCard0"_s))
                               .arg(s.Shown(u"musicCard0Playing"_s))
                               .arg(s.AudioPlayer().source.toString(), stored.CustomMusicLocation));
         }},
        {u"favorites copy out"_s,
         [](AppSession& s) {
             return openPage(s, u"navFavorites"_s, u"Favorites"_s) &&
                    click(s, u"exportFavorites"_s);
         },
         u"Salvează"_s, [](const QString& folder) -> QString { return folder + u"/copie.json"_s; },
         [](AppSession&, const QString& path, const QString&) {
             QFile file(path);
             if (!file.open(QIODevice::ReadOnly))
                 return u"no copy written"_s;
             const QJsonObject copy = QJsonDocument::fromJson(file.readAll()).object();
             const QJsonArray favorites = copy.value(u"favorites"_s).toArray();
             return expect(
                 copy.value(u"format"_s).toString() == favorites::FavoritesBackup::Format &&
                     favorites.size() == 1 &&
                     favorites[0].toObject().value(u"text"_s).toString() == Favorite &&
                     favorites[0].toObject().value(u"category"_s).toString() ==
                         CommonVariables::DefaultCategory &&
                     copy.value(u"ownQuotes"_s).toArray() == QJsonArray{OwnQuote},
                 u"the copy holds %1"_s.arg(QString::fromUtf8(QJsonDocument(copy).toJson())));
         }},
        {u"favorites copy in"_s,
         [](AppSession& s) {
             return openPage(s, u"navFavorites"_s, u"Favorites"_s) &&
                    click(s, u"importFavorites"_s);
         },
         u"Deschide"_s,
         [](const QString& folder) {
             const QJsonObject copy{
                 {u"format"_s, favorites::FavoritesBackup::Format},
                 {u"formatVersion"_s, favorites::FavoritesBackup::FormatVersion},
                 {u"favorites"_s, QJsonArray{QJsonObject{{u"text"_s, ui::SampleQuotes[2]},
                                                         {u"category"_s, Categories[1]}}}},
                 {u"ownQuotes"_s, QJsonArray{u"Al meu, venit din copie."_s}}};
             return writeFile(folder + u"/copie.json"_s, QJsonDocument(copy).toJson());
         },
         [](AppSession& s, const QString&, const QString& data) {
             const auto stored =
                 core::StoredFiles(data)
                     .Read<core::FavoritesList>(CommonVariables::FavoriteListPathFile)
                     .record.Quotes;
             const QList<core::QuoteWithCategory> both{{Favorite, CommonVariables::DefaultCategory},
                                                       {ui::SampleQuotes[2], Categories[1]}};
             return expect(
                 stored == both &&
                     storedOwn(data).List == QStringList{OwnQuote, u"Al meu, venit din copie."_s} &&
                     s.Shown(u"toastText"_s) &&
                     s.Text(u"toastText"_s).startsWith(u"Au fost adăugate la favorite 1 citat."_s),
                 u"%1 favorites stored, own quotes %2"_s.arg(stored.size())
                     .arg(storedOwn(data).List.join(u" | ")));
         }},
        {u"own quotes from a file"_s,
         [](AppSession& s) {
             return openPage(s, u"navFavorites"_s, u"Favorites"_s) &&
                    openPage(s, u"openOwnQuotes"_s, u"OwnQuotes"_s) &&
                    click(s, u"importOwnQuotes"_s);
         },
         u"Deschide"_s,
         [](const QString& folder) {
             return writeFile(folder + u"/citate.txt"_s, "Primul citat din fișier\n" +
                                                             OwnQuote.toUtf8() +
                                                             "\nAl doilea citat din fișier\n");
         },
         [](AppSession& s, const QString&, const QString& data) {
             QQuickItem* preview = s.Item(u"ownQuotesImportPreview"_s);
             const QString counts = u"2 citate adăugate, 1 sărit, 0 refuzate"_s;
             return expect(textShown(preview, counts) &&
                               storedOwn(data).List == QStringList{OwnQuote},
                           u"no preview with \"%1\", or something was stored"_s.arg(counts));
         }},
    };
}

} // namespace

class TestUiDialogs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Qt's own dialogs, as on a desktop whose theme has none.
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        ui::PrepareApplication();
    }

    void everyDialogOpensAndClosesWithTheAppGoingOn_data()
    {
        QTest::addColumn<int>("index");
        platform::DialogAudioFilePicker picker;
        const QList<Dialog> rows = dialogs(picker);
        for (int i = 0; i < rows.size(); ++i)
            QTest::newRow(qPrintable(rows[i].row)) << i;
    }
    void everyDialogOpensAndClosesWithTheAppGoingOn()
    {
        QFETCH(int, index);
        QTemporaryDir folder;
        MemoryPreferences preferences;
        QVERIFY(ui::PrepareLaterRun(folder.path(), preferences, Categories));
        core::PersonalData personal;
        personal.Music.CustomMusicLocation = OwnTrack;
        personal.Music.MusicIndex = 0;
        QVERIFY(core::StoredFiles(folder.path())
                    .Write(CommonVariables::PersonalDataPathFile, personal));
        platform::DialogAudioFilePicker picker;
        const Dialog dialog = dialogs(picker)[index];
        AppSession s(folder.path(), preferences, ui::PhoneSize, nullptr, &picker);
        s.Start();
        QVERIFY(s.Loaded());
        QVERIFY(s.RunUntil([&] { return pageShown(s, CommonVariables::HomepageObjectName); }));

        QVERIFY(dialog.open(s));
        QVERIFY(s.RunUntil([&] { return dialog.shown(s); }, 2.0));
        s.Run(0.5); // as long as a user takes to read it
        if (dialog.closeControl.isEmpty())
            s.PressKey(Qt::Key_Escape);
        else
            QVERIFY(click(s, dialog.closeControl));

        QVERIFY(s.RunUntil([&] { return !dialog.shown(s); }, 2.0));
        if (dialog.unchanged)
            QVERIFY(dialog.unchanged(s));

        // Still running, and still answering.
        QVERIFY(openPage(s, u"navHome"_s, CommonVariables::HomepageObjectName));
    }

    // A file chosen in Qt's own dialog, as a user chooses it, is what the control takes in.
    void aFileChosenInTheDialogIsTakenIn_data()
    {
        QTest::addColumn<int>("index");
        const QList<FileChoice> rows = fileChoices();
        for (int i = 0; i < rows.size(); ++i)
            QTest::newRow(qPrintable(rows[i].row)) << i;
    }
    void aFileChosenInTheDialogIsTakenIn()
    {
        QFETCH(int, index);
        const FileChoice choice = fileChoices()[index];
        QTemporaryDir folder;
        QTemporaryDir elsewhere;
        MemoryPreferences preferences;
        QVERIFY(ui::PrepareLaterRun(folder.path(), preferences, Categories));
        core::StoredFiles files(folder.path());
        QVERIFY(files.Write(CommonVariables::FavoriteListPathFile,
                            core::FavoritesList{{{Favorite, CommonVariables::DefaultCategory}}}));
        QVERIFY(files.Write(CommonVariables::OwnQuotesPathFile, core::OwnQuotes{{OwnQuote}}));
        const QString path = choice.file(elsewhere.path());
        QVERIFY(!path.isEmpty());
        platform::DialogAudioFilePicker picker;
        AppSession s(folder.path(), preferences, ui::PhoneSize, nullptr, &picker);
        s.Start();
        QVERIFY(s.Loaded());
        QVERIFY(s.RunUntil([&] { return pageShown(s, CommonVariables::HomepageObjectName); }));

        QVERIFY(choice.open(s));
        const QString chosen = chooseInFileDialog(s, path, choice.accept);
        QVERIFY2(chosen.isEmpty(), qPrintable(chosen));
        s.Run(1.0);
        s.Grab();
        const QString wrong = choice.after(s, path, folder.path());
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }

    // Where Qt's own dialog cannot load, opening one would crash Qt 6.4: the user is told
    // instead, and the dialog stays shut.
    void aFileDialogThatCannotLoadSaysSoAndStaysShut_data()
    {
        QTest::addColumn<QByteArray>("fallback");
        QTest::addColumn<int>("opened");
        QTest::addColumn<QStringList>("toasts");
        QTest::newRow("loads") << "import QtQuick\nItem {}\n"_ba << 1 << QStringList{};
        QTest::newRow("a module missing")
            << "import QtQuick\nimport Nowhere.Installed\nItem {}\n"_ba << 0
            << QStringList{app::FileDialogOpener::UnavailableText};
    }
    void aFileDialogThatCannotLoadSaysSoAndStaysShut()
    {
        QFETCH(QByteArray, fallback);
        QFETCH(int, opened);
        QFETCH(QStringList, toasts);
        QTemporaryDir folder;
        QFile file(folder.filePath(u"FileDialog.qml"_s));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(fallback) == fallback.size());
        file.close();
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import QtQml\nQtObject { property int opened: 0; "
                          "function open() { opened += 1 } }\n",
                          QUrl(u"qrc:/dialog-test/Dialog.qml"_s));
        std::unique_ptr<QObject> dialog(component.create());
        QVERIFY2(dialog, qPrintable(component.errorString()));
        platform::doubles::RecordingToast toast;
        app::FileDialogOpener opener(toast, QUrl::fromLocalFile(file.fileName()));

        for (int tries = 1; tries <= 2; ++tries) {
            QCOMPARE(opener.Open(dialog.get()), opened > 0);
            QCOMPARE(dialog->property("opened").toInt(), opened * tries);
        }
        QCOMPARE(toast.shown, toasts + toasts);
    }
};

QTEST_MAIN(TestUiDialogs)
#include "tst_ui_dialogs.moc"
