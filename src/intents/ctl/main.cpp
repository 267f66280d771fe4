#include "MivaroCtl.h"

#include <QCoreApplication>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QTextStream>

#include <cstdio>
#include <variant>

int main(int argc, char** argv)
{
    const bool outputClosed = MivaroCtl::holdClosedOutput();
    QCoreApplication app(argc, argv);
    // Printed at the end, where a failure to write it is told and ends in its own status.
    QString printed;
    QTextStream out(&printed);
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
    const int code = MivaroCtl::run(std::get<MivaroCtl::Command>(parsed), QDBusConnection::sessionBus(), out, err);
    out.flush();
    err.flush();
    return MivaroCtl::writeOutput(printed, code, outputClosed, err);
}
