// Loads the bridge's native code into a real VM, as Android loads the game's library, and
// checks that the native side can then call the Java side: the VM was handed over on load.
package com.zelbo.common;

import java.util.Locale;

public final class BridgeCheck {
    static native String ask(String className, String method);

    static int failures = 0;

    static void expect(String what, String got, String want) {
        if (want == null ? got != null : !want.equals(got)) {
            System.err.println(what + ": got " + got + ", want " + want);
            failures++;
        }
    }

    // args[0]: the library's full path.
    public static void main(String[] args) {
        System.load(args[0]);
        Locale.setDefault(Locale.forLanguageTag("zh-TW"));
        expect("GetLanguage through the bridge", ask("com.zelbo.common.Tool", "GetLanguage"), "zh-Hant-TW");
        expect("GetPackageName without a context", ask("com.zelbo.common.Tool", "GetPackageName"), "");
        // A method that is not there and a class that is not there answer nothing, and the
        // pending Java exception is cleared, so the next call still works.
        expect("a missing method", ask("com.zelbo.common.Tool", "GetNothing"), null);
        expect("a missing class", ask("com.zelbo.common.Missing", "GetLanguage"), null);
        expect("after the failures", ask("com.zelbo.common.Tool", "GetLanguage"), "zh-Hant-TW");
        if (failures > 0) System.exit(1);
        System.out.println("the bridge reaches Java once the library is loaded");
    }
}
