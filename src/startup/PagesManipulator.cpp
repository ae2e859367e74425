#include "PagesManipulator.h"

#include "CommonVariables.h"

#include <QMetaEnum>

Q_LOGGING_CATEGORY(lcPages, "tovi.pages")

namespace startup {

QString PagesManipulator::PageName(PageId page)
{
    // A page's object carries the name of its id, so a new page is one line of the enum.
    return QString::fromLatin1(QMetaEnum::fromType<PageId>().valueToKey(int(page)));
}

QList<PagesManipulator::PageId> PagesManipulator::AllPages()
{
    const QMetaEnum ids = QMetaEnum::fromType<PageId>();
    QList<PageId> pages;
    for (int i = 0; i < ids.keyCount(); ++i)
        pages.append(PageId(ids.value(i)));
    return pages;
}

QStringList PagesManipulator::AllPageNames()
{
    QStringList names;
    for (PageId id : AllPages())
        names.append(PageName(id));
    return names;
}

PagesManipulator::PagesManipulator(engine::FrameClock& clock, const QStringList& pageNames,
                                   QStringList exceptionPages, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_exceptionPages(std::move(exceptionPages))
    , m_startSearching(new Page(QStringLiteral("StartSearching"), this))
    , m_resultSearching(new Page(QStringLiteral("ResultSearching"), this))
{
    setObjectName(QStringLiteral("Canvas"));
    for (const QString& name : pageNames)
        m_allPages.append(new Page(name, this));
    m_currentPage = page(core::CommonVariables::HomepageObjectName);
    if (m_currentPage)
        m_currentPage->SetShown(true);
    // The two search views are not put in m_allPages, so page() does not look through them and
    // SwitchPageTo cannot be given one.
    m_startSearching->SetShown(true);
}

Page* PagesManipulator::page(const QString& name) const
{
    for (Page* candidate : m_allPages) {
        if (candidate->name() == name)
            return candidate;
    }
    return nullptr;
}

PagesManipulator::PageId PagesManipulator::currentPageId() const
{
    for (PageId id : AllPages()) {
        if (PageName(id) == currentPageName())
            return id;
    }
    return PageId{};
}

PagesManipulator::PageId PagesManipulator::targetPageId() const
{
    const Page* target = m_isSwitching && m_requestedPage ? m_requestedPage : m_currentPage;
    for (PageId id : AllPages()) {
        if (target && PageName(id) == target->name())
            return id;
    }
    return PageId{};
}

void PagesManipulator::Open(PageId page)
{
    const QString name = PageName(page);
    if (name.isEmpty()) {
        qCWarning(lcPages).noquote() << "[!] No page has the id" << int(page);
        Q_ASSERT_X(false, "PagesManipulator::Open", "no page has this id");
        return;
    }
    SwitchPageTo(name);
}

void PagesManipulator::SwitchPageTo(const QString& pageName)
{
    Page* requested = page(pageName);
    // Refused even during a fade: a misspelt name is a fault of the caller, not of timing.
    if (!requested) {
        qCWarning(lcPages).noquote() << "[!] No page named" << pageName;
        Q_ASSERT_X(false, "PagesManipulator::SwitchPageTo", "no page has this name");
        return;
    }
    if (m_isSwitching)
        return;
    // A fade of a page into itself would end with it hidden: such a request is dropped.
    if (requested == m_currentPage)
        return;
    m_requestedPage = requested;
    if (m_exceptionPages.contains(pageName)) {
        m_currentPage->SetOpacity(1.0);
        m_currentPage->SetShown(false);
        m_requestedPage->SetOpacity(1.0);
        m_requestedPage->SetShown(true);
        makeCurrent(m_requestedPage);
        return;
    }
    setSwitching(true);
    // The new page fades in (shown at the first step above 0, so its show handler runs then);
    // the page left goes out by the same steps.
    m_requestedPage->Fade(
        m_clock, this, 0, 100, FadeSeconds, [this](int v) { tweenOnUpdateCallBack(v); },
        [this] { tweenOnCompleteCallBack(); });
}

void PagesManipulator::tweenOnUpdateCallBack(int newValue)
{
    m_currentPage->SetOpacity(1.0 - newValue / 100.0);
}

void PagesManipulator::tweenOnCompleteCallBack()
{
    // The flag falls before currentPageChanged goes out, so a slot called directly by that signal
    // can already start another switch.
    setSwitching(false);
    m_currentPage->SetShown(false);
    makeCurrent(m_requestedPage);
}

void PagesManipulator::makeCurrent(Page* page)
{
    m_previousPage = m_currentPage;
    m_currentPage = page;
    Q_EMIT currentPageChanged();
    Q_EMIT targetPageChanged();
}

void PagesManipulator::BackToPreviousPage()
{
    // Only one step is remembered, and going back records one too: after Home, Search and back, a
    // second call leads to Search again.
    if (m_previousPage)
        SwitchPageTo(m_previousPage->name());
}

void PagesManipulator::BackKeyPressed()
{
    // Polled once per frame: presses within one frame count as one.
    if (m_backKeyPending)
        return;
    m_backKeyPending = true;
    m_clock.CallNextFrame(this, [this] {
        // Cleared before the handling, so a press arriving during it is taken up in a later frame
        // instead of being lost.
        m_backKeyPending = false;
        HandleBackKey();
    });
}

void PagesManipulator::HandleBackKey()
{
    const QString current = currentPageName();
    if (current == core::CommonVariables::HomepageObjectName)
        return;
    // From the results it takes two presses to get home: the first only swaps the views, with
    // Search still the current page.
    if (current == SearchPageName && m_resultSearching->shown()) {
        m_resultSearching->SetShown(false);
        m_startSearching->SetShown(true);
        return;
    }
    SwitchPageTo(core::CommonVariables::HomepageObjectName);
}

void PagesManipulator::setSwitching(bool switching)
{
    m_isSwitching = switching;
    Q_EMIT isSwitchingChanged();
    Q_EMIT targetPageChanged();
}

} // namespace startup
