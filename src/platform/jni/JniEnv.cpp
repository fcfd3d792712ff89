/*
 * Gives a thread its JNI environment from one process-wide VM pointer. A thread attached here is
 * marked in thread-local storage, whose destructor detaches it at thread exit; threads the VM
 * already knew carry no mark and stay attached.
 */
#include "platform/jni/JniEnv.h"

#include <atomic>

#include "platform/Log.h"

namespace plat::jni {

namespace {
std::atomic<JavaVM*> the_vm{nullptr};

// Detaches the thread from the VM when the thread ends, if this code attached it.
struct Attachment {
    JavaVM* attached_to = nullptr;
    ~Attachment() {
        if (attached_to != nullptr) attached_to->DetachCurrentThread();
    }
};
thread_local Attachment attachment;
}  // namespace

void set_vm(JavaVM* vm) { the_vm.store(vm); }

JavaVM* vm() { return the_vm.load(); }

JNIEnv* env() {
    JavaVM* machine = the_vm.load();
    if (machine == nullptr) return nullptr;
    void* found = nullptr;
    const jint got = machine->GetEnv(&found, JNI_VERSION_1_6);
    if (got == JNI_OK) return static_cast<JNIEnv*>(found);
    // Only a detached thread can be helped by attaching; another code, such as an unsupported
    // version, ends here.
    if (got != JNI_EDETACHED) {
        plat::log("jni", "no JNI environment for this thread");
        return nullptr;
    }
    JNIEnv* attached = nullptr;
    JavaVMAttachArgs args{JNI_VERSION_1_6, const_cast<char*>("game-native"), nullptr};
    if (machine->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&attached), &args) != JNI_OK) {
        plat::log("jni", "attaching a native thread to the VM failed");
        return nullptr;
    }
    // Set only after success, so the destructor does not detach a thread that was not attached
    // here.
    attachment.attached_to = machine;
    return attached;
}

bool clear_exception(JNIEnv* env) {
    if (env == nullptr || !env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

}  // namespace plat::jni
