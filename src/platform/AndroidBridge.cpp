// The Java bridge stand-in: answers kept in a table instead of a Java VM.
#include "platform/AndroidBridge.h"

#include <map>
#include <utility>

#if defined(__ANDROID__)
#include "platform/AndroidJni.h"
#endif

namespace platform {
namespace {

using Key = std::pair<std::string, std::string>;

// Answers static Java calls by class and method name, through JNI on Android when the class was
// bound, otherwise from a table filled in advance. The table and the bind counts are shared by all
// handles and built on first use, so neither depends on static initialization order.
std::map<Key, std::string>& Answers() {
    static std::map<Key, std::string> answers;
    return answers;
}

std::map<std::string, int>& Binds() {
    static std::map<std::string, int> binds;
    return binds;
}

}  // namespace

AndroidBridge::AndroidBridge(std::string className) : className(std::move(className)) {
    // The parameter hides the member and has been moved from, so `this->` is needed to read the
    // name.
    ++Binds()[this->className];
#if defined(__ANDROID__)
    javaClass = jni::BindClass(this->className);
#endif
}

std::optional<std::string> AndroidBridge::CallStaticString(const std::string& method) const {
#if defined(__ANDROID__)
    // With a bound class the JNI result is final; the table is not consulted even when that result
    // is empty.
    if (javaClass) return jni::CallStaticString(javaClass, method);
#endif
    auto it = Answers().find({className, method});
    if (it == Answers().end()) return std::nullopt;
    return it->second;
}

void AndroidBridge::SetStaticAnswer(const std::string& className, const std::string& method,
                                    std::optional<std::string> answer) {
    // An empty string is still a stored answer; only nullopt erases the entry.
    if (answer)
        Answers()[{className, method}] = std::move(*answer);
    else
        Answers().erase({className, method});
}

void AndroidBridge::ClearAnswers() { Answers().clear(); }

int AndroidBridge::BindCount(const std::string& className) {
    auto it = Binds().find(className);
    return it == Binds().end() ? 0 : it->second;
}

}  // namespace platform
