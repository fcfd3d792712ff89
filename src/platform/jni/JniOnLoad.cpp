// The library's load hook inside a Java VM: keeps the VM and puts the real Java side behind
// plat::java_side().
#include <jni.h>

#include "platform/JavaSide.h"
#include "platform/jni/JniEnv.h"
#include "platform/jni/JniJavaSide.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    plat::jni::set_vm(vm);
    static plat::jni::JniJavaSide side;
    plat::install_java_side(&side);
    return JNI_VERSION_1_6;
}
