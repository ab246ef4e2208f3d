/*
 * Checks an address by its text alone, then passes it to one replaceable opener shared by the
 * whole program. A refused address does not reach the opener, and its log line is cut short with
 * control characters masked.
 */
#include "platform/device/OpenURL.h"

#include <SDL.h>

#include <cctype>

#include "platform/engine/Log.h"

namespace device {
namespace {

UrlOpener& Opener() {
    static UrlOpener opener;
    return opener;
}

// Only the text is lowered before comparing, so the prefix must already be in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

// For the log line: a refused address may hold anything.
std::string Printable(std::string_view text) {
    std::string out(text.substr(0, 200));
    for (char& ch : out) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7f) ch = '?';
    }
    return out;
}

}  // namespace

bool IsWebUrl(std::string_view url) {
    std::size_t rest = 0;
    if (StartsWithNoCase(url, "https://"))
        rest = 8;
    else if (StartsWithNoCase(url, "http://"))
        rest = 7;
    else
        return false;
    // The whole address is scanned, not just the host. Bytes from 0x80 up pass, so non-ASCII text
    // is accepted.
    for (const char ch : url) {
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7f) return false;
    }
    const std::string_view afterScheme = url.substr(rest);
    const std::size_t hostEnd = afterScheme.find_first_of("/?#");
    // After the scheme, "host:80/x?y" gives "host:80". With no slash, question mark or hash,
    // hostEnd is npos and everything left is the authority.
    const std::string_view authority = afterScheme.substr(0, hostEnd);
    // A host is needed; "user@" parts are refused, they only serve to disguise the host.
    return !authority.empty() && authority.find('@') == std::string_view::npos &&
           authority.front() != ':';
}

bool OpenURL(std::string_view url) {
    if (!IsWebUrl(url)) {
        engine::Log::Error("OpenURL: refused, not an http or https address: \"" + Printable(url) +
                           "\"");
        return false;
    }
    const std::string text(url);
    engine::Log::Info("OpenURL: " + text);
    const UrlOpener& opener = Opener();
    // Calling an empty std::function would throw, hence the test; with none installed, logging
    // alone counts as success.
    return opener ? opener(text) : true;
}

void SetUrlOpener(UrlOpener opener) {
    Opener() = std::move(opener);
}

bool SystemUrlOpener(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) {
        engine::Log::Error(std::string("OpenURL: the system could not open it: ") + SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace device
