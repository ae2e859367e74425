#pragma once

#include "platform/Preferences.h"
#include "platform/ScreenAwake.h"
#include "platform/Toast.h"

#include <QHash>
#include <QStringList>

// Test doubles of the platform services: they keep what they are asked in memory.
namespace platform::doubles {

class MemoryPreferences : public Preferences {
public:
    bool Has(const QString& key) const override { return values.contains(key); }
    QString GetString(const QString& key) const override { return values.value(key); }
    bool SetString(const QString& key, const QString& value) override
    {
        ++writes;
        if (failWrites)
            return false;
        values.insert(key, value);
        return true;
    }

    QHash<QString, QString> values;
    int writes = 0;
    bool failWrites = false; // as a full disk would
};

class RecordingToast : public Toast {
public:
    void Show(const QString& text) override { shown.append(text); }
    QStringList shown;
};

class RecordingScreenAwake : public ScreenAwake {
public:
    void KeepScreenOn(bool on) override { keptOn = on; }
    bool IsKeptOn() const override { return keptOn; }
    bool keptOn = false;
};

} // namespace platform::doubles

#include "platform/Clipboard.h"
#include "platform/Share.h"

namespace platform::doubles {

class RecordingClipboard : public Clipboard {
public:
    void SetText(const QString& text) override { texts.append(text); }
    QStringList texts;
};

class RecordingShare : public Share {
public:
    void ShareText(const QString& text) override { shared.append(text); }
    QStringList shared;
};

} // namespace platform::doubles

#include "platform/GallerySaver.h"

namespace platform::doubles {

// Keeps the pictures; answers at once, or only when told to with Finish().
class RecordingGallerySaver : public GallerySaver {
public:
    struct Saved {
        QImage image;
        QString album;
        QString fileName;
    };
    void SaveImage(const QImage& image, const QString& album, const QString& fileName,
                   std::function<void(bool)> done) override
    {
        saved.append({image, album, fileName});
        pending = std::move(done);
        if (answerAtOnce)
            Finish(succeed);
    }
    void Finish(bool ok)
    {
        if (auto done = std::exchange(pending, {}))
            done(ok);
    }

    QList<Saved> saved;
    bool answerAtOnce = true;
    bool succeed = true;
    std::function<void(bool)> pending;
};

} // namespace platform::doubles
