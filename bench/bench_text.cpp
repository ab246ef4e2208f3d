// Throughput of our Persian shaping against ICU and FriBidi doing the same job (letters into
// presentation forms, the bidirectional algorithm for a right-to-left paragraph, visual order
// with mirroring), side by side in one run. Two levels: UTF-8 in and out as the game calls it
// (the others convert at the edges), and each library's own encoding with the input converted
// beforehand. Before timing, the three results are checked to agree on every line.
#include <benchmark/benchmark.h>
#include <fribidi/fribidi.h>
#include <unicode/ubidi.h>
#include <unicode/ushape.h>
#include <unicode/ustring.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "text/PersianChar.h"
#include "text/Utf8.h"

namespace {

// Dialogue lines as the conversation shows them: 20 to 120 characters, with ZWNJ, digits of
// both kinds and punctuation.
// clang-format off
const char* const kDialogue[] = {
    "سلام! امروز ۳ تا کار داریم، عجله کن.",
    "می‌خوای بری سر کار؟ هر ساعت 250 سکه می‌گیری.",
    "این بسته رو تا ساعت 5:30 به مغازه‌ی آقا رضا برسون.",
    "نه، امروز نمی‌تونم بیام. فردا صبح ساعت 8 می‌بینمت.",
    "قیمتش 12.5% کمتر شده؛ حالا فقط 1,200 سکه‌ست!",
    "ببخشید، شما آدرس خیابان بهار رو بلدید؟",
    "خسته نباشی! کارت خیلی خوب بود.",
    "یادت نره لباس‌ها رو قبل از ظهر بشوری، وگرنه صاحب‌خونه ناراحت می‌شه.",
    "بالاخره رسیدی! خیلی وقته منتظرتم.",
    "این ماشین لباسشویی دوباره خراب شده، می‌تونی درستش کنی؟",
    "توی کوچه‌ی ما یه نانوایی تازه باز شده که نون سنگک داغ داره.",
    "اگه ۲ تا جعبه‌ی دیگه بیاری، جایزه‌ت دو برابر می‌شه.",
    "مامان گفت تا ساعت 9 شب خونه باشم.",
    "سلام علیکم، حال شما چطوره؟ خانواده خوبن؟",
    "بلیط اتوبوس 3,500 تومن شده؛ باورت می‌شه؟",
    "این هفته 4 روز تعطیلیم، بیا بریم شمال پیش مادربزرگ.",
    "لطفاً کفش‌هاتون رو دم در دربیارید.",
    "اوه! کیف پولم رو توی تاکسی جا گذاشتم...",
    "کارگاه تعمیرات از ساعت 7 صبح تا 6 عصر بازه، ولی جمعه‌ها تعطیله.",
    "هر بار که تبلیغ ببینی 50 سکه‌ی رایگان می‌گیری.",
    "آقای محمدی، نامه‌ی شما امروز صبح رسید.",
    "چرا این‌قدر دیر کردی؟ همه منتظرت بودن!",
    "بیا این چای رو بخور، تازه دمه.",
    "کد هدیه‌ت رو (مثلاً GIFT-2024) توی فروشگاه وارد کن تا 100 سکه بگیری.",
    "می‌دونستی سال ۱۴۰۲ این مغازه بیست ساله شد؟ پدربزرگم اینجا رو با دست‌های خودش ساخت.",
    "خب، بریم سراغ کار بعدی.",
    "دست شما درد نکنه، خیلی لطف کردید.",
    "تا وقتی که بارون بند نیاد، نمی‌تونیم بریم بیرون؛ بشین یه کم استراحت کن و یه فنجون قهوه بخور.",
    "برای تعمیر این رادیو 2 ساعت وقت لازمه و 75 سکه هزینه داره.",
    "شماره‌ی تلفنم 0912-345-6789 ـه، هر وقت کاری داشتی زنگ بزن.",
    "وقتی به میدون اصلی رسیدی، از کنار فواره رد شو، بعد دومین کوچه‌ی سمت راست رو برو تا به یه در آبی برسی.",
    "راستش رو بخوای، از اون روزی که کارخونه بسته شد، هر روز صبح زود بیدار می‌شم و دنبال یه کار تازه می‌گردم؛ 3 جا رفتم.",
};
// clang-format on

std::size_t CodePoints(std::string_view s) {
    // UTF-8 continuation bytes have 10 as their top two bits, so counting the other bytes counts
    // characters: the 8 bytes of "سلام" give 4. A ZWNJ takes three bytes and counts as one
    // character.
    std::size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

// The same lines in the three encodings, in the same order: index i means the same line in utf8,
// utf16 and utf32, and AllAgree relies on that. chars is the total over the lines in code points,
// one unit for all encodings, so the rates can be compared.
struct Corpus {
    // Becomes the part of the benchmark name after the slash, which PrintSummary uses to find the
    // rate again.
    const char* name;
    std::vector<std::string> utf8;
    std::vector<std::u16string> utf16;
    std::vector<std::vector<FriBidiChar>> utf32;
    std::size_t chars = 0;
};

// Converts each line beforehand, so the native benchmarks time no conversion.
Corpus Make(const char* name, const std::vector<std::string>& lines) {
    Corpus c;
    c.name = name;
    for (const std::string& line : lines) {
        c.utf8.push_back(line);
        c.utf16.push_back(text::Utf8ToUtf16(line));
        // A character takes at least one byte in UTF-8, so the byte length is enough room for the
        // decoded line. The resize below then cuts the vector to the count FriBidi returns.
        std::vector<FriBidiChar> u32(line.size() + 1);
        u32.resize(static_cast<std::size_t>(
            fribidi_charset_to_unicode(FRIBIDI_CHAR_SET_UTF8, line.data(),
                                       static_cast<FriBidiStrIndex>(line.size()), u32.data())));
        c.utf32.push_back(std::move(u32));
        c.chars += CodePoints(line);
    }
    return c;
}

const Corpus& Dialogue() {
    // Built on the first call and kept until exit, so the addresses that Register and PrintSummary
    // take stay good. main first asks for it in the agreement check, before any timing.
    static const Corpus c =
        Make("dialogue", std::vector<std::string>(std::begin(kDialogue), std::end(kDialogue)));
    return c;
}

// One 64 KiB text: the dialogue lines joined by spaces, cut at a character boundary.
const Corpus& LongText() {
    // The result is one line of at most 65536 bytes, and the buffers of the shapers below are
    // sized for that. A longer corpus would need them raised as well.
    static const Corpus c = [] {
        std::string text;
        for (std::size_t i = 0; text.size() < 65536; ++i) {
            text += kDialogue[i % std::size(kDialogue)];
            text += ' ';
        }
        // Steps back while the byte at the cut is a continuation byte: if byte 65536 is the second
        // half of a two-byte letter, the cut moves to 65535 and the whole letter is dropped. When
        // the text is exactly 65536 bytes, text[cut] is the string's terminating null and the cut
        // stays.
        std::size_t cut = 65536;
        while ((static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
        text.resize(cut);
        return Make("text64k", {text});
    }();
    return c;
}

// The library multiplies the value by the iterations and divides by the measured time, so it must
// be the characters of one pass over the corpus. With 1,500 characters, 1,000 iterations in 0.01 s
// give 150 million chars/s.
void Count(benchmark::State& state, const Corpus& c) {
    state.counters["chars/s"] = benchmark::Counter(static_cast<double>(c.chars),
                                                   benchmark::Counter::kIsIterationInvariantRate);
}

const PersianChar kShaper;

// One iteration shapes the whole corpus, as Count expects. The output string lives outside the
// loop, so its storage can serve line after line, and DoNotOptimize keeps the compiler from
// dropping work whose result nobody reads.
void Ours_Utf8(benchmark::State& state, const Corpus& c) {
    std::string out;
    for (auto _ : state) {
        for (const std::string& line : c.utf8) {
            kShaper.ShapePersianText(line, out);
            benchmark::DoNotOptimize(out.data());
        }
    }
    Count(state, c);
}

// WriteVisual is given the end of the buffer and returns where the text begins, so the result lies
// right before end. The buffer has two units for each byte of the longest corpus line, and is
// allocated before the timed loop.
void Ours_Native(benchmark::State& state, const Corpus& c) {
    std::vector<char16_t> out(65536 * 2);
    char16_t* const end = out.data() + out.size();
    for (auto _ : state) {
        for (const std::u16string& line : c.utf16) {
            benchmark::DoNotOptimize(PersianChar::WriteVisual(line, end));
        }
    }
    Count(state, c);
}

// Owns one ICU bidi object and the work buffers, reused from call to call so that allocation stays
// out of the timings. Text passes from the input to a_ (shaped, still in logical order) and then
// to b_ (visual order).
class IcuShaper {
public:
    IcuShaper() : bidi_(ubidi_open()), a_(65536 * 2), b_(65536 * 2), bytes_(65536 * 4) {}
    ~IcuShaper() { ubidi_close(bidi_); }

    // Letters are joined first, while the text is in logical order, because joining depends on the
    // logical neighbours. A lam-alef pair becomes one character, so m can be smaller than n, and
    // it is m that the later steps must use. Returns the length of the result in b_.
    int32_t Shape(const UChar* in, int32_t n) {
        UErrorCode err = U_ZERO_ERROR;
        const int32_t m = u_shapeArabic(in, n, a_.data(), static_cast<int32_t>(a_.size()),
                                        U_SHAPE_LETTERS_SHAPE | U_SHAPE_LENGTH_GROW_SHRINK, &err);
        // UBIDI_RTL fixes the paragraph direction instead of taking it from the first strong
        // letter, as FRIBIDI_PAR_RTL does below. ICU keeps a pointer to the text, not a copy, so
        // a_ must not change until the reordered text is written.
        ubidi_setPara(bidi_, a_.data(), m, UBIDI_RTL, nullptr, &err);
        const int32_t k = ubidi_writeReordered(bidi_, b_.data(), static_cast<int32_t>(b_.size()),
                                               UBIDI_DO_MIRRORING, &err);
        // ICU calls return at once when err already holds a failure, so one test after the last
        // step covers all three.
        if (U_FAILURE(err)) std::fprintf(stderr, "ICU: %s\n", u_errorName(err));
        return k;
    }
    // Puts a conversion before and after Shape, which makes the work match the UTF-8 call of ours.
    // The text ends up in bytes_ and its length in bytes is returned.
    int32_t ShapeUtf8(const std::string& in) {
        UErrorCode err = U_ZERO_ERROR;
        int32_t n = 0, written = 0;
        u_strFromUTF8(utf16_.data(), static_cast<int32_t>(utf16_.size()), &n, in.data(),
                      static_cast<int32_t>(in.size()), &err);
        const int32_t k = Shape(utf16_.data(), n);
        u_strToUTF8(bytes_.data(), static_cast<int32_t>(bytes_.size()), &written, b_.data(), k,
                    &err);
        return written;
    }
    // Holds as many units as the last Shape returned, and the next call overwrites them.
    const UChar* Result() const { return b_.data(); }

private:
    UBiDi* bidi_;
    std::vector<UChar> a_, b_, utf16_ = std::vector<UChar>(65536 * 2);
    std::vector<char> bytes_;
};

// The shaper is built before the loop, so opening the bidi object and filling the buffers are not
// timed.
void Icu_Utf8(benchmark::State& state, const Corpus& c) {
    IcuShaper icu;
    for (auto _ : state) {
        for (const std::string& line : c.utf8) benchmark::DoNotOptimize(icu.ShapeUtf8(line));
    }
    Count(state, c);
}

// UChar is a 16-bit unit like char16_t, so the cast hands over the prepared UTF-16 without
// converting it.
void Icu_Native(benchmark::State& state, const Corpus& c) {
    IcuShaper icu;
    for (auto _ : state) {
        for (const std::u16string& line : c.utf16) {
            benchmark::DoNotOptimize(icu.Shape(reinterpret_cast<const UChar*>(line.data()),
                                               static_cast<int32_t>(line.size())));
        }
    }
    Count(state, c);
}

// FriBidi's steps as its log2vis runs them, with the flags that give the same job as ours and
// ICU's: mirroring and Arabic shaping with ligatures, marks left where the reordering puts
// them, and the filler each ligature leaves behind taken out.
class FribidiShaper {
public:
    // n must not exceed kMax, the size of the work arrays. The order matters: character types feed
    // the bracket types, both feed the embedding levels, and joining needs the levels. Shaping
    // comes before reordering because it works on logical neighbours. Returns the length left in
    // visual_, or 0 when FriBidi fails.
    FriBidiStrIndex Shape(const FriBidiChar* in, FriBidiStrIndex n) {
        constexpr FriBidiFlags kFlags = FRIBIDI_FLAG_SHAPE_MIRRORING | FRIBIDI_FLAGS_ARABIC;
        // FriBidi takes the direction by address and may write the resolved one back, and the
        // reordering below gets the same variable.
        FriBidiParType dir = FRIBIDI_PAR_RTL;
        fribidi_get_bidi_types(in, n, types_.data());
        fribidi_get_bracket_types(in, n, types_.data(), brackets_.data());
        // The return value is the highest level plus one, so zero can only mean failure. The same
        // holds for fribidi_reorder_line.
        if (!fribidi_get_par_embedding_levels_ex(types_.data(), brackets_.data(), n, &dir,
                                                 levels_.data())) {
            return 0;
        }
        fribidi_get_joining_types(in, n, joining_.data());
        // Turns the joining types in joining_ into the joining forms in place, which fribidi_shape
        // then reads.
        fribidi_join_arabic(types_.data(), n, levels_.data(), joining_.data());
        // Shaping and reordering change the text in place, so they work on a copy and the corpus
        // is the same for the next iteration.
        std::memcpy(visual_.data(), in, sizeof(FriBidiChar) * static_cast<std::size_t>(n));
        fribidi_shape(kFlags, levels_.data(), n, joining_.data(), visual_.data());
        if (!fribidi_reorder_line(kFlags, types_.data(), n, 0, dir, levels_.data(), visual_.data(),
                                  nullptr)) {
            return 0;
        }
        // Closes the gaps in place: X, filler, Y becomes X, Y with k at 2. k never runs ahead of
        // i, so no character is overwritten before it is read. What lies past k is left over and
        // not part of the result.
        FriBidiStrIndex k = 0;
        for (FriBidiStrIndex i = 0; i < n; ++i) {
            if (visual_[static_cast<std::size_t>(i)] != FRIBIDI_CHAR_FILL) {
                visual_[static_cast<std::size_t>(k++)] = visual_[static_cast<std::size_t>(i)];
            }
        }
        return k;
    }
    // Decodes into utf32_, shapes, and encodes the k characters that remain into bytes_. Returns
    // the byte length.
    FriBidiStrIndex ShapeUtf8(const std::string& in) {
        const FriBidiStrIndex n =
            fribidi_charset_to_unicode(FRIBIDI_CHAR_SET_UTF8, in.data(),
                                       static_cast<FriBidiStrIndex>(in.size()), utf32_.data());
        const FriBidiStrIndex k = Shape(utf32_.data(), n);
        return fribidi_unicode_to_charset(FRIBIDI_CHAR_SET_UTF8, visual_.data(), k, bytes_.data());
    }
    const FriBidiChar* Result() const { return visual_.data(); }

private:
    // The longest corpus line has at most 65536 bytes and so no more characters than that.
    static constexpr std::size_t kMax = 65536 + 1;
    std::vector<FriBidiChar> utf32_ = std::vector<FriBidiChar>(kMax),
                             visual_ = std::vector<FriBidiChar>(kMax);
    std::vector<FriBidiCharType> types_ = std::vector<FriBidiCharType>(kMax);
    std::vector<FriBidiBracketType> brackets_ = std::vector<FriBidiBracketType>(kMax);
    std::vector<FriBidiLevel> levels_ = std::vector<FriBidiLevel>(kMax);
    std::vector<FriBidiArabicProp> joining_ = std::vector<FriBidiArabicProp>(kMax);
    // Four bytes is the longest UTF-8 form of a character, and one more leaves room for the null
    // that FriBidi puts at the end.
    std::vector<char> bytes_ = std::vector<char>(65536 * 4 + 1);
};

void Fribidi_Utf8(benchmark::State& state, const Corpus& c) {
    FribidiShaper fribidi;
    for (auto _ : state) {
        for (const std::string& line : c.utf8) benchmark::DoNotOptimize(fribidi.ShapeUtf8(line));
    }
    Count(state, c);
}

// Times Shape alone, on the text Make decoded.
void Fribidi_Native(benchmark::State& state, const Corpus& c) {
    FribidiShaper fribidi;
    for (auto _ : state) {
        for (const std::vector<FriBidiChar>& line : c.utf32) {
            benchmark::DoNotOptimize(
                fribidi.Shape(line.data(), static_cast<FriBidiStrIndex>(line.size())));
        }
    }
    Count(state, c);
}

// The three must do the same work: every line of both corpora gives the same visual result,
// up to the shaping differences the ICU test lists (hamza's isolated form and the vowel marks,
// which we keep as combining marks).
std::u32string Utf32(std::u16string_view s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (text::IsHighSurrogate(s[i]) && i + 1 < s.size() && text::IsLowSurrogate(s[i + 1])) {
            // Each surrogate carries ten bits above 0x10000: D83D DE00 gives 0x10000 + 0xF400 +
            // 0x200 = 0x1F600. An unpaired one is copied as it is, so a difference there would
            // still show.
            out += static_cast<char32_t>(0x10000 + ((s[i] - 0xD800) << 10) + (s[i + 1] - 0xDC00));
            ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

char32_t Comparable(char32_t c) {
    if (c == 0xFE80) return 0x0621;
    // These presentation forms come in pairs, isolated and then medial, in the order of the marks
    // from U+064B on, so halving the offset finds the mark: FE76 and FE77 both give 064B + 3 =
    // 064E. FE73 and FE75 are not such forms and stay as they are.
    if (c >= 0xFE70 && c <= 0xFE7F && c != 0xFE73 && c != 0xFE75) return 0x064B + (c - 0xFE70) / 2;
    return c;
}

// Replaces one character by one, so lengths are kept and an extra or lost character still counts
// as a difference.
std::u32string Comparable(std::u32string s) {
    for (char32_t& c : s) c = Comparable(c);
    return s;
}

// Runs the native path of all three on each line and stops at the first line that differs. Our
// UTF-8 result is checked against our own UTF-16 result, which ties it to the other two.
bool AllAgree(const Corpus& corpus) {
    IcuShaper icu;
    FribidiShaper fribidi;
    std::vector<char16_t> buffer(65536 * 2);
    bool same = true;
    for (std::size_t i = 0; i < corpus.utf16.size() && same; ++i) {
        const std::u16string& line = corpus.utf16[i];
        char16_t* const end = buffer.data() + buffer.size();
        const char16_t* const begin = PersianChar::WriteVisual(line, end);
        // A view into buffer, good until the next line is written there.
        const std::u16string_view oursUtf16(begin, static_cast<std::size_t>(end - begin));
        const std::u32string ours = Comparable(Utf32(oursUtf16));
        const int32_t k = icu.Shape(reinterpret_cast<const UChar*>(line.data()),
                                    static_cast<int32_t>(line.size()));
        const std::u16string icuOut(reinterpret_cast<const char16_t*>(icu.Result()),
                                    static_cast<std::size_t>(k));
        const std::u32string byIcu = Comparable(Utf32(icuOut));
        const std::vector<FriBidiChar>& u32 = corpus.utf32[i];
        const FriBidiStrIndex f =
            fribidi.Shape(u32.data(), static_cast<FriBidiStrIndex>(u32.size()));
        const std::u32string byFribidi =
            Comparable(std::u32string(fribidi.Result(), fribidi.Result() + f));
        const bool ourUtf8 =
            kShaper.ShapePersianText(corpus.utf8[i]) == text::Utf16ToUtf8(oursUtf16);
        if (ours != byIcu || ours != byFribidi || !ourUtf8) {
            std::fprintf(stderr, "%s line %zu: ours, ICU and FriBidi differ%s\n", corpus.name, i,
                         ourUtf8 ? "" : " (and our UTF-8 result differs from UTF-16)");
            same = false;
        }
    }
    return same;
}

// Keeps each run's throughput so the summary can set them side by side.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    // The base class still prints its usual table. From the repeated runs only the median is kept,
    // under the name given at registration, such as "Ours_Utf8/dialogue". function_name leaves out
    // suffixes the library adds for settings like the repetitions.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median") continue;
            const auto it = run.counters.find("chars/s");
            if (it != run.counters.end()) rates[run.run_name.function_name] = it->second.value;
        }
    }
    std::map<std::string, double> rates;
};

// Rates side by side, and the time per line (the whole text for text64k).
void PrintSummary(const std::map<std::string, double>& rates) {
    std::printf("\n%-16s %12s %12s %12s %9s %9s\n", "ns per line", "ours", "ICU", "FriBidi",
                "vs ICU", "vs FriBidi");
    for (const Corpus* c : {&Dialogue(), &LongText()}) {
        for (const char* level : {"Utf8", "Native"}) {
            // Turns a rate back into nanoseconds per line: 1,600 characters in 32 lines at 100
            // million chars/s take 16,000 ns, so 500 ns per line. Gives 0 when that benchmark has
            // no rate, for instance because a filter left it out.
            auto perLine = [&](const char* who) {
                const auto it = rates.find(std::string(who) + "_" + level + "/" + c->name);
                if (it == rates.end() || it->second <= 0) return 0.0;
                return 1e9 * static_cast<double>(c->chars) / it->second /
                       static_cast<double>(c->utf8.size());
            };
            const double ours = perLine("Ours"), icu = perLine("Icu"), fribidi = perLine("Fribidi");
            // Without our time there is nothing to compare, and the ratios below divide by it.
            if (ours == 0) continue;
            const std::string row =
                std::string(c->name) + " " + (level[0] == 'U' ? "UTF-8" : "native");
            // The ratios are their time over ours, so 1500 ns against 500 ns prints 3.0x and a
            // value above 1 means ours is faster.
            std::printf("%-16s %12.1f %12.1f %12.1f %8.1fx %8.1fx\n", row.c_str(), ours, icu,
                        fribidi, icu / ours, fribidi / ours);
        }
    }
}

void Register() {
    using Fn = void (*)(benchmark::State&, const Corpus&);
    // PrintSummary builds the same names from library, level and corpus, so a name changed here
    // must change there, or its column shows 0.
    const std::pair<const char*, Fn> all[] = {
        {"Ours_Utf8", Ours_Utf8},       {"Icu_Utf8", Icu_Utf8},
        {"Fribidi_Utf8", Fribidi_Utf8}, {"Ours_Native", Ours_Native},
        {"Icu_Native", Icu_Native},     {"Fribidi_Native", Fribidi_Native},
    };
    for (const Corpus* c : {&Dialogue(), &LongText()}) {
        for (const auto& [name, fn] : all) {
            // The machine's other work shows up as noise; the median of several runs is steadier.
            benchmark::RegisterBenchmark((std::string(name) + "/" + c->name).c_str(), fn, *c)
                ->Repetitions(5)
                ->ReportAggregatesOnly(true);
        }
    }
}

}  // namespace

// Initialize takes the library's own flags out of argv, so whatever is left is reported as
// unknown. Nothing is registered or timed unless both corpora agree, and a disagreement exits with
// 1. The summary comes after the run because the reporter collects the rates during it.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (!AllAgree(Dialogue()) || !AllAgree(LongText())) return 1;
    Register();
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintSummary(reporter.rates);
    benchmark::Shutdown();
    return 0;
}
