/*
 * Supplies the privacy and terms pages as shared, immutable strings. Load asks LoadPage for each
 * page, which takes the file from the data folder or else the text built in here. The files are
 * read during Load only, so a later edit shows after the next Load.
 */
#include "Pages.h"

#include <QDir>
#include <QFile>

namespace server {

namespace {

// Names the data kept with a submission, so it has to change together with the fields that a
// submission stores.
const char* const DefaultPrivacy = R"(<!DOCTYPE html>
<html lang="ro">
<head><meta charset="utf-8"><meta name="viewport" content="width=device-width, initial-scale=1">
<title>Tovi – Politica de confidențialitate</title></head>
<body>
<h1>Politica de confidențialitate</h1>
<p>Aplicația Tovi păstrează setările, favoritele și categoriile tale doar pe telefonul tău.</p>
<p>Când trimiți un citat prin formularul aplicației, serverul păstrează numele, vârsta, citatul,
numele de Instagram, adresa de e-mail, hashtagul, ora trimiterii și adresa de rețea de la care
a venit cererea. Le folosim doar pentru a analiza citatul și pentru a-ți răspunde.</p>
<p>Nu vindem și nu dăm nimănui aceste date. Pentru ștergerea lor, scrie-ne la adresa de contact
din aplicație.</p>
</body>
</html>
)";

const char* const DefaultTerms = R"(<!DOCTYPE html>
<html lang="ro">
<head><meta charset="utf-8"><meta name="viewport" content="width=device-width, initial-scale=1">
<title>Tovi – Termeni și condiții</title></head>
<body>
<h1>Termeni și condiții</h1>
<p>Tovi îți arată citate scurte și inspiraționale. Aplicația este oferită așa cum este, fără
garanții.</p>
<p>Trimițând un citat, confirmi că ai dreptul să îl publici și ne permiți să îl adăugăm în lista
de citate a aplicației, cu sau fără modificări. Putem refuza orice citat.</p>
</body>
</html>
)";

std::shared_ptr<const std::string> LoadPage(const QString& dataDir, const QString& name,
                                            const char* fallback)
{
    // Only a file that cannot be opened leads to the built-in text; an empty file that opens gives
    // an empty page.
    QFile file(QDir(dataDir).filePath(QStringLiteral("pages/") + name));
    if (file.open(QIODevice::ReadOnly))
        return std::make_shared<const std::string>(file.readAll().toStdString());
    return std::make_shared<const std::string>(fallback);
}

} // namespace

Pages Pages::Load(const QString& dataDir)
{
    // Filled by position: the order must match the members of Pages, privacy first.
    return {LoadPage(dataDir, QStringLiteral("privacy.html"), DefaultPrivacy),
            LoadPage(dataDir, QStringLiteral("terms.html"), DefaultTerms)};
}

} // namespace server
