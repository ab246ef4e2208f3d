/*
 * Checks which addresses count as web addresses and that opening applies the same kind of test.
 * The first test runs a table through the check alone; the second installs a recording opener and
 * looks at both what reached it and what was logged. Opener and log capture are process-wide, so
 * the test resets them at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/device/OpenURL.h"
#include "platform/engine/Log.h"

namespace {

TEST(OpenURLTest, OnlyAbsoluteWebAddressesAreWebUrls) {
    struct Case {
        const char* url;
        bool web;
    };
    // Upper-case schemes pass. Rows that begin with https and still fail have no host, an @ before
    // the host, or a space or newline.
    const Case cases[] = {
        {"https://myket.ir/app/ir.koocheh.game", true},
        {"HTTP://example.org", true},
        {"https://example.org:8080/a?b=c#d", true},
        {"", false},
        {"https://", false},
        {"https:///path", false},
        {"https://:80/", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"bazaar://details?id=x", false},
        {"intent://x#Intent;end", false},
        {"https://trusted.example@evil.example/", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--flag", false},
        {" https://example.org", false},
    };
    for (const Case& c : cases) EXPECT_EQ(device::IsWebUrl(c.url), c.web) << c.url;
}

TEST(OpenURLTest, RefusedAddressesNeverReachTheOpener) {
    std::vector<std::string> opened;
    // The lambda refers to the local vector, so it must be removed before this test returns.
    device::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    engine::Log::SetCapture(true);
    engine::Log::ClearCaptured();

    EXPECT_TRUE(device::OpenURL("https://example.org/page"));
    EXPECT_FALSE(device::OpenURL("file:///etc/passwd"));
    EXPECT_FALSE(device::OpenURL("https://example.org/\x1b[2J"));

    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/page"}));
    // One line for the file address and one for the escape character.
    EXPECT_EQ(engine::Log::Count("OpenURL: refused"), 2);
    EXPECT_FALSE(engine::Log::Contains("\x1b")) << "control characters are not logged as they are";

    device::SetUrlOpener(nullptr);
    EXPECT_TRUE(device::OpenURL("https://example.org/")) << "no opener: logged only";
    engine::Log::SetCapture(false);
    engine::Log::ClearCaptured();
}

}  // namespace
