// The plain mutation loop that stands in for libFuzzer where the compiler has none: the same
// entry point and the same flags (-max_total_time=S, -runs=N, -seed=N, -max_len=N, then seed
// folders or files), random byte-level and JSON-shaped mutations of the seeds, no coverage
// feedback. Given only files, it runs each once (to replay a saved crash).
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

// The fuzz target linked with this driver defines it. The C linkage and the signature are
// libFuzzer's, so one target works with either.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
// Weak, so a target may leave it out: its address is then null, which main tests before the call.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));

namespace {

using Bytes = std::vector<std::uint8_t>;

// A file that cannot be opened gives an empty input, not an error.
Bytes ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// For an empty input the pointer may be null with size 0.
void Run(const Bytes& input) {
    LLVMFuzzerTestOneInput(input.data(), input.size());
}

// Pieces that turn well-formed content into the cases that break readers.
constexpr std::string_view kTokens[] = {
    "[",
    "]",
    "{",
    "}",
    "\"",
    ",",
    ":",
    "null",
    "true",
    "false",
    "0",
    "-1",
    "1e999",
    "-1e999",
    "1e-320",
    "2147483648",
    "-2147483649",
    "18446744073709551616",
    "0.5",
    "\"\"",
    "\"../x\"",
    "\"/etc/passwd\"",
    "\"data/Story/E01.json\"",
    "\"prefabs/CoinHud.json\"",
    "\"anim/Splash.json\"",
    "\\u0000",
    "\\ud800",
    "\xd9\x84",
    "\xef\xbb\xbf",
    "\xff",
    "[[[[[[[[[[[[[[[[",
    "{\"children\":[{\"name\":\"x\",\"children\":[",
    "\"children\"",
    "\"components\"",
    "\"type\"",
    "\"prefab\"",
    "\"name\"",
    "\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85",
    "\xe2\x80\x8c",
    "\xe2\x80\x8f",
    "$",
};

// All choices come from one generator, so the same seed, the same seed inputs in the same order
// and the same maximum length give the same sequence of inputs.
class Mutator {
public:
    explicit Mutator(std::uint64_t seed) : random_(seed) {}

    // Gives 0 to n - 1. For n = 0 it gives 0 instead of dividing by zero, so callers check for
    // emptiness before using the result as an index.
    std::size_t Below(std::size_t n) { return n == 0 ? 0 : random_() % n; }

    // Applies one to six changes on top of each other. The length limit is applied after the last
    // one, so the input may be longer in between.
    void Mutate(Bytes& b, const std::vector<Bytes>& seeds, std::size_t maxLen) {
        const int count = 1 + static_cast<int>(Below(6));
        for (int i = 0; i < count; ++i) Once(b, seeds);
        if (b.size() > maxLen) b.resize(maxLen);
    }

private:
    void Once(Bytes& b, const std::vector<Bytes>& seeds) {
        // May equal b.size(), which lets insertions append. The cases that change a byte in place
        // pick their own index for that reason.
        const std::size_t at = Below(b.size() + 1);
        switch (Below(8)) {
            case 0:
                // Flips one bit: 0x20 turns '{' (0x7B) into '[' (0x5B).
                if (!b.empty()) b[Below(b.size())] ^= static_cast<std::uint8_t>(1u << Below(8));
                break;
            case 1:
                if (!b.empty()) b[Below(b.size())] = static_cast<std::uint8_t>(random_());
                break;
            case 2:
                b.insert(b.begin() + static_cast<std::ptrdiff_t>(at),
                         static_cast<std::uint8_t>(random_()));
                break;
            case 3: {
                // Between 0 and 64 bytes, never past the end: with 10 bytes and at = 7, at most 3
                // go.
                const std::size_t n = Below(std::min<std::size_t>(b.size() - at, 64) + 1);
                b.erase(b.begin() + static_cast<std::ptrdiff_t>(at),
                        b.begin() + static_cast<std::ptrdiff_t>(at + n));
                break;
            }
            case 4: {
                if (b.empty()) break;
                const std::size_t from = Below(b.size());
                const std::size_t n = 1 + Below(std::min<std::size_t>(b.size() - from, 256));
                // Copied out first, because a vector must not insert a range of its own elements.
                const Bytes piece(b.begin() + static_cast<std::ptrdiff_t>(from),
                                  b.begin() + static_cast<std::ptrdiff_t>(from + n));
                b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), piece.begin(), piece.end());
                break;
            }
            case 5: {
                // Splices in part of another seed. seeds must not be empty, which main makes sure
                // of.
                const Bytes& other = seeds[Below(seeds.size())];
                if (other.empty()) break;
                const std::size_t from = Below(other.size());
                const std::size_t n = 1 + Below(std::min<std::size_t>(other.size() - from, 512));
                b.insert(b.begin() + static_cast<std::ptrdiff_t>(at),
                         other.begin() + static_cast<std::ptrdiff_t>(from),
                         other.begin() + static_cast<std::ptrdiff_t>(from + n));
                break;
            }
            case 6:
            case 7: {
                const std::string_view t = kTokens[Below(std::size(kTokens))];
                // Over a number or a word, or in between.
                std::size_t end = at;
                // Half the time the token replaces the rest of the word or number from at: in
                // "x":250, with at on the 2, null gives "x":null, and with at on the 5 it gives
                // "x":2null. Otherwise end stays at at, nothing is erased and the token is only
                // inserted.
                if (Below(2)) {
                    while (end < b.size() &&
                           (std::isalnum(b[end]) || b[end] == '.' || b[end] == '-'))
                        ++end;
                }
                b.erase(b.begin() + static_cast<std::ptrdiff_t>(at),
                        b.begin() + static_cast<std::ptrdiff_t>(end));
                b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), t.begin(), t.end());
                break;
            }
        }
    }

    std::mt19937_64 random_;
};

}  // namespace

// Any folder among the arguments selects the mutation loop, even an empty one. Without a folder
// the files are replayed once and the limits are not used.
int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    double seconds = 0;
    // Negative means no limit on the count, as zero seconds means none on the time.
    long long runs = -1;
    std::uint64_t seed = std::random_device{}();
    std::size_t maxLen = 1 << 20;
    std::vector<Bytes> seeds;
    bool folders = false;
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        auto value = [&](std::string_view flag) { return std::string(a.substr(flag.size())); };
        if (a.starts_with("-max_total_time="))
            seconds = std::stod(value("-max_total_time="));
        else if (a.starts_with("-runs="))
            runs = std::stoll(value("-runs="));
        else if (a.starts_with("-seed="))
            seed = std::stoull(value("-seed="));
        else if (a.starts_with("-max_len="))
            maxLen = std::stoull(value("-max_len="));
        else if (a.starts_with("-"))
            continue;  // libFuzzer's other flags mean nothing here
        else if (std::filesystem::is_directory(a)) {
            folders = true;
            for (const auto& e : std::filesystem::recursive_directory_iterator(a)) {
                if (e.is_regular_file()) seeds.push_back(ReadFile(e.path()));
            }
        } else {
            files.emplace_back(a);
        }
    }
    if (!folders) {
        for (const auto& f : files) Run(ReadFile(f));
        std::printf("plain mutation loop: replayed %zu inputs\n", files.size());
        return 0;
    }
    // One empty input gives the loop something to pick and mutate when the folders hold no files.
    if (seeds.empty()) seeds.emplace_back();
    // With neither limit given, the loop would not end. -runs alone sets no time limit.
    if (seconds <= 0 && runs < 0) seconds = 10;

    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
    Mutator mutator(seed);
    long long done = 0;
    double slowest = 0;
    // The seeds run unchanged first, without a look at the limits, and count towards -runs: with
    // 100 seeds and -runs=80 nothing is mutated.
    for (const Bytes& s : seeds) {
        Run(s);
        ++done;
    }
    Bytes input;
    // Ends at whichever limit is reached first.
    while ((runs < 0 || done < runs) && (seconds <= 0 || elapsed() < seconds)) {
        // A fresh copy each time, so changes do not pile up from one input to the next and the
        // seeds stay as read.
        input = seeds[mutator.Below(seeds.size())];
        mutator.Mutate(input, seeds, maxLen);
        const double before = elapsed();
        Run(input);
        if (elapsed() - before > slowest) {
            slowest = elapsed() - before;
            // The slowest input is kept, to look at.
            std::ofstream("slowest-input", std::ios::binary)
                .write(reinterpret_cast<const char*>(input.data()),
                       static_cast<std::streamsize>(input.size()));
        }
        ++done;
    }
    // The seed is printed so that a run with a random one can be repeated with -seed.
    std::printf("plain mutation loop: %lld inputs in %.1f s (seed %llu, slowest %.3f s)\n", done,
                elapsed(), static_cast<unsigned long long>(seed), slowest);
    return 0;
}
