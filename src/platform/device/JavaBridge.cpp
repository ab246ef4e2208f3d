/*
 * Routes callers to whichever bridge is installed and answers a few Android calls itself when
 * there is none. The fallback keeps each object it makes as a record in a list, and a handle is
 * the record's position there. A typical run parses an address with CallStatic, gives that handle
 * to New for an intent, fetches the activity with GetStatic and passes it the intent through Call,
 * which notes it as started. Static and instance requests it does not know are logged and give an
 * empty value.
 */
#include "platform/device/JavaBridge.h"

#include "platform/engine/Log.h"

namespace device {
namespace {

JavaBridge* gInstalled = nullptr;

DesktopJavaBridge& StandIn() {
    static DesktopJavaBridge bridge;
    return bridge;
}

// Null means either that the argument is missing or that it holds another type, so callers need
// only one check.
const std::string* StringArg(const std::vector<JavaValue>& args, std::size_t i) {
    return i < args.size() ? std::get_if<std::string>(&args[i]) : nullptr;
}

const JavaObject* ObjectArg(const std::vector<JavaValue>& args, std::size_t i) {
    return i < args.size() ? std::get_if<JavaObject>(&args[i]) : nullptr;
}

}  // namespace

JavaBridge& JavaBridge::Current() {
    return gInstalled ? *gInstalled : StandIn();
}

void JavaBridge::Install(JavaBridge* bridge) {
    gInstalled = bridge;
}

// Ids are positions plus one because 0 is the null handle: the first record sits at index 0 and
// gets id 1.
JavaObject DesktopJavaBridge::Make(Record record) {
    objects_.push_back(std::move(record));
    return JavaObject{static_cast<std::uint32_t>(objects_.size())};
}

// The result points into the list, so it must not be kept across a later Make or Clear.
const DesktopJavaBridge::Record* DesktopJavaBridge::Find(JavaObject object) const {
    if (object.id == 0 || object.id > objects_.size()) return nullptr;
    return &objects_[object.id - 1];
}

JavaValue DesktopJavaBridge::CallStatic(const std::string& className, const std::string& method,
                                        const std::vector<JavaValue>& args) {
    if (className == "android.net.Uri" && method == "parse") {
        if (const std::string* text = StringArg(args, 0)) {
            return Make({className, *text, {}});
        }
    }
    engine::Log::Info("JavaBridge: " + className + "." + method + " has no desktop stand-in");
    return {};
}

JavaObject DesktopJavaBridge::New(const std::string& className,
                                  const std::vector<JavaValue>& args) {
    Record record{className, {}, {}};
    if (className == "android.content.Intent") {
        if (const std::string* action = StringArg(args, 0)) record.intent.action = *action;
        if (const JavaObject* uri = ObjectArg(args, 1)) {
            // The address text is copied into the intent. A null or unknown handle leaves the data
            // empty, and the intent is still made.
            if (const Record* r = Find(*uri)) record.intent.data = r->value;
        }
    }
    return Make(std::move(record));
}

JavaValue DesktopJavaBridge::GetStatic(const std::string& className, const std::string& field) {
    if (className == kPlayerActivityClass && field == "currentActivity") {
        return Make({className, {}, {}});
    }
    engine::Log::Info("JavaBridge: " + className + "." + field + " has no desktop stand-in");
    return {};
}

JavaValue DesktopJavaBridge::Call(JavaObject object, const std::string& method,
                                  const std::vector<JavaValue>& args) {
    const Record* target = Find(object);
    if (!target) {
        engine::Log::Error("JavaBridge: " + method + " called on a null object");
        return {};
    }
    if (target->className == kPlayerActivityClass && method == "startActivity") {
        const JavaObject* intentArg = ObjectArg(args, 0);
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

// Numbering starts again at 1, so handles from before must be dropped: an old id 1 would name the
// next object made.
void DesktopJavaBridge::Clear() {
    objects_.clear();
    started_.clear();
}

}  // namespace device
