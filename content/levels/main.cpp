// wrimble_levelc: compiles one level source into the map file the game reads.
//
//   wrimble_levelc <source.lvl> <map.xml>
//
// A bad source is reported as "file:line: message" with exit status 1, and no map is left behind. A level
// that is written may come with warnings for its designer ("file:line: warning: message"); they do not
// change the exit status.
#include <cstdio>
#include <string>
#include <vector>

#include "content/levels/Compiler.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: wrimble_levelc <source.lvl> <map.xml>\n");
        return 2;
    }
    std::string error;
    std::vector<std::string> warnings;
    if (!levels::compileFile(argv[1], argv[2], &error, &warnings)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    for (const std::string& warning : warnings) std::fprintf(stderr, "%s\n", warning.c_str());
    return 0;
}
