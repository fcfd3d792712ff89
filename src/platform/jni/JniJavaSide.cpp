/*
 * Calls a static Java method by name. The parsed signature decides how each argument is packed and
 * which JNI call variant runs, and arguments that do not fit are refused before the method is
 * entered. Strings are converted on the way in and out, so only C++ values leave the local frame.
 */
#include "platform/jni/JniJavaSide.h"

#include "platform/JavaSignature.h"
#include "platform/Log.h"
#include "platform/jni/JniEnv.h"
#include "platform/jni/JniString.h"

namespace plat::jni {

namespace {
using Kind = JavaSignature::Kind;

// Pops the call's local frame on every way out.
class LocalFrame {
public:
    // A failed push leaves an exception pending and no frame to pop. The flag keeps the destructor
    // from popping then, which would take away a frame belonging to the caller.
    LocalFrame(JNIEnv* env, jint capacity) : env_(env), pushed_(env->PushLocalFrame(capacity) == 0) {
        if (!pushed_) clear_exception(env);
    }
    ~LocalFrame() {
        if (pushed_) env_->PopLocalFrame(nullptr);
    }
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;
    bool pushed() const { return pushed_; }

private:
    JNIEnv* env_;
    bool pushed_;
};
}  // namespace

std::optional<JavaValue> JniJavaSide::call_static(const std::string& class_path, const std::string& name,
                                                  const std::string& signature, const std::vector<JavaArg>& args) {
    const std::optional<JavaSignature> parsed = JavaSignature::parse(signature);
    if (!parsed || parsed->args.size() != args.size()) {
        plat::log("jni", "call " + name + signature + " refused: arguments do not fit the signature");
        return std::nullopt;
    }
    JNIEnv* env = jni::env();
    if (env == nullptr) return std::nullopt;
    // Room for one string per argument, the class, a returned string and some spare: two arguments
    // ask for 6.
    LocalFrame frame(env, static_cast<jint>(args.size()) + 4);
    if (!frame.pushed()) return std::nullopt;

    jclass cls = env->FindClass(class_path.c_str());
    if (cls == nullptr) {
        clear_exception(env);
        return std::nullopt;
    }
    jmethodID method = env->GetStaticMethodID(cls, name.c_str(), signature.c_str());
    if (method == nullptr) {
        clear_exception(env);
        return std::nullopt;
    }

    std::vector<jvalue> values(args.size());
    for (std::size_t i = 0; i < args.size(); ++i) {
        // The declared kind and the held type must agree exactly. A jvalue carries no type of its
        // own, so a 64-bit value for a 32-bit parameter is refused here and not narrowed.
        const Kind kind = parsed->args[i];
        const JavaArg& arg = args[i];
        if (kind == Kind::text && std::holds_alternative<std::string>(arg)) {
            values[i].l = to_java(env, std::get<std::string>(arg));
            // The exception is already cleared by to_java(), and the frame releases the strings
            // made for earlier arguments.
            if (values[i].l == nullptr) return std::nullopt;
        } else if (kind == Kind::int64 && std::holds_alternative<std::int64_t>(arg)) {
            values[i].j = static_cast<jlong>(std::get<std::int64_t>(arg));
        } else if (kind == Kind::int32 && std::holds_alternative<std::int32_t>(arg)) {
            values[i].i = static_cast<jint>(std::get<std::int32_t>(arg));
        } else {
            plat::log("jni", "call " + name + signature + " refused: argument " + std::to_string(i + 1) +
                                 " does not fit the signature");
            return std::nullopt;
        }
    }
    const jvalue* argv = values.empty() ? nullptr : values.data();

    std::optional<JavaValue> result;
    switch (parsed->result) {
        case Kind::none:
            env->CallStaticVoidMethodA(cls, method, argv);
            // An empty alternative inside a present result marks a void method that ran, as
            // distinct from no result at all.
            result = JavaValue(std::monostate{});
            break;
        case Kind::int64:
            result = JavaValue(static_cast<std::int64_t>(env->CallStaticLongMethodA(cls, method, argv)));
            break;
        case Kind::text: {
            auto text = static_cast<jstring>(env->CallStaticObjectMethodA(cls, method, argv));
            // A throw also yields null, so it is tested first; the break leads to the shared
            // clearing and logging below, while a plain null returns without a log line.
            if (env->ExceptionCheck()) break;
            if (text == nullptr) return std::nullopt;
            std::optional<std::string> copy = to_text(env, text);
            if (copy) result = JavaValue(std::move(*copy));
            break;
        }
        case Kind::int32:
            return std::nullopt;  // never a result kind of a parsed signature
    }
    if (clear_exception(env)) {
        plat::log("jni", "Java method " + name + signature + " threw; taken as no answer");
        return std::nullopt;
    }
    return result;
}

}  // namespace plat::jni
