// The game's activity: SDL's, loading the game's native libraries and giving it a data folder.
package com.zelbo.tarnwhistle;

import org.libsdl.app.SDLActivity;

public class TarnwhistleActivity extends SDLActivity {
    // Loaded in this order. SDL2 is a library of its own because its JNI_OnLoad registers
    // SDL's native methods; the game's (last, where SDL looks for SDL_main) holds every
    // other dependency linked in statically and a JNI_OnLoad of its own for the bridge.
    static final String[] LIBRARIES = {"SDL2", "tarnwhistle"};

    @Override
    protected String[] getLibraries() {
        return LIBRARIES.clone();
    }

    // The preferences and caches live in the app's private files folder: there is no
    // home folder on Android.
    @Override
    protected String[] getArguments() {
        return new String[] {"--data-dir", getFilesDir().getAbsolutePath()};
    }
}
