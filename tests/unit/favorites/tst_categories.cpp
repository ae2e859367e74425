// The category page: the name rules, the add item at 9 and 10 categories, the removal with
// its confirmation modal, and the width of an item.

#include "../TestSupport.h"
#include "FavoritesFixture.h"
#include "LimiterHandler.h"
#include "favorites/CategoriesManager.h"
#include "favorites/FiledQuotes.h"
#include "platform/QtColor.h"

#include <QTest>

using namespace Qt::StringLiterals;
using core::CommonVariables;
using favorites::AddCategoryPrefab;
using favorites::CategoriesManager;
using favorites::CategoryEditPrefab;

namespace {

const QString General = CommonVariables::DefaultCategory;
using Favorites = FavoritesFolder::Favorites;

// The count includes General: 9 gives General and Categoria1 to Categoria8.
QStringList categoriesUpTo(int count)
{
    QStringList names{General};
    for (int i = 1; i < count; ++i)
        names.append(u"Categoria%1"_s.arg(i));
    return names;
}

// The fixture with the category page's manager on top. The manager is a member of the derived
// struct, so the base has already created the handler it refers to, and it is destroyed before
// that handler.
struct Page : FavoritesFolder {
    explicit Page(const QStringList& categories, const Favorites& favorites = {})
        : FavoritesFolder(categories, favorites)
    {
        manager.UpdateCategoriesList();
        frames(2); // the items' values, the add item's input limit
    }
    QStringList itemNames() const
    {
        QStringList names;
        for (QObject* item : manager.categoryItems())
            names.append(qobject_cast<CategoryEditPrefab*>(item)->categoryName());
        return names;
    }
    // Null when no item has the name; failedStoresChangeNothing relies on that to show that an
    // item is still there.
    CategoryEditPrefab* item(const QString& name) const
    {
        for (QObject* object : manager.categoryItems()) {
            auto* item = qobject_cast<CategoryEditPrefab*>(object);
            if (item->categoryName() == name)
                return item;
        }
        return nullptr;
    }
    // Types the name into the add item and taps its add control.
    void add(const QString& name)
    {
        manager.addItem()->setText(name);
        manager.addItem()->AddThis();
        frames();
    }
    // Longer than either fade: modalStatesAndFades finds the opening done after 0.55 s and the
    // closing done after 0.35 s.
    void runModal() { clock.AdvanceBy(0.6); }

    CategoriesManager manager{{.favorites = *handler, .toast = toast, .clock = clock}};
};

} // namespace

// Each test builds its own Page, and with it a folder, a clock and a toast recorder, so no test
// sees the categories of another.
class TestCategories : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void names_data()
    {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // empty: nothing added
        QTest::addColumn<QString>("toast");
        const QString tooShort = CommonVariables::Error_LessCharacters;
        const QString exists = CommonVariables::Categories_AddExisting;
        // The shortest accepted name has three characters: "ab" is refused with a toast, "abc" in
        // the next row is stored.
        QTest::newRow("two letters") << QStringList{General} << u"ab"_s << QString() << tooShort;
        QTest::newRow("three letters") << QStringList{General} << u"abc"_s << u"Abc"_s << QString();
        QTest::newRow("mixed case") << QStringList{General} << u"wORK"_s << u"Work"_s << QString();
        QTest::newRow("GENERAL") << QStringList{General} << u"GENERAL"_s << QString() << exists;
        QTest::newRow("general") << QStringList{General} << u"general"_s << QString() << exists;
        // The typed name is compared in its formatted form: "work" becomes "Work", which is
        // already there.
        QTest::newRow("existing after formatting")
            << QStringList{General, u"Work"_s} << u"work"_s << QString() << exists;
        // Spaces count towards the minimum of three and are not trimmed, so this name is accepted
        // and stored as typed.
        QTest::newRow("three spaces, untrimmed")
            << QStringList{General} << u"   "_s << u"   "_s << QString();
        // The change of case has to cover letters outside ASCII too: only the first one stays a
        // capital.
        QTest::newRow("diacritics")
            << QStringList{General} << u"ȘCOALĂ"_s << u"Școală"_s << QString();
    }
    void names()
    {
        QFETCH(QStringList, existing);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, toast);
        Page page(existing);
        LogCapture log;
        page.add(typed);

        // A new category goes to the end of the list; a refused one leaves the list as it was.
        const QStringList expected = stored.isEmpty() ? existing : existing + QStringList{stored};
        // The handler's list, the file and the items on the page must agree, whether the name was
        // added or refused.
        QCOMPARE(page.handler->myQuoteCategories(), expected);
        QCOMPARE(page.storedCategories(), expected);
        QCOMPARE(page.itemNames(), expected);
        QCOMPARE(page.toast.shown, toast.isEmpty() ? QStringList() : QStringList{toast});
        // The input is emptied only when the name was added; a refused name stays so that it can
        // be corrected.
        QCOMPARE(page.manager.addItem()->text(), stored.isEmpty() ? typed : QString());
        if (toast == CommonVariables::Categories_AddExisting) {
            // The log names the category as formatted, not as typed: "GENERAL" is reported as
            // "General".
            const QString formatted = favorites::FiledQuotes::FormatCategoryName(typed);
            QVERIFY(log.Lines().contains(u"Category '"_s + formatted + u"' already exists"_s));
        }
    }

    void inputHoldsAtMost32Characters()
    {
        Page page({General});
        AddCategoryPrefab* add = page.manager.addItem();
        QCOMPARE(add->characterLimit(), core::LimiterHandler::MAX_CHARS_IN_INPUTS);
        // 40 letters of one UTF-16 unit each are cut to the limit of 32. The colours below are
        // read with no frame in between, so they must change together with the text.
        add->setText(QString(40, u'Ș'));
        QCOMPARE(add->text().size(), 32);
        // The add control's colours follow whether anything is typed.
        QCOMPARE(add->addIconColor(), platform::ToQColor(CommonVariables::AppColor));
        add->setText(QString());
        QCOMPARE(add->addIconColor(), platform::ToQColor(CommonVariables::InactiveColorText));
        QCOMPARE(add->borderColor(), platform::ToQColor(CommonVariables::InactiveColorBtn));
    }

    // At the limit a name loses whole characters only: never half of an emoji's surrogate
    // pair, a letter without its combining comma or one of a flag's two halves.
    void inputCutsAtTheLimitBetweenCharacters_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        const QString letters31(31, u'a');
        const QString letters30(30, u'a');
        const QString emoji = u"\U0001F600"_s;
        // An emoji takes two UTF-16 units. After 31 letters it would end at 33 and is dropped
        // whole; after 30 it ends at exactly 32 and stays.
        QTest::newRow("31 letters and an emoji") << letters31 + emoji << letters31;
        QTest::newRow("30 letters and an emoji") << letters30 + emoji << letters30 + emoji;
        // What follows the dropped emoji does not move up into the free place: the result is 31
        // letters, not 31 and a "b".
        QTest::newRow("an emoji across the limit, then more")
            << letters31 + emoji + u"bc"_s << letters31;
        // The "s" alone would fit as the 32nd unit, but its combining comma would be the 33rd, so
        // both go.
        QTest::newRow("a combining comma after the limit") << letters31 + u"s\u0326"_s << letters31;
        // A flag is two symbols of two units each. The first would end at 32 and the second at 34,
        // so neither is kept.
        QTest::newRow("a flag across the limit")
            << letters30 + u"\U0001F1F7\U0001F1F4"_s << letters30;
        QTest::newRow("letters over the limit") << QString(40, u'ț') << QString(32, u'ț');
    }
    void inputCutsAtTheLimitBetweenCharacters()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        Page page({General});
        AddCategoryPrefab* add = page.manager.addItem();
        add->setText(typed);
        QCOMPARE(add->text(), kept);
        QVERIFY(!add->text().contains(QChar::ReplacementCharacter));
        // The name makes the round trip through the file, so a cut that left something the file
        // cannot hold unchanged would show in the comparison below.
        page.add(add->text());
        QCOMPARE(page.storedCategories().constLast(),
                 favorites::FiledQuotes::FormatCategoryName(kept));
    }

    void addItemGoesAtTenAndComesBackAtNine()
    {
        // Nine categories, General among them, still leave room for one more, so the add item is
        // there.
        Page page(categoriesUpTo(9));
        QVERIFY(page.manager.addItem());
        page.add(u"zece"_s);
        QCOMPARE(page.handler->myQuoteCategories().size(), 10);
        QCOMPARE(page.itemNames().constLast(), u"Zece"_s);
        page.frames();
        QVERIFY(!page.manager.addItem());

        // Removal takes two steps: the request opens the modal, and the confirmation counts only
        // once the modal has faded in, hence runModal between them.
        page.manager.RemoveThisCategory(page.item(u"Categoria3"_s), u"Categoria3"_s);
        page.runModal();
        page.manager.ConfirmRemoveThisCategory();
        // The add item is back as soon as the removal is confirmed, before the modal has faded
        // out, and it takes the first place among the children.
        QVERIFY(page.manager.addItem());
        QCOMPARE(page.manager.Children().constFirst(), page.manager.addItem());
        QCOMPARE(page.storedCategories().size(), 9);

        // A rebuild with ten categories has no add item either.
        Page full(categoriesUpTo(10));
        QVERIFY(!full.manager.addItem());
    }

    void removingACategoryRemovesItsFavorites()
    {
        Favorites favorites;
        for (int i = 0; i < 5; ++i)
            favorites.append({u"Citat de muncă %1"_s.arg(i), u"Work"_s});
        // A favorite in another category, to show that the removal takes only those filed under
        // Work.
        favorites.append({u"Rămâne"_s, General});
        Page page({General, u"Work"_s}, favorites);
        QCOMPARE(page.item(u"Work"_s)->quotesCount(), 5);
        LogCapture log;

        page.item(u"Work"_s)->RemoveThis();
        // The border is highlighted while the item waits for the answer to the modal.
        QCOMPARE(page.item(u"Work"_s)->borderColor(),
                 platform::ToQColor(CommonVariables::AppColor));
        QVERIFY(page.manager.modalShown());
        page.runModal();
        page.manager.ConfirmRemoveThisCategory();
        page.frames();

        QVERIFY(log.Lines().contains(u"[!] Successfuly deleted category 'Work' with 5 quotes"_s));
        QCOMPARE(page.itemNames(), QStringList{General});
        QCOMPARE(page.storedCategories(), QStringList{General});
        QCOMPARE(page.storedFavorites(), (Favorites{{u"Rămâne"_s, General}}));
        QCOMPARE(page.handler->favoriteCount(), 1);
    }

    // A store that fails is told as such, and nothing is added or removed, in memory or in
    // either file.
    void failedStoresChangeNothing()
    {
        Page page({General, u"Work"_s}, {{u"Unu"_s, u"Work"_s}});
        // Blocked only after the page is built, because the handler loads from the same folder
        // when it starts.
        QVERIFY(page.blockWrites(CommonVariables::CategoriesPathFile));
        page.add(u"nouă"_s);
        QCOMPARE(page.toast.shown, QStringList{CommonVariables::Storage_SaveFailed});
        QCOMPARE(page.handler->myQuoteCategories(), (QStringList{General, u"Work"_s}));
        QCOMPARE(page.itemNames(), (QStringList{General, u"Work"_s}));
        QCOMPARE(page.manager.addItem()->text(), u"nouă"_s); // kept to try again

        // The categories file is written, the favorites file is not: both go back.
        Page second({General, u"Work"_s}, {{u"Unu"_s, u"Work"_s}});
        QVERIFY(second.blockWrites(CommonVariables::FavoriteListPathFile));
        LogCapture log;
        second.manager.RemoveThisCategory(second.item(u"Work"_s), u"Work"_s);
        second.runModal();
        second.manager.ConfirmRemoveThisCategory();
        QVERIFY(log.Lines().contains(u"Something went wrong"_s));
        QCOMPARE(second.toast.shown, QStringList{CommonVariables::Storage_SaveFailed});
        // Read back from the folder: the category must be in the file again, not just in memory.
        QCOMPARE(second.storedCategories(), (QStringList{General, u"Work"_s}));
        QCOMPARE(second.handler->myQuoteCategories(), (QStringList{General, u"Work"_s}));
        QCOMPARE(second.handler->favoriteTovis(), (Favorites{{u"Unu"_s, u"Work"_s}}));
        QVERIFY(second.item(u"Work"_s));
    }

    // closed → opening → open → closing → closed; confirm and cancel wait for the fades.
    void modalStatesAndFades()
    {
        Page page({General, u"Unu"_s, u"Doi"_s});
        CategoriesManager& m = page.manager;
        CategoryEditPrefab* first = page.item(u"Unu"_s);
        CategoryEditPrefab* second = page.item(u"Doi"_s);

        first->RemoveThis();
        // The modal counts as shown from the moment of the request, while its opacity is still 0;
        // isSwitching tells that a fade is running.
        QVERIFY(m.modalShown() && m.isSwitching() && !m.isClosing());
        QCOMPARE(m.modalOpacity(), 0.0);
        page.clock.AdvanceBy(0.25);
        QVERIFY(m.modalOpacity() > 0.0 && m.modalOpacity() < 1.0);
        // A second request while fading in records the second item; confirm is ignored.
        second->RemoveThis();
        // The latest request decides what is removed: the confirmation below takes Doi, although
        // the modal was opened for Unu.
        QCOMPARE(m.tempCategoryPrefab(), second);
        m.ConfirmRemoveThisCategory();
        QCOMPARE(page.handler->myQuoteCategories().size(), 3);
        // 0.55 s after the request in all, enough for the fade in to end.
        page.clock.AdvanceBy(0.3);
        QVERIFY(m.modalShown() && !m.isSwitching());
        QCOMPARE(m.modalOpacity(), 1.0);

        m.ConfirmRemoveThisCategory();
        QVERIFY(m.isSwitching() && m.isClosing());
        m.CancelRemoveThisCategory(); // ignored while closing
        page.clock.AdvanceBy(0.35);
        QVERIFY(!m.modalShown() && !m.isSwitching() && !m.isClosing());
        QCOMPARE(page.handler->myQuoteCategories(), (QStringList{General, u"Unu"_s}));
        // The removal concerned Doi, so Unu keeps the highlight from its own earlier request.
        QCOMPARE(first->borderColor(), platform::ToQColor(CommonVariables::AppColor));

        first->RemoveThis();
        page.runModal();
        m.CancelRemoveThisCategory();
        page.runModal();
        QVERIFY(!m.modalShown());
        // Cancelling gives the item its ordinary border back and leaves the categories alone.
        QCOMPARE(first->borderColor(), platform::ToQColor(CommonVariables::DarkColorBorder));
        QCOMPARE(page.handler->myQuoteCategories(), (QStringList{General, u"Unu"_s}));
    }

    void itemTextAndWidth()
    {
        // As long as the input allows, for the width limit at the end.
        const QString wide = QString(32, u'Ș');
        Page page({General, u"Tom & <b>Jerry</b>"_s, wide}, {{u"a"_s, General}, {u"b"_s, General}});
        CategoryEditPrefab* general = page.item(General);
        // General cannot be removed, so its item has no remove control.
        QVERIFY(!general->removeShown());
        QCOMPARE(general->categoryInfo(), u"General&nbsp;&nbsp;<font color=\"#D6AE5B\">2</font>"_s);
        general->SetPreferredTextWidth(300);
        // Without a remove control the item is 1 wider than its text: 300 gives 301.
        QCOMPARE(general->minimumWidth(), 301.0);

        CategoryEditPrefab* tagged = page.item(u"Tom & <b>Jerry</b>"_s);
        QVERIFY(tagged->removeShown());
        // The info is rich text, so the name is escaped: markup typed into it shows as plain
        // characters.
        QVERIFY(tagged->categoryInfo().startsWith(u"Tom &amp; &lt;b&gt;Jerry&lt;/b&gt;&nbsp;"_s));
        tagged->SetPreferredTextWidth(300);
        // With a remove control the item is 81 wider than its text: 300 gives 381, 80 more than
        // for General.
        QCOMPARE(tagged->minimumWidth(), 381.0);

        page.item(wide)->SetPreferredTextWidth(2000);
        // The width stops at AdmisibleWidth, however long the text is.
        QCOMPARE(page.item(wide)->minimumWidth(), CategoryEditPrefab::AdmisibleWidth);
    }

    void fixBorderColorDefaultSkipsTheFirstItem()
    {
        // With two categories the add item is present and comes first, so it is the one skipped,
        // and both category items, General included, get the inactive colour.
        Page page({General, u"Unu"_s});
        page.manager.FixBorderColorDefault();
        const QColor inactive = platform::ToQColor(CommonVariables::InactiveColorBtn);
        QCOMPARE(page.item(General)->borderColor(), inactive); // the add item is first
        QCOMPARE(page.item(u"Unu"_s)->borderColor(), inactive);
    }
};

QTEST_GUILESS_MAIN(TestCategories)
#include "tst_categories.moc"
