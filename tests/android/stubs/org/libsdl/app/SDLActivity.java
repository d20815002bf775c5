// Compile-time stand-in for SDL's activity, which hands out the application context.
package org.libsdl.app;

import android.content.Context;

public class SDLActivity {
    public static Context context;
    public static Context getContext() {
        return context;
    }
}
