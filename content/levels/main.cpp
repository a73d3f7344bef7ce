// wrimble_levelc: compiles one level source into the map file the game reads.
//
//   wrimble_levelc <source.lvl> <map.xml>
//
// A bad source is reported as "file:line: message" with exit status 1, and no map is left behind.
#include <cstdio>
#include <string>

#include "content/levels/Compiler.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: wrimble_levelc <source.lvl> <map.xml>\n");
        return 2;
    }
    std::string error;
    if (!levels::compileFile(argv[1], argv[2], &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}
