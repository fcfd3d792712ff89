#pragma once

#include <jni.h>

namespace plat::jni {

// Keeps the process's Java VM (set once, by JNI_OnLoad).
void set_vm(JavaVM* vm);
JavaVM* vm();

// The calling thread's JNI environment. A thread the VM does not know is attached on first use
// (as a daemon, so it never holds the VM open) and detached when it ends. Null before
// JNI_OnLoad or when attaching fails.
JNIEnv* env();

// Clears a pending Java exception; true when there was one.
bool clear_exception(JNIEnv* env);

}  // namespace plat::jni
