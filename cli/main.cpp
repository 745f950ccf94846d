#include <iostream>

#include <QString>
#include <QStringList>

#include "cli/cli.h"

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    return df::RunCli(arguments, std::cout, std::cerr);
}
