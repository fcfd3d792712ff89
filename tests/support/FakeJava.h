#pragma once

#include <string>

#include "core/PFJava.h"
#include "platform/JavaRegistry.h"

// A fresh registry installed as the process-wide Java side for a test's life; the previous side
// comes back afterwards. The test fails when any call was refused (arguments that do not fit
// their signature), since such a call would fail on a device. The methods are those of the
// game's Java helper class unless another class path is given.
class FakeJava {
public:
    FakeJava();
    ~FakeJava();
    FakeJava(const FakeJava&) = delete;
    FakeJava& operator=(const FakeJava&) = delete;

    plat::JavaRegistry& registry() { return registry_; }
    const std::vector<plat::JavaCall>& calls() const { return registry_.calls(); }

    // Methods of the helper class.
    void define(const std::string& name, const std::string& signature, plat::JavaValue answer);
    void define(const std::string& name, const std::string& signature, plat::JavaRegistry::Handler handler);
    void undefine(const std::string& name, const std::string& signature);

    // Names of the calls so far, in order.
    std::vector<std::string> call_names() const;
    // Calls of one method, in order.
    std::vector<plat::JavaCall> calls_of(const std::string& name) const;
    // Payloads of the analytics events (of_PemuAnalysis_more_log) with this id, in order.
    std::vector<std::string> events(const std::string& id) const;

private:
    plat::JavaRegistry registry_;
    plat::JavaSide* previous_;
};
