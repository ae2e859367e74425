/*
 * Serves the user's own quotes as a list model straight from the shared list in QuoteState, which
 * is read anew on each call, so no second copy can fall behind. Rows count from the newest and the
 * stored list from the oldest, and indexOf translates between the two. Adding, changing, deleting,
 * undoing and importing build a full new list, hand it to SaveOwnQuotes and reset the model only
 * if that succeeds; this class never assigns the shared list itself. Editor, delete question and
 * import preview each hold a pending state that the page's next opening clears.
 */
#include "OwnQuotesManager.h"

#include "CommonVariables.h"
#include "FiledQuotes.h"
#include "StoredFiles.h"
#include "SubmissionLimits.h"
#include "ownquotes/OwnQuote.h"

#include <QLoggingCategory>

namespace favorites {

using core::CommonVariables;
using ownquotes::OwnQuote;
using ownquotes::OwnQuotesImport;

namespace {
Q_LOGGING_CATEGORY(lcOwnQuotes, "tovi.ownquotes")

// A dialog shown or hidden as the page's state says, the fade of the other way cut short.
void show(engine::FadingOverlay& dialog)
{
    // A dialog already open and staying open is left alone, so a repeated call does not restart
    // its fade.
    if (dialog.shown() && !dialog.closing())
        return;
    // A dialog caught while closing has to end that fade first, and then opens from the start.
    dialog.CloseAtOnce();
    dialog.Open();
}
void hide(engine::FadingOverlay& dialog)
{
    if (!dialog.shown() || dialog.closing())
        return;
    // Close can report false; the dialog is then taken down without a fade, so it is not left
    // standing.
    if (!dialog.Close())
        dialog.CloseAtOnce();
}
} // namespace

OwnQuotesManager::OwnQuotesManager(Services services, QObject* parent)
    : QAbstractListModel(parent)
    , m_services(services)
    , m_deleteDialog(services.clock, DialogOpenSeconds, DialogCloseSeconds)
    , m_importPreview(services.clock, DialogOpenSeconds, DialogCloseSeconds)
{
    // Each opening shows the list as stored, with nothing half done from the last visit.
    connect(&m_services.page, &engine::Page::shownChanged, this, [this](bool shown) {
        // Hiding the page changes nothing here; the leftovers are cleared at the next opening.
        if (!shown)
            return;
        closeEditor();
        CancelDelete();
        CancelImport();
        // The cancels above may have just started closing fades. Ending them here keeps an old
        // dialog from being seen fading out on a newly opened page.
        m_deleteDialog.CloseAtOnce();
        m_importPreview.CloseAtOnce();
        // Nothing stands between begin and end because the rows live in the shared list, which may
        // have changed elsewhere; the reset only makes views read it again.
        beginResetModel();
        endResetModel();
        Q_EMIT listChanged();
    });
}

int OwnQuotesManager::rowCount(const QModelIndex& parent) const
{
    // The list is flat: an actual row, passed as parent, has no children.
    return parent.isValid() ? 0 : count();
}

qsizetype OwnQuotesManager::indexOf(int row) const
{
    const qsizetype size = m_services.quotes.OwnQuotes.size();
    // With 3 quotes, row 0 gives index 2 and row 2 gives index 0; row 3, row -1 and any row of an
    // empty list give -1, which callers must check before using it.
    return row >= 0 && row < size ? size - 1 - row : -1;
}

QVariant OwnQuotesManager::data(const QModelIndex& index, int role) const
{
    const qsizetype at = indexOf(index.row());
    if (at < 0)
        return {};
    const QString& stored = m_services.quotes.OwnQuotes.at(at);
    const OwnQuote quote = OwnQuote::FromStored(stored);
    switch (role) {
    case TitleRole:
    case Qt::DisplayRole: {
        // The stored form marks a line break with '@'. A copy is taken because replace() works in
        // place.
        QString shown = stored;
        return shown.replace(u'@', u'\n');
    }
    case TextRole:
        return quote.text;
    case AuthorRole:
        return quote.author;
    default:
        return {};
    }
}

QHash<int, QByteArray> OwnQuotesManager::roleNames() const
{
    return {{TitleRole, "title"}, {TextRole, "quoteText"}, {AuthorRole, "author"}};
}

QString OwnQuotesManager::countText() const
{
    const int n = count();
    if (n == 0)
        return QStringLiteral("Niciun citat al tău");
    if (n == 1)
        return QStringLiteral("1 citat");
    const int lastTwo = n % 100;
    // Romanian puts "de" before the noun from 20 on, except where the last two digits are 1 to 19:
    // "19 citate", "20 de citate", "100 de citate", but "101 citate" and "119 citate".
    return QString::number(n) + (n >= 20 && !(lastTwo >= 1 && lastTwo <= 19)
                                     ? QStringLiteral(" de citate")
                                     : QStringLiteral(" citate"));
}

int OwnQuotesManager::textMaxLength()
{
    return core::SubmissionLimits::QuoteMaxLength;
}

int OwnQuotesManager::authorMaxLength()
{
    return core::SubmissionLimits::FullNameMaxLength;
}

// The common way to write a changed list: on failure it shows the toast and returns false with the
// model untouched, so callers stop there and need no message of their own.
bool OwnQuotesManager::store(const QStringList& list)
{
    if (!m_services.files.SaveOwnQuotes(list)) {
        m_services.toast.Show(CommonVariables::Storage_SaveFailed);
        return false;
    }
    beginResetModel();
    endResetModel();
    Q_EMIT listChanged();
    return true;
}

void OwnQuotesManager::StartAdding()
{
    // -1 is what makes Save append instead of replacing an entry.
    m_editing = -1;
    m_editorText.clear();
    m_editorAuthor.clear();
    m_editorError.clear();
    m_editorOpen = true;
    Q_EMIT editorChanged();
}

void OwnQuotesManager::StartEditing(int row)
{
    const qsizetype at = indexOf(row);
    if (at < 0)
        return;
    const OwnQuote quote = OwnQuote::FromStored(m_services.quotes.OwnQuotes.at(at));
    // The stored index is kept, not the row: appending a quote shifts every row by one but leaves
    // the indexes of older quotes as they were.
    m_editing = at;
    m_editorText = quote.text;
    m_editorAuthor = quote.author;
    m_editorError.clear();
    m_editorOpen = true;
    Q_EMIT editorChanged();
}

bool OwnQuotesManager::Save(const QString& text, const QString& author)
{
    if (!m_editorOpen)
        return false;
    // The raw input is kept before any check, so a refused save leaves the editor showing what was
    // typed and not the cleaned form.
    m_editorText = text;
    m_editorAuthor = author;
    const OwnQuote quote = OwnQuote::Cleaned(text, author);
    if (const OwnQuote::Problem problem = quote.Check(); problem != OwnQuote::Problem::None) {
        m_editorError = OwnQuote::TextOf(problem);
        Q_EMIT editorChanged();
        return false;
    }
    QStringList list = m_services.quotes.OwnQuotes;
    const QString stored = quote.Stored();
    // The same quote once: among the others, and in the stored list.
    QStringList others = list;
    // The quote being edited is left out of the comparison; otherwise saving it unchanged would be
    // refused as a duplicate of itself.
    if (m_editing >= 0)
        others.removeAt(m_editing);
    if (OwnQuotesImport(others + m_services.cache.GetCacheList()).Knows(stored)) {
        m_editorError = Text_Duplicate;
        Q_EMIT editorChanged();
        return false;
    }
    // Read before the entry is overwritten, since carryFavorite needs the old form to find its
    // favorites. It stays empty for a new quote, which has none to carry.
    const QString before = m_editing >= 0 ? list.at(m_editing) : QString();
    if (m_editing >= 0)
        list[m_editing] = stored;
    else
        list.append(stored);
    // When writing fails the editor stays open with its text, and the favorites are not touched.
    if (!store(list))
        return false;
    if (!before.isEmpty() && before != stored)
        carryFavorite(before, stored);
    // Logged before closeEditor, which sets m_editing back to -1 and would make each change look
    // like an addition.
    qCDebug(lcOwnQuotes) << (m_editing >= 0 ? "[#] Changed an own quote"
                                            : "[#] Added an own quote");
    closeEditor();
    return true;
}

void OwnQuotesManager::carryFavorite(const QString& before, const QString& after)
{
    FavoritesLogicHandler* favorites = m_services.favorites;
    if (!favorites)
        return;
    // Works on a copy of the favorites, changes every entry that matches the old quote, and hands
    // the whole list back in one call with the categories as they were. Without a match nothing is
    // written.
    QList<core::QuoteWithCategory> changed = favorites->favoriteTovis();
    bool found = false;
    for (core::QuoteWithCategory& favorite : changed) {
        if (FiledQuotes::SameQuote(favorite.Text, before)) {
            favorite.Text = FiledQuotes::CanonicalQuote(after);
            found = true;
        }
    }
    if (found && !favorites->ReplaceFavorites(changed, favorites->myQuoteCategories()))
        m_services.toast.Show(CommonVariables::Storage_SaveFailed);
}

void OwnQuotesManager::CancelEditing()
{
    closeEditor();
}

void OwnQuotesManager::closeEditor()
{
    // Nothing to close and no error to clear means no signal, so this can be called at any time.
    if (!m_editorOpen && m_editorError.isEmpty())
        return;
    m_editorOpen = false;
    m_editing = -1;
    m_editorError.clear();
    Q_EMIT editorChanged();
}

bool OwnQuotesManager::CloseOnBack()
{
    if (!m_services.page.shown())
        return false;
    // One press closes one thing, the editor before the delete question and that before the import
    // preview.
    if (m_editorOpen) {
        closeEditor();
    } else if (m_deleteAsked >= 0) {
        CancelDelete();
    } else if (m_preview) {
        CancelImport();
    } else {
        return false;
    }
    return true;
}

void OwnQuotesManager::AskDelete(int row)
{
    if (indexOf(row) < 0)
        return;
    // This is the row, not the stored index; ConfirmDelete translates it when the answer comes.
    m_deleteAsked = row;
    Q_EMIT deleteAskedChanged();
    show(m_deleteDialog);
}

void OwnQuotesManager::CancelDelete()
{
    if (m_deleteAsked < 0)
        return;
    m_deleteAsked = -1;
    Q_EMIT deleteAskedChanged();
    hide(m_deleteDialog);
}

void OwnQuotesManager::ConfirmDelete()
{
    // Taken before CancelDelete, which sets m_deleteAsked to -1. With no question open the index
    // is -1 and nothing is deleted.
    const qsizetype at = indexOf(m_deleteAsked);
    CancelDelete();
    if (at < 0)
        return;
    QStringList list = m_services.quotes.OwnQuotes;
    const QString removed = list.takeAt(at);
    if (!store(list))
        return;
    qCDebug(lcOwnQuotes) << "[#] Deleted an own quote";
    m_services.toast.ShowWithAction(Text_Deleted, Text_Undo, [this, at, removed] {
        // Back where it stood, unless it came back meanwhile.
        QStringList now = m_services.quotes.OwnQuotes;
        if (now.contains(removed))
            return;
        // The list may have shrunk since the delete, so the position is capped: a quote from index
        // 4 returning to a list of 2 goes in at 2, the end.
        now.insert(std::min(at, now.size()), removed);
        store(now);
    });
}

void OwnQuotesManager::PreviewImport(const QUrl& file)
{
    // A URL that is no local file is passed on whole, as text.
    const QString path = file.isLocalFile() ? file.toLocalFile() : file.toString();
    QByteArray bytes;
    QString reason;
    if (core::StoredFiles::ReadBytes(path, bytes, reason) !=
        core::StoredFiles::ReadStatus::Loaded) {
        qCWarning(lcOwnQuotes).noquote() << "[!] Could not read" << path << "-" << reason;
        m_services.toast.Show(Text_NotRead);
        return;
    }
    // Both the own quotes and the complete stored list count as known when the file's quotes are
    // sorted into the plan.
    OwnQuotesImport import(m_services.quotes.OwnQuotes + m_services.cache.GetCacheList());
    m_preview = import.Read(bytes, OwnQuotesImport::FormatOf(path));
    Q_EMIT previewChanged();
    show(m_importPreview);
}

void OwnQuotesManager::ConfirmImport()
{
    if (!m_preview)
        return;
    // The plan is moved out and the preview emptied before storing, so a second confirmation
    // during the fade finds nothing to import.
    const OwnQuotesImport::Plan plan = std::move(*m_preview);
    m_preview.reset();
    Q_EMIT previewChanged();
    hide(m_importPreview);
    if (plan.added.isEmpty())
        return;
    // Checked against the list as it stood at the preview, which nothing has changed since.
    if (store(m_services.quotes.OwnQuotes + plan.added))
        m_services.toast.Show(OwnQuotesImport::Summary(plan));
}

void OwnQuotesManager::CancelImport()
{
    if (!m_preview)
        return;
    m_preview.reset();
    Q_EMIT previewChanged();
    hide(m_importPreview);
}

QString OwnQuotesManager::previewSummary() const
{
    return m_preview ? OwnQuotesImport::Summary(*m_preview) : QString();
}

QString OwnQuotesManager::previewRefused() const
{
    return m_preview ? OwnQuotesImport::RefusedLines(*m_preview) : QString();
}

std::optional<int> OwnQuotesManager::TakeInCopy(const QStringList& stored)
{
    // Each entry is cleaned and checked like typed input. For a copy holding A, A and B, with B
    // already known, only the first A is added and the result is 1.
    OwnQuotesImport known(m_services.quotes.OwnQuotes + m_services.cache.GetCacheList());
    QStringList added;
    for (const QString& entry : stored) {
        const OwnQuote from = OwnQuote::FromStored(entry);
        const OwnQuote quote = OwnQuote::Cleaned(from.text, from.author);
        const QString form = quote.Stored();
        if (quote.Check() != OwnQuote::Problem::None || known.Knows(form))
            continue;
        // Added quotes become known at once, which catches repeats within the copy itself.
        known.AddKnown({form});
        added.append(form);
    }
    if (added.isEmpty())
        return 0;
    // Saved directly and not through store(), which would show a toast; here the caller learns of
    // the failure from the empty result.
    if (!m_services.files.SaveOwnQuotes(m_services.quotes.OwnQuotes + added))
        return std::nullopt;
    beginResetModel();
    endResetModel();
    Q_EMIT listChanged();
    return int(added.size());
}

void OwnQuotesManager::SendForReview(int row)
{
    const qsizetype at = indexOf(row);
    if (at < 0)
        return;
    // A copy again, as replace() would otherwise change the stored quote; the form gets real line
    // breaks for '@'.
    QString quote = m_services.quotes.OwnQuotes.at(at);
    Q_EMIT submitRequested(quote.replace(u'@', u'\n'));
}

} // namespace favorites
