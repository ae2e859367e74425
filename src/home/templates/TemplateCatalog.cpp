/*
 * Maps a template id to one shared painter object and its display name, and runs that painter on a
 * caller's QPainter or on a new image. Render goes through Paint, which splits the text and looks
 * up the template, so both give the same artwork. The painters are constant and hold no state of
 * their own between calls.
 */
#include "TemplateCatalog.h"

#include "DawnTemplate.h"
#include "ForestTemplate.h"
#include "GeometricTemplate.h"
#include "GoldTemplate.h"
#include "PaperTemplate.h"
#include "SeaTemplate.h"
#include "home/TemplatePrefab.h"

#include <QPainter>

#include <array>

using namespace Qt::StringLiterals;

namespace home {

namespace {

struct Entry {
    const BackgroundTemplate& painter;
    QString name;
};

const GoldTemplate Gold;
const DawnTemplate Dawn;
const SeaTemplate Sea;
const PaperTemplate Paper;
const GeometricTemplate Geometric;
const ForestTemplate Forest;

// The position here is the template id, so reordering or inserting entries changes which picture
// an existing id selects.
const std::array<Entry, 6> Entries{{
    {Gold, u"Aur"_s},
    {Dawn, u"Zori"_s},
    {Sea, u"Mare"_s},
    {Paper, u"Hârtie"_s},
    {Geometric, u"Geometric"_s},
    {Forest, u"Pădure"_s},
}};
static_assert(Entries.size() == TemplatePrefab::Count, "every template position has a painter");

} // namespace

int TemplateCatalog::Count()
{
    return int(Entries.size());
}

QStringList TemplateCatalog::Names()
{
    QStringList names;
    for (const Entry& entry : Entries)
        names.append(entry.name);
    return names;
}

const BackgroundTemplate& TemplateCatalog::At(int templateId)
{
    // With six entries, -1 and 6 both give the first one, so a bad id still yields a picture.
    return Entries[templateId >= 0 && templateId < Count() ? templateId : 0].painter;
}

void TemplateCatalog::Paint(QPainter& painter, int templateId, const QSizeF& size,
                            const QString& mainText)
{
    // Templates leave their own pen and brush set, so the caller's state is kept here along with
    // its hints and clip.
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    // The artwork bleeds past the edges; it stays inside the square wherever it is shown.
    painter.setClipRect(QRectF(QPointF(0, 0), size), Qt::IntersectClip);
    At(templateId).Paint(painter, size, QuoteParts::Split(mainText));
    painter.restore();
}

QImage TemplateCatalog::Render(int templateId, const QString& mainText, const QSize& size)
{
    QImage picture(size, QImage::Format_RGB32);
    // An empty size or a failed allocation gives a null image, which cannot be painted on; it goes
    // back to the caller as it is.
    if (picture.isNull())
        return picture;
    // A new QImage has uninitialised pixels.
    picture.fill(Qt::black);
    QPainter painter(&picture);
    Paint(painter, templateId, QSizeF(size), mainText);
    return picture;
}

} // namespace home
