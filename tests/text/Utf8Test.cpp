/*
 * Checks UTF-8 to UTF-16 conversion and its reverse against literal expectations. Malformed bytes
 * and unpaired surrogates must come out as U+FFFD, with the valid text around them kept. Decoding
 * loops over one table; encoding is checked directly.
 */
#include <gtest/gtest.h>

#include <string>

#include "text/Utf8.h"

namespace {

TEST(Utf8, EachBadSequenceBecomesOneReplacement) {
    struct {
        const char* what;
        std::string in;
        std::u16string out;
    } const cases[] = {
        {"ASCII and Persian", "a\xD8\xA8", u"a\u0628"},
        {"four bytes give a surrogate pair", "\xF0\x9F\x98\x80", u"\U0001F600"},
        {"NUL passes through", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"stray continuation", "a\x80z", u"a\uFFFDz"},
        {"two stray continuations", "\x80\xBF", u"\uFFFD\uFFFD"},
        {"truncated at the end", "a\xD8", u"a\uFFFD"},
        {"truncated three-byte before ASCII", "\xE2\x82z", u"\uFFFDz"},
        {"truncated four-byte before a letter", "\xF0\x9F\x98\xD8\xA8", u"\uFFFD\u0628"},
        {"overlong two-byte", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"overlong three-byte", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"invalid lead bytes", "\xF5\xFF", u"\uFFFD\uFFFD"},
        {"highest code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
    };
    // A truncated but so far valid prefix costs one U+FFFD, while bytes that cannot follow their
    // lead count separately: E2 82 gives one, E0 80 AF gives three.
    for (const auto& c : cases) EXPECT_EQ(text::Utf8ToUtf16(c.in), c.out) << c.what;
}

TEST(Utf8, LoneSurrogatesAreWrittenAsReplacement) {
    EXPECT_EQ(text::Utf16ToUtf8(u"a\xD83D"), "a\xEF\xBF\xBD");
    // The b is a hex digit, so it stays in a literal of its own; written after \xBD it would join
    // that escape.
    EXPECT_EQ(text::Utf16ToUtf8(std::u16string(1, u'\xDE00') + u"b"),
              "\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(text::Utf16ToUtf8(u"\U0001F600\u0628"), "\xF0\x9F\x98\x80\xD8\xA8");
}

}  // namespace
