// The server's pure rules, without a running server: the submission checks shared with the app,
// the form decoding, the quote text reading, content negotiation and sender grouping.
#include <FormDecoder.h>
#include <Networks.h>
#include <ReadAnswers.h>
#include <ReviewCommands.h>
#include <Router.h>
#include <Submission.h>
#include <SubmissionForm.h>

#include <QTest>

// Feeds literal inputs to the server's parsing and matching functions and compares the results
// with fixed answers. Qt Test finds the private slots by itself: a slot with a partner named with
// the `_data` suffix runs once for each row of that table, and the others run once. The table
// functions only declare columns and add rows; the matching slot fetches a row by column name, so
// the names and types in both places must agree. The class has no fields, so no slot depends on
// what another left behind or on the order they run in.
class ServerRulesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void emailInput_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("valid");
        // Five characters is the shortest address accepted; the next row, one character shorter,
        // is refused although its shape is fine.
        QTest::newRow("five characters") << u"ab@cd"_qs << true;
        QTest::newRow("four characters") << u"a@cd"_qs << false;
        QTest::newRow("starts with at") << u"@abcd"_qs << false;
        QTest::newRow("two at signs") << u"ab@c@d"_qs << false;
        QTest::newRow("ends with at") << u"abcd@"_qs << false;
        QTest::newRow("display name and brackets") << u"Ion Pop <ion@pop.ro>"_qs << true;
        QTest::newRow("quoted name and bare address") << u"\"Ion Pop\" ion@pop.ro"_qs << true;
        QTest::newRow("single quotation mark") << u"\"ion@pop.ro"_qs << false;
        QTest::newRow("quotation mark not first") << u"a\"b\"@pop.ro"_qs << false;
        QTest::newRow("closing bracket joins the host") << u"ion@pop.ro>"_qs << true;
        QTest::newRow("opening bracket last") << u"ion@pop.ro<"_qs << false;
        QTest::newRow("bracket never closed") << u"<ion@pop.ro"_qs << false;
        // Shows which rule sees the spaces. The text is eight characters long with them and `a@bc`
        // is only four, so it passes because the length is taken before trimming, while the shape
        // is judged after.
        QTest::newRow("length untrimmed, rule trimmed") << u"  a@bc  "_qs << true;
        // The address here is what the brackets hold, and its user part is two spaces. The `x`
        // before the bracket is a display name and cannot stand in for it.
        QTest::newRow("blank user part") << u"x <  @pop.ro>"_qs << false;
        QTest::newRow("blank host part") << u"ion@   "_qs << false;
        QTest::newRow("tabs and line breaks trimmed") << u"\t\nab@cd\r\n"_qs << true;
        QTest::newRow("Romanian letters") << u"ștefan@țară.ro"_qs << true;
    }
    void emailInput()
    {
        QFETCH(QString, email);
        QFETCH(bool, valid);
        QCOMPARE(server::SubmissionForm::IsValidEmailInput(email), valid);
    }

    // The limit is six UTF-16 units, the same count QString::size() gives, with no trimming first:
    // six spaces pass.
    void quoteInput_data()
    {
        QTest::addColumn<QString>("quote");
        QTest::addColumn<bool>("valid");
        QTest::newRow("five") << u"abcde"_qs << false;
        QTest::newRow("six") << u"abcdef"_qs << true;
        QTest::newRow("six spaces count") << u"      "_qs << true;
        // One character outside the BMP is two UTF-16 units.
        QTest::newRow("three emoji") << QString::fromUtf8("😀😀😀") << true;
        // Two units for each emoji and one for the letter make five, one short of the limit, so
        // neither bytes nor visible characters are what is counted.
        QTest::newRow("two emoji and a letter") << QString::fromUtf8("😀😀a") << false;
    }
    void quoteInput()
    {
        QFETCH(QString, quote);
        QFETCH(bool, valid);
        QCOMPARE(server::SubmissionForm::IsValidQuoteInput(quote), valid);
    }

    // Rows that must not decode leave name and value empty; the test returns before it reads those
    // columns.
    void formDecoding_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("decodes");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::newRow("lowercase hex")
            << QByteArray("q=%c8%99%c8%9b") << true << u"q"_qs << u"șț"_qs;
        QTest::newRow("uppercase hex") << QByteArray("q=%C8%99") << true << u"q"_qs << u"ș"_qs;
        QTest::newRow("%20 and plus") << QByteArray("q=a%20b+c") << true << u"q"_qs << u"a b c"_qs;
        QTest::newRow("encoded plus stays")
            << QByteArray("q=1%2b1") << true << u"q"_qs << u"1+1"_qs;
        // A percent sign without two hex digits after it is kept as text and does not fail the
        // body. Only the first field is compared, so `%zz` in the second checks just that decoding
        // still succeeds.
        QTest::newRow("stray percent stays")
            << QByteArray("q=100%&x=%zz") << true << u"q"_qs << u"100%"_qs;
        // A null QString equals an empty one in the comparison, so this row does not tell the two
        // apart.
        QTest::newRow("no equals sign") << QByteArray("q") << true << u"q"_qs << QString();
        QTest::newRow("raw UTF-8") << QByteArray("q=\xc8\x99") << true << u"q"_qs << u"ș"_qs;
        // `c8` opens a two-byte sequence and nothing follows it. The whole body is refused, not
        // just the field.
        QTest::newRow("bad UTF-8") << QByteArray("q=%c8") << false << QString() << QString();
        // `c0 af` spells a slash in two bytes where one is enough, a form UTF-8 forbids.
        QTest::newRow("overlong UTF-8")
            << QByteArray("q=%c0%af") << false << QString() << QString();
        // These three bytes would give U+D800, half of a surrogate pair, which is not a character
        // on its own.
        QTest::newRow("encoded surrogate")
            << QByteArray("q=%ed%a0%80") << false << QString() << QString();
        // A zero byte is valid UTF-8, so this refusal is a rule of its own and does not come from
        // the encoding check.
        QTest::newRow("NUL") << QByteArray("q=a%00b") << false << QString() << QString();
        // The same three bytes are dropped at the start of a quote file, as the table for
        // quoteText shows; in a form value they are content and must survive.
        QTest::newRow("leading zero-width no-break space stays")
            << QByteArray("q=%EF%BB%BFabc") << true << u"q"_qs << u"\uFEFFabc"_qs;
    }
    void formDecoding()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, decodes);
        const auto fields = server::FormDecoder::Decode(body.toStdString());
        QCOMPARE(fields.has_value(), decodes);
        // Beyond this point the optional is dereferenced, which is allowed only when it holds a
        // value.
        if (!decodes)
            return;
        QVERIFY(!fields->isEmpty());
        // QTEST looks the expected value up in the current row by column name, so name and value
        // need no QFETCH.
        QTEST(fields->first().first, "name");
        QTEST(fields->first().second, "value");
    }

    // One reason string serves all the calls, so the exact comparisons further down also show that
    // each refusal replaces the earlier text.
    void formFieldsAndReasons()
    {
        QString reason;
        // Covers several tolerances at once: the empty piece between the two ampersands and the
        // unknown field are ignored, `%23` becomes `#`, and the absent age comes back empty.
        const auto form = server::SubmissionForm::Parse(
            "hashtag=%23tovi&&email=ab%40cd&quote=abcdef&unknown=1&fullName=Ion", &reason);
        QVERIFY(form);
        QCOMPARE(form->hashtag, u"#tovi"_qs);
        QCOMPARE(form->fullName, u"Ion"_qs);
        QCOMPARE(form->age, QString());

        // A repeated field is refused even though the first quote is valid by itself, and the
        // reason has to name the field.
        QVERIFY(!server::SubmissionForm::Parse("email=ab%40cd&quote=abcdef&quote=other", &reason));
        QVERIFY(reason.contains(u"quote"_qs));
        // `a@cd` has four characters and, in the next call, `abcde` has five units: each is one
        // below its limit, so the form applies the same limits as the two input checks above.
        QVERIFY(!server::SubmissionForm::Parse("email=a%40cd&quote=abcdef", &reason));
        QCOMPARE(reason, u"Introduceți o adresă de email validă."_qs);
        QVERIFY(!server::SubmissionForm::Parse("email=ab%40cd&quote=abcde", &reason));
        QCOMPARE(reason, u"Introduceți citatul dumnevoastră."_qs);
    }

    void quoteText_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("quotes");
        QTest::newRow("final line feed ends the file")
            << QByteArray("A\nB\n") << QStringList{u"A"_qs, u"B"_qs};
        QTest::newRow("no final line feed") << QByteArray("A\nB") << QStringList{u"A"_qs, u"B"_qs};
        // An empty line between two quotes keeps its place as an empty quote; only the line feed
        // that ends the file adds none.
        QTest::newRow("empty line in between")
            << QByteArray("A\n\nB") << QStringList{u"A"_qs, QString(), u"B"_qs};
        QTest::newRow("carriage returns stay")
            << QByteArray("A\r\nB") << QStringList{u"A\r"_qs, u"B"_qs};
        QTest::newRow("at sign kept") << QByteArray("un@doi") << QStringList{u"un@doi"_qs};
        QTest::newRow("byte order mark dropped")
            << QByteArray("\xef\xbb\xbf\xc8\x99") << QStringList{u"ș"_qs};
        QTest::newRow("empty file") << QByteArray() << QStringList{};
    }
    // An empty list is also the right answer for an empty file, so a caller must look at the error
    // text to tell that from a failure.
    void quoteText()
    {
        QFETCH(QByteArray, text);
        QString error;
        QTEST(server::ReadQuoteText(text, &error), "quotes");
        QVERIFY(error.isEmpty());
        // The byte `ff` never occurs in UTF-8. One bad line discards the whole text, including the
        // good line before it.
        QVERIFY(server::ReadQuoteText("ok\n\xff", &error).isEmpty());
        QVERIFY(!error.isEmpty());
    }

    void storedFormOfLineBreaks()
    {
        // Each line break becomes one `@`, and a carriage return with its line feed counts as one
        // break: three breaks give three signs. The result has no line feed left, which
        // ReadQuoteText would take as the end of a quote.
        QCOMPARE(server::QuoteStore::ToStoredForm(u"a\nb\r\nc\rd"_qs), u"a@b@c@d"_qs);
    }

    void jsonEscaping()
    {
        const std::string json =
            server::ReadAnswers::QuotesJson({{1, u"\"a\"\\b\t\u0001ș"_qs, 0}, {2, QString(), 5}});
        QCOMPARE(QByteArray::fromStdString(json),
                 QByteArray("[{\"id\":1,\"quote\":\"\\\"a\\\"\\\\b\\u0009\\u0001\xc8\x99\","
                            "\"favorites\":0},{\"id\":2,\"quote\":\"\",\"favorites\":5}]"));
        QCOMPARE(server::ReadAnswers::QuotesJson({}), std::string("[]"));
    }

    void acceptEncoding_data()
    {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<bool>("gzip");
        QTest::newRow("none") << QByteArray() << false;
        QTest::newRow("gzip, deflate") << QByteArray("gzip, deflate") << true;
        QTest::newRow("upper case") << QByteArray("GZIP") << true;
        QTest::newRow("refused") << QByteArray("gzip;q=0, br") << false;
        QTest::newRow("weighted") << QByteArray("br;q=1, gzip;q=0.5") << true;
        QTest::newRow("any") << QByteArray("*") << true;
        // The explicit refusal of gzip wins over the wildcard, even though the wildcard comes
        // first.
        QTest::newRow("any but gzip") << QByteArray("*, gzip;q=0") << false;
        QTest::newRow("identity only") << QByteArray("identity") << false;
    }
    void acceptEncoding()
    {
        QFETCH(QByteArray, header);
        QTEST(server::AcceptsGzip(header.toStdString()), "gzip");
    }

    // The first argument is the list a client sends, the second the tag it is held against. A `W/`
    // prefix is ignored and `*` matches, but a tag that merely begins alike, such as `x-gz`, does
    // not.
    void entityTags()
    {
        QVERIFY(server::MatchesEntityTag("\"x\"", "\"x\""));
        QVERIFY(server::MatchesEntityTag("\"a\", W/\"x\"", "\"x\""));
        QVERIFY(server::MatchesEntityTag("*", "\"x\""));
        QVERIFY(!server::MatchesEntityTag("\"x-gz\"", "\"x\""));
        QVERIFY(!server::MatchesEntityTag("", "\"x\""));
    }

    void senderKeys()
    {
        QCOMPARE(server::SenderKey("203.0.113.7"), std::string("203.0.113.7"));
        QCOMPARE(server::SenderKey("2001:db8:1:2:aaaa:bbbb:cccc:dddd"),
                 std::string("2001:db8:1:2::/64"));
        // The addresses differ only from the fifth group on, past the 64 bits that make up the
        // key, so both count as one sender.
        QCOMPARE(server::SenderKey("2001:db8:1:2::9"), server::SenderKey("2001:db8:1:2:ff::1"));
        // An IPv4 address written in IPv6 form must share the key of its plain form, or one sender
        // would be counted as two.
        QCOMPARE(server::SenderKey("::ffff:203.0.113.7"), std::string("203.0.113.7"));
    }

    void forwardedSender()
    {
        server::Networks proxies;
        std::string error;
        QVERIFY(server::Networks::Parse("127.0.0.1, 10.0.0.0/8", &proxies, &error));
        server::Request request;
        request.set("X-Forwarded-For", "10.9.9.9, 198.51.100.4");
        QCOMPARE(server::SenderAddress(request, "127.0.0.1", proxies), std::string("198.51.100.4"));
        QCOMPARE(server::SenderAddress(request, "10.20.30.40", proxies),
                 std::string("198.51.100.4"));
        // A client that is not one of the proxies cannot name its own sender.
        QCOMPARE(server::SenderAddress(request, "203.0.113.9", proxies),
                 std::string("203.0.113.9"));
        // A default Networks holds no proxy, so the header is ignored even from the local machine.
        QCOMPARE(server::SenderAddress(request, "127.0.0.1", server::Networks()),
                 std::string("127.0.0.1"));
        request.set("X-Forwarded-For", "not an address");
        // When the header gives no usable address, the connection's own address is the answer.
        QCOMPARE(server::SenderAddress(request, "127.0.0.1", proxies), std::string("127.0.0.1"));
    }

    void trustedNetworks_data()
    {
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<QByteArray>("address");
        QTest::addColumn<bool>("contained");
        QTest::newRow("exact IPv4") << QByteArray("127.0.0.1") << QByteArray("127.0.0.1") << true;
        QTest::newRow("other IPv4") << QByteArray("127.0.0.1") << QByteArray("127.0.0.2") << false;
        QTest::newRow("inside /8") << QByteArray("10.0.0.0/8") << QByteArray("10.255.1.2") << true;
        QTest::newRow("outside /8") << QByteArray("10.0.0.0/8") << QByteArray("11.0.0.1") << false;
        // A /20 fixes the upper four bits of the third number, so 16 to 31 are inside and 32, in
        // the next row, is the first one outside.
        QTest::newRow("inside /20")
            << QByteArray("192.168.16.0/20") << QByteArray("192.168.31.255") << true;
        QTest::newRow("outside /20")
            << QByteArray("192.168.16.0/20") << QByteArray("192.168.32.0") << false;
        QTest::newRow("IPv6 /48") << QByteArray("fd00:1:2::/48") << QByteArray("fd00:1:2:ff::9")
                                  << true;
        QTest::newRow("IPv6 outside")
            << QByteArray("fd00:1:2::/48") << QByteArray("fd00:1:3::1") << false;
        QTest::newRow("mapped IPv4 peer")
            << QByteArray("10.0.0.0/8") << QByteArray("::ffff:10.1.2.3") << true;
        // `::/0` covers the whole of IPv6, yet an IPv4 address does not fall under it.
        QTest::newRow("IPv4 is not IPv6") << QByteArray("::/0") << QByteArray("1.2.3.4") << false;
        QTest::newRow("second of two") << QByteArray("127.0.0.1, ::1") << QByteArray("::1") << true;
    }
    void trustedNetworks()
    {
        QFETCH(QByteArray, list);
        QFETCH(QByteArray, address);
        server::Networks networks;
        std::string error;
        // On failure the parser's own message is printed, which tells a rejected list from a wrong
        // answer by Contains.
        QVERIFY2(server::Networks::Parse(list.toStdString(), &networks, &error), error.c_str());
        QTEST(networks.Contains(address.toStdString()), "contained");
    }

    void badNetworks_data()
    {
        QTest::addColumn<QByteArray>("list");
        QTest::newRow("name") << QByteArray("proxy.example");
        QTest::newRow("prefix too long") << QByteArray("10.0.0.0/33");
        // A slash with nothing after it is an error; it does not fall back to some default length.
        QTest::newRow("empty prefix") << QByteArray("10.0.0.0/");
        QTest::newRow("prefix not a number") << QByteArray("::1/x");
        // One bad entry fails the whole list, so a caller never gets success for a partly read
        // one.
        QTest::newRow("one bad of two") << QByteArray("127.0.0.1,300.1.1.1");
    }
    void badNetworks()
    {
        QFETCH(QByteArray, list);
        server::Networks networks;
        std::string error;
        QVERIFY(!server::Networks::Parse(list.toStdString(), &networks, &error));
        QVERIFY(!error.empty());
    }
};

QTEST_APPLESS_MAIN(ServerRulesTest)
#include "tst_server_rules.moc"
