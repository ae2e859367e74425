/*
 * Gathers the problems the stored files report and shows them to the user as one text. The
 * constructor registers a listener that queues each problem except failed writes, and the first
 * one queued books a call for the next frame. That call turns the whole queue into sentences,
 * empties it and shows the toast.
 */
#include "StorageNotices.h"

#include "CommonVariables.h"

namespace startup {

using core::CommonVariables;
using core::StorageProblem;

namespace {

QString fileAsTheUserKnowsIt(const QString& fileName)
{
    const QString& words =
        fileName == CommonVariables::PersonalDataPathFile
            ? CommonVariables::Storage_FileOf_PersonalData
        : fileName == CommonVariables::QuotesListPathFile ? CommonVariables::Storage_FileOf_Quotes
        : fileName == CommonVariables::FavoriteListPathFile
            ? CommonVariables::Storage_FileOf_Favorites
        : fileName == CommonVariables::CategoriesPathFile
            ? CommonVariables::Storage_FileOf_Categories
        : fileName == CommonVariables::OwnQuotesPathFile ? CommonVariables::Storage_FileOf_OwnQuotes
                                                         : CommonVariables::Storage_FileOf_Other;
    return words.arg(fileName);
}

QString sentenceFor(const StorageProblem& problem)
{
    const QString file = fileAsTheUserKnowsIt(problem.fileName);
    if (problem.kind == StorageProblem::Kind::Unreadable)
        return CommonVariables::Storage_UnreadableFile.arg(file);
    if (problem.keptAs.isEmpty())
        return CommonVariables::Storage_DamagedFileNotMoved.arg(file);
    // Both values go in with one call, so a percent sign and digit inside a file name is not taken
    // for a placeholder.
    return CommonVariables::Storage_DamagedFileKept.arg(file, problem.keptAs);
}

} // namespace

StorageNotices::StorageNotices(core::StoredFiles& files, platform::Toast& toast,
                               engine::FrameClock& clock, QObject* parent)
    : QObject(parent)
    , m_files(files)
    , m_toast(toast)
    , m_clock(clock)
{
    m_files.SetProblemListener([this](const StorageProblem& problem) { found(problem); });
}

StorageNotices::~StorageNotices()
{
    // The listener holds this object's address, so it must go first; m_files has to outlive this
    // object.
    m_files.SetProblemListener({});
}

QString StorageNotices::TextFor(const QList<StorageProblem>& problems)
{
    QStringList sentences;
    for (const StorageProblem& problem : problems)
        sentences.append(sentenceFor(problem));
    return sentences.join(u' ');
}

void StorageNotices::found(const StorageProblem& problem)
{
    if (problem.kind == StorageProblem::Kind::WriteFailed)
        return;
    m_pending.append(problem);
    // Three problems before the next frame give sizes 1, 2 and 3: one call booked, one toast with
    // three sentences.
    if (m_pending.size() == 1)
        m_clock.CallNextFrame(this, [this] { tell(); });
}

void StorageNotices::tell()
{
    // Emptying the queue here lets the next problem bring the size back to 1 and book again.
    m_toast.Show(TextFor(std::exchange(m_pending, {})));
}

} // namespace startup
