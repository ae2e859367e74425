#include "Commands.h"

#include <QCoreApplication>

#include <sys/stat.h>

int main(int argc, char* argv[])
{
    // The database holds the senders' names and addresses: what the server creates is its own.
    // Exported answers are made readable for the web server explicitly.
    ::umask(077);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tovi-server"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TOVI_VERSION));
    return server::RunCommandLine(QCoreApplication::arguments());
}
