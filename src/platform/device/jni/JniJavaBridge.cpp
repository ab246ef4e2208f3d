/*
 * Carries out bridge calls on a Java virtual machine through JNI. A call opens a Frame for its
 * local references, lets Arguments check and convert the values, looks up the class and the
 * member, invokes it, and passes an object or string result to Wrap. Objects that outlive a call
 * are global references in objects_, and the game sees only their position plus one. Threw runs
 * after the steps that may raise a Java exception, because a pending one must be cleared before
 * most other JNI calls. In the other direction, ListenForMessages binds SendMessage, which queues
 * Java's messages in JavaMessages.
 */
#include "platform/device/jni/JniJavaBridge.h"

#include <algorithm>

#include "platform/engine/Log.h"

namespace device {
namespace {

// "com.example.Name" as the native interface writes it, "com/example/Name".
std::string SlashName(const std::string& className) {
    std::string name = className;
    std::replace(name.begin(), name.end(), '.', '/');
    return name;
}

// Java strings are UTF-16; the native interface's own "UTF" form differs from UTF-8 for
// characters beyond the first plane (an emoji), so text crosses as UTF-16. Bytes that are not
// UTF-8 become U+FFFD.
std::u16string Utf16(const std::string& text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The top bits of the first byte give the length of the sequence. A continuation byte
        // (10xxxxxx) cannot start one and gets 0, which makes it invalid below.
        const int length = lead < 0x80         ? 1
                           : (lead >> 5) == 6  ? 2
                           : (lead >> 4) == 14 ? 3
                           : (lead >> 3) == 30 ? 4
                                               : 0;
        char32_t point = length == 1   ? lead
                         : length == 2 ? lead & 0x1F
                         : length == 3 ? lead & 0x0F
                                       : lead & 0x07;
        // Checked before the loop, so a sequence cut off by the end of the text is not read past
        // it.
        bool valid = length > 0 && i + length <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next >> 6) == 2;
            // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes (3 << 6) | 0x29
            // = 0xE9.
            point = (point << 6) | (next & 0x3F);
        }
        if (!valid || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
            out.push_back(u'\uFFFD');
            // Only one byte is skipped, so good text after a bad byte survives: E2 41 gives U+FFFD
            // and then "A".
            ++i;
            continue;
        }
        if (point >= 0x10000) {
            // Points beyond 16 bits become a surrogate pair. U+1F600 leaves 0xF600, whose top ten
            // bits 0x3D give D83D and whose low ten bits 0x200 give DE00.
            point -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (point >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (point & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(point));
        }
        i += static_cast<std::size_t>(length);
    }
    return out;
}

// Expects a point that is not a surrogate, which Utf8 sees to. U+20AC takes the three-byte branch
// and comes out as E2 82 AC.
void AppendUtf8(std::string& out, char32_t point) {
    if (point < 0x80) {
        out.push_back(static_cast<char>(point));
    } else if (point < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (point >> 6)));
        out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
    } else if (point < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (point >> 12)));
        out.push_back(static_cast<char>(0x80 | ((point >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (point >> 18)));
        out.push_back(static_cast<char>(0x80 | ((point >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((point >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
    }
}

std::string Utf8(JNIEnv* env, jstring text) {
    // A null Java string reads as empty text, so callers cannot tell the two apart.
    if (!text) return {};
    const jsize length = env->GetStringLength(text);
    const jchar* units = env->GetStringChars(text, nullptr);
    if (!units) return {};
    std::string out;
    out.reserve(static_cast<std::size_t>(length));
    for (jsize i = 0; i < length; ++i) {
        char32_t point = units[i];
        const bool high = point >= 0xD800 && point <= 0xDBFF;
        // The bound is tested before the next unit is read, so a high surrogate at the very end
        // counts as unpaired and becomes U+FFFD.
        if (high && i + 1 < length && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            point = 0x10000 + ((point - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            // The low half has been used up with the high one: D83D DE00 gave 0x1F600 in one step.
            ++i;
        } else if (point >= 0xD800 && point <= 0xDFFF) {
            point = 0xFFFD;
        }
        AppendUtf8(out, point);
    }
    // The units stay held by the virtual machine until this call, so it must follow the last use
    // of `units`.
    env->ReleaseStringChars(text, units);
    return out;
}

jstring NewString(JNIEnv* env, const std::string& text) {
    const std::u16string units = Utf16(text);
    // The length is passed explicitly, so a zero character inside the text does not end it. On
    // failure this returns null with an exception pending, which Arguments checks for.
    return env->NewString(reinterpret_cast<const jchar*>(units.data()),
                          static_cast<jsize>(units.size()));
}

void JNICALL SendMessage(JNIEnv* env, jclass, jstring object, jstring method, jstring argument) {
    // Runs on the Java thread that made the call, so it uses the environment passed in and not the
    // bridge's own. It only posts; the game's handlers run later, when the messages are taken.
    JavaMessages::Post({Utf8(env, object), Utf8(env, method), Utf8(env, argument)});
}

}  // namespace

// A local reference frame for one call: every local reference made inside it is deleted when
// it closes.
class JniJavaBridge::Frame {
public:
    // PushLocalFrame returns 0 on success. The 16 is the room asked for local references.
    explicit Frame(JNIEnv* env) : env_(env), open_(env->PushLocalFrame(16) == 0) {}
    ~Frame() {
        // Popping with null carries no reference out of the frame, so an object that must survive
        // needs a global reference before this point. A frame that failed to open must not be
        // popped, or it would close someone else's.
        if (open_) env_->PopLocalFrame(nullptr);
    }
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;
    bool open() const { return open_; }

private:
    JNIEnv* env_;
    bool open_;
};

JniJavaBridge::JniJavaBridge(JavaVM* vm) : vm_(vm) {
    void* env = nullptr;
    // A thread the virtual machine already knows gets its environment here; otherwise the next
    // branch attaches it. A JNIEnv is valid only on its own thread, so the bridge must be used on
    // the thread that constructs it.
    if (vm_ && vm_->GetEnv(&env, JNI_VERSION_1_6) == JNI_OK) {
        env_ = static_cast<JNIEnv*>(env);
    } else if (vm_ && vm_->AttachCurrentThread(&env, nullptr) == JNI_OK) {
        env_ = static_cast<JNIEnv*>(env);
    } else {
        engine::Log::Error("JavaBridge: this thread cannot reach the Java virtual machine");
    }
}

JniJavaBridge::~JniJavaBridge() {
    if (!env_) return;
    for (jobject object : objects_) {
        // Released slots are null and have nothing left to delete.
        if (object) env_->DeleteGlobalRef(object);
    }
}

bool JniJavaBridge::Threw(const std::string& what) {
    if (!env_->ExceptionCheck()) return false;
    jthrowable thrown = env_->ExceptionOccurred();
    // The exception has to be cleared before toString can be looked up and called on it. Clearing
    // also means that a second Threw for the same failure returns false.
    env_->ExceptionClear();
    std::string text = "an exception";
    if (thrown) {
        jclass type = env_->GetObjectClass(thrown);
        jmethodID toString = env_->GetMethodID(type, "toString", "()Ljava/lang/String;");
        if (toString) {
            auto described = static_cast<jstring>(env_->CallObjectMethod(thrown, toString));
            // toString is Java code and may throw as well; the text then stays "an exception".
            if (!env_->ExceptionCheck()) text = Utf8(env_, described);
        }
        // Clears what the lookup or the call of toString may have raised, so that nothing is
        // pending on return.
        env_->ExceptionClear();
    }
    engine::Log::Error("JavaBridge: " + what + " failed: " + text);
    return true;
}

jclass JniJavaBridge::FindClass(const std::string& className, const std::string& what) {
    jclass type = env_->FindClass(SlashName(className).c_str());
    // Threw comes first so that it always runs: a failed lookup leaves an exception that must be
    // cleared even though `type` is null.
    if (Threw(what) || !type) return nullptr;
    return type;
}

bool JniJavaBridge::Arguments(const std::string& what, const std::string& signature,
                              const std::vector<JavaValue>& args, JavaSignature& parsed,
                              std::vector<jvalue>& out) {
    std::string why;
    // A jvalue is a union with no tag, and Java reads it by the descriptor. Without this check a
    // string passed for an int would be read as a number.
    if (!JavaSignature::Parse(signature, parsed, why) || !parsed.Accepts(args, why)) {
        engine::Log::Error("JavaBridge: " + what + signature + " refused: " + why);
        return false;
    }
    out.assign(args.size(), jvalue{});
    for (std::size_t i = 0; i < args.size(); ++i) {
        const JavaValue& value = args[i];
        if (const auto* b = std::get_if<bool>(&value)) {
            out[i].z = *b ? JNI_TRUE : JNI_FALSE;
        } else if (const auto* n = std::get_if<std::int32_t>(&value)) {
            out[i].i = *n;
        } else if (const auto* s = std::get_if<std::string>(&value)) {
            // The new string is a local reference, so the caller's Frame must be open already and
            // stay open until the Java call is done.
            out[i].l = NewString(env_, *s);
            if (Threw(what)) return false;
        } else if (const auto* o = std::get_if<JavaObject>(&value)) {
            // A released or unknown handle becomes null here, and Java receives null for it.
            out[i].l = Unwrap(*o);
        } else {
            out[i].l = nullptr;
        }
    }
    return true;
}

JavaValue JniJavaBridge::Wrap(jobject object, bool isString) {
    if (!object) return {};
    // Strings are copied out as text and take no handle, so the caller has nothing to release for
    // them.
    if (isString) return Utf8(env_, static_cast<jstring>(object));
    // The reference passed in dies with the caller's Frame; the global one lasts until Release or
    // the destructor.
    jobject global = env_->NewGlobalRef(object);
    if (!global) return {};
    objects_.push_back(global);
    return JavaObject{static_cast<std::uint32_t>(objects_.size())};
}

jobject JniJavaBridge::Unwrap(JavaObject object) const {
    if (object.id == 0 || object.id > objects_.size()) return nullptr;
    // May still be null, when the handle has been released.
    return objects_[object.id - 1];
}

JavaValue JniJavaBridge::CallStatic(const std::string& className, const std::string& method,
                                    const std::string& signature,
                                    const std::vector<JavaValue>& args) {
    const std::string what = className + "." + method;
    if (!env_) return {};
    Frame frame(env_);
    if (!frame.open()) return {};
    JavaSignature parsed;
    std::vector<jvalue> values;
    if (!Arguments(what, signature, args, parsed, values)) return {};
    jclass type = FindClass(className, what);
    if (!type) return {};
    // Methods are found by name and exact descriptor, so a wrong result type fails just as a
    // misspelt name does. The lookup reports it by raising an exception, which Threw logs with the
    // signature.
    jmethodID id = env_->GetStaticMethodID(type, method.c_str(), signature.c_str());
    if (Threw(what + signature) || !id) return {};

    using Type = JavaSignature::Type;
    JavaValue result;
    switch (parsed.result) {
        case Type::Void:
            env_->CallStaticVoidMethodA(type, id, values.data());
            break;
        case Type::Boolean:
            result = env_->CallStaticBooleanMethodA(type, id, values.data()) == JNI_TRUE;
            break;
        case Type::Int:
            result = static_cast<std::int32_t>(env_->CallStaticIntMethodA(type, id, values.data()));
            break;
        case Type::String:
        case Type::Object: {
            jobject object = env_->CallStaticObjectMethodA(type, id, values.data());
            // Wrap makes JNI calls of its own, which are not allowed while an exception is
            // pending. Threw below reports that exception.
            if (!env_->ExceptionCheck()) result = Wrap(object, parsed.result == Type::String);
            break;
        }
    }
    // After an exception the returned value means nothing, so it is dropped, numbers and booleans
    // included.
    if (Threw(what)) return {};
    return result;
}

JavaObject JniJavaBridge::New(const std::string& className, const std::string& signature,
                              const std::vector<JavaValue>& args) {
    const std::string what = "new " + className;
    if (!env_) return {};
    Frame frame(env_);
    if (!frame.open()) return {};
    JavaSignature parsed;
    std::vector<jvalue> values;
    if (!Arguments(what, signature, args, parsed, values)) return {};
    jclass type = FindClass(className, what);
    if (!type) return {};
    // JNI names constructors "<init>", and their descriptors end in V; the new object comes from
    // NewObjectA, not from a result type.
    jmethodID id = env_->GetMethodID(type, "<init>", signature.c_str());
    if (Threw(what + signature) || !id) return {};
    jobject object = env_->NewObjectA(type, id, values.data());
    if (Threw(what) || !object) return {};
    const JavaValue wrapped = Wrap(object, false);
    const auto* handle = std::get_if<JavaObject>(&wrapped);
    // Wrap returns an empty value if no global reference could be made, and the caller then gets
    // the null handle.
    return handle ? *handle : JavaObject{};
}

JavaValue JniJavaBridge::GetStatic(const std::string& className, const std::string& field,
                                   const std::string& type) {
    const std::string what = className + "." + field;
    if (!env_) return {};
    JavaSignature::Type fieldType{};
    std::string why;
    // The type is parsed first because it decides which getter below may be used on the field.
    if (!JavaSignature::ParseField(type, fieldType, why)) {
        engine::Log::Error("JavaBridge: " + what + " " + type + " refused: " + why);
        return {};
    }
    Frame frame(env_);
    if (!frame.open()) return {};
    jclass owner = FindClass(className, what);
    if (!owner) return {};
    jfieldID id = env_->GetStaticFieldID(owner, field.c_str(), type.c_str());
    if (Threw(what + " " + type) || !id) return {};
    using Type = JavaSignature::Type;
    switch (fieldType) {
        case Type::Boolean:
            return env_->GetStaticBooleanField(owner, id) == JNI_TRUE;
        case Type::Int:
            return static_cast<std::int32_t>(env_->GetStaticIntField(owner, id));
        case Type::String:
        case Type::Object:
            return Wrap(env_->GetStaticObjectField(owner, id), fieldType == Type::String);
        // ParseField refuses void, so this case is here only to complete the switch.
        case Type::Void:
            break;
    }
    return {};
}

JavaValue JniJavaBridge::Call(JavaObject object, const std::string& method,
                              const std::string& signature, const std::vector<JavaValue>& args) {
    if (!env_) return {};
    // The target is a global reference, so it can be fetched before the Frame opens and is not
    // affected when it closes.
    jobject target = Unwrap(object);
    if (!target) {
        engine::Log::Error("JavaBridge: " + method + " called on a null object");
        return {};
    }
    Frame frame(env_);
    if (!frame.open()) return {};
    JavaSignature parsed;
    std::vector<jvalue> values;
    if (!Arguments(method, signature, args, parsed, values)) return {};
    // The class comes from the object itself, so the method is looked up on its runtime type and
    // no class name is needed. That is also why the log lines here carry only the method name.
    jclass type = env_->GetObjectClass(target);
    jmethodID id = env_->GetMethodID(type, method.c_str(), signature.c_str());
    if (Threw(method + signature) || !id) return {};

    using Type = JavaSignature::Type;
    JavaValue result;
    switch (parsed.result) {
        case Type::Void:
            env_->CallVoidMethodA(target, id, values.data());
            break;
        case Type::Boolean:
            result = env_->CallBooleanMethodA(target, id, values.data()) == JNI_TRUE;
            break;
        case Type::Int:
            result = static_cast<std::int32_t>(env_->CallIntMethodA(target, id, values.data()));
            break;
        case Type::String:
        case Type::Object: {
            jobject returned = env_->CallObjectMethodA(target, id, values.data());
            // As in CallStatic, an object result is wrapped only when the method returned
            // normally.
            if (!env_->ExceptionCheck()) result = Wrap(returned, parsed.result == Type::String);
            break;
        }
    }
    if (Threw(method)) return {};
    return result;
}

void JniJavaBridge::Release(JavaObject object) {
    if (!env_ || object.id == 0 || object.id > objects_.size()) return;
    jobject& slot = objects_[object.id - 1];
    if (slot) env_->DeleteGlobalRef(slot);
    // The slot is emptied but stays in the list, so later handles keep their positions and a
    // second release does nothing. Slots are not reused: after handles 1 and 2, releasing 1 still
    // makes the next one 3.
    slot = nullptr;
}

std::size_t JniJavaBridge::LiveObjects() const {
    return static_cast<std::size_t>(
        std::count_if(objects_.begin(), objects_.end(), [](jobject o) { return o != nullptr; }));
}

bool JniJavaBridge::ListenForMessages(const std::string& className) {
    if (!env_) return false;
    Frame frame(env_);
    if (!frame.open()) return false;
    jclass type = FindClass(className, className + ".sendMessage");
    if (!type) return false;
    // The name and descriptor must match the Java declaration: three strings and no result. They
    // must also agree with the parameters of SendMessage after the environment and class; its
    // jclass parameter means the Java method is static.
    JNINativeMethod native{
        const_cast<char*>("sendMessage"),
        const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
        reinterpret_cast<void*>(&SendMessage)};
    if (env_->RegisterNatives(type, &native, 1) != 0) {
        // Threw has already logged the cause if there was an exception; otherwise the line below
        // does, so a failure leaves one error line either way.
        if (!Threw(className + ".sendMessage")) {
            engine::Log::Error("JavaBridge: " + className + ".sendMessage cannot be bound");
        }
        return false;
    }
    return true;
}

}  // namespace device
