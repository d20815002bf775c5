// JNI for the bridge: a class bound once by name, static String methods without arguments.
// TW_JNI_ON_JDK builds it on the desktop against the JDK, for the suite's checks.
#if defined(__ANDROID__) || defined(TW_JNI_ON_JDK)

#include "platform/AndroidJni.h"

#include <jni.h>

namespace platform::jni {
namespace {

JavaVM* g_vm = nullptr;

// The NDK's jni.h takes JNIEnv** where the JDK's takes void**; this fits either.
template <class Penv>
jint Attach(JavaVM* vm, JNIEnv** env, jint (JavaVM::*)(Penv, void*)) {
    return vm->AttachCurrentThread(reinterpret_cast<Penv>(env), nullptr);
}

// The calling thread's environment, attaching it to the VM when it is not yet.
JNIEnv* Env() {
    if (!g_vm) return nullptr;
    void* env = nullptr;
    if (g_vm->GetEnv(&env, JNI_VERSION_1_6) == JNI_OK) return static_cast<JNIEnv*>(env);
    JNIEnv* attached = nullptr;
    if (Attach(g_vm, &attached, &JavaVM::AttachCurrentThread) != JNI_OK) return nullptr;
    return attached;
}

// A pending Java exception is logged by the VM and cleared, so the next call can run.
bool Threw(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionDescribe();
    env->ExceptionClear();
    return true;
}

}  // namespace

void SetJavaVM(void* vm) { g_vm = static_cast<JavaVM*>(vm); }

void* BindClass(const std::string& dottedName) {
    JNIEnv* env = Env();
    if (!env) return nullptr;
    std::string slashed = dottedName;
    for (char& c : slashed)
        if (c == '.') c = '/';
    jclass local = env->FindClass(slashed.c_str());
    if (Threw(env) || !local) return nullptr;
    jobject global = env->NewGlobalRef(local);
    env->DeleteLocalRef(local);
    return global;
}

std::optional<std::string> CallStaticString(void* boundClass, const std::string& method) {
    JNIEnv* env = Env();
    if (!env || !boundClass) return std::nullopt;
    jclass cls = static_cast<jclass>(boundClass);
    jmethodID id = env->GetStaticMethodID(cls, method.c_str(), "()Ljava/lang/String;");
    if (Threw(env) || !id) return std::nullopt;
    auto text = static_cast<jstring>(env->CallStaticObjectMethod(cls, id));
    if (Threw(env) || !text) return std::nullopt;
    const char* utf = env->GetStringUTFChars(text, nullptr);
    std::optional<std::string> answer;
    if (utf) {
        answer = std::string(utf);
        env->ReleaseStringUTFChars(text, utf);
    }
    env->DeleteLocalRef(text);
    return answer;
}

}  // namespace platform::jni

// The VM arrives when Java loads the game's library (TarnwhistleActivity names it), before
// SDL_main runs; without it every bridge call would answer its desktop value.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    platform::jni::SetJavaVM(vm);
    return JNI_VERSION_1_6;
}

#endif
