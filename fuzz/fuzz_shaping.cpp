// Persian shaping of any bytes: as one line, as "$"-separated lines, as UTF-16, and every
// string of the input when it is JSON (the seeds are the game's content files). The result
// must be well-formed UTF-8 whatever came in.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzContent.h"
#include "platform/engine/Assets.h"
#include "text/PersianLang.h"
#include "text/Utf8.h"

namespace {

void ExpectUtf8(const std::string& s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* end = p + s.size();
    while (p < end) {
        const text::Decoded d = text::DecodeSequence(p, end);
        const bool written = d.next - p == 3 && p[0] == 0xEF && p[1] == 0xBF && p[2] == 0xBD;
        if (d.cp == text::kReplacementChar && !written) std::abort();
        p = d.next;
    }
}

void Shape(std::string_view line) {
    ExpectUtf8(PersianLang::GetText(line));
    ExpectUtf8(PersianLang::GetText(PersianLang::GetLines(line)));
}

void ShapeStrings(const nlohmann::json& j) {
    // Iterative: the document may be as deep as the reader allows.
    std::vector<const nlohmann::json*> todo{&j};
    while (!todo.empty()) {
        const nlohmann::json* v = todo.back();
        todo.pop_back();
        if (v->is_string()) Shape(v->get_ref<const std::string&>());
        if (v->is_structured()) {
            for (const auto& child : *v) todo.push_back(&child);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    const std::string_view bytes = fuzz::Text(data, size);
    Shape(bytes);
    std::u16string units(size / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    (void)PersianLang::GetText(std::u16string_view(units));
    engine::JsonProblem problem;
    if (const auto json = engine::ParseJson(bytes, problem)) ShapeStrings(*json);
    return 0;
}
