#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace plat {

// One argument of a static Java call: a Java string, a Java long (J) or a Java int (I).
using JavaArg = std::variant<std::string, std::int64_t, std::int32_t>;

// What a call gives back: nothing for a void method, a Java long, or a Java string.
using JavaValue = std::variant<std::monostate, std::int64_t, std::string>;

// The app's Java part as one interface: static methods looked up by class path, method name
// and JNI signature at each call. Only the engine thread calls it.
class JavaSide {
public:
    virtual ~JavaSide() = default;

    // Looks the method up and calls it. No value when the class or the method is missing, when
    // the call threw, or when a string method returned null; callers treat all three alike.
    virtual std::optional<JavaValue> call_static(const std::string& class_path, const std::string& name,
                                                 const std::string& signature,
                                                 const std::vector<JavaArg>& args) = 0;
};

// The process-wide Java side. Until one is installed it is an empty registry: every call is
// answered as missing.
JavaSide& java_side();

// Installs a side (not owned; null goes back to the empty default) and returns the one that was
// installed before (null for the default).
JavaSide* install_java_side(JavaSide* side);

}  // namespace plat
