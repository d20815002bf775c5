// Compile-time stand-in for the part of android.provider.Settings the bridge class uses.
package android.provider;

import android.content.ContentResolver;

public final class Settings {
    public static final class Secure {
        public static final String ANDROID_ID = "android_id";
        public static String getString(ContentResolver resolver, String name) {
            return StubDevice.androidId;
        }
    }
    // What the stand-in device answers; the check sets it.
    public static final class StubDevice {
        public static String androidId;
    }
}
