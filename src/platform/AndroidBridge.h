// Stand-in for the Android Java bridge: calls of static methods of an Android-side class.
#pragma once

#include <optional>
#include <string>

namespace platform {

// A handle to a Java class, bound by name when made. On Android the calls go through JNI
// (AndroidJni). Elsewhere there is no Java side: a call answers what was set for it with
// SetStaticAnswer (tests), else nothing. The desktop game never makes one.
class AndroidBridge {
public:
    explicit AndroidBridge(std::string className);

    const std::string& ClassName() const { return className; }
    // A static method without arguments that returns a text; nothing when unanswered.
    std::optional<std::string> CallStaticString(const std::string& method) const;

    // What the Java side answers for `className`.`method`; nothing removes the answer.
    static void SetStaticAnswer(const std::string& className, const std::string& method,
                                std::optional<std::string> answer);
    static void ClearAnswers();
    // How many handles to `className` were bound in this process.
    static int BindCount(const std::string& className);

private:
    std::string className;
    [[maybe_unused]] void* javaClass = nullptr;  // a JNI global reference, on Android only
};

}  // namespace platform
