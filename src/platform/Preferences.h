#pragma once

#include <QString>

namespace platform {

// The stored-preferences store: small named texts that outlive the app.
class Preferences {
public:
    virtual ~Preferences() = default;
    virtual bool Has(const QString& key) const = 0;
    virtual QString GetString(const QString& key) const = 0;
    // False when the store could not be written.
    virtual bool SetString(const QString& key, const QString& value) = 0;
};

} // namespace platform
