/*
 * Reads Java type descriptors and compares call arguments with them before a bridge acts on the
 * call. Parse walks the text from left to right, with TakeType cutting one type at a time off the
 * front, and leaves a list of parameter types and a result type. Accepts then compares that list
 * with the actual values by position. Failures are reported through `why`, which is written only
 * when something is refused.
 */
#include "platform/device/JavaSignature.h"

namespace device {
namespace {

// One type at the front of `rest`, which it consumes.
bool TakeType(std::string_view& rest, JavaSignature::Type& out, std::string& why) {
    using Type = JavaSignature::Type;
    if (rest.empty()) {
        why = "the descriptor ends early";
        return false;
    }
    const char tag = rest.front();
    switch (tag) {
        case 'V':
            out = Type::Void;
            rest.remove_prefix(1);
            return true;
        case 'Z':
            out = Type::Boolean;
            rest.remove_prefix(1);
            return true;
        case 'I':
            out = Type::Int;
            rest.remove_prefix(1);
            return true;
        case 'L': {
            // For "Ljava/lang/String;I" the ';' is at index 17, so the class name is the 16
            // characters after the 'L', and removing 18 leaves "I" for the next call.
            const std::size_t end = rest.find(';');
            // A ';' at index 1 means "L;", an object type with an empty class name.
            if (end == std::string_view::npos || end == 1) {
                why = "an object type without its class";
                return false;
            }
            out = rest.substr(1, end - 1) == "java/lang/String" ? Type::String : Type::Object;
            rest.remove_prefix(end + 1);
            return true;
        }
        // Valid Java types such as long (J) and arrays ([) also end here, because JavaValue has no
        // alternative to hold them.
        default:
            why = std::string("type '") + tag + "' is not carried by the bridge";
            return false;
    }
}

const char* TypeName(JavaSignature::Type type) {
    switch (type) {
        case JavaSignature::Type::Void:
            return "void";
        case JavaSignature::Type::Boolean:
            return "boolean";
        case JavaSignature::Type::Int:
            return "int";
        case JavaSignature::Type::String:
            return "String";
        case JavaSignature::Type::Object:
            return "object";
    }
    return "?";
}

bool Matches(JavaSignature::Type type, const JavaValue& value) {
    switch (type) {
        case JavaSignature::Type::Boolean:
            return std::holds_alternative<bool>(value);
        case JavaSignature::Type::Int:
            return std::holds_alternative<std::int32_t>(value);
        // A null object may stand for a string or an object, as in Java.
        case JavaSignature::Type::String:
            // A JavaObject with id 0 is still a JavaObject to the variant: it fits an object
            // parameter but not a string one. Only the empty alternative fits both.
            return std::holds_alternative<std::string>(value) ||
                   std::holds_alternative<std::monostate>(value);
        case JavaSignature::Type::Object:
            return std::holds_alternative<JavaObject>(value) ||
                   std::holds_alternative<std::monostate>(value);
        case JavaSignature::Type::Void:
            return false;
    }
    return false;
}

}  // namespace

bool JavaSignature::Parse(std::string_view descriptor, JavaSignature& out, std::string& why) {
    // Clears what an earlier parse left. After a failure `out` may hold the parameters read so
    // far, so use it only when Parse returns true.
    out = {};
    if (descriptor.empty() || descriptor.front() != '(') {
        why = "a method descriptor starts with '('";
        return false;
    }
    std::string_view rest = descriptor.substr(1);
    // Parameters follow each other with no separator; in "(ZI)V" the loop takes Z, then I, and
    // stops at ')'.
    while (!rest.empty() && rest.front() != ')') {
        Type type{};
        if (!TakeType(rest, type, why)) return false;
        // TakeType accepts V because a result may be void, so the parameter list has to rule it
        // out itself.
        if (type == Type::Void) {
            why = "a parameter cannot be void";
            return false;
        }
        out.parameters.push_back(type);
    }
    // The loop also ends when the text runs out, as in "(I", where no ')' was found.
    if (rest.empty()) {
        why = "the parameter list is not closed";
        return false;
    }
    rest.remove_prefix(1);
    if (!TakeType(rest, out.result, why)) return false;
    if (!rest.empty()) {
        why = "text after the result type";
        return false;
    }
    return true;
}

bool JavaSignature::ParseField(std::string_view descriptor, Type& out, std::string& why) {
    if (!TakeType(descriptor, out, why)) return false;
    // The view is a by-value copy that TakeType has shortened, so what is left in it is text after
    // the type, as in "II".
    if (out == Type::Void || !descriptor.empty()) {
        why = "not a field type";
        return false;
    }
    return true;
}

bool JavaSignature::Accepts(const std::vector<JavaValue>& args, std::string& why) const {
    // Comparing the counts first lets the loop below use one index for both lists.
    if (args.size() != parameters.size()) {
        why = "takes " + std::to_string(parameters.size()) + " arguments, given " +
              std::to_string(args.size());
        return false;
    }
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (!Matches(parameters[i], args[i])) {
            // Positions are reported from 1: a string given for the second parameter of "(ZI)V"
            // yields "argument 2 is not int".
            why = "argument " + std::to_string(i + 1) + " is not " + TypeName(parameters[i]);
            return false;
        }
    }
    return true;
}

std::string DescribeArguments(const std::vector<JavaValue>& args) {
    std::string text;
    for (const JavaValue& value : args) {
        // Each value below adds some text, null included, so an empty string here means the first
        // argument.
        if (!text.empty()) text += ", ";
        if (const auto* b = std::get_if<bool>(&value)) {
            text += *b ? "boolean true" : "boolean false";
        } else if (const auto* i = std::get_if<std::int32_t>(&value)) {
            text += "int " + std::to_string(*i);
        } else if (const auto* s = std::get_if<std::string>(&value)) {
            text += "String \"" + *s + "\"";
        } else if (const auto* o = std::get_if<JavaObject>(&value)) {
            text += "object #" + std::to_string(o->id);
        } else {
            text += "null";
        }
    }
    return text;
}

}  // namespace device
