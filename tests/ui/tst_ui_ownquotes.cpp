// The page of the user's own quotes in the real window on a later run, driven by clicks and
// keys with every frame ticked on the hand clock: add, edit, delete and undo, the import's
// counts, the submission form filled in, and the own quotes drawn on the home page, filed as
// favorites and kept through a server update and a restart.

#include "LaterRun.h"
#include "UiHarness.h"

#include "CommonVariables.h"
#include "StoredFiles.h"
#include "SubmissionLimits.h"
#include "favorites/OwnQuotesManager.h"
#include "records/Categories.h"
#include "records/FavoritesList.h"
#include "records/OwnQuotes.h"
#include "records/PersonalData.h"
#include "records/Quotes.h"

#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(ToviPlugin)

using namespace Qt::StringLiterals;
using core::CommonVariables;
using platform::doubles::MemoryPreferences;
using ui::AppSession;
using ui::openMainScene;

namespace {

const QString StoredQuote = u"Din lista serverului, singurul citat."_s;

// A data folder after a first run, with a stored list of one quote and these own quotes.
struct LaterRun {
    explicit LaterRun(const QStringList& own = {})
    {
        {
            AppSession first(folder.path(), preferences);
            first.Start();
            ok = first.Loaded() && first.RunUntilScene(CommonVariables::ScenesOnBoarding);
        }
        core::StoredFiles files(folder.path());
        ok = ok &&
             files.Write(CommonVariables::QuotesListPathFile, core::Quotes{{StoredQuote}, 2, {}}) &&
             files.Write(CommonVariables::CategoriesPathFile,
                         core::Categories{{CommonVariables::DefaultCategory}});
        if (!own.isEmpty())
            ok = ok && files.Write(CommonVariables::OwnQuotesPathFile, core::OwnQuotes{own});
    }
    QStringList storedOwn() const
    {
        core::StoredFiles files(folder.path());
        return files.Read<core::OwnQuotes>(CommonVariables::OwnQuotesPathFile).record.List;
    }

    QTemporaryDir folder;
    MemoryPreferences preferences;
    bool ok = false;
};

bool openOwnQuotes(AppSession& s)
{
    if (!s.Click(u"navFavorites"_s))
        return false;
    s.Run(0.5);
    if (!s.Click(u"openOwnQuotes"_s))
        return false;
    s.Run(0.5);
    return s.Root().main()->pages()->currentPageName() == u"OwnQuotes"_s;
}

favorites::OwnQuotesManager* manager(AppSession& s)
{
    return s.Root().main()->favorites()->ownQuotes();
}

// Key presses that type `text` into the focused input; "\n" is the Return key.
void typeText(AppSession& s, const QString& text)
{
    for (const QChar c : text) {
        if (c == u'\n') {
            s.PressKey(Qt::Key_Return);
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(s.Window(), &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(s.Window(), &release);
    }
    s.ProcessEvents();
}

// Clicks an input, takes away what it holds and types `text`.
void replaceText(AppSession& s, const QString& input, const QString& text)
{
    s.Click(input);
    QKeyEvent all(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
    QCoreApplication::sendEvent(s.Window(), &all);
    s.PressKey(Qt::Key_Delete);
    typeText(s, text);
}

QString rowText(AppSession& s, int row)
{
    QQuickItem* text = s.ItemIn(u"ownQuote%1"_s.arg(row), u"ownQuoteText"_s);
    return text ? text->property("text").toString() : QString();
}

bool clickInRow(AppSession& s, int row, const QString& button)
{
    const bool clicked = s.Click(s.ItemIn(u"ownQuote%1"_s.arg(row), button));
    s.Run(0.3);
    return clicked;
}

} // namespace

class TestUiOwnQuotes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { ui::PrepareApplication(); }

    void addEditDeleteAndUndo()
    {
        LaterRun run({u"Cel mai vechi citat al meu."_s});
        QVERIFY(run.ok);
        AppSession s(run.folder.path(), run.preferences);
        QVERIFY(openMainScene(s));
        QVERIFY(openOwnQuotes(s));
        QCOMPARE(s.Text(u"ownQuoteCount"_s), u"1 citat"_s);

        // Too short: the form's message, nothing stored.
        QVERIFY(s.Click(u"addOwnQuote"_s));
        s.Run(0.3);
        QVERIFY(s.Shown(u"ownQuoteEditor"_s));
        replaceText(s, u"ownQuoteTextInput"_s, u"Scurt"_s);
        QVERIFY(s.Click(u"saveOwnQuote"_s));
        s.Run(0.2);
        QCOMPARE(s.Text(u"ownQuoteError"_s), CommonVariables::Request_Fields_QuoteError);
        QCOMPARE(run.storedOwn(), QStringList{u"Cel mai vechi citat al meu."_s});

        // Two lines and an author, trimmed: stored as the list's quotes are, shown first.
        replaceText(s, u"ownQuoteTextInput"_s, u"  Primul rând \nal doilea rând  "_s);
        replaceText(s, u"ownQuoteAuthorInput"_s, u" Ana Pop "_s);
        QVERIFY(s.Click(u"saveOwnQuote"_s));
        s.Run(0.3);
        QVERIFY(!s.Shown(u"ownQuoteEditor"_s));
        QCOMPARE(run.storedOwn(), (QStringList{u"Cel mai vechi citat al meu."_s,
                                               u"Primul rând@al doilea rând@— Ana Pop"_s}));
        QCOMPARE(rowText(s, 0), u"Primul rând\nal doilea rând\n— Ana Pop"_s);
        QCOMPARE(rowText(s, 1), u"Cel mai vechi citat al meu."_s);
        QCOMPARE(s.Text(u"ownQuoteCount"_s), u"2 citate"_s);

        // A favorite of it follows it when it changes.
        QVERIFY(s.Root().main()->favorites()->logic()->TryFavorite(
            u"Primul rând@al doilea rând@— Ana Pop"_s, CommonVariables::DefaultCategory));

        // The editor shows the line breaks as real ones; a duplicate of the other is refused.
        QVERIFY(clickInRow(s, 0, u"editOwnQuote"_s));
        QCOMPARE(s.Item(u"ownQuoteTextInput"_s)->property("text").toString(),
                 u"Primul rând\nal doilea rând"_s);
        QCOMPARE(s.Item(u"ownQuoteAuthorInput"_s)->property("text").toString(), u"Ana Pop"_s);
        replaceText(s, u"ownQuoteTextInput"_s, u"CEL MAI VECHI citat al meu."_s);
        replaceText(s, u"ownQuoteAuthorInput"_s, QString());
        QVERIFY(s.Click(u"saveOwnQuote"_s));
        s.Run(0.2);
        QCOMPARE(s.Text(u"ownQuoteError"_s), favorites::OwnQuotesManager::Text_Duplicate);
        replaceText(s, u"ownQuoteTextInput"_s, u"Schimbat, pe un singur rând."_s);
        QVERIFY(s.Click(u"saveOwnQuote"_s));
        s.Run(0.3);
        QCOMPARE(run.storedOwn(), (QStringList{u"Cel mai vechi citat al meu."_s,
                                               u"Schimbat, pe un singur rând."_s}));
        {
            core::StoredFiles files(run.folder.path());
            const auto favorites =
                files.Read<core::FavoritesList>(CommonVariables::FavoriteListPathFile).record;
            QCOMPARE(favorites.Quotes.size(), 1);
            QCOMPARE(favorites.Quotes.front().Text, u"Schimbat, pe un singur rând."_s);
        }

        // Delete asks first; "Renunță" keeps it.
        QVERIFY(clickInRow(s, 1, u"deleteOwnQuote"_s));
        QVERIFY(s.Shown(u"ownQuoteDeleteModal"_s));
        QVERIFY(s.Click(u"cancelOwnQuoteDelete"_s));
        s.Run(0.3);
        QVERIFY(!s.Shown(u"ownQuoteDeleteModal"_s));
        QCOMPARE(run.storedOwn().size(), 2);
        // An answer while the question still fades in is taken, and the question goes.
        QVERIFY(s.Click(s.ItemIn(u"ownQuote1"_s, u"deleteOwnQuote"_s)));
        s.Run(0.1);
        QVERIFY(s.Shown(u"ownQuoteDeleteModal"_s));
        QVERIFY(AppSession::Opacity(s.Item(u"ownQuoteDeleteModal"_s)) < 1.0);
        QVERIFY(s.Click(u"cancelOwnQuoteDelete"_s));
        s.Run(0.3);
        QVERIFY(!s.Shown(u"ownQuoteDeleteModal"_s));
        QCOMPARE(run.storedOwn().size(), 2);

        // Confirmed, it goes from the page and the file; the toast's action brings it back
        // to where it stood.
        QVERIFY(clickInRow(s, 1, u"deleteOwnQuote"_s));
        QVERIFY(s.Click(u"confirmOwnQuoteDelete"_s));
        s.Run(0.5);
        QCOMPARE(run.storedOwn(), QStringList{u"Schimbat, pe un singur rând."_s});
        QCOMPARE(s.Text(u"toastText"_s), favorites::OwnQuotesManager::Text_Deleted);
        QVERIFY(s.Shown(u"toastAction"_s));
        QVERIFY(s.Click(u"toastAction"_s));
        s.Run(0.5);
        QCOMPARE(run.storedOwn(), (QStringList{u"Cel mai vechi citat al meu."_s,
                                               u"Schimbat, pe un singur rând."_s}));
        QCOMPARE(rowText(s, 1), u"Cel mai vechi citat al meu."_s);

        // Return in the author's field saves, as the button does.
        QVERIFY(s.Click(u"addOwnQuote"_s));
        s.Run(0.3);
        replaceText(s, u"ownQuoteTextInput"_s, u"Scris și trimis cu tasta Enter."_s);
        replaceText(s, u"ownQuoteAuthorInput"_s, u"Ion"_s);
        s.PressKey(Qt::Key_Return);
        s.Run(0.3);
        QVERIFY(!s.Shown(u"ownQuoteEditor"_s));
        QCOMPARE(run.storedOwn().size(), 3);
        QCOMPARE(run.storedOwn().last(), u"Scris și trimis cu tasta Enter.@— Ion"_s);

        // The back key closes the editor first, storing nothing, and only then leaves.
        QVERIFY(s.Click(u"addOwnQuote"_s));
        s.Run(0.3);
        typeText(s, u"Pe jumătate scris"_s);
        s.PressKey(Qt::Key_Escape);
        s.Run(0.3);
        QVERIFY(!s.Shown(u"ownQuoteEditor"_s));
        QCOMPARE(s.Root().main()->pages()->currentPageName(), u"OwnQuotes"_s);
        QCOMPARE(run.storedOwn().size(), 3);
        s.PressKey(Qt::Key_Escape);
        s.Run(0.5);
        QCOMPARE(s.Root().main()->pages()->currentPageName(), CommonVariables::HomepageObjectName);
    }

    // The counts come before anything is stored; cancelling stores nothing, adding stores
    // what was counted.
    void importShowsItsCountsFirst()
    {
        LaterRun run({u"Al meu de dinainte."_s});
        QVERIFY(run.ok);
        QTemporaryDir source;
        const QString path = source.filePath(u"citate.txt"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(("Primul citat importat \xe2\x80\x94 Ion\n\nal meu de dinainte.\n" +
                    QByteArray(core::SubmissionLimits::QuoteMaxLength + 1, 'x') + "\n" +
                    StoredQuote.toUtf8() + "\nAl doilea citat importat\n"));
        file.close();

        AppSession s(run.folder.path(), run.preferences);
        QVERIFY(openMainScene(s));
        QVERIFY(openOwnQuotes(s));
        // What the file dialog hands the page once a file is picked.
        manager(s)->PreviewImport(QUrl::fromLocalFile(path));
        s.Run(0.3);
        QVERIFY(s.Shown(u"ownQuotesImportPreview"_s));
        const QString counts = u"2 citate adăugate, 3 sărite, 1 refuzat"_s;
        QCOMPARE(manager(s)->previewSummary(), counts);
        QVERIFY(manager(s)->previewRefused().startsWith(u"Rândul 4: "_s));
        QVERIFY(s.Click(u"cancelOwnQuotesImport"_s));
        s.Run(0.3);
        QVERIFY(!s.Shown(u"ownQuotesImportPreview"_s));
        QCOMPARE(run.storedOwn(), QStringList{u"Al meu de dinainte."_s});

        manager(s)->PreviewImport(QUrl::fromLocalFile(path));
        s.Run(0.3);
        QVERIFY(s.Click(u"confirmOwnQuotesImport"_s));
        s.Run(0.3);
        QCOMPARE(run.storedOwn(),
                 (QStringList{u"Al meu de dinainte."_s, u"Primul citat importat@— Ion"_s,
                              u"Al doilea citat importat"_s}));
        QCOMPARE(s.Text(u"toastText"_s), counts);
        QCOMPARE(rowText(s, 0), u"Al doilea citat importat"_s);
    }

    // At a phone's size, a middling window and a wide one, each row's buttons stand on one
    // line inside its card, one beside the other, each named for a screen reader.
    void rowButtonsStayOnOneLine_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("phone") << QSize(400, 800);
        QTest::newRow("middling") << QSize(900, 700);
        QTest::newRow("wide") << QSize(1400, 900);
    }
    void rowButtonsStayOnOneLine()
    {
        QFETCH(QSize, size);
        LaterRun run({u"Fii tu însuți; toți ceilalți sunt deja luați.@— Oscar Wilde"_s,
                      u"Primul rând al meu@și al doilea, tot al meu."_s});
        QVERIFY(run.ok);
        AppSession s(run.folder.path(), run.preferences, size);
        QVERIFY(openMainScene(s));
        QVERIFY(openOwnQuotes(s));
        s.Grab();
        const QStringList buttons{u"sendOwnQuote"_s, u"editOwnQuote"_s, u"deleteOwnQuote"_s};
        const QStringList names{u"Trimite spre publicare"_s, u"Modifică"_s, u"Șterge"_s};
        for (int row = 0; row < 2; ++row) {
            const QString card = u"ownQuote%1"_s.arg(row);
            const QRectF cardRect = s.SceneRect(card);
            QRectF previous;
            for (int i = 0; i < buttons.size(); ++i) {
                QQuickItem* button = s.ItemIn(card, buttons[i]);
                QVERIFY(button);
                const QRectF rect = AppSession::SceneRect(button);
                const QByteArray where =
                    (card + u'/' + buttons[i]).toUtf8() + " at " + QByteArray::number(rect.x()) +
                    "," + QByteArray::number(rect.y()) + " " + QByteArray::number(rect.width()) +
                    "x" + QByteArray::number(rect.height());
                QVERIFY2(cardRect.contains(rect), where.constData());
                if (i > 0) {
                    QVERIFY2(qAbs(rect.center().y() - previous.center().y()) < 1.0,
                             where.constData());
                    QVERIFY2(rect.left() >= previous.right(), where.constData());
                }
                QCOMPARE(button->property("text").toString(), names[i]);
                previous = rect;
            }
        }
    }

    void sendForReviewFillsTheForm()
    {
        LaterRun run({u"De trimis la server@pe două rânduri@— Ana"_s});
        QVERIFY(run.ok);
        AppSession s(run.folder.path(), run.preferences);
        QVERIFY(openMainScene(s));
        QVERIFY(openOwnQuotes(s));
        QVERIFY(clickInRow(s, 0, u"sendOwnQuote"_s));
        s.Run(0.5);
        QCOMPARE(s.Root().main()->pages()->currentPageName(), u"Request"_s);
        QCOMPARE(s.Root().main()->client()->requests()->quote(),
                 u"De trimis la server\npe două rânduri\n— Ana"_s);
    }

    // An own quote is drawn on the home page like every other, filed as a favorite by its
    // heart, and after a new list from the server and a restart both are still there.
    void ownQuoteIsAQuoteLikeEveryOther()
    {
        const QString own = u"Al meu, pe pagina de start.@— Eu"_s;
        LaterRun run({own});
        QVERIFY(run.ok);
        {
            AppSession s(run.folder.path(), run.preferences);
            QVERIFY(openMainScene(s));
            // Two quotes in the draw: the next one is whichever the first was not.
            const QString first = s.Home()->globalManager()->currentQuoteText();
            if (first != u"Al meu, pe pagina de start.\n— Eu"_s) {
                QVERIFY(s.Click(u"generateButton"_s));
                s.Run(1.0);
            }
            QCOMPARE(s.Home()->globalManager()->currentQuoteText(),
                     u"Al meu, pe pagina de start.\n— Eu"_s);
            QVERIFY(s.Click(u"heartButton"_s));
            s.Run(1.0);
            core::StoredFiles files(run.folder.path());
            const auto favorites =
                files.Read<core::FavoritesList>(CommonVariables::FavoriteListPathFile);
            QCOMPARE(favorites.record.Quotes.size(), 1);
            QCOMPARE(favorites.record.Quotes.front().Text, u"Al meu, pe pagina de start.\n— Eu"_s);

            // The list the server sends next, taken in as the update takes it.
            s.Root().fileManager().CreateQuotesList({u"Un citat nou de pe server."_s});
            QVERIFY(s.Root().quoteState().UnseenQuotes.contains(own));
        }
        QCOMPARE(run.storedOwn(), QStringList{own});

        AppSession s(run.folder.path(), run.preferences);
        QVERIFY(openMainScene(s));
        QVERIFY(s.Root().quoteState().UnseenQuotes.contains(own));
        QVERIFY(s.Root().favoritesState().favoriteTovis.size() == 1);
        s.Home()->globalManager()->AssignQuote(own);
        s.Run(0.2);
        QVERIFY(s.Home()->globalManager()->isFavorite());
    }

    // The settings switch takes them out of the draw and puts them back, stored each time.
    void settingsSwitchTakesThemOutOfTheDraw()
    {
        const QString own = u"Al meu, doar când vreau."_s;
        LaterRun run({own});
        QVERIFY(run.ok);
        AppSession s(run.folder.path(), run.preferences);
        QVERIFY(openMainScene(s));
        QVERIFY(s.Click(u"navSettings"_s));
        s.Run(0.5);
        QQuickItem* row = s.Item(u"ownQuotesToggle"_s);
        QQuickItem* scroll = s.Item(u"settingsScroll"_s);
        QVERIFY(row && scroll);
        scroll->setProperty(
            "contentY",
            row->mapToItem(scroll->property("contentItem").value<QQuickItem*>(), QPointF()).y());
        s.ProcessEvents();
        QVERIFY(s.Item(u"ownQuotesToggleSwitch"_s)->property("checked").toBool());

        const auto stored = [&] {
            core::StoredFiles files(run.folder.path());
            return files.Read<core::PersonalData>(CommonVariables::PersonalDataPathFile)
                .record.IncludeOwnQuotes;
        };
        QVERIFY(s.Click(u"ownQuotesToggleSwitch"_s));
        s.Run(0.3);
        QVERIFY(!stored());
        QVERIFY(!s.Root().quoteState().UnseenQuotes.contains(own));
        // The draws come from the stored quote alone.
        QVERIFY(s.Click(u"navHome"_s));
        s.Run(0.5);
        for (int i = 0; i < 3; ++i) {
            QVERIFY(s.Click(u"generateButton"_s));
            s.Run(1.0);
            QVERIFY(s.Home()->globalManager()->currentQuoteText() != own);
        }

        QVERIFY(s.Click(u"navSettings"_s));
        s.Run(0.5);
        scroll->setProperty(
            "contentY",
            row->mapToItem(scroll->property("contentItem").value<QQuickItem*>(), QPointF()).y());
        s.ProcessEvents();
        QVERIFY(!s.Item(u"ownQuotesToggleSwitch"_s)->property("checked").toBool());
        QVERIFY(s.Click(u"ownQuotesToggleSwitch"_s));
        s.Run(0.3);
        QVERIFY(stored());
        QVERIFY(s.Root().quoteState().UnseenQuotes.contains(own));
    }
};

QTEST_MAIN(TestUiOwnQuotes)
#include "tst_ui_ownquotes.moc"
