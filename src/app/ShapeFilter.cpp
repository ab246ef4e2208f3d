// koocheh-shape: shows how the game will display logical-order Persian lines. Reads UTF-8
// lines on standard input and writes each one's display form on standard output, one result
// per input line; a line break inside a result is written as the two characters \n.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "text/PersianLang.h"

namespace {

void Usage(std::FILE* to) {
    std::fputs(
        "usage: koocheh-shape [--lines]\n"
        "Reads logical-order lines on standard input and writes their display form.\n"
        "  --lines   treat \"$\" as a line separator first, as multi-line labels do\n",
        to);
}

}  // namespace

int main(int argc, char** argv) {
    bool lines = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--lines") == 0) {
            lines = true;
        } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            Usage(stdout);
            return 0;
        } else {
            std::fprintf(stderr, "koocheh-shape: unknown argument '%s'\n", argv[i]);
            Usage(stderr);
            return 2;
        }
    }

    std::ios::sync_with_stdio(false);
    std::string line, shaped, out;
    while (std::getline(std::cin, line)) {
        // Files saved on Windows end their lines with CR LF; the CR is not part of the text.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        PersianLang::GetText(lines ? PersianLang::GetLines(line) : line, shaped);
        out.clear();
        for (char c : shaped) {
            if (c == '\n') {
                out += "\\n";
            } else {
                out += c;
            }
        }
        out += '\n';
        std::cout << out;
    }
    std::cout.flush();
    return std::cout ? 0 : 1;
}
