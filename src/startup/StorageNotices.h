#pragma once

#include "StoredFiles.h"
#include "engine/FrameClock.h"
#include "platform/Toast.h"

#include <QObject>

namespace startup {

// Tells the user, in one toast, of the stored files found damaged or unreadable, whenever
// that happens: at start-up, when a scene loads its files, at a later reload. Each problem
// is told once. Problems found in one frame share the toast, since a new toast replaces
// the one on screen. Failed saves are told by the operation that saved.
class StorageNotices : public QObject {
    Q_OBJECT

public:
    StorageNotices(core::StoredFiles& files, platform::Toast& toast, engine::FrameClock& clock,
                   QObject* parent = nullptr);
    ~StorageNotices() override;

    // The words for these problems.
    static QString TextFor(const QList<core::StorageProblem>& problems);

private:
    void found(const core::StorageProblem& problem);
    void tell();

    core::StoredFiles& m_files;
    platform::Toast& m_toast;
    engine::FrameClock& m_clock;
    QList<core::StorageProblem> m_pending;
};

} // namespace startup
