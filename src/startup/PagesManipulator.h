#pragma once

#include "engine/FrameClock.h"
#include "engine/Page.h"

#include <QList>
#include <QLoggingCategory>
#include <QObject>
#include <QStringList>

Q_DECLARE_LOGGING_CATEGORY(lcPages)

namespace startup {

using engine::Page;

// The only way the main scene changes its shown page: a request by name swaps the current
// page for the requested one with a short cross-fade (or at once for exception pages),
// remembers the page left, and the back key always leads home.
//
// The layouts and the code open a page by its PageId, which the compiler and qmllint check;
// a name that matches no page is refused loudly (a warning, and a stop in a debug build), so
// a misspelt page never goes unnoticed.
class PagesManipulator : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString currentPageName READ currentPageName NOTIFY currentPageChanged)
    Q_PROPERTY(startup::PagesManipulator::PageId currentPageId READ currentPageId NOTIFY
                   currentPageChanged)
    Q_PROPERTY(bool isSwitching READ isSwitching NOTIFY isSwitchingChanged)
    // The page on screen once the switch under way ends: the page being faded in while a
    // switch runs, else the current page. What the navigation lights from the tap on.
    Q_PROPERTY(
        startup::PagesManipulator::PageId targetPageId READ targetPageId NOTIFY targetPageChanged)

public:
    // Every page of the main scene, named as its page object and its layout are: the build
    // lists them from the layouts (src/qml/pages/<Id>.qml). 0 is no page, so a value the
    // layouts could not resolve (undefined turns into 0) is refused instead of opening the
    // first page.
    // clang-format off
    enum class PageId {
#include "startup/PageIds.inc"
    };
    // clang-format on
    Q_ENUM(PageId)

    static constexpr double FadeSeconds = 0.3;
    static inline const QString SearchPageName = QStringLiteral("Search");

    // The name a page's object carries; empty for a value that is no page.
    static QString PageName(PageId page);
    // Every page of the main scene, in the order of PageId.
    static QList<PageId> AllPages();
    static QStringList AllPageNames();

    // `pageNames` are the scene's pages, "Home" among them; `exceptionPages` switch at once.
    PagesManipulator(engine::FrameClock& clock, const QStringList& pageNames,
                     QStringList exceptionPages, QObject* parent = nullptr);

    Q_INVOKABLE void Open(startup::PagesManipulator::PageId page);
    // A name that matches no page is refused loudly; see the class comment.
    Q_INVOKABLE void SwitchPageTo(const QString& pageName);
    Q_INVOKABLE void BackToPreviousPage();
    // The back key: acted on in the next frame, as the frame loop polls it.
    Q_INVOKABLE void BackKeyPressed();
    void HandleBackKey();

    Q_INVOKABLE engine::Page* page(const QString& name) const;
    const QList<Page*>& allPages() const
    {
        return m_allPages;
    }
    // The search page's two views; the back key returns from the results to the start.
    Page* startSearching() const
    {
        return m_startSearching;
    }
    Page* resultSearching() const
    {
        return m_resultSearching;
    }

    Page* currentPage() const
    {
        return m_currentPage;
    }
    Page* previousPage() const
    {
        return m_previousPage;
    }
    Page* requestedPage() const
    {
        return m_requestedPage;
    }
    QString currentPageName() const
    {
        return m_currentPage ? m_currentPage->name() : QString();
    }
    PageId currentPageId() const;
    PageId targetPageId() const;
    bool isSwitching() const
    {
        return m_isSwitching;
    }

    void tweenOnUpdateCallBack(int newValue);
    void tweenOnCompleteCallBack();

Q_SIGNALS:
    void currentPageChanged();
    void isSwitchingChanged();
    void targetPageChanged();

private:
    void setSwitching(bool switching);
    void makeCurrent(Page* page);

    engine::FrameClock& m_clock;
    QList<Page*> m_allPages;
    QStringList m_exceptionPages;
    Page* m_startSearching;
    Page* m_resultSearching;
    Page* m_requestedPage = nullptr;
    Page* m_currentPage = nullptr;
    Page* m_previousPage = nullptr;
    bool m_isSwitching = false;
    bool m_backKeyPending = false;
};

} // namespace startup
