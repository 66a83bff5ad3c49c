// mivo-manpage OUT: writes the manual page mivo(1) to OUT. The build runs it, so the page lists
// exactly the options that mivo --help shows.

#include "app/CommandLine.h"
#include "app/ManualPage.h"

#include <cstdio>
#include <fstream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: mivo-manpage OUT\n");
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << mivo::ManualPage(mivo::DescribeCommandLine());
    out.close();
    if (!out) {
        std::fprintf(stderr, "mivo-manpage: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
