// velorine_manpage: writes velorine.6 at build time.
//
//   velorine_manpage OUT DATADIR DATE

#include <cstdio>
#include <fstream>

#include "help.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: velorine_manpage OUT DATADIR DATE\n");
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << cli::manPage(argv[2], argv[3]);
    // Closing flushes the last buffered text, so a full disk shows up in the test below; a file
    // that never opened fails there too.
    out.close();
    if (!out) {
        std::fprintf(stderr, "velorine_manpage: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
