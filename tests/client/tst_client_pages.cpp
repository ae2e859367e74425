// The updates page and the submission form in the whole app, on its real layouts, talking to
// a real tovi-server or to a server that misbehaves, over HTTPS with the test CA.

#include "../ui/LaterRun.h"
#include "CannedHttpsServer.h"
#include "ToviServerFixture.h"
#include "client/ClientScope.h"
#include "client/UpdatesManager.h"
#include "platform/desktop/NetworkWebClient.h"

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

bool clickAndSettle(AppSession& s, const QString& objectName)
{
    const bool clicked = s.Click(objectName);
    s.Run(Settle);
    s.Grab();
    return clicked;
}

// The settings page scrolled, as a user would, until its row `name` is in view.
bool scrollSettingsTo(AppSession& s, const QString& name)
{
    QQuickItem* scroll = s.Item(u"settingsScroll"_s);
    QQuickItem* row = s.Item(name);
    if (!scroll || !row)
        return false;
    auto* content = scroll->property("contentItem").value<QQuickItem*>();
    const double y = row->mapToItem(content, QPointF(0, 0)).y();
    const double most =
        std::max(0.0, scroll->property("contentHeight").toDouble() - scroll->height());
    scroll->setProperty("contentY", std::clamp(y - scroll->height() / 3, 0.0, most));
    s.Run(0.2);
    return true;
}

// A page opened as a user does: the settings tab, then its row.
bool openSettingsRow(AppSession& s, const QString& row, const QString& page)
{
    return clickAndSettle(s, u"navSettings"_s) && scrollSettingsTo(s, row) &&
           clickAndSettle(s, row) && s.Shown(page);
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
};

QTEST_MAIN(TestClientPages)
#include "tst_client_pages.moc"
