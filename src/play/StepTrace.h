#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "board/CellPoint.h"
#include "core/PF.h"
#include "platform/Trace.h"

// Entries of the play loop's trace: "name(arg, arg)" for a step or an effect entered, built
// only while the platform trace is on.
namespace step_trace {

inline std::string arg(bool v) { return v ? "true" : "false"; }
inline std::string arg(const std::string& v) { return "\"" + v + "\""; }
inline std::string arg(const char* v) { return arg(std::string(v)); }
inline std::string arg(const CellPoint& p) { return std::to_string(p.row) + "," + std::to_string(p.col); }
inline std::string arg(const std::vector<CellPoint>& points) {
    std::string out = "[";
    for (std::size_t i = 0; i < points.size(); ++i) out += (i == 0 ? "" : " ") + arg(points[i]);
    return out + "]";
}
template <class T>
    requires std::is_arithmetic_v<T> || std::is_enum_v<T>
std::string arg(T v) {
    if constexpr (std::is_enum_v<T>) {
        return arg(static_cast<std::underlying_type_t<T>>(v));
    } else if constexpr (std::is_integral_v<T> && sizeof(T) >= sizeof(int)) {
        // The same digits a stream writes, without building one for each number.
        return std::to_string(v);
    } else {
        return PF::tostring(v);
    }
}

// Records "name(a, b, ...)" when the trace is on; a call without arguments is "name()".
template <class... A>
void entry(const char* name, const A&... args) {
    if (!plat::Trace::on()) return;
    std::string text = name;
    text += '(';
    bool first = true;
    ((text += (first ? "" : ", ") + arg(args), first = false), ...);
    text += ')';
    plat::Trace::record(std::move(text));
}

}  // namespace step_trace
