// The four natives of the app's main activity under their JNI names. GAME_JNI_PREFIX is
// "Java_" followed by the activity's mangled class name, set by the build. The second
// parameter (the activity object, or its class for static declarations) is not used.
#include <jni.h>

#include <optional>
#include <string>

#include "core/Natives.h"
#include "platform/jni/JniString.h"

#ifndef GAME_JNI_PREFIX
#error "GAME_JNI_PREFIX names the activity's natives"
#endif

#define GAME_JNI_JOIN2(prefix, name) prefix##_##name
#define GAME_JNI_JOIN(prefix, name) GAME_JNI_JOIN2(prefix, name)
#define GAME_JNI_NATIVE(name) GAME_JNI_JOIN(GAME_JNI_PREFIX, name)

extern "C" JNIEXPORT void JNICALL GAME_JNI_NATIVE(buyItemOk)(JNIEnv* env, jobject, jstring text) {
    // A null string is the empty text; a failed copy returns with Java's exception pending.
    const std::optional<std::string> copy = plat::jni::to_text(env, text);
    if (!copy) return;
    native_buy_item_ok(*copy);
}

extern "C" JNIEXPORT void JNICALL GAME_JNI_NATIVE(buyItemFail)(JNIEnv*, jobject) { native_buy_item_fail(); }

extern "C" JNIEXPORT void JNICALL GAME_JNI_NATIVE(showGDPR)(JNIEnv*, jobject) { native_show_gdpr(); }

extern "C" JNIEXPORT void JNICALL GAME_JNI_NATIVE(noshowGDPR)(JNIEnv*, jobject) { native_no_show_gdpr(); }
