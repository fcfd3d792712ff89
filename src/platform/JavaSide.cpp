#include "platform/JavaSide.h"

#include "platform/JavaRegistry.h"

namespace plat {

namespace {
JavaSide*& installed() {
    static JavaSide* side = nullptr;
    return side;
}

JavaRegistry& empty_side() {
    static JavaRegistry registry(false);  // no Java class at all; nothing to log
    return registry;
}
}  // namespace

JavaSide& java_side() {
    JavaSide* side = installed();
    return side != nullptr ? *side : empty_side();
}

JavaSide* install_java_side(JavaSide* side) {
    JavaSide* previous = installed();
    installed() = side;
    return previous;
}

}  // namespace plat
