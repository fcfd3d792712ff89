#pragma once

#include "platform/JavaSide.h"

namespace plat::jni {

// The Java side over a real VM. Each call looks the class and the static method up anew, on the
// calling thread's JNI environment, inside its own local frame, so no local reference outlives
// the call (the engine thread may never return to Java). A pending exception is cleared after
// every lookup and call: a failed lookup is a missing method (no log); a method that threw
// (logged) or returned a null string gives no answer.
class JniJavaSide : public JavaSide {
public:
    std::optional<JavaValue> call_static(const std::string& class_path, const std::string& name,
                                         const std::string& signature, const std::vector<JavaArg>& args) override;
};

}  // namespace plat::jni
