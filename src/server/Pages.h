#pragma once

#include <QString>

#include <memory>
#include <string>

namespace server {

// The privacy and terms pages that the app's settings open. An operator replaces them by
// putting privacy.html or terms.html into DATA_DIR/pages.
struct Pages {
    std::shared_ptr<const std::string> privacy;
    std::shared_ptr<const std::string> terms;

    static Pages Load(const QString& dataDir);
};

} // namespace server
