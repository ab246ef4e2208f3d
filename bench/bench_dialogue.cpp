// The dialogue's per-frame work: one frame of typing a 200-character Persian line (the shown
// prefix shaped row by row, every frame a new prefix), against shaping the whole line once as
// the peer; and GetLines of a 2,000-character text at the Persian row length. A 30-frames-per-
// second game has 33 ms a frame; typing should cost well under 0.1 ms of it. Both are printed
// at the end.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "TestWorld.h"
#include "dialogue/ConversationSystem.h"
#include "dialogue/ConversationVision.h"
#include "platform/render/TextLayout.h"
#include "text/PersianLang.h"

namespace {

using Conversation::ConversationVision;

// Whole words of an everyday line until the text is `characters` code points long.
std::string PersianText(std::size_t characters) {
    const std::u32string words =
        U"سلام خاله ملوک، نون تازه دارین؟ مادرم گفت یه نون سنگک و دو تا بربری بگیرم. "
        U"راستی گربه‌ی خانم احمدی باز رفته بالای درخت! ";
    std::u32string out;
    while (out.size() < characters) out += words[out.size() % words.size()];
    std::string utf8;
    for (char32_t c : out) engine::TextLayout::Append(utf8, c);
    return utf8;
}

struct TypingScene {
    TestWorld w;
    ConversationVision* vision = nullptr;
    TypingScene() {
        w.LoadJson({{"objects", {{{"prefab", "prefabs/Dialogue.json"}, {"name", "Dialogue"}}}}});
        vision = Conversation::ConversationSystem::Instance()->RightVision.Get();
        vision->Active(nullptr, "", {PersianText(200), true, true}, "", {}, 48, 48, 56, 56);
        vision->EndStartAnimation();
    }
};

void BM_TypingFrame200(benchmark::State& state) {
    TypingScene scene;
    ConversationVision& v = *scene.vision;
    const float step = v.typingD / 200;
    int i = 0;
    for (auto _ : state) {
        // One more character each frame, wrapping before the line would be complete.
        v.typingT = step * static_cast<float>(i % 199);
        v.isTyping = true;
        v.Update();
        benchmark::DoNotOptimize(v.MyText->text.data());
        ++i;
    }
}

void BM_ShapeWholeLine200(benchmark::State& state) {
    const std::string line = PersianText(200);
    std::string out;
    for (auto _ : state) {
        PersianLang::GetText(line, out);
        benchmark::DoNotOptimize(out.data());
    }
}

void BM_GetLines2000(benchmark::State& state) {
    const std::string text = PersianText(2000);
    for (auto _ : state) {
        auto lines = ConversationVision::GetLines(text, 48);
        benchmark::DoNotOptimize(lines.data());
    }
}

BENCHMARK(BM_TypingFrame200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShapeWholeLine200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetLines2000)->Unit(benchmark::kMicrosecond);

class Collect : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> us;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) us[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Collect reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double typing = reporter.us["BM_TypingFrame200"];
    const double whole = reporter.us["BM_ShapeWholeLine200"];
    const double lines = reporter.us["BM_GetLines2000"];
    if (typing > 0 && whole > 0)
        std::printf(
            "Typing a 200-character Persian line: %.2f us a frame (%.4f ms; %.1fx shaping "
            "the whole line once, %.2f us)\n",
            typing, typing / 1000, typing / whole, whole);
    if (lines > 0) std::printf("GetLines of a 2,000-character text: %.2f us\n", lines);
    benchmark::Shutdown();
    return 0;
}
