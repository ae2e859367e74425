#pragma once

#include "FavoritesLogicHandler.h"
#include "FileManager.h"
#include "QuotesManager.h"
#include "SharedState.h"
#include "engine/FadingOverlay.h"
#include "engine/Page.h"
#include "ownquotes/OwnQuotesImport.h"
#include "platform/Toast.h"

#include <QAbstractListModel>
#include <QUrl>

#include <optional>

namespace favorites {

// The page "Citatele mele": the user's own quotes, newest first, with an editor to add and
// change one, deletion that asks first and can be undone from the toast, and the import of
// a file of them, whose counts are shown before anything is stored. Every change is written
// before it shows; one that could not be written changes nothing and the user is told.
class OwnQuotesManager : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY listChanged)
    Q_PROPERTY(QString countText READ countText NOTIFY listChanged)
    Q_PROPERTY(bool editorOpen READ editorOpen NOTIFY editorChanged)
    Q_PROPERTY(bool editingExisting READ editingExisting NOTIFY editorChanged)
    Q_PROPERTY(QString editorText READ editorText NOTIFY editorChanged)
    Q_PROPERTY(QString editorAuthor READ editorAuthor NOTIFY editorChanged)
    Q_PROPERTY(QString editorError READ editorError NOTIFY editorChanged)
    Q_PROPERTY(int deleteAsked READ deleteAsked NOTIFY deleteAskedChanged)
    // The question before a delete, and the import's counts, as dialogs that fade.
    Q_PROPERTY(engine::FadingOverlay* deleteDialog READ deleteDialog CONSTANT)
    Q_PROPERTY(engine::FadingOverlay* importPreview READ importPreview CONSTANT)
    Q_PROPERTY(bool previewShown READ previewShown NOTIFY previewChanged)
    Q_PROPERTY(QString previewSummary READ previewSummary NOTIFY previewChanged)
    Q_PROPERTY(QString previewRefused READ previewRefused NOTIFY previewChanged)
    Q_PROPERTY(bool previewAdds READ previewAdds NOTIFY previewChanged)
    Q_PROPERTY(int textMaxLength READ textMaxLength CONSTANT)
    Q_PROPERTY(int authorMaxLength READ authorMaxLength CONSTANT)

public:
    enum Role { TitleRole = Qt::UserRole + 1, TextRole, AuthorRole };

    static inline const QString Text_Deleted = QStringLiteral("Citatul a fost șters.");
    static inline const QString Text_Undo = QStringLiteral("Anulează");
    static inline const QString Text_Duplicate = QStringLiteral("Acest citat există deja.");
    static inline const QString Text_NotRead = QStringLiteral("Fișierul ales nu a putut fi citit.");
    // The fades of its dialogs; an answer is taken at once, also while they fade.
    static constexpr double DialogOpenSeconds = 0.25;
    static constexpr double DialogCloseSeconds = 0.2;

    struct Services {
        core::QuoteState& quotes;
        core::FileManager& files;
        // The complete stored list, which an own quote must not repeat.
        const core::QuotesManager& cache;
        platform::Toast& toast;
        engine::Page& page;
        engine::FrameClock& clock;
        // The favorites, which follow an own quote that is changed; none when not handed.
        FavoritesLogicHandler* favorites = nullptr;
    };

    explicit OwnQuotesManager(Services services, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The editor, empty for a new quote or filled with a row's.
    Q_INVOKABLE void StartAdding();
    Q_INVOKABLE void StartEditing(int row);
    // Stores what the editor holds; false, with the problem shown, when it cannot be.
    Q_INVOKABLE bool Save(const QString& text, const QString& author);
    Q_INVOKABLE void CancelEditing();

    Q_INVOKABLE void AskDelete(int row);
    Q_INVOKABLE void ConfirmDelete();
    Q_INVOKABLE void CancelDelete();

    // A file picked for import: read and checked, its counts shown; nothing stored yet.
    Q_INVOKABLE void PreviewImport(const QUrl& file);
    Q_INVOKABLE void ConfirmImport();
    Q_INVOKABLE void CancelImport();

    // The back key closes the editor or a panel first, without storing anything; false when
    // none was open.
    bool CloseOnBack();

    // The submission form, filled in with the row's quote.
    Q_INVOKABLE void SendForReview(int row);

    // The own quotes as stored, oldest first, for a copy of the favorites.
    const QStringList& StoredQuotes() const { return m_services.quotes.OwnQuotes; }
    // Own quotes from such a copy: those that are not there yet (as the search compares) and
    // keep the limits are added. How many were, or nothing when they could not be stored.
    std::optional<int> TakeInCopy(const QStringList& stored);

    int count() const { return int(m_services.quotes.OwnQuotes.size()); }
    QString countText() const;
    bool editorOpen() const { return m_editorOpen; }
    bool editingExisting() const { return m_editing >= 0; }
    QString editorText() const { return m_editorText; }
    QString editorAuthor() const { return m_editorAuthor; }
    QString editorError() const { return m_editorError; }
    int deleteAsked() const { return m_deleteAsked; }
    engine::FadingOverlay* deleteDialog() { return &m_deleteDialog; }
    engine::FadingOverlay* importPreview() { return &m_importPreview; }
    bool previewShown() const { return m_preview.has_value(); }
    QString previewSummary() const;
    QString previewRefused() const;
    bool previewAdds() const { return m_preview && !m_preview->added.isEmpty(); }
    static int textMaxLength();
    static int authorMaxLength();

Q_SIGNALS:
    void listChanged();
    void editorChanged();
    void deleteAskedChanged();
    void previewChanged();
    // The submission form is to open with this quote in it.
    void submitRequested(const QString& quote);

private:
    // The stored list's index of a row (rows are newest first), -1 for none.
    qsizetype indexOf(int row) const;
    bool store(const QStringList& list);
    // A favorite of the quote as it was becomes one of the quote as it is now.
    void carryFavorite(const QString& before, const QString& after);
    void closeEditor();

    Services m_services;
    bool m_editorOpen = false;
    qsizetype m_editing = -1; // the stored index being edited, -1 for a new quote
    QString m_editorText;
    QString m_editorAuthor;
    QString m_editorError;
    int m_deleteAsked = -1;
    std::optional<ownquotes::OwnQuotesImport::Plan> m_preview;
    engine::FadingOverlay m_deleteDialog;
    engine::FadingOverlay m_importPreview;
};

} // namespace favorites
