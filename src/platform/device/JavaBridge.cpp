#include "platform/device/JavaBridge.h"

#include <algorithm>
#include <utility>

#include "platform/device/JavaSignature.h"
#include "platform/engine/Log.h"

namespace device {
namespace {

JavaBridge* gInstalled = nullptr;

DesktopJavaBridge& StandIn() {
    static DesktopJavaBridge bridge;
    return bridge;
}

// Null both when there is no argument i and when it holds another type, so callers need one test
// for the two cases.
const std::string* StringArg(const std::vector<JavaValue>& args, std::size_t i) {
    return i < args.size() ? std::get_if<std::string>(&args[i]) : nullptr;
}

const JavaObject* ObjectArg(const std::vector<JavaValue>& args, std::size_t i) {
    return i < args.size() ? std::get_if<JavaObject>(&args[i]) : nullptr;
}

// False, with an error line, when the call cannot be made as written.
bool Checked(const std::string& what, const std::string& signature,
             const std::vector<JavaValue>& args) {
    JavaSignature parsed;
    std::string why;
    // Accepts runs only after a successful parse, and whichever of the two fails has filled `why`.
    if (!JavaSignature::Parse(signature, parsed, why) || !parsed.Accepts(args, why)) {
        engine::Log::Error("JavaBridge: " + what + signature + " refused: " + why);
        return false;
    }
    return true;
}

}  // namespace

JavaBridge& JavaBridge::Current() {
    return gInstalled ? *gInstalled : StandIn();
}

void JavaBridge::Install(JavaBridge* bridge) {
    gInstalled = bridge;
}

std::mutex JavaMessages::mutex_;
std::vector<JavaMessage> JavaMessages::waiting_;

void JavaMessages::Post(JavaMessage message) {
    std::lock_guard lock(mutex_);
    waiting_.push_back(std::move(message));
}

std::vector<JavaMessage> JavaMessages::Take() {
    std::lock_guard lock(mutex_);
    // The swap keeps the lock short: messages are handled after it is released, so a Post made
    // meanwhile waits for the next Take.
    return std::exchange(waiting_, {});
}

namespace {

std::map<std::string, JavaMessages::Handler>& Handlers() {
    static std::map<std::string, JavaMessages::Handler> handlers;
    return handlers;
}

}  // namespace

void JavaMessages::SetHandler(const std::string& object, Handler handler) {
    if (handler) {
        Handlers()[object] = std::move(handler);
    } else {
        Handlers().erase(object);
    }
}

bool JavaMessages::Deliver(const JavaMessage& message) {
    const auto it = Handlers().find(message.object);
    if (it == Handlers().end()) return false;
    // A copy: the handler may replace itself.
    const Handler handler = it->second;
    handler(message);
    return true;
}

JavaObject DesktopJavaBridge::Make(Record record) {
    objects_.push_back(std::move(record));
    // The handle is the record's position plus one, which keeps 0 free for null: the first object
    // is 1 and lives in objects_[0].
    return JavaObject{static_cast<std::uint32_t>(objects_.size())};
}

const DesktopJavaBridge::Record* DesktopJavaBridge::Find(JavaObject object) const {
    if (object.id == 0 || object.id > objects_.size()) return nullptr;
    const Record& record = objects_[object.id - 1];
    // A released record is still in the list but is treated as null from here on.
    return record.live ? &record : nullptr;
}

JavaValue DesktopJavaBridge::CallStatic(const std::string& className, const std::string& method,
                                        const std::string& signature,
                                        const std::vector<JavaValue>& args) {
    if (!Checked(className + "." + method, signature, args)) return {};
    if (className == "android.net.Uri" && method == "parse") {
        // A null argument passes the descriptor check as a string but has no text, so that call
        // falls through and is recorded like other static calls.
        if (const std::string* text = StringArg(args, 0)) {
            return Make({className, *text, {}});
        }
    }
    calls_.push_back({className, method, signature, args});
    engine::Log::Info("JavaBridge: would call " + className + "." + method + "(" +
                      DescribeArguments(args) + ")");
    return {};
}

JavaObject DesktopJavaBridge::New(const std::string& className, const std::string& signature,
                                  const std::vector<JavaValue>& args) {
    if (!Checked("new " + className, signature, args)) return {};
    Record record{className, {}, {}};
    if (className == "android.content.Intent") {
        if (const std::string* action = StringArg(args, 0)) record.intent.action = *action;
        if (const JavaObject* uri = ObjectArg(args, 1)) {
            // The Uri's text is copied, so the intent keeps its data after the Uri handle is
            // released.
            if (const Record* r = Find(*uri)) record.intent.data = r->value;
        }
    }
    return Make(std::move(record));
}

JavaValue DesktopJavaBridge::GetStatic(const std::string& className, const std::string& field,
                                       const std::string& type) {
    if (className == kPlayerActivityClass && field == "currentActivity" && type == kActivityType) {
        return Make({className, {}, {}});
    }
    engine::Log::Info("JavaBridge: " + className + "." + field + " has no desktop stand-in");
    return {};
}

JavaValue DesktopJavaBridge::Call(JavaObject object, const std::string& method,
                                  const std::string& signature,
                                  const std::vector<JavaValue>& args) {
    const Record* target = Find(object);
    // Find gives null for handle 0, an unknown handle and a released one, so all three end here.
    if (!target) {
        engine::Log::Error("JavaBridge: " + method + " called on a null object");
        return {};
    }
    if (!Checked(target->className + "." + method, signature, args)) return {};
    if (target->className == kPlayerActivityClass && method == "startActivity") {
        const JavaObject* intentArg = ObjectArg(args, 0);
        // The target and the intent both point into objects_; nothing may be added to that list
        // while they are in use.
        const Record* intent = intentArg ? Find(*intentArg) : nullptr;
        if (!intent || intent->className != "android.content.Intent") {
            engine::Log::Error("JavaBridge: startActivity needs an intent");
            return {};
        }
        started_.push_back(intent->intent);
        engine::Log::Info("JavaBridge: would start intent class=android.content.Intent action=" +
                          intent->intent.action + " data=" + intent->intent.data);
        return {};
    }
    engine::Log::Info("JavaBridge: " + target->className + "." + method +
                      " has no desktop stand-in");
    return {};
}

void DesktopJavaBridge::Release(JavaObject object) {
    if (object.id == 0 || object.id > objects_.size()) return;
    // The record is only marked, not erased, since erasing would shift the ones behind it and
    // change what their handles mean.
    objects_[object.id - 1].live = false;
}

std::size_t DesktopJavaBridge::LiveObjects() const {
    return static_cast<std::size_t>(
        std::count_if(objects_.begin(), objects_.end(), [](const Record& r) { return r.live; }));
}

void DesktopJavaBridge::Clear() {
    // Numbering starts again at 1, so a handle kept from before Clear could name a newer object;
    // drop old handles first.
    objects_.clear();
    started_.clear();
    calls_.clear();
}

}  // namespace device
