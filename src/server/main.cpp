#include "Commands.h"

#include <QCoreApplication>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tovi-server"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TOVI_VERSION));
    return server::RunCommandLine(QCoreApplication::arguments());
}
