#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/device/JavaValue.h"

namespace device {

// The bridge to the Android platform's Java classes: static calls on a named class, object
// construction, static fields and instance calls. Every call names its Java type descriptor
// ("(ILjava/lang/String;)V"), since the native interface finds a method by name and type; the
// arguments must match it. On Android the bridge goes through the native interface; elsewhere a
// desktop stand-in records what would have happened. Main thread only.
class JavaBridge {
public:
    virtual ~JavaBridge() = default;

    virtual JavaValue CallStatic(const std::string& className, const std::string& method,
                                 const std::string& signature,
                                 const std::vector<JavaValue>& args) = 0;
    // `signature` is the constructor's descriptor, "(Ljava/lang/String;)V".
    virtual JavaObject New(const std::string& className, const std::string& signature,
                           const std::vector<JavaValue>& args) = 0;
    // `type` is the field's descriptor, "Landroid/app/Activity;".
    virtual JavaValue GetStatic(const std::string& className, const std::string& field,
                                const std::string& type) = 0;
    virtual JavaValue Call(JavaObject object, const std::string& method,
                           const std::string& signature, const std::vector<JavaValue>& args) = 0;
    // Lets go of an object handle; null and unknown handles are ignored.
    virtual void Release(JavaObject object) = 0;

    // The installed bridge; the desktop stand-in until something else is installed.
    static JavaBridge& Current();
    // The bridge must outlive its installation; nullptr goes back to the stand-in.
    static void Install(JavaBridge* bridge);
};

// A message the Java side sends to a named object of the game, with one string argument.
struct JavaMessage {
    std::string object;
    std::string method;
    std::string argument;
};

// Messages from the Java side wait here until the frame takes them. Java may post from any of
// its threads; the game takes them on the main thread.
class JavaMessages {
public:
    static void Post(JavaMessage message);
    // The waiting messages, oldest first; the mailbox is empty afterwards.
    static std::vector<JavaMessage> Take();

    // The receiver of the messages to `object` that the device bridge does not answer itself
    // (the ad network's events); an empty handler removes it. Main thread only.
    using Handler = std::function<void(const JavaMessage&)>;
    static void SetHandler(const std::string& object, Handler handler);
    // Hands `message` to its object's handler; false when there is none.
    static bool Deliver(const JavaMessage& message);

private:
    static std::mutex mutex_;
    static std::vector<JavaMessage> waiting_;
};

// The engine's Android activity class, whose static field "currentActivity" is the running
// activity, and whose native "sendMessage(String, String, String)" posts a JavaMessage.
inline constexpr const char* kPlayerActivityClass = "org.koocheh.engine.PlayerActivity";
inline constexpr const char* kActivityType = "Landroid/app/Activity;";

// Desktop stand-in: remembers what each handle would be (a parsed Uri, an Intent with its
// action and data, the current activity) and, when an activity is asked to start an intent,
// writes the intent to the log and keeps it. A static call of any other class is recorded and
// logged. Nothing is started. A call whose arguments do not match its descriptor is refused
// with an error line, as the native interface would refuse it.
class DesktopJavaBridge : public JavaBridge {
public:
    struct Intent {
        std::string action;
        std::string data;
    };
    struct StaticCall {
        std::string className;
        std::string method;
        std::string signature;
        std::vector<JavaValue> args;
    };

    JavaValue CallStatic(const std::string& className, const std::string& method,
                         const std::string& signature, const std::vector<JavaValue>& args) override;
    JavaObject New(const std::string& className, const std::string& signature,
                   const std::vector<JavaValue>& args) override;
    JavaValue GetStatic(const std::string& className, const std::string& field,
                        const std::string& type) override;
    JavaValue Call(JavaObject object, const std::string& method, const std::string& signature,
                   const std::vector<JavaValue>& args) override;
    void Release(JavaObject object) override;

    // Intents that would have been started, oldest first.
    const std::vector<Intent>& StartedIntents() const { return started_; }
    // Static calls that would have been made, oldest first.
    const std::vector<StaticCall>& StaticCalls() const { return calls_; }
    // Handles given out and not yet released.
    std::size_t LiveObjects() const;
    void Clear();

private:
    struct Record {
        std::string className;
        std::string value;  // a Uri's text
        Intent intent;      // for android.content.Intent
        bool live = true;
    };

    JavaObject Make(Record record);
    const Record* Find(JavaObject object) const;

    std::vector<Record> objects_;
    std::vector<Intent> started_;
    std::vector<StaticCall> calls_;
};

}  // namespace device
