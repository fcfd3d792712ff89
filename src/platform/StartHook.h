#pragma once

namespace plat {

// The platform's start hook: the app defines it to create its application object. The glue
// calls it once the engine thread exists, with that thread's JNI environment (null when there
// is no Java side), and then launches the application it made.
void app_start_hook(void* jni_env);

}  // namespace plat
