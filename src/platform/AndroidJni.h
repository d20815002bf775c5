// The JNI calls behind the Android bridge; built only for Android.
#pragma once

#include <optional>
#include <string>

namespace platform::jni {

// Keeps the Java VM (a JavaVM*); the library's JNI_OnLoad passes it when Java loads the game.
void SetJavaVM(void* vm);
// A global reference to the Java class `dottedName` ("com.zelbo.common.Tool"), or nullptr
// when the class is not in the package.
void* BindClass(const std::string& dottedName);
// Calls `static String method()` of the bound class; nothing when the call throws or
// answers null.
std::optional<std::string> CallStaticString(void* boundClass, const std::string& method);

}  // namespace platform::jni
