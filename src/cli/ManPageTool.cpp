// Writes the companion's manual page: the page TEMPLATE with its command
// section made from each command's help.
//
//   cli_man_page TEMPLATE OUT

#include "ManPage.h"

#include "common/SafeWrite.h"

#include <fstream>
#include <iostream>
#include <sstream>

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::cerr << "usage: cli_man_page TEMPLATE OUT\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::ostringstream page;
    page << in.rdbuf();
    const std::string filled = qv::cli::manPage(page.str(), qv::cli::commands());
    if (!in || filled.empty()) {
        std::cerr << "cli_man_page: " << argv[1] << ": no @COMMANDS@ line to fill\n";
        return 1;
    }
    std::string error;
    if (!common::replaceFile(argv[2], filled, &error)) {
        std::cerr << "cli_man_page: " << error << '\n';
        return 1;
    }
    return 0;
}
