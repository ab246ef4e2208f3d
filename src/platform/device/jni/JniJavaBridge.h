#pragma once

#include <jni.h>

#include <string>
#include <vector>

#include "platform/device/JavaBridge.h"
#include "platform/device/JavaSignature.h"

namespace device {

// The bridge over the Java native interface, for a thread attached to `vm` (the main thread).
// Every call runs inside its own local reference frame, so the class and every local
// reference it made are let go when it returns; objects handed to the game are global
// references until `Release`. A call that cannot be made (a missing class, method or field, a
// descriptor the arguments do not match) or a Java exception gives one error line and an empty
// value, never a crash: the exception is cleared before the bridge returns.
class JniJavaBridge : public JavaBridge {
public:
    explicit JniJavaBridge(JavaVM* vm);
    ~JniJavaBridge() override;
    JniJavaBridge(const JniJavaBridge&) = delete;
    JniJavaBridge& operator=(const JniJavaBridge&) = delete;

    // False when the thread could not reach the virtual machine.
    bool Ready() const { return env_ != nullptr; }

    JavaValue CallStatic(const std::string& className, const std::string& method,
                         const std::string& signature, const std::vector<JavaValue>& args) override;
    JavaObject New(const std::string& className, const std::string& signature,
                   const std::vector<JavaValue>& args) override;
    JavaValue GetStatic(const std::string& className, const std::string& field,
                        const std::string& type) override;
    JavaValue Call(JavaObject object, const std::string& method, const std::string& signature,
                   const std::vector<JavaValue>& args) override;
    void Release(JavaObject object) override;

    // Binds the activity class's native "sendMessage(String, String, String)" to
    // JavaMessages::Post. False, with an error line, when the class is not there.
    bool ListenForMessages(const std::string& className = kPlayerActivityClass);

    std::size_t LiveObjects() const;

private:
    class Frame;

    jclass FindClass(const std::string& className, const std::string& what);
    // True, with one error line naming `what`, when the last Java call threw; the exception is
    // cleared.
    bool Threw(const std::string& what);
    bool Arguments(const std::string& what, const std::string& signature,
                   const std::vector<JavaValue>& args, JavaSignature& parsed,
                   std::vector<jvalue>& out);
    JavaValue Wrap(jobject object, bool isString);
    jobject Unwrap(JavaObject object) const;

    JavaVM* vm_;
    JNIEnv* env_ = nullptr;
    std::vector<jobject> objects_;  // global references by handle - 1; null once released
};

}  // namespace device
