#include "MivaroCtl.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <variant>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const auto parsed = MivaroCtl::parse(QCoreApplication::arguments().mid(1));
    if (const auto* problem = std::get_if<MivaroCtl::UsageProblem>(&parsed)) {
        err << "mivaroctl: " << problem->message << "\nTry \"mivaroctl --help\".\n";
        return MivaroCtl::UsageError;
    }
    return MivaroCtl::run(std::get<MivaroCtl::Command>(parsed), QDBusConnection::sessionBus(), out, err);
}
