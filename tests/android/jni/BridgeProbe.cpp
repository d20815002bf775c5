// A native method for the JNI check: asks the Java side through the bridge's own calls.
#include <jni.h>

#include "platform/AndroidJni.h"

// static native String ask(String className, String method): the bridge's answer, or null
// when it has none (no VM handed over, no class, no method).
extern "C" JNIEXPORT jstring JNICALL Java_com_zelbo_common_BridgeCheck_ask(JNIEnv* env, jclass, jstring cls,
                                                                            jstring method) {
    auto text = [env](jstring s) {
        const char* utf = env->GetStringUTFChars(s, nullptr);
        std::string out = utf ? utf : "";
        if (utf) env->ReleaseStringUTFChars(s, utf);
        return out;
    };
    void* bound = platform::jni::BindClass(text(cls));
    if (!bound) return nullptr;
    auto answer = platform::jni::CallStaticString(bound, text(method));
    env->DeleteGlobalRef(static_cast<jobject>(bound));
    return answer ? env->NewStringUTF(answer->c_str()) : nullptr;
}
