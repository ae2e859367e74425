/*
 * Computes at start-up the shared values that need code to build: colours parsed from their hex
 * texts, the layout scale and the server links.
 */
#include "CommonVariables.h"

#include "TextRules.h"

namespace core {

namespace {
Color colorOf(const QString& hex)
{
    // Text that cannot be parsed gives a default Color instead of stopping the start-up.
    return TextRules::ToColor(hex).value_or(Color{});
}
} // namespace

const Color CommonVariables::AppColor = colorOf(HexAppColor);
const Color CommonVariables::InactiveColorText = colorOf(HexInactiveColorText);
const Color CommonVariables::InactiveColorBtn = colorOf(HexInactiveColorBtn);
const Color CommonVariables::DarkColorBorder = colorOf(HexDarkColorBorder);

float CommonVariables::ScreenRatio = 1.0f;

void CommonVariables::SetScreenWidth(double widthInPixels)
{
    // A width of 540 gives 0.5 and 2160 gives 2.0.
    ScreenRatio = static_cast<float>(widthInPixels / 1080.0);
}

// Must stay above the links, since variables here are initialised in order and the links are
// joined from it without adding a slash.
const QString CommonVariables::SecuredDefaultWebsite = QStringLiteral(TOVI_SERVER_URL);
const QString CommonVariables::VersionCheckerLink = SecuredDefaultWebsite + u"api/version";
const QString CommonVariables::ListDownloaderLink = SecuredDefaultWebsite + u"api/quotes";
const QString CommonVariables::RequestPublishLink = SecuredDefaultWebsite + u"api/request";
const QString CommonVariables::ToviContactMail = QStringLiteral(TOVI_CONTACT_MAIL);

} // namespace core
