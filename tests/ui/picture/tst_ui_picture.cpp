// A real save from the picture page: the picture is painted on its worker thread, and the
// desktop gallery writes the PNG into a pictures folder of the test's own. Every frame of
// the app is ticked on the hand clock; only the painting and the writing threads are
// waited for.

#include "CommonVariables.h"
#include "UiHarness.h"
#include "platform/desktop/PicturesFolderSaver.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(ToviPlugin)

using namespace Qt::StringLiterals;
using core::CommonVariables;
using platform::doubles::MemoryPreferences;
using ui::AppSession;

namespace {

// Saves template `position` from the open picture page and plays the overlay out. True when
// the gallery said it saved; `failure` says what went wrong otherwise.
bool save(AppSession& s, int position, QString& failure)
{
    home::HomeTemplatesManager* page = s.Home()->templates();
    page->SelectTemplate(position);
    s.Run(0.6);
    if (page->currentTemplatePosition() != position) {
        failure = u"template %1 was not selected"_s.arg(position);
        return false;
    }
    page->StartSave();
    return s.FinishSave(failure);
}

QStringList picturesIn(const QDir& album)
{
    return album.entryList({u"*.png"_s}, QDir::Files, QDir::Name);
}

// How many pixels two pictures of the same size differ in.
qsizetype differingPixels(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    qsizetype count = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int column = 0; column < x.width(); ++column)
            count += p[column] != q[column];
    }
    return count;
}

// The PNG header's bit depth and colour type: 8 and 2 for three 8-bit channels, no alpha.
std::pair<int, int> pngDepthAndColorType(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {-1, -1};
    const QByteArray header = file.read(26);
    if (header.size() < 26 || !header.startsWith("\x89PNG\r\n\x1a\n") ||
        header.mid(12, 4) != "IHDR")
        return {-1, -1};
    return {quint8(header[24]), quint8(header[25])};
}

qsizetype distinctColors(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QSet<QRgb> colors;
    for (int row = 0; row < rgb.height(); row += 3) {
        const auto* p = reinterpret_cast<const QRgb*>(rgb.constScanLine(row));
        for (int column = 0; column < rgb.width(); column += 3)
            colors.insert(p[column]);
    }
    return colors.size();
}

} // namespace

class TestUiPicture : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { ui::PrepareApplication(); }

    void savedPicturesAreOpaqueSquarePngsOfWhatWasChosen()
    {
        QTemporaryDir data;
        QTemporaryDir pictures;
        MemoryPreferences preferences;
        QVERIFY(ui::PrepareLaterRun(data.path(), preferences));
        platform::PicturesFolderSaver gallery(pictures.path());
        AppSession s(data.path(), preferences, ui::PhoneSize, &gallery);
        s.Start();
        QVERIFY(s.Loaded());
        QVERIFY(s.RunUntil(
            [&] {
                return s.Scene() == CommonVariables::ScenesApplication &&
                       s.Home()->globalManager()->hasQuote();
            },
            10.0));
        s.Run(1.0);

        s.Home()->footer()->ScreenAction();
        s.Run(1.0);
        QVERIFY(s.Home()->picturePage()->shown());

        const QDir album(QDir(pictures.path()).filePath(home::ScreenshotHandler::Album));
        static const QRegularExpression name(
            u"^tovi-(\\d{4}-\\d{2}-\\d{2}-\\d{6})(-\\d+)?\\.png$"_s);
        QString failure;
        QStringList before;
        // Each save leaves one new file; it is read back the way a viewer would.
        const auto saveAndRead = [&](int position, QImage& picture) {
            before = picturesIn(album);
            const QDateTime started = QDateTime::currentDateTime();
            if (!save(s, position, failure))
                return false;
            QStringList added = picturesIn(album);
            for (const QString& old : std::as_const(before))
                added.removeOne(old);
            if (added.size() != 1) {
                failure = u"%1 new pictures: %2"_s.arg(added.size()).arg(added.join(u", "));
                return false;
            }
            const QRegularExpressionMatch match = name.match(added.front());
            const QDateTime named =
                QDateTime::fromString(match.captured(1), CommonVariables::Pattern_TemplateSaving);
            if (!match.hasMatch() || named < started.addSecs(-1) ||
                named > QDateTime::currentDateTime()) {
                failure = u"badly named: "_s + added.front();
                return false;
            }
            const auto [depth, colorType] = pngDepthAndColorType(album.filePath(added.front()));
            if (depth != 8 || colorType != 2) {
                failure = u"%1: bit depth %2, colour type %3, not 8-bit RGB"_s.arg(added.front())
                              .arg(depth)
                              .arg(colorType);
                return false;
            }
            QImageReader reader(album.filePath(added.front()));
            if (reader.format() != "png") {
                failure = added.front() + u" is not a PNG"_s;
                return false;
            }
            picture = reader.read();
            return !picture.isNull();
        };

        QImage firstTemplate;
        QVERIFY2(saveAndRead(1, firstTemplate), qPrintable(failure));
        QCOMPARE(firstTemplate.size(), QSize(1080, 1080));
        QVERIFY2(!firstTemplate.hasAlphaChannel(),
                 qPrintable(QString::number(firstTemplate.format())));
        // Something was drawn: not a blank or a single colour.
        QVERIFY2(distinctColors(firstTemplate) > 50,
                 qPrintable(QString::number(distinctColors(firstTemplate))));

        QImage secondTemplate;
        QVERIFY2(saveAndRead(2, secondTemplate), qPrintable(failure));
        QCOMPARE(secondTemplate.size(), QSize(1080, 1080));
        QVERIFY(!secondTemplate.hasAlphaChannel());
        const qsizetype templatesDiffer = differingPixels(firstTemplate, secondTemplate);
        QVERIFY2(templatesDiffer > 1080 * 1080 / 4, qPrintable(QString::number(templatesDiffer)));

        const QString firstQuote = s.Home()->globalManager()->CurrentTovi();
        s.Home()->globalManager()->Generate();
        QVERIFY(s.Home()->globalManager()->CurrentTovi() != firstQuote);
        s.Step();
        QImage otherQuote;
        QVERIFY2(saveAndRead(2, otherQuote), qPrintable(failure));
        const qsizetype quotesDiffer = differingPixels(secondTemplate, otherQuote);
        QVERIFY2(quotesDiffer > 2000, qPrintable(QString::number(quotesDiffer)));
        QCOMPARE(picturesIn(album).size(), 3);
    }
};

QTEST_MAIN(TestUiPicture)
#include "tst_ui_picture.moc"
