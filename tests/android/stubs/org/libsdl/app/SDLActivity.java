// Compile-time stand-in for SDL's activity: the context it hands out and the hooks a game's activity overrides.
package org.libsdl.app;

import android.app.Activity;
import android.content.Context;

public class SDLActivity extends Activity {
    public static Context context;
    public static Context getContext() {
        return context;
    }

    // SDL 2.26 loads these by System.loadLibrary, in order, and calls SDL_main in the last.
    protected String[] getLibraries() {
        return new String[] {"SDL2", "main"};
    }

    protected String[] getArguments() {
        return new String[0];
    }
}
