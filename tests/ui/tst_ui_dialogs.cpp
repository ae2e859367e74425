// Every dialog of the app, opened and closed as a user would, on Qt's own (non-native)
// dialogs, as the desktop gets them where no platform theme offers native ones: the window
// comes up, closing it changes nothing, and the app goes on.

#include "CommonVariables.h"
#include "StoredFiles.h"
#include "UiHarness.h"
#include "app/FileDialogOpener.h"
#include "platform/desktop/DialogAudioFilePicker.h"
#include "records/PersonalData.h"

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
