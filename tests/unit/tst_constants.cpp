/*
 * Pins down fixed values that the rest of the program relies on: colours, the screen ratio, server
 * links, user texts and limits. Colour parsing and the screen ratio are table-driven, so a new
 * case is a new row. The other checks compare members of CommonVariables and LimiterHandler with
 * literals or with each other. The screen ratio is static state shared by the whole process, so
 * the test that changes it sets the width back to 1080 at the end.
 */
#include "CommonVariables.h"
#include "LimiterHandler.h"
#include "TextRules.h"

#include <QTest>

using namespace core;
using namespace Qt::StringLiterals;

// Qt Test runs the private slots one by one; a slot named like another with _data added supplies
// its rows and is not run as a test itself.
class TestConstants : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void toColor_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("red");
        QTest::addColumn<int>("green");
        QTest::addColumn<int>("blue");
        QTest::addColumn<int>("alpha");
        // Two digits make one channel: D6 is 214, AE is 174 and 5B is 91. With six digits there is
        // no alpha pair, and the colour must come out opaque, 255.
        QTest::newRow("hash, six digits") << u"#D6AE5B"_s << true << 214 << 174 << 91 << 255;
        // The last pair is alpha, 80 in hexadecimal being 128, and the leading hash is optional.
        QTest::newRow("eight digits, no hash") << u"D6AE5B80"_s << true << 214 << 174 << 91 << 128;
        QTest::newRow("lower case") << u"#d6ae5b"_s << true << 214 << 174 << 91 << 255;
        QTest::newRow("black, transparent") << u"#00000000"_s << true << 0 << 0 << 0 << 0;
        QTest::newRow("not hexadecimal") << u"#GG0000"_s << false << 0 << 0 << 0 << 0;
        QTest::newRow("empty") << QString() << false << 0 << 0 << 0 << 0;
        QTest::newRow("0x prefix") << u"0xD6AE5B"_s << false << 0 << 0 << 0 << 0;
        QTest::newRow("nine digits") << u"#D6AE5B801"_s << false << 0 << 0 << 0 << 0;
    }

    void toColor()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        const std::optional<Color> color = TextRules::ToColor(text);
        QCOMPARE(color.has_value(), valid);
        // An invalid row ends here, because the optional is empty and the comparisons below
        // dereference it.
        if (!valid)
            return;
        QFETCH(int, red);
        QFETCH(int, green);
        QFETCH(int, blue);
        QFETCH(int, alpha);
        QCOMPARE(color->r, float(red) / 255.0f);
        QCOMPARE(color->g, float(green) / 255.0f);
        QCOMPARE(color->b, float(blue) / 255.0f);
        QCOMPARE(color->a, float(alpha) / 255.0f);
    }

    void colourMembersFollowTheirTexts()
    {
        // The text and the ready-made colour are two members that must agree. Changing one alone
        // makes this fail.
        QCOMPARE(CommonVariables::AppColor, *TextRules::ToColor(CommonVariables::HexAppColor));
        QCOMPARE(CommonVariables::DarkColorBorder,
                 *TextRules::ToColor(CommonVariables::HexDarkColorBorder));
        QCOMPARE(CommonVariables::WhiteColor, (Color{1, 1, 1, 1}));
    }

    void screenRatio_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<float>("ratio");
        // The ratio is the width divided by 1080, so 720 gives 0.6666667 and 1440 gives 1.3333334.
        QTest::newRow("720") << 720.0 << 0.6666667f;
        QTest::newRow("1080") << 1080.0 << 1.0f;
        QTest::newRow("1440") << 1440.0 << 1.3333334f;
    }

    void screenRatio()
    {
        QFETCH(double, width);
        QFETCH(float, ratio);
        CommonVariables::SetScreenWidth(width);
        QCOMPARE(CommonVariables::ScreenRatio, ratio);
        CommonVariables::SetScreenWidth(1080);
    }

    void serverLinksShareTheBaseAddress()
    {
        const QString base = CommonVariables::SecuredDefaultWebsite;
        QVERIFY(base.startsWith(u"https://"));
        // The links below are the base with a path appended that has no leading slash, so the
        // slash has to come from here.
        QVERIFY(base.endsWith(u'/'));
        QCOMPARE(CommonVariables::VersionCheckerLink, base + u"api/version");
        QCOMPARE(CommonVariables::ListDownloaderLink, base + u"api/quotes");
        QCOMPARE(CommonVariables::RequestPublishLink, base + u"api/request");
    }

    void requestLimitTextKeepsItsOwnNumbers()
    {
        QCOMPARE(CommonVariables::Request_ExceededLimit,
                 u"Ați depășit limita de 3 citate la 12 ore."_s);
    }

    void userTextsUseCommaBelowLetters()
    {
        const QStringList texts{
            CommonVariables::Updates_NoUpdates,
            CommonVariables::Updates_UpdatesExist,
            CommonVariables::Updates_UpdatesFinished,
            CommonVariables::Updates_LastUpdate,
            CommonVariables::Template_Saved,
            CommonVariables::Request_Fields_EmailError,
            CommonVariables::Request_Fields_QuoteError,
            CommonVariables::Request_Error_InfoText,
            CommonVariables::Request_Success_InfoText,
            CommonVariables::Request_ExceededLimit,
            CommonVariables::Categories_AddExisting,
            CommonVariables::Error_LessCharacters,
            CommonVariables::Error_InternalError,
            CommonVariables::Storage_DamagedFileKept,
            CommonVariables::Storage_SaveFailed,
        };
        // The cedilla letters look almost like the Romanian comma-below ones but are different
        // characters, such as U+015F against U+0219, so a plain search tells them apart.
        for (const QString& text : texts) {
            for (QChar cedilla : {u'ş', u'Ş', u'ţ', u'Ţ'})
                QVERIFY2(!text.contains(cedilla), qPrintable(text));
        }
        QVERIFY(CommonVariables::Updates_LastUpdate.endsWith(u' '));
    }

    void limits()
    {
        // These are checked while compiling: a changed limit stops the build instead of failing a
        // test run.
        static_assert(LimiterHandler::MAX_CATEGORIES == 10);
        static_assert(LimiterHandler::MAX_QUOTES_FOR_SWIPES == 10);
        static_assert(LimiterHandler::MIN_SEARCH_INPUT_LENGTH == 2);
        QCOMPARE(CommonVariables::Template_SaveWidth, 1080);
        QCOMPARE(CommonVariables::Template_SaveHeigth, 1080);
    }
};

QTEST_GUILESS_MAIN(TestConstants)
#include "tst_constants.moc"
