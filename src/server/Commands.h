#pragma once

#include <QStringList>

namespace server {

// The command line of tovi-server: serve, quotes import, submissions, export. Answers the
// process exit code.
int RunCommandLine(const QStringList& arguments);

} // namespace server
