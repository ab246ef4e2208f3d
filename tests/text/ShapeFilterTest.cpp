// koocheh-shape, run as content authors run it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#ifdef KOOCHEH_SHAPE_EXE

namespace {

// status holds the raw value from std::system, which is not the exit code itself, so the tests
// only ask whether it is zero.
struct Result {
    int status;
    std::string out;
};

Result Shape(const std::string& input, const std::string& args = "") {
    const std::filesystem::path dir = std::filesystem::temp_directory_path();
    // The process id keeps two test processes that run at once from writing to each other's files.
    const std::string tag = std::to_string(::getpid());
    const std::filesystem::path in = dir / ("koocheh-shape-in-" + tag);
    const std::filesystem::path out = dir / ("koocheh-shape-out-" + tag);
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the command reads it.
    std::ofstream(in, std::ios::binary) << input;
    // The paths are quoted for the shell, while args stays bare so that it can hold several words
    // or none.
    const std::string command = std::string("'") + KOOCHEH_SHAPE_EXE + "' " + args + " < '" +
                                in.string() + "' > '" + out.string() + "' 2>/dev/null";
    const int status = std::system(command.c_str());
    std::ifstream result(out, std::ios::binary);
    std::stringstream text;
    text << result.rdbuf();
    std::filesystem::remove(in);
    std::filesystem::remove(out);
    return {status, text.str()};
}

TEST(ShapeFilter, OneResultPerInputLine) {
    // In the --lines case the two pieces around the dollar sign stay on one output line: each
    // break is written as a backslash and an n, and only the last break is a real one.
    struct {
        const char* what;
        std::string in, args, out;
    } const cases[] = {
        {"the greeting", "\u0633\u0644\u0627\u0645 12\n", "", "12 \uFEE1\uFEFC\uFEB3\n"},
        {"several lines, the last without a line break", "\u0628\n\nabc", "", "\uFE8F\n\nabc\n"},
        {"CR LF line ends", "\u0628\u0627\r\n", "", "\uFE8E\uFE91\n"},
        {"--lines: line breaks written as \\n", "\u0628$\u062A\n", "--lines",
         "\\n\uFE8F\\n\uFE95\n"},
        {"bad UTF-8 does not end the line", "\xFF\u0628\n", "", "\uFE8F\uFFFD\n"},
        {"no input", "", "", ""},
    };
    for (const auto& c : cases) {
        const Result r = Shape(c.in, c.args);
        EXPECT_EQ(r.status, 0) << c.what;
        EXPECT_EQ(r.out, c.out) << c.what;
    }
}

TEST(ShapeFilter, UnknownArgumentIsRefused) {
    EXPECT_NE(Shape("x\n", "--nope").status, 0);
}

}  // namespace

#endif
