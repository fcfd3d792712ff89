/*
 * Answers static Java calls from a table keyed by class path, method name and exact signature
 * text. define() fills the table with handlers, wrapping a fixed answer in one, and call_static()
 * checks the arguments, runs the handler and checks its value. Each return from call_static() is
 * preceded by one record(), which counts refusals and keeps the call when logging is on. Refused
 * and missing calls both come back without a value; the recorded flags and the counter tell them
 * apart.
 */
#include "platform/JavaRegistry.h"

#include <utility>

#include "platform/EngineThread.h"
#include "platform/Log.h"

namespace plat {

namespace {
using Kind = JavaSignature::Kind;

// The alternative must match exactly. A void method needs monostate, which is a value and counts
// as answered, unlike an empty optional.
bool value_fits(const JavaValue& value, Kind kind) {
    switch (kind) {
        case Kind::none:
            return std::holds_alternative<std::monostate>(value);
        case Kind::int64:
            return std::holds_alternative<std::int64_t>(value);
        case Kind::text:
            return std::holds_alternative<std::string>(value);
        case Kind::int32:
            return false;  // never a result kind
    }
    return false;
}

bool arg_fits(const JavaArg& arg, Kind kind) {
    switch (kind) {
        case Kind::int32:
            return std::holds_alternative<std::int32_t>(arg);
        case Kind::int64:
            return std::holds_alternative<std::int64_t>(arg);
        case Kind::text:
            return std::holds_alternative<std::string>(arg);
        case Kind::none:
            return false;
    }
    return false;
}

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        // Unsigned, because with a signed char the bytes from 0x80 up would be negative and pass
        // for control characters; this way UTF-8 text goes through unchanged. A newline (10) takes
        // digits[0] and digits[10] and is written \x0a.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || u == 0x7f) {
            static const char digits[] = "0123456789abcdef";
            out += "\\x";
            out += digits[u >> 4];
            out += digits[u & 15];
        } else {
            out += c;
        }
    }
    return out + "\"";
}
}  // namespace

std::string to_text(const JavaArg& arg) {
    if (const auto* text = std::get_if<std::string>(&arg)) return quoted(*text);
    // The suffix shows which Java type was passed: 5J and 5I are different arguments. With text
    // and long ruled out, the std::get below can only meet an int32.
    if (const auto* wide = std::get_if<std::int64_t>(&arg)) return std::to_string(*wide) + "J";
    return std::to_string(std::get<std::int32_t>(arg)) + "I";
}

std::string to_text(const JavaCall& call) {
    std::string line = call.class_path + "." + call.name + " " + call.signature + " (";
    for (std::size_t i = 0; i < call.args.size(); ++i) {
        if (i > 0) line += ", ";
        line += to_text(call.args[i]);
    }
    line += ") ";
    line += call.refused ? "refused" : call.answered ? "answered" : "missing";
    return line;
}

bool JavaRegistry::define(const std::string& class_path, const std::string& name, const std::string& signature,
                          JavaValue answer) {
    auto parsed = JavaSignature::parse(signature);
    if (!parsed) {
        log("java", "cannot define " + name + ": bad signature " + signature);
        return false;
    }
    // A fixed answer is checked once, here. A refused definition returns before the table is
    // touched, so an earlier one under the same key stays.
    if (!value_fits(answer, parsed->result)) {
        log("java", "cannot define " + name + ": answer does not fit " + signature);
        return false;
    }
    methods_[Key{class_path, name, signature}] =
        Method{*parsed, [answer = std::move(answer)](const std::vector<JavaArg>&) {
                   return std::optional<JavaValue>(answer);
               }};
    return true;
}

bool JavaRegistry::define(const std::string& class_path, const std::string& name, const std::string& signature,
                          Handler handler) {
    auto parsed = JavaSignature::parse(signature);
    if (!parsed || !handler) {
        log("java", "cannot define " + name + ": " + (parsed ? "no handler" : "bad signature " + signature));
        return false;
    }
    methods_[Key{class_path, name, signature}] = Method{*parsed, std::move(handler)};
    return true;
}

void JavaRegistry::undefine(const std::string& class_path, const std::string& name, const std::string& signature) {
    methods_.erase(Key{class_path, name, signature});
}

void JavaRegistry::clear() { methods_.clear(); }

void JavaRegistry::record(JavaCall call) {
    // Runs ahead of the push below, which moves the call's contents away.
    if (call.refused) {
        ++refused_;
        log("java", "refused call " + to_text(call));
    }
    if (keep_log_) calls_.push_back(std::move(call));
}

std::optional<JavaValue> JavaRegistry::call_static(const std::string& class_path, const std::string& name,
                                                   const std::string& signature, const std::vector<JavaArg>& args) {
    // Natives from Java hand their work to the engine thread, so every call is made there.
    PLAT_ENGINE_THREAD();
    JavaCall call{class_path, name, signature, args, false, false};

    // The shape is checked first, defined or not: a caller that passes the wrong arguments
    // would fail on a device whichever method it names.
    auto parsed = JavaSignature::parse(signature);
    bool fits = parsed.has_value() && parsed->args.size() == args.size();
    // The fits test in the loop condition guards both the optional and the index: an unparsed
    // signature or a differing count never reaches parsed->args[i]. For "(IJ)V" with one argument,
    // 2 != 1 refuses the call at once.
    for (std::size_t i = 0; fits && i < args.size(); ++i) fits = arg_fits(args[i], parsed->args[i]);
    if (!fits) {
        call.refused = true;
        record(std::move(call));
        return std::nullopt;
    }

    auto found = methods_.find(Key{class_path, name, signature});
    // Neither flag is set, which to_text() shows as "missing".
    if (found == methods_.end()) {
        record(std::move(call));
        return std::nullopt;
    }
    // Copied so that a handler may redefine or undefine its own method.
    Method method = found->second;
    // The call is recorded only after the handler returns, so calls the handler itself makes to
    // this registry appear ahead of it in the log.
    std::optional<JavaValue> value = method.handler(args);
    // An empty result skips the check and is recorded as missing, not refused.
    if (value && !value_fits(*value, method.signature.result)) {
        call.refused = true;
        record(std::move(call));
        return std::nullopt;
    }
    call.answered = value.has_value();
    record(std::move(call));
    return value;
}

}  // namespace plat
