// The updates page and the submission form in the whole app, on its real layouts, talking to
// a real tovi-server or to a server that misbehaves, over HTTPS with the test CA.

#include "../ui/LaterRun.h"
#include "CannedHttpsServer.h"
#include "ToviServerFixture.h"
#include "client/ClientScope.h"
#include "client/RequestsHandler.h"
#include "client/UpdatesManager.h"
#include "platform/desktop/NetworkWebClient.h"

#include <QClipboard>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(ToviPlugin)

using namespace Qt::StringLiterals;
using core::CommonVariables;
using platform::doubles::MemoryPreferences;
using ui::AppSession;

Q_DECLARE_METATYPE(client::CheckFailure)

namespace {

// Long enough for any fade of a page to end.
constexpr double Settle = 1.0;
// A window tall enough for the whole form, its button included.
const QSize TallWindow{405, 1400};

// The app's web client, trusting the test CA as --ca-file makes it.
struct Network {
    Network(const QString& baseUrl, const QString& caFile) : server(baseUrl)
    {
        web.AddCaFile(caFile);
    }
    platform::NetworkWebClient web;
    client::ServerAddress server;
    AppSession::Network For() { return {web, server}; }
};

bool clickAndSettle(AppSession& s, QQuickItem* item)
{
    const bool clicked = s.Click(item);
    s.Run(Settle);
    s.Grab();
    return clicked;
}
bool clickAndSettle(AppSession& s, const QString& objectName)
{
    return clickAndSettle(s, s.Item(objectName));
}

// Keys as the keyboard sends them, one character at a time (plain ASCII).
void typeKeys(AppSession& s, const QString& text)
{
    for (const QChar c : text)
        QTest::keyClick(s.Window(), c.toLatin1());
    s.ProcessEvents();
}

// A page opened as a user does: the settings tab, then its row.
bool openSettingsRow(AppSession& s, const QString& row, const QString& page)
{
    return clickAndSettle(s, u"navSettings"_s) && scrollSettingsTo(s, row) &&
           clickAndSettle(s, row) && s.Shown(page);
}

// The text input of the form's field `kind` ("quote", "email", ...).
QQuickItem* inputOf(AppSession& s, const QString& kind)
{
    QQuickItem* field = s.Item(kind + u"Input"_s);
    return field ? field->property("input").value<QQuickItem*>() : nullptr;
}

// Types into the field as a user does: a click into it, then the keys.
bool typeInto(AppSession& s, const QString& kind, const QString& text)
{
    QQuickItem* input = inputOf(s, kind);
    if (!input || !s.Click(input))
        return false;
    typeKeys(s, text);
    return true;
}

// The form filled in and sent, opened from the settings page.
bool sendAQuote(AppSession& s)
{
    return openSettingsRow(s, u"openRequest"_s, u"Request"_s) &&
           typeInto(s, u"email"_s, u"ana@pop.ro"_s) &&
           typeInto(s, u"quote"_s, u"Un citat al meu"_s) && s.Click(u"submitButton"_s);
}

bool noDamagedFiles(const QString& folder)
{
    return QDir(folder).entryList({u"*.damaged-*"_s}, QDir::Files).isEmpty();
}

} // namespace

class TestClientPages : public QObject {
    Q_OBJECT

    ToviServerFixture m_server;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.ImportQuotes({u"Citat de pe server"_s}));
        QVERIFY2(m_server.Start(), qPrintable(m_server.Error()));
    }
    void cleanupTestCase() { m_server.Stop(); }

    // The user asks for an update; what the server sends is not a list to take. The page
    // says so, and the list in use is the same, readable one at the next start.
    void aRefusedUpdateKeepsTheListAcrossARestart_data()
    {
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<client::CheckFailure>("failure");
        auto entries = [](const QByteArray& element, int count) -> QByteArray {
            QByteArray json = "[";
            for (int i = 0; i < count; ++i) {
                if (i > 0)
                    json += ',';
                json += element;
            }
            json += ']';
            return CannedHttpsServer::Http(200, json);
        };
        const QByteArray newer = CannedHttpsServer::Http(200, "{\"number\":903}");
        QTest::newRow("2000 entries without their text")
            << newer << entries("{\"id\":1,\"text\":\"Gând\",\"favorites\":0}", 2000)
            << client::CheckFailure::RefusedList;
        QTest::newRow("4 entries without their text")
            << newer << entries("{\"id\":1}", 4) << client::CheckFailure::RefusedList;
        QTest::newRow("version in quotes")
            << CannedHttpsServer::Http(200, "{\"number\":\"903\"}")
            << entries("{\"quote\":\"Nou\"}", 1) << client::CheckFailure::UnreadableAnswer;
        QTest::newRow("version past 32 bits")
            << CannedHttpsServer::Http(200, "{\"number\":1e12}")
            << entries("{\"quote\":\"Nou\"}", 1) << client::CheckFailure::UnreadableAnswer;
        QTest::newRow("maintenance page")
            << CannedHttpsServer::Http(200, "<html><body>Revenim curând</body></html>", "text/html")
            << entries("{\"quote\":\"Nou\"}", 1) << client::CheckFailure::UnreadableAnswer;
    }
    void aRefusedUpdateKeepsTheListAcrossARestart()
    {
        QFETCH(QByteArray, version);
        QFETCH(QByteArray, list);
        QFETCH(client::CheckFailure, failure);
        QTemporaryDir folder;
        MemoryPreferences preferences;
        QVERIFY(ui::PrepareLaterRun(folder.path(), preferences));
        CannedHttpsServer bad(m_server.CertFile(), m_server.KeyFile());
        bad.AnswerFor("/api/version", version);
        bad.AnswerFor("/api/quotes", list);
        Network network(bad.BaseUrl(), m_server.CaFile());
        {
            AppSession s(folder.path(), preferences, network.For());
            QVERIFY(ui::openHome(s));
            QVERIFY(openSettingsRow(s, u"openUpdates"_s, u"Updates"_s));
            client::UpdatesManager* updates = s.Main()->client()->updates();

            QVERIFY(s.Click(u"checkForUpdatesBtn"_s));
            QVERIFY(s.RunUntilInRealTime([&] { return !updates->checking(); }));
            s.Run(Settle);
            if (failure == client::CheckFailure::RefusedList) {
                QCOMPARE(s.Text(u"availabilityText"_s), CommonVariables::Updates_UpdatesExist);
                QVERIFY(clickAndSettle(s, u"makeUpdateBtn"_s));
                client::VersionManager* versions = s.Main()->client()->versionManager();
                QVERIFY(s.RunUntilInRealTime([&] { return !versions->IsChecking(); }));
                s.Run(client::UpdatesManager::ProgressSeconds + Settle);
                QVERIFY(!updates->isUpdating());
            }
            QVERIFY(s.Shown(u"availabilityText"_s));
            QCOMPARE(s.Text(u"availabilityText"_s), client::UpdatesManager::FailureText(failure));
            QCOMPARE(s.Text(u"buildNumberText"_s), u"Build 1"_s);
            QCOMPARE(s.Root().quoteState().UnseenQuotes, ui::SampleQuotes);
        }

        core::StoredFiles files(folder.path());
        const auto stored = core::StoredFiles::Parse<core::Quotes>(
            files.PathOf(CommonVariables::QuotesListPathFile));
        QCOMPARE(stored.status, core::StoredFiles::ReadStatus::Loaded);
        QCOMPARE(stored.record.Value().List, ui::SampleQuotes);
        QCOMPARE(stored.record.Value().BuildNumber, 1);

        AppSession later(folder.path(), preferences);
        QVERIFY(ui::openHome(later));
        QCOMPARE(later.Root().quoteState().CurrentVersion, 1);
        QCOMPARE(later.Root().quoteState().UnseenQuotes, ui::SampleQuotes);
        QVERIFY(noDamagedFiles(folder.path()));
    }

    // Back from the form leads where the user opened it from, also after "try again" and
    // "send more", never to the result page.
    void backFromTheFormGoesWhereTheUserCameFrom_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("button");
        QTest::newRow("after a failure") << CannedHttpsServer::Http(500, "nu") << u"tryAgainBtn"_s;
        QTest::newRow("after a success")
            << CannedHttpsServer::Http(201, "Expediat!", "text/plain") << u"sendMoreBtn"_s;
    }
    void backFromTheFormGoesWhereTheUserCameFrom()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, button);
        QTemporaryDir folder;
        MemoryPreferences preferences;
        QVERIFY(ui::PrepareLaterRun(folder.path(), preferences));
        CannedHttpsServer server(m_server.CertFile(), m_server.KeyFile());
        server.Answer(answer);
        Network network(server.BaseUrl(), m_server.CaFile());
        AppSession s(folder.path(), preferences, network.For(), TallWindow);
        QVERIFY(ui::openHome(s));
        client::RequestsHandler* form = s.Main()->client()->requests();

        QVERIFY(sendAQuote(s));
        QVERIFY(s.RunUntilInRealTime([&] { return !form->isSending(); }));
        s.Run(Settle);
        QVERIFY(s.Shown(u"RequestSubmit"_s));
        QVERIFY(clickAndSettle(s, button));
        QVERIFY(s.Shown(u"Request"_s));
        QVERIFY(clickAndSettle(s, s.ItemIn(u"Request"_s, u"backButton"_s)));
        QVERIFY(s.Shown(u"Settings"_s));
        QVERIFY(!s.Shown(u"RequestSubmit"_s));
    }

    // A user who leaves the form while the quote is being sent stays where they went, and
    // hears the result there; a quote that did not go is kept for them on the form.
    void leavingTheFormWhileSendingTellsWithAToast_data()
    {
        QTest::addColumn<bool>("answered");
        QTest::newRow("taken") << true;
        QTest::newRow("no answer in time") << false;
    }
    void leavingTheFormWhileSendingTellsWithAToast()
    {
        QFETCH(bool, answered);
        QTemporaryDir folder;
        MemoryPreferences preferences;
        QVERIFY(ui::PrepareLaterRun(folder.path(), preferences));
        CannedHttpsServer server(m_server.CertFile(), m_server.KeyFile());
        // The answer comes a byte at a time, as the test lets it.
        server.Trickle(CannedHttpsServer::Http(201, answered ? "Expediat!" : QByteArray(900, ' '),
                                               "text/plain"));
        Network network(server.BaseUrl(), m_server.CaFile());
        AppSession s(folder.path(), preferences, network.For(), TallWindow);
        QVERIFY(ui::openHome(s));
        client::RequestsHandler* form = s.Main()->client()->requests();

        QVERIFY(sendAQuote(s));
        QVERIFY(s.RunUntilInRealTime([&] { return server.Requests() == 1; }));
        QVERIFY(s.Shown(u"loadingPage"_s));
        QVERIFY(clickAndSettle(s, u"navHome"_s));
        QVERIFY(s.Shown(u"Home"_s));
        for (int frame = 0; frame < 400 && form->isSending(); ++frame) {
            server.Drip();
            if (answered) {
                // The answer comes whole in its own time, the user on the home page.
                s.RunUntilInRealTime([&] { return !form->isSending(); }, 0.02);
            } else {
                // Past the deadline on the hand clock, bytes coming all the while.
                s.ProcessEvents();
                s.Clock().Advance(0.1);
            }
        }
        QVERIFY(s.RunUntilInRealTime([&] { return !form->isSending(); }));
        s.Run(Settle);
        QVERIFY(s.Shown(u"Home"_s));
        QVERIFY(!s.Shown(u"RequestSubmit"_s));
        QCOMPARE(s.Root().toast()->text(),
                 answered
                     ? CommonVariables::Request_Success_InfoText
                     : u"Serverul nu a răspuns la timp. Te rugăm să mai încerci mai târziu."_s);
        QCOMPARE(s.Root().quoteState().PersonalData.Requests.CurrentRequestsSent, answered ? 1 : 0);

        QVERIFY(openSettingsRow(s, u"openRequest"_s, u"Request"_s));
        QCOMPARE(form->quote(), answered ? QString() : u"Un citat al meu"_s);
    }

    // A quote pasted past what the server takes stops at the limit, and the form says so;
    // near the limit it says how much room is left.
    void theQuoteInputStopsAtTheLimitAndSaysSo()
    {
        QTemporaryDir folder;
        MemoryPreferences preferences;
        QVERIFY(ui::PrepareLaterRun(folder.path(), preferences));
        Network network(m_server.BaseUrl(), m_server.CaFile());
        AppSession s(folder.path(), preferences, network.For(), TallWindow);
        QVERIFY(ui::openHome(s));
        client::RequestsHandler* form = s.Main()->client()->requests();
        const int max = client::RequestsHandler::QuoteMaxLength;
        QVERIFY(openSettingsRow(s, u"openRequest"_s, u"Request"_s));
        QVERIFY(!s.Shown(u"quoteLimit"_s));

        QVERIFY(typeInto(s, u"quote"_s, QString()));
        QQuickItem* input = inputOf(s, u"quote"_s);
        QGuiApplication::clipboard()->setText(QString(max + 40, u'ș'));
        QTest::keyClick(s.Window(), Qt::Key_V, Qt::ControlModifier);
        s.ProcessEvents();
        QCOMPARE(input->property("text").toString().size(), max);
        QCOMPARE(form->quote().size(), max);
        QVERIFY(s.Shown(u"quoteLimit"_s));
        QCOMPARE(s.Text(u"quoteLimit"_s),
                 u"Citatul este prea lung: poate avea cel mult %1 de caractere."_s.arg(max));

        typeKeys(s, u"xyz"_s);
        QCOMPARE(input->property("text").toString(), QString(max, u'ș'));
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(s.Window(), Qt::Key_Backspace);
        s.ProcessEvents();
        QCOMPARE(s.Text(u"quoteLimit"_s), u"Mai poți scrie 3 caractere."_s);
    }

    // "Anulează" while the new list comes in: the download stops (its connection is closed),
    // the page offers the update again, and the list in use and on disk stays as it was.
    void cancellingAnUpdateStopsItsDownload()
    {
        QTemporaryDir folder;
        MemoryPreferences preferences;
        QVERIFY(ui::PrepareLaterRun(folder.path(), preferences));
        CannedHttpsServer server(m_server.CertFile(), m_server.KeyFile());
        server.AnswerFor("/api/version", CannedHttpsServer::Http(200, "{\"number\":903}"));
        // The list's head at once, its body a byte at a time.
        server.Trickle(CannedHttpsServer::Http(200, "[{\"quote\":\"Nou de pe server\"}]"));
        Network network(server.BaseUrl(), m_server.CaFile());
        AppSession s(folder.path(), preferences, network.For());
        QVERIFY(ui::openHome(s));
        QVERIFY(openSettingsRow(s, u"openUpdates"_s, u"Updates"_s));
        client::UpdatesManager* updates = s.Main()->client()->updates();
        client::VersionManager* versions = s.Main()->client()->versionManager();

        QVERIFY(s.Click(u"checkForUpdatesBtn"_s));
        QVERIFY(s.RunUntilInRealTime([&] { return !updates->checking(); }));
        s.Run(Settle);
        QCOMPARE(s.Text(u"availabilityText"_s), CommonVariables::Updates_UpdatesExist);
        QVERIFY(s.Click(u"makeUpdateBtn"_s));
        QVERIFY(s.RunUntilInRealTime([&] { return server.OpenTrickles() == 1; }));
        for (int i = 0; i < 5; ++i) {
            server.Drip();
            s.Run(0.1);
        }
        QVERIFY(updates->isUpdating());
        QVERIFY(s.Shown(u"progressArea"_s));

        QVERIFY(clickAndSettle(s, u"cancelUpdateBtn"_s));
        QVERIFY(s.RunUntilInRealTime([&] { return server.OpenTrickles() == 0; }, 5.0));
        QVERIFY(!versions->IsChecking());
        for (int i = 0; i < 40; ++i)
            server.Drip();
        s.Run(client::UpdatesManager::ProgressSeconds + Settle);
        QVERIFY(!updates->isUpdating());
        QVERIFY(!s.Shown(u"progressArea"_s));
        QVERIFY(!s.Shown(u"cancelUpdateBtn"_s));
        QVERIFY(s.Shown(u"makeUpdateBtn"_s));
        QCOMPARE(s.Text(u"availabilityText"_s), CommonVariables::Updates_UpdatesExist);
        QCOMPARE(s.Text(u"buildNumberText"_s), u"Build 1"_s);
        QCOMPARE(s.Root().quoteState().UnseenQuotes, ui::SampleQuotes);
        const auto stored = core::StoredFiles::Parse<core::Quotes>(
            core::StoredFiles(folder.path()).PathOf(CommonVariables::QuotesListPathFile));
        QCOMPARE(stored.status, core::StoredFiles::ReadStatus::Loaded);
        QCOMPARE(stored.record.Value().List, ui::SampleQuotes);
        QCOMPARE(stored.record.Value().BuildNumber, 1);
        QCOMPARE(server.Requests("/api/quotes"), 1);
    }

    // A server that trickles its answer leaves "Se verifică…" at the call's deadline: the
    // page says so and the check can be asked again.
    void aTricklingServerEndsTheCheckOnThePage()
    {
        QTemporaryDir folder;
        MemoryPreferences preferences;
        QVERIFY(ui::PrepareLaterRun(folder.path(), preferences));
        CannedHttpsServer server(m_server.CertFile(), m_server.KeyFile());
        server.Trickle(CannedHttpsServer::Http(200, QByteArray(900, ' ') + "{\"number\":9}"));
        Network network(server.BaseUrl(), m_server.CaFile());
        AppSession s(folder.path(), preferences, network.For());
        QVERIFY(ui::openHome(s));
        QVERIFY(openSettingsRow(s, u"openUpdates"_s, u"Updates"_s));
        client::UpdatesManager* updates = s.Main()->client()->updates();

        QVERIFY(s.Click(u"checkForUpdatesBtn"_s));
        QVERIFY(s.RunUntilInRealTime([&] { return server.Requests() == 1; }));
        QCOMPARE(s.Text(u"availabilityText"_s), u"Se verifică…"_s);
        for (int frame = 0; frame < 400 && updates->checking(); ++frame) {
            server.Drip();
            s.ProcessEvents();
            s.Clock().Advance(0.25);
        }
        s.Run(Settle);
        QCOMPARE(s.Text(u"availabilityText"_s),
                 client::UpdatesManager::FailureText(client::CheckFailure::TimedOut));
        QVERIFY(s.Item(u"checkForUpdatesBtn"_s)->isEnabled());
    }
};

QTEST_MAIN(TestClientPages)
#include "tst_client_pages.moc"
