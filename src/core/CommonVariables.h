#pragma once

#include "Color.h"

#include <QString>

namespace core {

// Every value that several parts of the app share: file names, colours, scene and page
// names, server settings, user texts and a few numbers. Fixed at start-up; only
// ScreenRatio follows the window.
class CommonVariables {
public:
    CommonVariables() = delete;

    // Stored files, relative to the data folder.
    static inline const QString PersonalDataPathFile = QStringLiteral("PersonalData.plimo");
    static inline const QString QuotesListPathFile = QStringLiteral("Quotes.plimo");
    static inline const QString FavoriteListPathFile = QStringLiteral("Favorites.plimo");
    static inline const QString CategoriesPathFile = QStringLiteral("Categories.plimo");
    static inline const QString OwnQuotesPathFile = QStringLiteral("OwnQuotes.plimo");
    static inline const QString Obsolete_QuotesPath = QStringLiteral("tovisList.tovi");
    static inline const QString Obsolete_FavoritesPath = QStringLiteral("userFavorites.tovi");
    static inline const QString Obsolete_UserDataPath = QStringLiteral("userInfo.tovi");

    // Colours, as text and as a colour value.
    static inline const QString HexAppColor = QStringLiteral("#D6AE5B");
    static inline const QString HexInactiveColorText = QStringLiteral("#727272");
    static inline const QString HexInactiveColorBtn = QStringLiteral("#434346");
    static inline const QString HexDarkColorBorder = QStringLiteral("#242526");
    static const Color AppColor;
    static const Color InactiveColorText;
    static const Color InactiveColorBtn;
    static const Color DarkColorBorder;
    static constexpr Color WhiteColor{1.0f, 1.0f, 1.0f, 1.0f};

    // Layouts are drawn for a screen 1080 pixels wide; every distance is scaled by this.
    static float ScreenRatio;
    static void SetScreenWidth(double widthInPixels);

    // Scenes, pages, categories and stored preferences.
    static inline const QString DefaultCategory = QStringLiteral("General");
    static inline const QString HomepageObjectName = QStringLiteral("Home");
    static inline const QString PrefsFirstRun = QStringLiteral("FirstRun");
    static inline const QString ScenesApplication = QStringLiteral("Application");
    static inline const QString ScenesOnBoarding = QStringLiteral("OnBoarding");
    static inline const QString SceneGestures = QStringLiteral("Gestures");

    // Server and contact, from the build settings.
    static const QString SecuredDefaultWebsite;
    static const QString VersionCheckerLink;
    static const QString ListDownloaderLink;
    static const QString RequestPublishLink;
    static const QString ToviContactMail;

    // The simple library name written into every stored file.
    static inline const QString StoredLibraryName = QStringLiteral("Tovi");

    // Numbers and formats.
    static constexpr int Request_MaxSends = 3;
    static constexpr int Request_ResetHours = 12;
    static constexpr int Template_SaveWidth = 1080;
    static constexpr int Template_SaveHeigth = 1080;
    static inline const QString Pattern_TemplateSaving = QStringLiteral("yyyy-MM-dd-HHmmss");
    static inline const QString Notifications_MinTime = QStringLiteral("00:00");
    static inline const QString Notifications_MaxTime = QStringLiteral("23:59");

    // User texts.
    static inline const QString Quotes_DefaultQuote = QStringLiteral("Se încarcă...");
    static inline const QString Updates_NoUpdates = QStringLiteral("Nu există actualizări.");
    static inline const QString Updates_UpdatesExist =
        QStringLiteral("O nouă versiune este disponibilă.");
    static inline const QString Updates_UpdatesFinished =
        QStringLiteral("Lista de citate a fost actualizată cu succes.");
    static inline const QString Updates_LastUpdate = QStringLiteral(
        "Ultima actualizare efectuată de dumneavoastră în lista de citate a fost la data de ");
    static inline const QString Template_Saving = QStringLiteral("Salvare");
    static inline const QString Template_Saved = QStringLiteral("Fotografie salvată");
    static inline const QString Logs_QuoteAddedSuccessfully = QStringLiteral("adăugat la favorite");
    static inline const QString Logs_QuoteEliminatedSuccessfully =
        QStringLiteral("eliminat din favorite");
    static inline const QString Request_Fields_EmailError =
        QStringLiteral("Introduceți o adresă de email validă.");
    static inline const QString Request_Fields_QuoteError =
        QStringLiteral("Introduceți citatul dumnevoastră.");
    static inline const QString Request_QuoteTooLong =
        QStringLiteral("Citatul este prea lung: poate avea cel mult %1 de caractere.");
    static inline const QString Request_Error_TopText = QStringLiteral("Ups...");
    static inline const QString Request_Error_InfoText =
        QStringLiteral("Ceva nu a mers bine cu confirmarea formularului. Te rugăm să mai încerci "
                       "mai târziu.");
    static inline const QString Request_Success_TopText = QStringLiteral("Expediat!");
    static inline const QString Request_Success_InfoText =
        QStringLiteral("Citatul tău a fost expediat cu succes. În curând vei primi un răspuns la "
                       "adresa de e-mail indicată.");
    // The 3 and the 12 belong to the text; it is not built from the request limits.
    static inline const QString Request_ExceededLimit =
        QStringLiteral("Ați depășit limita de 3 citate la 12 ore.");
    static inline const QString Gestures_SuccessfullyCopied = QStringLiteral("Citat copiat!");
    static inline const QString Categories_AddExisting =
        QStringLiteral("Această categorie deja există");
    static inline const QString Error_LessCharacters =
        QStringLiteral("Introduceți mai multe caractere");
    static inline const QString Error_InternalError =
        QStringLiteral("A apărut o eroare, încercați mai târziu.");
    // In place of the result count when the stored quotes could not be read for a search.
    static inline const QString Search_QuotesUnreadable =
        QStringLiteral("Citatele nu au putut fi citite. Încercați din nou.");

    // Told when a stored file turns out damaged or unreadable (see startup::StorageNotices):
    // %1 is the file as the user knows it, %2 the name it was kept aside under.
    static inline const QString Storage_DamagedFileKept = QStringLiteral(
        "%1 era deteriorat. L-am păstrat deoparte ca %2 și am folosit valorile inițiale.");
    static inline const QString Storage_DamagedFileNotMoved = QStringLiteral(
        "%1 era deteriorat și nu a putut fi mutat deoparte. Am folosit valorile inițiale.");
    static inline const QString Storage_UnreadableFile = QStringLiteral(
        "%1 nu a putut fi citit, așa că l-am lăsat neatins. Cât timp nu poate fi citit, "
        "modificările lui nu se pot salva.");
    static inline const QString Storage_FileOf_PersonalData =
        QStringLiteral("Fișierul cu setările (%1)");
    static inline const QString Storage_FileOf_Quotes = QStringLiteral("Fișierul cu citatele (%1)");
    static inline const QString Storage_FileOf_Favorites =
        QStringLiteral("Fișierul cu favoritele (%1)");
    static inline const QString Storage_FileOf_Categories =
        QStringLiteral("Fișierul cu categoriile (%1)");
    static inline const QString Storage_FileOf_OwnQuotes =
        QStringLiteral("Fișierul cu citatele tale (%1)");
    static inline const QString Storage_FileOf_Other = QStringLiteral("Fișierul de date %1");
    // Shown when a chosen audio file turns out not to be playable.
    static inline const QString Music_CannotPlay =
        QStringLiteral("Fișierul ales nu poate fi redat. Alegeți un alt fișier audio.");
    static inline const QString Storage_SaveFailed =
        QStringLiteral("Modificarea nu a putut fi salvată. Verificați spațiul liber.");
};

} // namespace core
