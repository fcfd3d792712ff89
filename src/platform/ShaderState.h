#pragma once

#include <map>
#include <string>

#include "platform/Pt.h"
#include "platform/RefCounted.h"

namespace plat {

// A shader program state built from a vertex and a fragment source, with its uniforms.
// The stand-in keeps the sources and the uniform values.
class ShaderState : public RefCounted {
public:
    // A made state (in the release pool); null when either source is empty.
    static ShaderState* create(const std::string& vertex, const std::string& fragment) {
        if (vertex.empty() || fragment.empty()) return nullptr;
        auto* s = new ShaderState(vertex, fragment);
        s->drop_later();
        return s;
    }

    const std::string& vertex_source() const { return vertex_; }
    const std::string& fragment_source() const { return fragment_; }
    void set_uniform(const std::string& name, float v) { floats_[name] = v; }
    void set_uniform(const std::string& name, Pt v) { vectors_[name] = v; }
    const std::map<std::string, float>& float_uniforms() const { return floats_; }
    const std::map<std::string, Pt>& vector_uniforms() const { return vectors_; }

private:
    ShaderState(std::string v, std::string f) : vertex_(std::move(v)), fragment_(std::move(f)) {}
    std::string vertex_, fragment_;
    std::map<std::string, float> floats_;
    std::map<std::string, Pt> vectors_;
};

}  // namespace plat
