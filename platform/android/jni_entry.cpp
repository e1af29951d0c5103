// The Android host's entry points into the library. The app's activity declares
//     private static native void nativeInit();
// and calls it once the library is loaded, after the engine's host side exists.

#include <jni.h>

#include "app/GameApp.h"

extern "C" JNIEXPORT void JNICALL Java_org_velorine_game_VelorineActivity_nativeInit(JNIEnv*, jclass) {
    velorine::nativeInit();
}
