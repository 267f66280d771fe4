#include "MivaroCtl.h"

#include <QCoreApplication>
#include <QDBusMetaType>
#include <QDBusVariant>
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
    // QtDBus makes its own types known on first use, and its bus thread may race
    // the main thread there (reading a message as a type not yet made): made here
    // first, before any connection exists.
    QDBusMetaType::typeToSignature(QMetaType::fromType<QDBusVariant>());
    return MivaroCtl::run(std::get<MivaroCtl::Command>(parsed), QDBusConnection::sessionBus(), out, err);
}
