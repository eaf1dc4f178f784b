// pylo-host: loads a module file and calls it as the host application would.
#include "Commands.h"

#include "zorcore/Error.h"

#include <cstdio>
#include <cstring>
#include <exception>

namespace {

using pylohost::app::Command;

// main matches the first field against the command word, Usage prints the second and Run calls the
// third, so a new command needs just a row here.
const Command kCommands[] = {
    {"identify", "identify", pylohost::app::Identify},
    {"selector", "selector N [--null-handle] [--null-host]", pylohost::app::Selector},
    {"negotiate", "negotiate --channels N --rate R [--settings TEXT] [--policy P] [--length F]",
     pylohost::app::Negotiate},
    {"encode",
     "encode IN.wav OUT.mp3 [--settings TEXT] [--tags-from FILE] [--policy P] [--block N] "
     "[--negotiate no]",
     pylohost::app::Encode},
    {"info", "info FILE", pylohost::app::Info},
    {"decode", "decode FILE OUT.wav [--start N] [--frames M] [--block K]", pylohost::app::Decode},
    {"dialog",
     "dialog --settings TEXT --channels N --rate R [--options N] [--actions LIST] [--parent XID]",
     pylohost::app::Dialog},
};

int Usage() {
    std::fprintf(stderr, "usage: pylo-host [--module PATH] COMMAND ...\n");
    for (const auto& c : kCommands)
        std::fprintf(stderr, "  pylo-host %s\n", c.usage);
    return 2;
}

// The library is constructed inside the try, so an exception while loading also becomes an error
// line and exit code 1. It outlives the command, which holds it by reference.
int Run(const Command& command, const std::string& modulePath, const pylohost::app::Args& args) {
    try {
        const pylohost::ModuleLibrary module(modulePath);
        return command.run(module, args);
    } catch (const zorcore::Error& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
    }
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    std::string modulePath = pylohost::ModuleLibrary::DefaultPath();
    int next = 1;
    // Accepted only ahead of the command. A lone "--module" falls through to the table, matches no
    // command and prints the usage.
    if (argc > 2 && std::strcmp(argv[1], "--module") == 0) {
        modulePath = argv[2];
        next = 3;
    }
    if (next >= argc)
        return Usage();
    for (const auto& c : kCommands) {
        // The command gets only what follows its name: "--module m info a.mp3" makes next 3 and
        // passes {"a.mp3"}.
        if (std::strcmp(argv[next], c.name) == 0)
            return Run(c, modulePath, pylohost::app::Args(argv + next + 1, argv + argc));
    }
    return Usage();
}
