// The desktop's audio file picker as the window's file dialog drives it: the filters it
// offers, a chosen file, a cancel, and a second request while the dialog is open.

#include "platform/desktop/DialogAudioFilePicker.h"
#include "settings/SettingsManager.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using platform::AudioFilePicker;
using platform::DialogAudioFilePicker;

// Drives the picker through the calls a file dialog would make, with no dialog on screen. PickFile
// opens a request and keeps its callback, then Accept or Cancel ends it, and the callback receives
// a local path or an empty string. The tests hold the picker to one answer per request, also when
// a late Cancel or a second PickFile comes in. The start folder is checked apart from this, under
// a temporary home set through the process environment.
class TestAudioFilePicker : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void offersMp3FirstThenTheOtherTypes()
    {
        DialogAudioFilePicker picker;
        QSignalSpy opened(&picker, &DialogAudioFilePicker::openChanged);
        const AudioFilePicker::Permission permission =
            picker.PickFile(settings::SettingsManager::AudioFilePatterns(), [](const QString&) {});
        QCOMPARE(AudioFilePicker::PermissionName(permission), u"Granted"_s);
        QVERIFY(picker.open());
        QCOMPARE(opened.size(), 1);
        const QStringList filters = picker.nameFilters();
        QCOMPARE(filters.size(), 3);
        QCOMPARE(filters[0], u"Fișiere MP3 (*.mp3)"_s);
        // Only the first and last filters are compared whole; the middle one may list its patterns
        // in another order or gain new ones.
        QVERIFY(filters[1].contains(u"*.ogg"_s) && filters[1].contains(u"*.flac"_s));
        QCOMPARE(filters[2], u"Toate fișierele (*)"_s);
    }

    void answersOnceWithThePathOrNothing_data()
    {
        QTest::addColumn<QUrl>("chosen");
        QTest::addColumn<QString>("expected");
        // In a URL "#" starts a fragment and "%" an escape, so fromLocalFile encodes both. The
        // callback must get the decoded path, not the URL's text with "%23" and "%25" in it.
        QTest::newRow("a file with # and % in its name")
            << QUrl::fromLocalFile(u"/home/ana/Muzică/cântec #1 100%.mp3"_s)
            << u"/home/ana/Muzică/cântec #1 100%.mp3"_s;
        QTest::newRow("not a local file") << QUrl(u"https://tovi.test/x.mp3"_s) << QString();
        QTest::newRow("cancelled") << QUrl() << QString();
    }
    void answersOnceWithThePathOrNothing()
    {
        QFETCH(QUrl, chosen);
        QFETCH(QString, expected);
        DialogAudioFilePicker picker;
        QStringList answers;
        picker.PickFile({u"*.mp3"_s}, [&answers](const QString& path) { answers.append(path); });
        // The empty URL of the "cancelled" row selects Cancel here; the web address still goes
        // through Accept and must come out as an empty path.
        if (chosen.isEmpty())
            picker.Cancel();
        else
            picker.Accept(chosen);
        // The request is already answered, so this must add nothing: the comparison below fails on
        // a second entry.
        picker.Cancel();
        QCOMPARE(answers, QStringList{expected});
        QVERIFY(!picker.open());
    }

    // The dialog opens in the music folder, or in the home folder where there is none.
    void opensInTheMusicFolderOrHome_data()
    {
        QTest::addColumn<bool>("musicFolder");
        QTest::newRow("with a music folder") << true;
        QTest::newRow("without one") << false;
    }
    void opensInTheMusicFolderOrHome()
    {
        QFETCH(bool, musicFolder);
        QTemporaryDir home;
        const QByteArray oldHome = qgetenv("HOME");
        const QByteArray oldMusic = qgetenv("XDG_MUSIC_DIR");
        qputenv("HOME", QFile::encodeName(home.path()));
        qunsetenv("XDG_MUSIC_DIR");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(u".config"_s)));
        // Asked only after the environment points at the temporary home, so the path lies there.
        // writableLocation names the folder without creating it, which leaves the "without one"
        // row with none.
        const QString music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
        if (musicFolder)
            QVERIFY(QDir().mkpath(music));
        const QString expected = musicFolder ? music : home.path();
        QCOMPARE(DialogAudioFilePicker::startFolder(), QUrl::fromLocalFile(expected));
        qputenv("HOME", oldHome);
        // qgetenv gives an empty array for an unset variable, so one that was unset before stays
        // unset.
        if (!oldMusic.isEmpty())
            qputenv("XDG_MUSIC_DIR", oldMusic);
        qunsetenv("XDG_CONFIG_HOME");
    }

    void aSecondRequestCancelsTheFirst()
    {
        DialogAudioFilePicker picker;
        QStringList first;
        QStringList second;
        picker.PickFile({u"*.mp3"_s}, [&first](const QString& path) { first.append(path); });
        picker.PickFile({u"*.mp3"_s}, [&second](const QString& path) { second.append(path); });
        // The first caller hears of its cancellation as soon as the second request arrives, before
        // any file is chosen.
        QCOMPARE(first, QStringList{QString()});
        QVERIFY(picker.open());
        picker.Accept(QUrl::fromLocalFile(u"/tmp/a.mp3"_s));
        QCOMPARE(second, QStringList{u"/tmp/a.mp3"_s});
        // Still one answer: the accepted file went to the second request alone.
        QCOMPARE(first.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestAudioFilePicker)
#include "tst_audiofilepicker.moc"
