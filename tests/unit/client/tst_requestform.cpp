/*
 * Drives the quote request form without a network: its input rules, the encoding of the body, the
 * error rows, the allowance of sends, the length limits and what a page showing clears. Form wires
 * a RequestsHandler to real storage in a temporary folder, a web client that only counts what it
 * is asked, and a toast that records its texts. Tests set inputs on the handler, then read back
 * its rows, colors and body, or the toasts and the request count. The allowance lives in the
 * personal data shared by the handler and the file manager, so a second Form over the same folder
 * acts as a restarted app.
 */
#include "../TestSupport.h"
#include "CommonVariables.h"
#include "FileManager.h"
#include "TextRules.h"
#include "client/FormEncoding.h"
#include "client/RequestsHandler.h"
#include "platform/QtColor.h"
#include "platform/doubles/PlatformDoubles.h"
#include "startup/PagesManipulator.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using client::RequestsHandler;
using core::CommonVariables;

namespace {

// A web client that must not be asked anything: these tests never send.
class NoWeb : public platform::WebClient {
public:
    std::unique_ptr<platform::WebReply> Get(const QUrl&, qint64) override { return fail(); }
    std::unique_ptr<platform::WebReply> PostForm(const QUrl&, const QByteArray&) override
    {
        return fail();
    }
    // Stays 0 as long as the handler stops before sending; the tests compare it after SubmitForm
    // to show that a refused form went nowhere.
    int asked = 0;

private:
    // Both kinds of request end here, so either one raises the count. The caller still gets a
    // reply object rather than null.
    std::unique_ptr<platform::WebReply> fail()
    {
        ++asked;
        return std::make_unique<platform::WebReply>();
    }
};

// The form over a data folder of its own, as the main scene builds it.
struct Form {
    // The handler is built last, from members that already exist, and gets the same page object
    // that pages hands out to the tests.
    explicit Form(const QString& folder)
        : files(folder)
        , fileManager(files, quotes, favorites, cache)
        , pages(clock,
                {CommonVariables::HomepageObjectName, RequestsHandler::FormPageName,
                 RequestsHandler::ResultPageName},
                {})
        , handler({.web = web,
                   .server = server,
                   .quotes = quotes,
                   .files = fileManager,
                   .toast = toast,
                   .pages = pages,
                   .page = *pages.page(RequestsHandler::FormPageName),
                   .clock = clock})
    {
        // Picks up what an earlier Form over this folder stored, such as the number of sends;
        // without it, every Form would start with a fresh allowance.
        quotes.PersonalData = fileManager.LoadPersonalData();
    }

    // Lists the kinds from the top row down, so comparing the result checks the order and the
    // absence of duplicates as well as which rows exist.
    QStringList rowKinds()
    {
        QStringList kinds;
        for (int i = 0; i < handler.rows()->rowCount(); ++i)
            kinds.append(handler.rows()->KindAt(i));
        return kinds;
    }

    // The order of these members matters: they are built from top to bottom and destroyed in
    // reverse. Each one stands below those its constructor takes, and the handler, which takes
    // most of them, comes last and goes first.
    engine::FrameClock clock;
    core::StoredFiles files;
    core::QuoteState quotes;
    core::FavoritesState favorites;
    core::QuotesManager cache;
    core::FileManager fileManager;
    NoWeb web;
    client::ServerAddress server{u"https://127.0.0.1:9/"_s};
    platform::doubles::RecordingToast toast;
    startup::PagesManipulator pages;
    RequestsHandler handler;
};

} // namespace

class TestRequestForm : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The rows fix both the length rule and the shape rule. Five characters are enough and four
    // are not, as "ab@cd" and "a@cd" show.
    void mailRule_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("shortest accepted") << u"ab@cd"_s << true;
        QTest::newRow("four characters") << u"a@cd"_s << false;
        QTest::newRow("starts with at") << u"@abcd"_s << false;
        QTest::newRow("two at signs") << u"ab@c@d"_s << false;
        QTest::newRow("ends with at") << u"abcd@"_s << false;
        QTest::newRow("name and angle brackets") << u"Ana Pop <ana@pop.ro>"_s << true;
        QTest::newRow("quoted name, bare address") << u"\"Ana Pop\" ana@pop.ro"_s << true;
        QTest::newRow("single quotation mark") << u"\"ana@pop.ro"_s << false;
        // The rule treats the two brackets differently: a closing one without its pair passes
        // here, while the rows with an opening one left unclosed are refused.
        QTest::newRow("closing bracket in host") << u"ana@pop.ro>"_s << true;
        // The address alone has 4 characters and is refused above; with the four spaces the input
        // has 8 and passes, so the length is taken before trimming.
        QTest::newRow("spaces around, length untrimmed") << u"  a@cd  "_s << true;
        QTest::newRow("bracket last") << u"ana@pop.ro<"_s << false;
        QTest::newRow("bracket never closed") << u"<ana@pop.ro"_s << false;
        QTest::newRow("quotation mark not first") << u"ana\"@pop.ro\""_s << false;
        QTest::newRow("blank user part") << u"\t @pop.ro"_s << false;
        QTest::newRow("blank host part") << u"ana@ <>"_s << false;
        QTest::newRow("empty brackets") << u"Ana <>"_s << false;
        QTest::newRow("empty") << QString() << false;
    }
    void mailRule()
    {
        QFETCH(QString, input);
        QFETCH(bool, accepted);
        QCOMPARE(RequestsHandler::IsValidEmailInput(input), accepted);
    }

    // The least is 6 UTF-16 units, spaces included: "  ab  " counts 2 + 2 + 2 = 6 although it
    // holds two letters.
    void quoteLength_data()
    {
        QTest::addColumn<QString>("quote");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("5") << u"abcde"_s << false;
        QTest::newRow("6") << u"abcdef"_s << true;
        QTest::newRow("6 with spaces") << u"  ab  "_s << true;
        // One letter outside the basic plane is two UTF-16 units.
        QTest::newRow("4 + surrogate pair") << u"abcd\U0001F600"_s << true;
    }
    void quoteLength()
    {
        QFETCH(QString, quote);
        QFETCH(bool, accepted);
        QCOMPARE(RequestsHandler::IsValidQuoteInput(quote), accepted);
    }

    void encodesEveryByteAsTheServerReadsIt()
    {
        // Kept: letters, digits and ( ) * - . _ ~; the rest as lowercase hexadecimal.
        QCOMPARE(client::FormEncoding::EncodeComponent(u"Az09()*-._~"_s), "Az09()*-._~");
        // The comparison is exact, so the case of the hexadecimal digits matters: ';' is byte 3b
        // and must come out as %3b, not %3B.
        QCOMPARE(client::FormEncoding::EncodeComponent(u"@&;:<>=?\"'/\\!#%+$,{}|^[]`"_s),
                 "%40%26%3b%3a%3c%3e%3d%3f%22%27%2f%5c%21%23%25%2b%24%2c%7b%7d%7c%5e%5b%5d%60");
        // A space becomes %20 and not the '+' often seen in forms; a real plus sign is %2b in the
        // check above.
        QCOMPARE(client::FormEncoding::EncodeComponent(u"a b\tc\n\x7f"_s), "a%20b%09c%0a%7f");
        // Letters outside ASCII are encoded byte by byte from UTF-8: 'ă' is U+0103, bytes c4 83,
        // so it gives %c4%83.
        QCOMPARE(client::FormEncoding::EncodeComponent(u"ăâîșțĂÂÎȘȚ"_s),
                 "%c4%83%c3%a2%c3%ae%c8%99%c8%9b%c4%82%c3%82%c3%8e%c8%98%c8%9a");
    }

    void sendsTheFieldsInTheServersOrder()
    {
        // Declared before the form, so the folder is removed only after everything that uses it is
        // gone.
        QTemporaryDir dir;
        Form form(dir.path());
        form.handler.SetupInputFields(u"Ana Pop"_s, u"30"_s, u"Citat & gând"_s, u"@ana"_s,
                                      u"ana@pop.ro"_s, u"#viață"_s);
        // The '&' inside the quote must arrive as %26; left as it is, it would end the quote field
        // and start another one.
        QCOMPARE(form.handler.FormBody(),
                 "fullName=Ana%20Pop&age=30&quote=Citat%20%26%20g%c3%a2nd&instagram=%40ana"
                 "&email=ana%40pop.ro&hashtag=%23via%c8%9b%c4%83");
    }

    void oneErrorRowPerFaultyInput()
    {
        QTemporaryDir dir;
        Form form(dir.path());
        // Both inputs are one character short of their minimum: 4 of 5 for the e-mail, 5 of 6 for
        // the quote.
        form.handler.setEmail(u"a@cd"_s);
        form.handler.setQuote(u"scurt"_s);
        form.handler.SubmitForm();
        // Submitting again with the same faults must not add a second row of either error.
        form.handler.SubmitForm();
        const QStringList withErrors{u"title"_s,      u"fullName"_s, u"age"_s,       u"email"_s,
                                     u"emailError"_s, u"hashtag"_s,  u"instagram"_s, u"quote"_s,
                                     u"quoteError"_s, u"submit"_s};
        QCOMPARE(form.rowKinds(), withErrors);
        // The faulty e-mail input is marked by its border color too; removing the error below must
        // bring back the inactive color.
        QCOMPARE(form.handler.emailBorderColor(), platform::ToQColor(CommonVariables::AppColor));
        QCOMPARE(form.web.asked, 0);

        // The message row goes under the e-mail input too; each removal takes its own kind.
        form.handler.PutInformativeMessage();
        // Counted from 0, title, fullName, age and email come first, so the message takes index 4,
        // where emailError stood until now.
        QCOMPARE(form.handler.rows()->IndexOf(u"message"_s), 4);
        form.handler.TryRemoveEmailError();
        form.handler.TryRemoveInputError();
        form.handler.RemoveInformativeMessage();
        // After the three removals the list must equal the starting one, with no row left behind
        // and no ordinary row taken by mistake.
        QCOMPARE(form.rowKinds(), client::RequestFormRows::InitialRows());
        QCOMPARE(form.handler.emailBorderColor(),
                 platform::ToQColor(CommonVariables::InactiveColorBtn));
    }

    void submitLooksReadyOnlyForValidInputs()
    {
        QTemporaryDir dir;
        Form form(dir.path());
        const QColor inactive = platform::ToQColor(CommonVariables::InactiveColorBtn);
        QCOMPARE(form.handler.submitColor(), inactive);
        // A valid e-mail alone is not enough: the button keeps its inactive color until the quote
        // is valid as well.
        form.handler.setEmail(u"ab@cd"_s);
        QCOMPARE(form.handler.submitColor(), inactive);
        form.handler.setQuote(u"abcdef"_s);
        QCOMPARE(form.handler.submitColor(), platform::ToQColor(CommonVariables::AppColor));
        QCOMPARE(form.handler.submitTextColor(), QColor(Qt::white));
    }

    void threeSendsInTwelveHoursAcrossARestart()
    {
        // A send the server took: it fitted the allowance, and then counts.
        auto taken = [](RequestsHandler& handler) {
            // ValidateLimit comes first and CountSend only after it agrees. A refused attempt is
            // therefore not counted, which is why the count is still 3 after the fourth attempt.
            if (!handler.ValidateLimit())
                return false;
            handler.CountSend();
            return true;
        };
        QTemporaryDir dir;
        {
            // This Form is destroyed at the end of the block, so the next one can learn of the two
            // sends only from the stored file.
            Form form(dir.path());
            QVERIFY(taken(form.handler));
            QVERIFY(taken(form.handler));
        }
        Form again(dir.path());
        QVERIFY(taken(again.handler));
        QVERIFY(!taken(again.handler));
        QCOMPARE(again.quotes.PersonalData.Requests.CurrentRequestsSent, 3);

        // A window that ran out starts a new one at the next send, which counts as 1.
        again.quotes.PersonalData.Requests.NextResetDate = core::DateTime::Now().AddHours(-1);
        QVERIFY(taken(again.handler));
        QCOMPARE(again.quotes.PersonalData.Requests.CurrentRequestsSent, 1);
        // The new window must end more than 11 hours from now: the 12 hours of the allowance, less
        // an hour of slack so that the time the test takes does not matter.
        QVERIFY(again.quotes.PersonalData.Requests.NextResetDate.Ticks() >
                core::DateTime::Now().AddHours(11).Ticks());
    }

    void aCountThatCannotBeStoredIsTold()
    {
        QTemporaryDir dir;
        Form form(dir.path());
        const QString path = form.files.PathOf(CommonVariables::PersonalDataPathFile);
        // The removal succeeds only if the file exists, so this also shows that building the Form
        // has already created it.
        QVERIFY(QFile::remove(path));
        // A folder under the file's own name makes storing fail, since it cannot be opened as a
        // file for writing.
        QVERIFY(QDir().mkdir(path));
        QVERIFY(form.handler.ValidateLimit());
        // The allowance is still granted above; the failure shows only once the send is counted,
        // and the user is told by a single toast.
        form.handler.CountSend();
        QCOMPARE(form.toast.shown, QStringList{CommonVariables::Storage_SaveFailed});
    }

    void limitReachedSendsNothingAndSaysSo()
    {
        QTemporaryDir dir;
        Form form(dir.path());
        form.quotes.PersonalData.Requests.CurrentRequestsSent = CommonVariables::Request_MaxSends;
        // Quote and e-mail are both valid, so the used-up allowance is the only thing left that
        // can stop the form.
        form.handler.SetupInputFields({}, {}, u"Un citat al meu"_s, {}, u"ana@pop.ro"_s, {});
        LogCapture log;
        form.handler.SubmitForm();
        QCOMPARE(form.web.asked, 0);
        QCOMPARE(form.toast.shown, QStringList{CommonVariables::Request_ExceededLimit});
        QCOMPARE(log.LinesStartingWith(u"[!]"),
                 QStringList{u"[!] Exceeded limit for the 12 hours."_s});
    }

    // The quote input takes what the server takes, never half of a character, and says how
    // much room is left near the limit and that the quote is too long past it.
    void quoteInputStopsAtItsLimit_data()
    {
        QTest::addColumn<QString>("typed");
        // Length in UTF-16 units of the part the input keeps.
        QTest::addColumn<int>("kept");
        // The notice shown under the input; an empty text means that no notice is shown.
        QTest::addColumn<QString>("told");
        const int max = RequestsHandler::QuoteMaxLength;
        const QString tooLong =
            u"Citatul este prea lung: poate avea cel mult %1 de caractere."_s.arg(max);
        // With 101 characters left there is no notice yet; it begins at 100, as the next row
        // shows.
        QTest::newRow("far from the limit") << QString(max - 101, u'a') << max - 101 << QString();
        QTest::newRow("100 left") << QString(max - 100, u'a') << max - 100
                                  << u"Mai poți scrie 100 de caractere."_s;
        QTest::newRow("20 left") << QString(max - 20, u'a') << max - 20
                                 << u"Mai poți scrie 20 de caractere."_s;
        // Romanian drops the "de" below 20, hence the pair of rows at 20 and 19. The letter here
        // is one UTF-16 unit but two bytes in UTF-8, so a limit counted in bytes would fail this
        // row.
        QTest::newRow("19 left") << QString(max - 19, u'ț') << max - 19
                                 << u"Mai poți scrie 19 caractere."_s;
        QTest::newRow("1 left") << QString(max - 1, u'a') << max - 1
                                << u"Mai poți scrie un caracter."_s;
        QTest::newRow("at the limit")
            << QString(max, u'a') << max << u"Ai ajuns la limita de %1 de caractere."_s.arg(max);
        QTest::newRow("pasted past the limit") << QString(max + 500, u'a') << max << tooLong;
        // The emoji needs two units and only one is free. The whole pair is dropped, leaving max -
        // 1 units, and the notice says too long instead of one character left.
        QTest::newRow("a pair across the limit")
            << QString(max - 1, u'a') + u"\U0001F600"_s << max - 1 << tooLong;
    }
    void quoteInputStopsAtItsLimit()
    {
        QFETCH(QString, typed);
        QFETCH(int, kept);
        QFETCH(QString, told);
        QTemporaryDir dir;
        Form form(dir.path());
        form.handler.setQuote(typed);
        QCOMPARE(form.handler.quote(), typed.left(kept));
        QCOMPARE(form.handler.quoteLimitShown(), !told.isEmpty());
        if (!told.isEmpty())
            QCOMPARE(form.handler.quoteLimitText(), told);
        // Shorter again, the quote is no longer too long.
        form.handler.setQuote(typed.left(kept - 200));
        // Cutting 200 units leaves at least 200 free, well past the 100 at which the notice
        // begins. This needs a limit of 301 or more, because left() with a negative length returns
        // the whole string.
        QVERIFY(!form.handler.quoteLimitShown());
    }

    // Whatever the inputs hold, the form fits the server's limit on a body.
    void theLongestFormFitsTheServersLimit()
    {
        QTemporaryDir dir;
        Form form(dir.path());
        // The euro sign is one UTF-16 unit but three UTF-8 bytes, so nine characters once encoded.
        // No unit costs more: a surrogate pair gives 12 for two units. The extra 50 units check
        // that each input is cut to its own limit.
        auto longest = [](qsizetype units) { return QString(units + 50, u'\u20AC'); };
        form.handler.SetupInputFields(
            longest(RequestsHandler::FullNameMaxLength), longest(RequestsHandler::AgeMaxLength),
            longest(RequestsHandler::QuoteMaxLength), longest(RequestsHandler::InstagramMaxLength),
            longest(RequestsHandler::EmailMaxLength), longest(RequestsHandler::HashtagMaxLength));
        QVERIFY(form.handler.FormBody().size() <= RequestsHandler::ServerBodyLimit);
        QCOMPARE(form.handler.quote().size(), RequestsHandler::QuoteMaxLength);
        QCOMPARE(form.handler.email().size(), RequestsHandler::EmailMaxLength);
    }

    void showingThePageKeepsInputsOnlyWhenAsked()
    {
        QTemporaryDir dir;
        Form form(dir.path());
        engine::Page& page = *form.pages.page(RequestsHandler::FormPageName);
        form.handler.setEmail(u"ana@pop.ro"_s);
        // The request to keep the inputs holds for one showing only: the first keeps the e-mail,
        // the second clears it.
        form.handler.SetForceMaintainInputs();
        page.SetShown(true);
        QCOMPARE(form.handler.email(), u"ana@pop.ro"_s);
        // Hidden in between, so that the next call is a new showing of the page.
        page.SetShown(false);
        page.SetShown(true);
        QCOMPARE(form.handler.email(), QString());
    }
};

QTEST_GUILESS_MAIN(TestRequestForm)
#include "tst_requestform.moc"
