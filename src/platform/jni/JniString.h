#pragma once

#include <jni.h>

#include <optional>
#include <string>

namespace plat::jni {

// A Java string as 8-bit text: the bytes of its modified UTF-8 form (a NUL character stays
// "C0 80"). A null string is the empty text. No value when the VM could not give the
// characters (out of memory); its exception is left pending for the Java caller.
std::optional<std::string> to_text(JNIEnv* env, jstring text);

// The text in the modified UTF-8 form NewStringUTF requires: a NUL byte becomes "C0 80", a
// four-byte UTF-8 character becomes its surrogate pair, and every byte that is not part of a
// valid character becomes "?". `repaired` tells whether any byte was replaced.
std::string to_modified_utf8(const std::string& text, bool* repaired = nullptr);

// A new local Java string from the text (repaired as above, with a log line). Null, with the
// exception cleared, when the VM cannot make it.
jstring to_java(JNIEnv* env, const std::string& text);

}  // namespace plat::jni
