#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/device/JavaValue.h"

namespace device {

// A Java method's type descriptor, as the native interface names it: "(ILjava/lang/String;)V"
// takes an int and a string and returns nothing. Only the types the bridge can carry are
// accepted: boolean (Z), int (I), strings, other objects, and void (V) as a result.
struct JavaSignature {
    enum class Type { Void, Boolean, Int, String, Object };

    std::vector<Type> parameters;
    Type result = Type::Void;

    // False, with the reason in `why`, for a descriptor the bridge cannot carry.
    static bool Parse(std::string_view descriptor, JavaSignature& out, std::string& why);
    // A field's descriptor ("Landroid/app/Activity;") as the type of a value.
    static bool ParseField(std::string_view descriptor, Type& out, std::string& why);

    // True when `args` match the parameters one for one; otherwise says which does not.
    bool Accepts(const std::vector<JavaValue>& args, std::string& why) const;
};

// "int 3, String \"title\"": the arguments of a call for the log and the desktop records.
std::string DescribeArguments(const std::vector<JavaValue>& args);

}  // namespace device
