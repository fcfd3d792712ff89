/*
 * Stands in for the Java side during a test: the constructor swaps its own registry in, the tests
 * define answers and read back the recorded calls, and the destructor swaps the old side in again
 * and reports refused calls.
 */
#include "FakeJava.h"

#include <gtest/gtest.h>

FakeJava::FakeJava() : previous_(plat::install_java_side(&registry_)) {}

// The previous side is restored first, so nothing reaches this registry while it is being reported
// on and destroyed. Each refused call is listed on its own line.
FakeJava::~FakeJava() {
    plat::install_java_side(previous_);
    if (registry_.refused_count() > 0) {
        std::string list;
        for (const auto& call : registry_.calls()) {
            if (call.refused) list += "\n  " + plat::to_text(call);
        }
        ADD_FAILURE() << registry_.refused_count() << " Java call(s) refused:" << list;
    }
}

// A definition the registry turns down fails the test at once, naming the method.
void FakeJava::define(const std::string& name, const std::string& signature, plat::JavaValue answer) {
    EXPECT_TRUE(registry_.define(PFJava::class_path, name, signature, std::move(answer))) << name;
}

void FakeJava::define(const std::string& name, const std::string& signature, plat::JavaRegistry::Handler handler) {
    EXPECT_TRUE(registry_.define(PFJava::class_path, name, signature, std::move(handler))) << name;
}

void FakeJava::undefine(const std::string& name, const std::string& signature) {
    registry_.undefine(PFJava::class_path, name, signature);
}

std::vector<std::string> FakeJava::call_names() const {
    std::vector<std::string> names;
    for (const auto& call : registry_.calls()) names.push_back(call.name);
    return names;
}

std::vector<plat::JavaCall> FakeJava::calls_of(const std::string& name) const {
    std::vector<plat::JavaCall> out;
    for (const auto& call : registry_.calls()) {
        if (call.name == name) out.push_back(call);
    }
    return out;
}

// Relies on the first two arguments of each such call being strings: the id, then the payload.
std::vector<std::string> FakeJava::events(const std::string& id) const {
    std::vector<std::string> out;
    for (const auto& call : calls_of("of_PemuAnalysis_more_log")) {
        if (std::get<std::string>(call.args[0]) == id) out.push_back(std::get<std::string>(call.args[1]));
    }
    return out;
}
