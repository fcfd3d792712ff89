#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/JavaSide.h"
#include "platform/JavaSignature.h"

namespace plat {

// One call as the registry saw it.
struct JavaCall {
    std::string class_path;
    std::string name;
    std::string signature;
    std::vector<JavaArg> args;
    bool answered = false;  // a defined method gave a value
    bool refused = false;   // the arguments did not fit the signature (never answered)
};

// A readable line: class.name signature (arguments) and what happened.
std::string to_text(const JavaCall& call);
std::string to_text(const JavaArg& arg);

// A Java side made of defined static methods, for tests and the host. Every call is logged in
// order; a call whose arguments do not fit its signature is refused (logged, counted, answered
// as missing). Engine thread only: it takes no lock.
class JavaRegistry : public JavaSide {
public:
    // A method body: the call's arguments in, a value or no answer (a throw, a null string) out.
    using Handler = std::function<std::optional<JavaValue>(const std::vector<JavaArg>& args)>;

    // keep_log false records nothing but still counts refused calls.
    explicit JavaRegistry(bool keep_log = true) : keep_log_(keep_log) {}

    // Defines (or replaces) a method with a fixed answer; false (logged) when the signature
    // cannot be parsed or the answer does not match its result kind.
    bool define(const std::string& class_path, const std::string& name, const std::string& signature,
                JavaValue answer);
    // Defines a method computed by a handler; its values are checked against the signature at
    // each call, a mismatch is refused.
    bool define(const std::string& class_path, const std::string& name, const std::string& signature,
                Handler handler);
    void undefine(const std::string& class_path, const std::string& name, const std::string& signature);
    // Removes every method; the call log stays.
    void clear();

    std::optional<JavaValue> call_static(const std::string& class_path, const std::string& name,
                                         const std::string& signature, const std::vector<JavaArg>& args) override;

    const std::vector<JavaCall>& calls() const { return calls_; }
    void clear_calls() { calls_.clear(); }
    // Calls refused since construction (a mismatched handler value counts too).
    int refused_count() const { return refused_; }

private:
    struct Method {
        JavaSignature signature;
        Handler handler;
    };
    using Key = std::tuple<std::string, std::string, std::string>;

    void record(JavaCall call);

    bool keep_log_;
    std::map<Key, Method> methods_;
    std::vector<JavaCall> calls_;
    int refused_ = 0;
};

}  // namespace plat
