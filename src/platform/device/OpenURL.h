#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace device {

// True for an absolute http or https URL with a host and no spaces or control characters:
// the only kind of address the game hands to the system's browser.
bool IsWebUrl(std::string_view url);

// Opens a web page in the system's browser. Anything other than an http or https URL is
// refused with an error line; false then, or when the opener fails.
bool OpenURL(std::string_view url);

// What actually opens a checked URL. Until one is installed the URL is only logged, so tests
// and headless runs never start a browser; the windowed game installs SystemUrlOpener.
using UrlOpener = std::function<bool(const std::string& url)>;
void SetUrlOpener(UrlOpener opener);
bool SystemUrlOpener(const std::string& url);

}  // namespace device
