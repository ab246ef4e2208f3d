#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace device {

// An object on the Java side, as a small handle; 0 is null.
struct JavaObject {
    std::uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
};

using JavaValue = std::variant<std::monostate, bool, std::int32_t, std::string, JavaObject>;

// The bridge to the Android platform's Java classes: static calls on a named class, object
// construction, static fields and instance calls. On Android it goes through the native
// interface; elsewhere a desktop stand-in records what would have happened.
class JavaBridge {
public:
    virtual ~JavaBridge() = default;

    virtual JavaValue CallStatic(const std::string& className, const std::string& method,
                                 const std::vector<JavaValue>& args) = 0;
    virtual JavaObject New(const std::string& className, const std::vector<JavaValue>& args) = 0;
    virtual JavaValue GetStatic(const std::string& className, const std::string& field) = 0;
    virtual JavaValue Call(JavaObject object, const std::string& method,
                           const std::vector<JavaValue>& args) = 0;

    // The installed bridge; the desktop stand-in until something else is installed.
    static JavaBridge& Current();
    // The bridge must outlive its installation; nullptr goes back to the stand-in.
    static void Install(JavaBridge* bridge);
};

// The engine's Android activity class, whose static field "currentActivity" is the running
// activity.
inline constexpr const char* kPlayerActivityClass = "org.koocheh.engine.PlayerActivity";

// Desktop stand-in: remembers what each handle would be (a parsed Uri, an Intent with its
// action and data, the current activity) and, when an activity is asked to start an intent,
// writes the intent to the log and keeps it. Nothing is started.
class DesktopJavaBridge : public JavaBridge {
public:
    struct Intent {
        std::string action;
        std::string data;
    };

    JavaValue CallStatic(const std::string& className, const std::string& method,
                         const std::vector<JavaValue>& args) override;
    JavaObject New(const std::string& className, const std::vector<JavaValue>& args) override;
    JavaValue GetStatic(const std::string& className, const std::string& field) override;
    JavaValue Call(JavaObject object, const std::string& method,
                   const std::vector<JavaValue>& args) override;

    // Intents that would have been started, oldest first.
    const std::vector<Intent>& StartedIntents() const { return started_; }
    void Clear();

private:
    struct Record {
        std::string className;
        std::string value;  // a Uri's text
        Intent intent;      // for android.content.Intent
    };

    JavaObject Make(Record record);
    const Record* Find(JavaObject object) const;

    std::vector<Record> objects_;
    std::vector<Intent> started_;
};

}  // namespace device
